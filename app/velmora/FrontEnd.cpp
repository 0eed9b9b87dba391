#include "FrontEnd.h"

#include <poll.h>
#include <unistd.h>

#include "platform/Env.h"
#include "platform/ui/Application.h"
#include "platform/ui/HtmlText.h"

namespace velmora {
namespace {

// Blank input gives an empty string. Otherwise the length runs from the first to the last kept
// character: "  tap 3\r" has them at 2 and 6, so 6 - 2 + 1 = 5 characters remain.
std::string trimmed(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Expects a trimmed line, since a leading blank would give an empty word. Without a blank,
// find_first_of returns npos and substr yields the whole line.
std::string firstWordOf(const std::string& line) { return line.substr(0, line.find_first_of(" \t")); }

}  // namespace

FrontEnd::FrontEnd(platform::Application& app, platform::Device& device, std::ostream& out, std::vector<std::string> secrets)
    : driver_(app), device_(device), out_(out), secrets_(std::move(secrets)) {
  // An empty secret is found at every position, so the replacing loop in print would never end.
  std::erase_if(secrets_, [](const std::string& s) { return s.empty(); });
}

const char* FrontEnd::help() {
  return "commands:\n"
         "  show                  print the screen\n"
         "  tap N | tap ID-OR-LABEL   tap control [N], or by id or label\n"
         "  row N [LIST-ID]       tap row N (from 1) of a list\n"
         "  type ID TEXT          type TEXT into a text field\n"
         "  slide ID VALUE        move a slider\n"
         "  pan ID DX DY          drag a picture by DX, DY\n"
         "  pinch ID SX SY        pinch a picture: scale it by SX, SY (greater than 0)\n"
         "  back                  the device's back action\n"
         "  menu                  open or close the menu\n"
         "  wait MS               let MS milliseconds pass\n"
         "  position LAT LNG      the position sensor reports a position\n"
         "  expect TEXT           check that TEXT is on the screen\n"
         "  help · quit\n";
}

// Takes its own copy of the text, because masking edits it in place.
void FrontEnd::print(std::string text) {
  for (auto& secret : secrets_)
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) text.replace(at, secret.size(), "***");
  out_ << text;
  out_.flush();
}

void FrontEnd::printScreen() { print(driver_.screenText()); }

// The two counters remember how much of each list is already printed, so a request is reported
// once: with sharesSeen_ at 2 and three shares recorded, only the third is printed.
void FrontEnd::reportDevice() {
  using platform::HtmlText;
  auto& shared = device_.shareSheet().shared();
  for (; sharesSeen_ < shared.size(); ++sharesSeen_) {
    auto& s = shared[sharesSeen_];
    print("[share chooser \"" + HtmlText::cleanLine(s.chooserTitle) + "\"] subject: \"" + HtmlText::cleanLine(s.subject) +
          "\" message: \"" + HtmlText::cleanLine(s.message) + "\"\n");
  }
  auto& opened = device_.opener().opened();
  for (; opensSeen_ < opened.size(); ++opensSeen_) print("[open with the system] " + HtmlText::cleanLine(opened[opensSeen_]) + "\n");
}

int FrontEnd::runScript(std::istream& script, const std::string& name) {
  std::string raw;
  int number = 0;
  while (std::getline(script, raw)) {
    // Skipped lines count too, so the number in a message matches the script's own line.
    ++number;
    std::string line = trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    std::string word = firstWordOf(line);
    std::string where = name + ":" + std::to_string(number) + ": ";
    if (word == "quit" && line == "quit") break;
    if (word == "help") {
      print(help());
      continue;
    }
    platform::DriverResult r = driver_.run(line);
    // Comes before the result is checked, so that requests made by a failing command are still
    // printed.
    reportDevice();
    if (!r) {
      if (word == "expect" && line != "expect") {  // a bare "expect" is a script error
        printScreen();
        print(where + r.error + "\n");
        return 1;
      }
      print(where + r.error + "\n");
      return 2;
    }
    if (word == "show") printScreen();
  }
  return 0;
}

int FrontEnd::runInteractive(int fd) {
  auto& loop = platform::Env::current().loop();
  // What is on the terminal: a later answer is drawn when the screens differ from it.
  std::string shown = driver_.screenText();
  print(shown + "velmora> ");
  std::string pending;
  char buf[4096];
  bool changed = false;
  std::int64_t lastCheck = loop.nowMs();
  while (true) {
    while (loop.runOnce()) changed = true;
    // A timer or an answer may have changed what is visible: draw it again (at
    // most once a second, so a playing narration does not flood the terminal),
    // so that the numbers on screen are the ones a tap will reach.
    if (changed && loop.nowMs() - lastCheck >= 1000) {
      changed = false;
      lastCheck = loop.nowMs();
      std::string now = driver_.screenTextNow();
      if (now != shown) {
        print("\n" + now + "velmora> ");
        shown = std::move(now);
      }
    }
    pollfd p{fd, POLLIN, 0};
    // The 10 ms limit returns control to the event loop even when no input comes.
    int ready = ::poll(&p, 1, 10);
    if (ready <= 0) continue;
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) {
      print("\n");
      return 0;
    }
    pending.append(buf, static_cast<std::size_t>(n));
    // One read may bring several lines or part of one. From "show\nta" this runs "show" and keeps
    // "ta" for the next read.
    for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
      std::string line = trimmed(pending.substr(0, nl));
      pending.erase(0, nl + 1);
      std::string word = firstWordOf(line);
      if (line == "quit") return 0;
      if (word == "help" || line == "?") {
        print(help());
      } else if (!line.empty()) {
        platform::DriverResult r = driver_.run(line);
        reportDevice();
        shown = driver_.screenTextNow();
        print(shown);
        if (!r) print("! " + r.error + "\n");
      }
      print("velmora> ");
    }
  }
}

}  // namespace velmora
