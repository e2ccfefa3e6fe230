#pragma once
// Opening a URL outside the app: the system browser for web pages, the mail app for "mailto:".
// The app hands the URL over and does not wait for what the other program does with it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brisk::platform {

class Logger;

struct UrlOpenResult {
  bool ok = false;
  std::string errorText;  // why the URL could not be handed over; empty when ok
  explicit operator bool() const { return ok; }
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands `url` to the desktop's handler for its scheme; returns at once.
  virtual UrlOpenResult Open(std::string_view url) = 0;
};

// The desktop's own handler (SDL's open-URL call, which runs xdg-open on Linux).
class SystemUrlOpener : public UrlOpener {
 public:
  UrlOpenResult Open(std::string_view url) override;
};

// For demos and scripted sessions with no desktop to open anything: logs "Opened URL <url>".
class SimulatedUrlOpener : public UrlOpener {
 public:
  // `log` must outlive the opener.
  explicit SimulatedUrlOpener(Logger& log) : log_(log) {}
  UrlOpenResult Open(std::string_view url) override;

 private:
  Logger& log_;
};

// For tests: records every URL, in order.
class FakeUrlOpener : public UrlOpener {
 public:
  UrlOpenResult Open(std::string_view url) override {
    opened.emplace_back(url);
    return {true, {}};
  }
  std::vector<std::string> opened;
};

}  // namespace brisk::platform
