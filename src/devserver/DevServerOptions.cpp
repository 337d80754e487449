/*
 * Turns the development server's command line into filled options and writes its help text. Both
 * rest on one table that ties each option to a field of the object it is given: parsing hands over
 * the caller's object, help a throwaway one. A handler checks its value, stores it and returns an
 * empty string, or returns the message that refuses it. A field whose option is not given keeps
 * its default.
 */
#include "devserver/DevServerOptions.h"

#include <charconv>
#include <cstdlib>

#include "platform/io/OptionTable.h"

namespace devserver {

namespace {

// The whole text must be one decimal integer: "80" passes, "80x" stops at the x, and "" or " 80"
// gives no number at all. A value too big for int fails and leaves `out` alone, but "80x" has
// already stored 80, so `out` counts only when this returns true.
bool parse_int(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

/// The limits of every server, as the defaults set them.
std::string limits() {
  // A fresh object gives the field defaults, so the text follows them when they change: 8 << 20
  // bytes prints as 8 MiB.
  const DevServerOptions d;
  return "limits: a body over " + std::to_string(d.max_body_bytes >> 20) +
         " MiB (a gzip body once inflated) gets 413, one that takes over " + std::to_string(d.body_seconds) +
         " s\nto arrive 408; a connection is closed after " + std::to_string(d.idle_seconds) +
         " s without a request or " + std::to_string(d.read_seconds) + " s of silence within\none; up to " +
         std::to_string(d.workers) +
         " connections are served at once. Bodies sent with Content-Encoding: gzip are\ninflated.\n";
}

// The options, in the order --help lists them, each acting on `o`.
engine::OptionTable table_of(DevServerOptions& o) {
  // The handlers keep references into `o`, so `o` must outlive the table.
  engine::OptionTable t(24, engine::OptionTable::Values::TakeAnything, engine::OptionTable::Unknown::Refuse);
  // A path taken as it is: the server reports one it cannot use when it starts.
  auto path = [](std::filesystem::path& out) {
    return [&out](const std::string& v) -> std::string {
      out = v;
      return {};
    };
  };
  t.value("--port", "N", "a value", "port (default 8765; 0 picks a free one and prints it)",
          [&o](const std::string& v) -> std::string {
            // A minus sign parses, so -1 is caught by the range check. The number is stored before
            // that check: a refused 70000 is still in `port`.
            if (!parse_int(v, o.port) || o.port < 0 || o.port > 65535)
              return "--port needs a number from 0 to 65535";
            return {};
          });
  t.value("--config", "FILE", "a value", "remote-configuration document (default config/remote-config.json)",
          path(o.config));
  t.value("--collect", "DIR", "a value", "collected records, one file per outbox (default collected)",
          path(o.collect));
  t.value("--web", "DIR", "a value", "also serve the files of DIR at / (the browser build, build/web/dist)",
          path(o.web));
  t.value("--host", "ADDRESS", "a value",
          "listen on ADDRESS instead of 127.0.0.1 (0.0.0.0: every network of the\n"
          "machine, so that a phone on the same network can open the page)",
          [&o](const std::string& v) -> std::string {
            if (v.empty()) return "--host needs an address";
            o.host = v;
            return {};
          });
  t.flag({"--log-requests"}, "print a line for every answer: method, path and status",
         [&o] { o.log_requests = true; });
  t.value("--slow", "SECONDS", "a value", "wait this long before every answer",
          [&o](const std::string& v) -> std::string {
            char* end = nullptr;
            o.slow_seconds = std::strtod(v.c_str(), &end);
            // An empty value needs its own test, since strtod would leave `end` on the terminator
            // and give 0. The range is written as a negated "inside" test so that "nan", which
            // fails every comparison, is refused; "1.5s" is refused because `end` stops at the s.
            if (v.empty() || *end != 0 || !(o.slow_seconds >= 0 && o.slow_seconds <= 3600))
              return "--slow needs seconds from 0 to 3600";
            return {};
          });
  t.value("--fail", "STATUS", "a value", "answer with this HTTP status (400 to 599) and do nothing else",
          [&o](const std::string& v) -> std::string {
            // A status of 0 in the field means no failure is ordered, so the range also keeps that
            // value from being given here.
            if (!parse_int(v, o.fail_status) || o.fail_status < 400 || o.fail_status > 599)
              return "--fail needs an HTTP status from 400 to 599";
            return {};
          });
  t.flag({"--garbage"}, "answer with a body that is not JSON (collected records are still kept)",
         [&o] { o.garbage = true; });
  t.flag({"--drop"}, "close the connection before the answer is complete", [&o] { o.drop = true; });
  t.value("--only", "ROUTE", "a value", "the faults above apply only to config, check or collect",
          [&o](const std::string& v) -> std::string {
            // These are the names the routes pass to DevServer::fault(), which compares them
            // exactly; a misspelt one would match no route.
            if (v != "config" && v != "check" && v != "collect")
              return "--only needs config, check or collect";
            o.only = v;
            return {};
          });
  t.flag({"--help", "-h"}, "this text", [&o] { o.help = true; });
  return t;
}

}  // namespace

std::string DevServerOptions::usage() {
  // Building the table needs an object to bind to, but listing the options runs no handler.
  DevServerOptions scratch;
  return "usage: barbershop-devserver [options]\n"
         "Serves the game's remote configuration, answers its internet check and collects its reports,\n"
         "on 127.0.0.1 unless --host says otherwise, and with --web the browser build's page beside them.\n"
         "  GET  /config          the remote-configuration document (--config)\n"
         "  GET  /check           the internet check: 200 \"ok\"\n"
         "  POST /collect/NAME    batches of JSON lines of outbox NAME, each with an \"id\"; records not\n"
         "                        seen before are appended to NAME.jsonl in --collect, repeats are dropped\n"
         "  GET  /NAME            with --web, a file of DIR: its NAME.br or NAME.gz copy to a browser that\n"
         "                        takes it; hashed names (NAME.0123abcd.wasm) may be kept for a year\n"
         "options:\n" +
         table_of(scratch).usage() + limits();
}

bool DevServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
  // The table gets a copy it may change, as `args` is const. Handlers write straight into this
  // object, so after a failure it may be partly filled.
  std::vector<std::string> rest = args;
  return table_of(*this).parse(rest, error);
}

}  // namespace devserver
