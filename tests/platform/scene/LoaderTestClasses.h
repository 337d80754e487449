#pragma once
// Behaviours that exist only in the scene loader's tests: every kind of field
// that scene data can fill, so that the loader's handling of each is seen.
// Their names start with "Loader" so that they cannot clash with other tests' classes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/object/ClassBuilder.h"

namespace loader_test {

BARBER_ENUM(Mood, Calm, Impatient, Angry);

struct HairStyle {
  static constexpr const char* kStructName = "HairStyle";
  static void describe(engine::StructBuilder<HairStyle>& s) {
    s.field("cut", &HairStyle::cut).field("length", &HairStyle::length).field("colour", &HairStyle::colour);
  }
  std::string cut;
  float length = 0;
  engine::Colour colour;
};

class LoaderTool : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<LoaderTool>& c) {
    c.field("label", &LoaderTool::label)
        .field("sharpness", &LoaderTool::sharpness)
        .field("uses", &LoaderTool::uses);
  }
  std::string label;
  float sharpness = 0;
  std::int32_t uses = 0;
};

class LoaderClient : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<LoaderClient>& c) {
    c.field("seat", &LoaderClient::seat)
        .field("favourite_tool", &LoaderClient::favourite_tool)
        .field("waypoints", &LoaderClient::waypoints)
        .field("shirt", &LoaderClient::shirt)
        .field("mood", &LoaderClient::mood)
        .field("styles", &LoaderClient::styles)
        .field("skin", &LoaderClient::skin)
        .field("cloth", &LoaderClient::cloth)
        .field("patience", &LoaderClient::patience)
        .state("served", &LoaderClient::served)
        .operation("serve", &LoaderClient::serve)
        .operation("set_mood", &LoaderClient::set_mood);
  }
  void on_create() override { seat_at_create = seat.get(); }
  void serve() { served = true; }
  void set_mood(int m) { mood = static_cast<Mood>(m); }

  engine::Ref<engine::SceneObject> seat;
  engine::Ref<LoaderTool> favourite_tool;
  std::vector<engine::Ref<engine::SceneObject>> waypoints;
  engine::Colour shirt;
  Mood mood = Mood::Calm;
  std::vector<HairStyle> styles;
  engine::Ref<engine::Material> skin;
  engine::Ref<engine::Material> cloth;
  std::int32_t patience = 0;
  bool served = false;
  /// What `seat` named when the engine created the component: references are filled before creation.
  engine::SceneObject* seat_at_create = nullptr;
};

class LoaderButton : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<LoaderButton>& c) {
    c.field("on_press", &LoaderButton::on_press).field("interactable", &LoaderButton::interactable);
  }
  std::vector<engine::Wiring> on_press;
  bool interactable = true;
};

/// An abstract class: registered, but scene files cannot add it.
class LoaderAppliance : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<LoaderAppliance>& c) {
    c.field("power", &LoaderAppliance::power);
  }
  virtual void hum() = 0;
  float power = 0;
};

/// The directory of the scene fixtures in the source tree.
inline std::filesystem::path scene_data() {
  return BARBER_SCENE_DATA;
}

/// A fresh directory for one test, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  /// Writes `text` to `name` inside the directory (subdirectories are made) and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

/// The whole text of a file.
std::string read_file(const std::filesystem::path& file);

}  // namespace loader_test
