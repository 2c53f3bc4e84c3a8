#pragma once
// Opening a link in the system browser: a phone or desktop service behind an interface, so a phone
// build can put its own in. The local browser writes every link it is asked to open to the debug
// log; on a desktop with xdg-open it also hands the link to the desktop, but only when that was
// switched on (CHAINFALL_OPEN_LINKS=1 in the environment of the game, or the constructor's flag).
// The link goes to xdg-open as one argument of its own; no shell ever sees it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/module.h"

namespace cf {

class Engine;
class Log;

class Browser {
 public:
  virtual ~Browser() = default;
  // Asks for the link to be shown; false when it was refused or could not be handed on.
  virtual bool OpenURL(const std::string& url) = 0;
};

// Only http and https links with no spaces or control characters are opened.
bool IsOpenableLink(const std::string& url);

class LocalBrowser : public Browser {
 public:
  // launchDesktop: hand the link to xdg-open as well (when it is installed).
  LocalBrowser(Log& log, bool launchDesktop);
  ~LocalBrowser() override;
  bool OpenURL(const std::string& url) override;

  // Every link asked for, opened or refused, in order.
  const std::vector<std::string>& requested() const { return requested_; }
  bool launchesDesktop() const { return launchDesktop_; }

 private:
  bool Launch(const std::string& url);
  void ReapChildren();
  Log& log_;
  bool launchDesktop_;
  std::vector<std::string> requested_;
  std::vector<int> children_;  // xdg-open processes not yet collected
};

// The browser as an engine service. Of() installs a LocalBrowser on first use (launching the
// desktop's browser only when CHAINFALL_OPEN_LINKS is "1"); tests install their own first.
class BrowserModule : public Module {
 public:
  explicit BrowserModule(std::unique_ptr<Browser> browser) : browser(std::move(browser)) {}
  std::unique_ptr<Browser> browser;

  static Browser& Of(Engine& engine);
};

}  // namespace cf
