// Deployment settings: typed lookups with defaults, and files that cannot serve.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/services/Settings.h"

namespace engine {
namespace {

// Writes small files into the temporary directory, has Settings read them, and checks the typed
// lookups or the exact error text. A failed read answers false and puts its reason into the shared
// error string. The process id in the path keeps test programs that run side by side apart.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = std::filesystem::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + ".json");
  }
  // This also takes away an empty directory or a FIFO left at the path, and does nothing if the
  // path is already free.
  void TearDown() override { std::filesystem::remove(file); }
  // The stream is a temporary, so the file is closed, and its text written out, before the next
  // statement reads it.
  void write(const std::string& text) { std::ofstream(file) << text; }
  std::filesystem::path file;
  Settings settings;
  std::string error;
};

TEST_F(SettingsTest, TypedLookupsAnswerTheirDefaultForMissingOrWrongValues) {
  write(R"({"privacy_page": "https://x.example/privacy", "fill": 0.8, "pages": ["a", 3, "b"], "odd": 5})");
  ASSERT_TRUE(settings.read(file, error)) << error;
  EXPECT_EQ(settings.text("privacy_page"), "https://x.example/privacy");
  // The number 5 is not turned into the text "5"; a wrong type counts as missing.
  EXPECT_EQ(settings.text("odd", "none"), "none");
  EXPECT_EQ(settings.text("missing", "none"), "none");
  EXPECT_DOUBLE_EQ(settings.number("fill"), 0.8);
  EXPECT_DOUBLE_EQ(settings.number("privacy_page", 2), 2);
  // The 3 is left out without spoiling the texts around it.
  EXPECT_EQ(settings.texts("pages"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(settings.texts("fill").empty());
}

TEST_F(SettingsTest, UnreadableOrNonObjectFilesAreRefusedAndLeaveNoValues) {
  // Valid JSON that is not an object, JSON that does not parse, and an empty file.
  for (const char* text : {"[1, 2]", "{ broken", ""}) {
    write(text);
    EXPECT_FALSE(settings.read(file, error)) << text;
    EXPECT_NE(error.find(file.string()), std::string::npos);
    EXPECT_FALSE(settings.has("x"));
  }
  std::filesystem::remove(file);
  EXPECT_FALSE(settings.read(file, error));
  EXPECT_EQ(error, file.string() + ": cannot read the settings: no such file");
}

TEST_F(SettingsTest, OnlyARegularFileIsRead) {
  // A FIFO would block start-up for ever if it were opened for reading as a file is.
  std::filesystem::create_directory(file);
  EXPECT_FALSE(settings.read(file, error));
  EXPECT_EQ(error, file.string() + ": cannot read the settings: a directory, not a file");
  // mkfifo fails if anything stands at the path, so the directory has to go first.
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  EXPECT_FALSE(settings.read(file, error));
  EXPECT_EQ(error, file.string() + ": cannot read the settings: a FIFO, not a file");
}

}  // namespace
}  // namespace engine
