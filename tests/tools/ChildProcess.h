#pragma once
// A program started with its arguments (no shell), its standard output and
// error read through pipes. The destructor kills a child still running and
// reaps it.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of standard output, without its newline; nothing at end of
  // output or when none came within timeout.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  void signal(int sig);
  // Waits for the exit: the exit status, or 128 + the
  // signal that ended it, or -1 when it did not end within timeout.
  int wait(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // All of standard error, read until the child closes it.
  std::string readError();

  // Runs a program to its end: its exit status and everything it wrote to standard error.
  static std::pair<int, std::string> run(const std::vector<std::string>& argv);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string buffer_;
  std::optional<int> status_;
};
