// Hostile input: truncated, mutated and retyped copies of a good scene and of
// its prefab file. Whatever they hold, the loader returns a scene or errors,
// never crashes, and names a file in every error.
#include <gtest/gtest.h>

#include <random>

#include <nlohmann/json.hpp>

#include "LoaderTestClasses.h"
#include "platform/scene/SceneLoader.h"

namespace loader_test {
namespace {

using engine::SceneLoader;
using engine::SceneLoadResult;
using nlohmann::json;

// Feeds the loader many altered texts and counts the outcome of each. A test alters either the
// scene text, which goes to the loader directly, or the prefab file on disk, which the loader
// reads by itself. The prefab file stays as last written, so a test must finish its scene edits
// before its first set_prefab().
class SceneLoaderFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_text = read_file(scene_data() / "loader" / "Barbershop.json");
    prefab_text = read_file(scene_data() / "loader" / "prefabs" / "Customer.json");
    ASSERT_FALSE(scene_text.empty());
    ASSERT_FALSE(prefab_text.empty());
    scene_file = dir.write("Barbershop.json", scene_text);
    prefab_file = dir.write("prefabs/Customer.json", prefab_text);
  }

  /// Loads a scene text beside the prefab file as it now is, and checks the result's shape.
  void load(const std::string& text) {
    // The text is not written to scene_file. The path only gives the loader a name for its errors
    // and a directory for prefab files.
    const SceneLoadResult r = SceneLoader::load_text(text, scene_file);
    ++(r.ok() ? loaded : refused);
    // Catches both mismatches: a scene accepted with errors, and a scene refused without saying
    // why.
    if (r.ok() != r.errors.empty()) ADD_FAILURE() << "ok() disagrees with the errors for:\n" << text;
    for (const std::string& e : r.errors)
      if (e.find(".json: ") == std::string::npos) ADD_FAILURE() << "an error without its file: " << e;
  }
  void set_prefab(const std::string& text) { dir.write("prefabs/Customer.json", text); }

  TempDir dir;
  std::string scene_text;
  std::string prefab_text;
  std::filesystem::path scene_file;
  std::filesystem::path prefab_file;
  int loaded = 0;
  int refused = 0;
};

TEST_F(SceneLoaderFuzz, TruncatedFilesAreRefused) {
  // Every cut before the closing brace leaves JSON that does not parse.
  int loads = 0;
  // The last closing brace belongs to the root object, so every prefix that stops before it leaves
  // the root open. Cut 0 tries the empty text.
  for (std::size_t cut = 0; cut < scene_text.rfind('}'); cut += 2, ++loads) load(scene_text.substr(0, cut));
  // Here the scene is whole and only the prefab file is cut, so each refusal has to come from
  // reading the prefab.
  for (std::size_t cut = 0; cut < prefab_text.rfind('}'); cut += 3, ++loads) {
    set_prefab(prefab_text.substr(0, cut));
    load(scene_text);
  }
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(refused, loads);
}

TEST_F(SceneLoaderFuzz, RandomlyEditedTextNeverCrashes) {
  // A fixed seed, used with plain remainders instead of library distributions, gives the same
  // edits on every run, so a failure can be repeated.
  std::mt19937 random(20240611);
  // Besides structural tokens, these hold a number too large for a double (1e400), an escaped NUL,
  // and two bytes that are not valid UTF-8 alone.
  const std::vector<std::string> pieces = {
      "{",    "}",    "[",  "]",     "\"",          ",",  ":",  "/",
      "\\",   "null", "-0", "1e400", "\"\\u0000\"", "{}", "[]", "\"prefab\": \"Customer\",",
      "\xc3", "\xff"};
  auto edit = [&](std::string text) {
    const int edits = 1 + static_cast<int>(random() % 4);
    // An erase can leave nothing, and the remainder by a size of 0 below would be undefined, so
    // editing stops on an empty text.
    for (int i = 0; i < edits && !text.empty(); ++i) {
      const std::size_t at = random() % text.size();
      // The length is 1 to 12, cut down to what is left: at the last character it is 1.
      const std::size_t span = std::min<std::size_t>(1 + random() % 12, text.size() - at);
      switch (random() % 4) {
        case 0:
          text.replace(at, 1, pieces[random() % pieces.size()]);
          break;
        case 1:
          text.erase(at, span);
          break;
        case 2:
          // Doubles a run of text in place, which tends to produce repeated keys, brackets or
          // digits.
          text.insert(at, text.substr(at, span));
          break;
        default:
          text.insert(at, pieces[random() % pieces.size()]);
          break;
      }
    }
    return text;
  };
  for (int i = 0; i < 1500; ++i) load(edit(scene_text));
  for (int i = 0; i < 300; ++i) {
    set_prefab(edit(prefab_text));
    load(scene_text);
  }
  // No count of loaded scenes is expected, since an edit may or may not leave a valid file.
  EXPECT_GT(refused, 0);
}

/// The JSON pointer of every value inside `j`, the root included.
void pointers(const json& j, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
  // A container is listed before its contents, and the first pointer is the empty one, which
  // stands for the whole document.
  out.push_back(at);
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) pointers(it.value(), at / it.key(), out);
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) pointers(j[i], at / i, out);
  }
}

TEST_F(SceneLoaderFuzz, EveryValueReplacedByEveryKindOfValueNeverCrashes) {
  const std::vector<json> replacements = {nullptr,
                                          true,
                                          -1,
                                          1e30,
                                          "",
                                          "client0/nothing",
                                          "/",
                                          json::array(),
                                          json::object(),
                                          json::parse(R"([[["deep"]]])"),
                                          json::parse(R"({"prefab": "Customer"})"),
                                          json::parse(R"({"class": "LoaderClient", "seat": "seat"})")};
  const json scene = json::parse(scene_text);
  const json prefab = json::parse(prefab_text);

  std::vector<json::json_pointer> scene_pointers;
  pointers(scene, json::json_pointer(), scene_pointers);
  for (const auto& p : scene_pointers)
    for (const json& r : replacements) {
      json copy = scene;
      // The pointer was taken from the same document, so it names an existing value. With the
      // empty pointer the whole document becomes the replacement.
      copy[p] = r;
      load(copy.dump());
    }
  // The prefab's turn comes second because each round overwrites the file that the scene rounds
  // above depend on.
  std::vector<json::json_pointer> prefab_pointers;
  pointers(prefab, json::json_pointer(), prefab_pointers);
  for (const auto& p : prefab_pointers)
    for (const json& r : replacements) {
      json copy = prefab;
      copy[p] = r;
      set_prefab(copy.dump());
      load(scene_text);
    }
  // Some replacements are valid scene data (a null reference, a renamed object), most are not.
  EXPECT_GT(loaded, 0);
  // Requiring both outcomes shows that the replacements reach past parsing: a loader that refused
  // everything, or accepted nearly everything, would fail here.
  EXPECT_GT(refused, loaded);
}

}  // namespace
}  // namespace loader_test
