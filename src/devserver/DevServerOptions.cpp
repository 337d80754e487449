#include "devserver/DevServerOptions.h"

#include <charconv>
#include <cstdlib>

namespace devserver {

namespace {

bool parse_int(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

/// The limits of every server, as the defaults set them.
std::string limits() {
  const DevServerOptions d;
  return "limits: a body over " + std::to_string(d.max_body_bytes >> 20) +
         " MiB (a gzip body once inflated) gets 413, one that takes over " + std::to_string(d.body_seconds) +
         " s\nto arrive 408; a connection is closed after " + std::to_string(d.idle_seconds) +
         " s without a request or " + std::to_string(d.read_seconds) + " s of silence within\none; up to " +
         std::to_string(d.workers) +
         " connections are served at once. Bodies sent with Content-Encoding: gzip are\ninflated.\n";
}

}  // namespace

std::string DevServerOptions::usage() {
  return "usage: barbershop-devserver [options]\n"
         "Serves the game's remote configuration, answers its internet check and collects its reports,\n"
         "on 127.0.0.1 unless --host says otherwise, and with --web the browser build's page beside them.\n"
         "  GET  /config          the remote-configuration document (--config)\n"
         "  GET  /check           the internet check: 200 \"ok\"\n"
         "  POST /collect/NAME    batches of JSON lines of outbox NAME, each with an \"id\"; records not\n"
         "                        seen before are appended to NAME.jsonl in --collect, repeats are dropped\n"
         "  GET  /NAME            with --web, a file of DIR: its NAME.br or NAME.gz copy to a browser that\n"
         "                        takes it; hashed names (NAME.0123abcd.wasm) may be kept for a year\n"
         "options:\n"
         "  --port N              port (default 8765; 0 picks a free one and prints it)\n"
         "  --config FILE         remote-configuration document (default config/remote-config.json)\n"
         "  --collect DIR         collected records, one file per outbox (default collected)\n"
         "  --web DIR             also serve the files of DIR at / (the browser build, build/web/dist)\n"
         "  --host ADDRESS        listen on ADDRESS instead of 127.0.0.1 (0.0.0.0: every network of the\n"
         "                        machine, so that a phone on the same network can open the page)\n"
         "  --log-requests        print a line for every answer: method, path and status\n"
         "  --slow SECONDS        wait this long before every answer\n"
         "  --fail STATUS         answer with this HTTP status (400 to 599) and do nothing else\n"
         "  --garbage             answer with a body that is not JSON (collected records are still kept)\n"
         "  --drop                close the connection before the answer is complete\n"
         "  --only ROUTE          the faults above apply only to config, check or collect\n" +
         limits();
}

bool DevServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--garbage") {
      garbage = true;
    } else if (arg == "--drop") {
      drop = true;
    } else if (arg == "--log-requests") {
      log_requests = true;
    } else if (arg == "--port") {
      if (!value(v)) return false;
      if (!parse_int(v, port) || port < 0 || port > 65535) {
        error = "--port needs a number from 0 to 65535";
        return false;
      }
    } else if (arg == "--config") {
      if (!value(v)) return false;
      config = v;
    } else if (arg == "--collect") {
      if (!value(v)) return false;
      collect = v;
    } else if (arg == "--web") {
      if (!value(v)) return false;
      web = v;
    } else if (arg == "--host") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--host needs an address";
        return false;
      }
      host = v;
    } else if (arg == "--slow") {
      if (!value(v)) return false;
      char* end = nullptr;
      slow_seconds = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != 0 || !(slow_seconds >= 0 && slow_seconds <= 3600)) {
        error = "--slow needs seconds from 0 to 3600";
        return false;
      }
    } else if (arg == "--fail") {
      if (!value(v)) return false;
      if (!parse_int(v, fail_status) || fail_status < 400 || fail_status > 599) {
        error = "--fail needs an HTTP status from 400 to 599";
        return false;
      }
    } else if (arg == "--only") {
      if (!value(v)) return false;
      if (v != "config" && v != "check" && v != "collect") {
        error = "--only needs config, check or collect";
        return false;
      }
      only = v;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace devserver
