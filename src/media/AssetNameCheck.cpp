/*
 * Collects a readable line for each mesh, picture or sound name in the scene's components that the
 * media code does not recognise. Each check() walks objects into check_object, which tests a
 * renderer's mesh itself and hands the scene-data fields to check_value; that one descends through
 * arrays and structs by their reflected types. All append to one list passed down by reference, so
 * an empty result means no faults were found.
 */
#include "media/AssetNameCheck.h"

#include "media/MeshLibrary.h"
#include "media/PictureRecipe.h"
#include "media/SoundLibrary.h"
#include "media/TargetRecipe.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/log/Printable.h"
#include "platform/object/Component.h"
#include "platform/object/FieldTypes.h"
#include "platform/object/SceneObject.h"
#include "platform/reflect/ClassDescription.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Picture.h"

namespace app::media {

namespace {

// Two words give "unknown words 'foo', 'bar' in the picture 'x'". Callers pass at least one word.
std::string unknown(const std::vector<std::string>& words, std::string_view what, const std::string& name) {
  std::string line = words.size() == 1 ? "unknown word '" : "unknown words '";
  for (std::size_t i = 0; i < words.size(); ++i) line += (i ? "', '" : "") + engine::printable(words[i]);
  return line + "' in the " + std::string(what) + " '" + engine::printable(name) + "'";
}

// Checks the value of one field (an array's elements and a table's fields in turn); `place` names it.
void check_value(const engine::FieldType& type, const void* value, const std::string& place,
                 std::vector<std::string>& faults) {
  // `value` is untyped, so it must point to what `type` describes: the casts below rely on that
  // alone. Asset types are tested before arrays and structs, and other plain types fall through
  // unchecked.
  if (dynamic_cast<const engine::AssetType<engine::Picture>*>(&type)) {
    const std::string& name = static_cast<const engine::Picture*>(value)->name;
    // An empty name means no picture is set, which is no fault.
    if (name.empty()) return;
    const PictureRecipe& r = PictureRecipe::of(name);
    if (r.kind == PictureKind::Portrait) TargetRecipe::of(name);  // a customer's target picture, perhaps
    if (!r.unknown_words.empty()) faults.push_back(place + ": " + unknown(r.unknown_words, "picture", name));
  } else if (dynamic_cast<const engine::AssetType<engine::AudioClip>*>(&type)) {
    const std::string& name = static_cast<const engine::AudioClip*>(value)->name;
    if (const std::vector<std::string> words = SoundLibrary::unknown_words(name); !words.empty())
      faults.push_back(place + ": " + unknown(words, "sound", name));
  } else if (const engine::FieldType* element = type.element_type()) {
    // The place grows on the way down, as in "items[2].icon", so a fault names the exact entry.
    for (std::size_t i = 0; i < type.size(value); ++i)
      check_value(*element, type.element(value, i), place + "[" + std::to_string(i) + "]", faults);
  } else if (const engine::FieldList* fields = type.struct_fields()) {
    // Access wants a mutable pointer; the value is only read here.
    for (const engine::FieldInfo& f : fields->fields)
      check_value(*f.type, f.access(const_cast<void*>(value)), place + "." + f.name, faults);
  }
}

void check_object(const engine::SceneObject& object, std::vector<std::string>& faults) {
  for (const auto& component : object.components()) {
    const engine::ClassDescription& d = component->description();
    // The mesh is looked up as a whole name, not word by word; id 0 means no such mesh, and an
    // empty name is allowed.
    if (const auto* r = dynamic_cast<const engine::Renderer*>(component.get());
        r && !r->mesh.empty() && MeshLibrary::id_of(r->mesh) == 0)
      faults.push_back(engine::printable(object.path()) + ": " + d.name + ".mesh: no mesh named '" +
                       engine::printable(r->mesh) + "'");
    // The scene_data filter applies to a component's own fields only; fields nested in a struct
    // are all checked.
    for (const engine::FieldInfo& f : d.fields.fields)
      if (f.scene_data)
        check_value(*f.type, f.access(static_cast<void*>(component.get())),
                    engine::printable(object.path()) + ": " + d.name + "." + f.name, faults);
  }
}

// Parents come before their children, and switched-off objects are not skipped.
void check_tree(const engine::SceneObject& object, std::vector<std::string>& faults) {
  check_object(object, faults);
  for (std::size_t i = 0; i < object.child_count(); ++i)
    if (const engine::SceneObject* child = object.child(i)) check_tree(*child, faults);
}

}  // namespace

std::vector<std::string> AssetNameCheck::check(
    const std::vector<std::unique_ptr<engine::SceneObject>>& objects) {
  std::vector<std::string> faults;
  // Children are not followed here: an object is checked only if it is in the list itself. Entries
  // must not be null.
  for (const auto& object : objects) check_object(*object, faults);
  return faults;
}

std::vector<std::string> AssetNameCheck::check(const engine::Engine& engine) {
  std::vector<std::string> faults;
  // Starts from the roots, so the whole hierarchy below them is covered.
  for (const engine::SceneObject* root : engine.roots())
    if (root) check_tree(*root, faults);
  return faults;
}

}  // namespace app::media
