// barbershop-devserver: see DevServer.h; --help lists the routes and options.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "devserver/DevServer.h"

int main(int argc, char** argv) {
  devserver::DevServerOptions options;
  std::string error;
  if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    std::cerr << error << '\n' << devserver::DevServerOptions::usage();
    return 2;
  }
  if (options.help) {
    std::cout << devserver::DevServerOptions::usage();
    return 0;
  }
  // A client may hang up while an answer is written; that must not end the server. The stop
  // signals are taken by sigwait below, so every other thread starts with them blocked.
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  devserver::DevServer server(options);
  if (!server.start(error)) {
    std::cerr << error << '\n';
    return 1;
  }
  std::cout << "listening on " << server.address() << std::endl;
  int signal = 0;
  sigwait(&stop_signals, &signal);
  server.stop();
  return 0;
}
