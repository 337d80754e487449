// The page's files from the development server: names confined to the served
// folder, the compressed copy a browser takes, and how long each may be kept.
#include <gtest/gtest.h>
#include <httplib.h>

#include <csignal>

#include "../support/ScratchDirectory.h"
#include "devserver/DevServer.h"
#include "devserver/StaticFiles.h"

namespace devserver {
namespace {

using engine::ScratchDirectory;
using engine::write_bytes;

// Checks how a request path becomes an answer from the served folder. file_name turns the path
// into a plain name or refuses it, versioned and cache_control judge from the name how long a copy
// may be kept, and pick_encoding weighs the Accept-Encoding header against the copies at hand. The
// first three tests call these functions directly; the last runs a server over a scratch folder
// and looks for the same decisions in its status, bodies and headers.
TEST(StaticFilesTest, NamesOnlyPlainFilesOfTheServedFolder) {
  const struct {
    const char* path;
    const char* file;  // nullptr: refused
  } cases[] = {
      {"/", "index.html"},
      {"/barbershop.3f2a9c01de.wasm", "barbershop.3f2a9c01de.wasm"},
      {"/sw.js", "sw.js"},
      {"/../etc/passwd", nullptr},
      {"/..", nullptr},
      {"/.hidden", nullptr},
      {"/scenes/build.json", nullptr},
      {"/a%2F..%2Fb", nullptr},
      {"/barbershop.wasm.gz", nullptr},
      {"/index.html.br", nullptr},
      {"", nullptr},
      {"index.html", nullptr},
  };
  for (const auto& c : cases) {
    // A refusal is an empty optional; value_or turns it into readable text, so a path refused by
    // mistake fails with a message instead of reading a value that is not there.
    const auto name = StaticFiles::file_name(c.path);
    if (c.file)
      EXPECT_EQ(name.value_or("(refused)"), c.file) << c.path;
    else
      EXPECT_FALSE(name) << c.path << " gave " << *name;
  }
}

TEST(StaticFilesTest, OnlyHashedNamesAreKeptForAYear) {
  EXPECT_TRUE(StaticFiles::versioned("barbershop.3f2a9c01de.wasm"));
  EXPECT_TRUE(StaticFiles::versioned("barbershop.0123abcd.js"));
  // Near misses of a hashed name: "abc" is too short, "0123abcz9" has a z among its hex digits,
  // and "deadbeefcafe" is the first part of the name, not a part between two dots. The accepted
  // "0123abcd" has eight digits.
  for (const char* name : {"barbershop.wasm", "index.html", "sw.js", "manifest.webmanifest", "icon-192.png",
                           "deadbeefcafe.js", "barbershop.abc.js", "barbershop.0123abcz9.js"}) {
    EXPECT_FALSE(StaticFiles::versioned(name)) << name;
    EXPECT_STREQ(StaticFiles::cache_control(name), "no-cache") << name;
  }
  // 31536000 seconds are 365 days of 86400. A browser will not ask again in that time, so changed
  // content needs a new name.
  EXPECT_STREQ(StaticFiles::cache_control("barbershop.3f2a9c01de.wasm"),
               "public, max-age=31536000, immutable");
}

TEST(StaticFilesTest, PicksTheSmallestCopyTheBrowserTakes) {
  // br and gzip say which compressed copies exist, and an empty pick means the plain file. A
  // weight of zero forbids an encoding, also when written 0.0, while "br;q=0.1" still allows it.
  // Names must match whole, so "xbr" is not br.
  const struct {
    const char* accept;
    bool br, gzip;
    const char* picked;
  } cases[] = {
      {"gzip, deflate, br", true, true, "br"},
      {"gzip, deflate, br", false, true, "gzip"},
      {"gzip, deflate, br", false, false, ""},
      {"gzip", true, true, "gzip"},
      {"br;q=0, gzip", true, true, "gzip"},
      {"br;q=0.0, gzip;q=0.5", true, true, "gzip"},
      {"br;q=0.1", true, true, "br"},
      {"*", true, true, "br"},
      {"identity", true, true, ""},
      {"", true, true, ""},
      {"gzip;q=0", false, true, ""},
      {"xbr, gzipx", true, true, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StaticFiles::pick_encoding(c.accept, c.br, c.gzip), c.picked)
        << c.accept << " " << c.br << c.gzip;
}

TEST(StaticFilesTest, TheServerSendsTheCompressedCopyWithItsEncodingAndLifetime) {
  std::signal(SIGPIPE, SIG_IGN);
  ScratchDirectory data;
  const auto page = data / "dist";
  std::filesystem::create_directories(page);
  write_bytes(page / "index.html", "<!doctype html>page");
  // The copies hold marker text, not compressed data, so a body tells which file was sent.
  write_bytes(page / "index.html.gz", "gzip of the page");
  write_bytes(page / "barbershop.3f2a9c01de.wasm", "the game");
  write_bytes(page / "barbershop.3f2a9c01de.wasm.br", "brotli of the game");
  write_bytes(page / "barbershop.3f2a9c01de.wasm.gz", "gzip of the game");
  write_bytes(data / "secret.txt", "outside");
  DevServerOptions options;
  options.port = 0;
  options.config = data / "remote.json";
  options.collect = data / "collected";
  options.web = page;
  DevServer server(options);
  std::string error;
  ASSERT_TRUE(server.start(error)) << error;
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(5);
  // Left on, the client would try to inflate the marker text, and the bodies could not be
  // compared.
  client.set_decompress(false);

  auto wasm = client.Get("/barbershop.3f2a9c01de.wasm", {{"Accept-Encoding", "gzip, deflate, br"}});
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->status, 200);
  EXPECT_EQ(wasm->body, "brotli of the game");
  EXPECT_EQ(wasm->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(wasm->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
  // Tells caches that the answer depends on this request header, so a brotli body is not handed to
  // a client that cannot read it.
  EXPECT_EQ(wasm->get_header_value("Vary"), "Accept-Encoding");

  auto plain = client.Get("/barbershop.3f2a9c01de.wasm", {{"Accept-Encoding", "identity"}});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, "the game");
  EXPECT_FALSE(plain->has_header("Content-Encoding"));

  // The page itself: compressed once (never again by the library), asked for again on every visit.
  auto index = client.Get("/", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(index);
  EXPECT_EQ(index->body, "gzip of the page");
  EXPECT_EQ(index->get_header_value("Content-Encoding"), "gzip");
  EXPECT_EQ(index->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(index->get_header_value("Cache-Control"), "no-cache");
  // Sending the ETag back makes the request conditional: no-cache lets the browser keep its copy
  // but has it ask first, and an unchanged page costs a 304 without a body.
  auto again =
      client.Get("/", {{"Accept-Encoding", "gzip, br"}, {"If-None-Match", index->get_header_value("ETag")}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());

  // secret.txt and index.html.gz both exist on disk, yet they get the same 404 as the file that is
  // missing.
  for (const char* path : {"/../secret.txt", "/%2E%2E/secret.txt", "/missing.js", "/index.html.gz"}) {
    auto refused = client.Get(path);
    ASSERT_TRUE(refused) << path;
    EXPECT_EQ(refused->status, 404) << path;
  }
  server.stop();
}

}  // namespace
}  // namespace devserver
