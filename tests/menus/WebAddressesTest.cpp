// The web addresses of the menus as deployment settings: the shipped settings
// hold all five, and every way one can be missing or malformed is an error
// that names the file and the key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "menus/WebAddresses.h"
#include "platform/services/Settings.h"

namespace {

// Each case is written to a real file and read back through Settings, so the address check sees
// values exactly as a deployed file would deliver them.
class WebAddressesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    file = std::filesystem::path(::testing::TempDir()) / ("web-" + std::to_string(::getpid()));
  }
  void TearDown() override { std::filesystem::remove(file); }
  /// The errors for a settings file with this text.
  std::vector<std::string> errors_for(const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read. Opening it also truncates the text of the previous case.
    std::ofstream(file) << text;
    engine::Settings settings;
    std::string error;
    // The text must parse as JSON; the cases are about wrong content in well-formed files.
    EXPECT_TRUE(settings.read(file, error)) << error;
    std::vector<std::string> errors;
    // The name serves the messages only, so the expected texts do not depend on the temporary
    // path.
    const bool ok = WebAddresses::check(settings, "settings.json", errors);
    EXPECT_EQ(ok, errors.empty());
    return errors;
  }
  std::filesystem::path file;
};

TEST_F(WebAddressesTest, TheShippedSettingsHoldEveryAddress) {
  engine::Settings settings;
  std::string error;
  ASSERT_TRUE(settings.read(BARBER_CONFIG, error)) << error;
  std::vector<std::string> errors;
  EXPECT_TRUE(WebAddresses::check(settings, "config/settings.json", errors));
  // The streamed part is evaluated only when the check fails, and then the list has a first
  // element, so front() is never called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_NE(WebAddresses::store_page(settings, 0), WebAddresses::store_page(settings, 1));
  // Valid indexes are 0 to 2. The values on either side give an empty string instead of reading
  // outside the list.
  EXPECT_EQ(WebAddresses::store_page(settings, 3), "");
  EXPECT_EQ(WebAddresses::store_page(settings, -1), "");
}

TEST_F(WebAddressesTest, AMissingOrMalformedAddressIsAnErrorNamingItsKey) {
  // Each case below combines one damaged part with good ones, so the single expected error can
  // only come from the damage. The http privacy page in good_rest also shows that https is not
  // required.
  const std::string good_pages =
      R"("store_pages": ["https://a.example/1", "https://a.example/2", "https://a.example/3"])";
  const std::string good_rest =
      R"("developer_page": "https://a.example/dev", "privacy_page": "http://a.example/p")";
  struct Case {
    std::string text;
    std::string error;  // the one error expected
  };
  for (const Case& c : std::vector<Case>{
           {"{" + good_rest + "}", "settings.json: store_pages: missing (a list of 3 web addresses)"},
           {R"({"store_pages": "https://a.example/1", )" + good_rest + "}",
            "settings.json: store_pages: expected a list of 3 web addresses"},
           {R"({"store_pages": ["https://a.example/1", "https://a.example/2"], )" + good_rest + "}",
            "settings.json: store_pages: expected a list of 3 web addresses"},
           {R"({"store_pages": ["https://a.example/1", 7, "https://a.example/3"], )" + good_rest + "}",
            "settings.json: store_pages[1]: expected a web address in quotes"},
           {R"({"store_pages": ["https://a.example/1", "ftp://a.example/2", "https://a.example/3"], )" +
                good_rest + "}",
            "settings.json: store_pages[1]: an address that is not an absolute http or https address"},
           {R"({"store_pages": ["https://a.example/1", "https://a.example/2", "https://"], )" + good_rest +
                "}",
            "settings.json: store_pages[2]: an address that is not an absolute http or https address"},
           {"{" + good_pages + R"(, "privacy_page": "https://a.example/p"})",
            "settings.json: developer_page: missing (a web address is needed here)"},
           {"{" + good_pages +
                R"(, "developer_page": "https://a.example/dev", "privacy_page": "https://a.example/a b"})",
            "settings.json: privacy_page: an address with spaces or control characters"},
           {"{" + good_pages + R"(, "developer_page": null, "privacy_page": "https://a.example/p"})",
            "settings.json: developer_page: expected a web address in quotes"},
       }) {
    SCOPED_TRACE(c.text);
    // Compared with a list of exactly one, so a second, follow-on error for the same damage fails
    // too.
    EXPECT_EQ(errors_for(c.text), std::vector<std::string>{c.error});
  }
  EXPECT_TRUE(errors_for("{" + good_pages + ", " + good_rest + "}").empty());
  // Three errors for five addresses: the absent list is reported once as a whole, and each of the
  // two single pages once.
  EXPECT_EQ(errors_for("{}").size(), 3u) << "every missing address is named, not only the first";
}

}  // namespace
