/*
 * Forks a child that becomes the time program, which runs the command and writes its peak to a
 * temporary file. The parent waits, reads that file and removes it.
 */
#include "PeakMemory.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bench {

std::optional<double> peak_memory_mb(const std::vector<std::string>& argv) {
  std::string report = (std::filesystem::temp_directory_path() / "barber-peak-XXXXXX").string();
  const int report_fd = mkstemp(report.data());
  if (report_fd < 0) return std::nullopt;
  close(report_fd);
  std::vector<std::string> command = {"/usr/bin/time", "-f", "%M", "-o", report};
  command.insert(command.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  // These pointers borrow from command, which must stay unchanged until execv.
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  std::optional<double> mb;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execv(args[0], args.data());
    // Leaves without running the parent's exit handlers or flushing its copied buffers; 127 makes
    // the result empty.
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    // %M reports kilobytes, so 20480 becomes 20 MB.
    long kilobytes = 0;
    if (std::ifstream(report) >> kilobytes) mb = static_cast<double>(kilobytes) / 1024.0;
  }
  std::filesystem::remove(report);
  return mb;
}

}  // namespace bench
