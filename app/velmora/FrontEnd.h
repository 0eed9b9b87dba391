#pragma once
// Runs commands against the started application: from a script (manual clock;
// exit status 0, 1 for a failed expect, 2 for a script error) or from the
// terminal (system clock; a prompt and the screen after each command, the
// screen drawn again when an answer that came later changed it). Prints
// what the share chooser and the system opener were asked. Never prints the
// secrets it is given.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/ui/Driver.h"

namespace velmora {

class FrontEnd {
 public:
  FrontEnd(platform::Application& app, platform::Device& device, std::ostream& out, std::vector<std::string> secrets);

  int runScript(std::istream& script, const std::string& name);
  // Reads commands from file descriptor fd until quit or end of input.
  int runInteractive(int fd);

  static const char* help();

  // The driver that runs the commands; a test may give it a settle clock of its own.
  platform::Driver& driver() { return driver_; }

 private:
  void print(std::string text);
  void printScreen();
  void reportDevice();

  platform::Driver driver_;
  platform::Device& device_;
  std::ostream& out_;
  std::vector<std::string> secrets_;
  std::size_t sharesSeen_ = 0;
  std::size_t opensSeen_ = 0;
};

}  // namespace velmora
