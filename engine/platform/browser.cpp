/*
 * Passes web links on to the desktop. OpenURL records each request, refuses what the link check
 * rejects, logs the rest and, with launching switched on, starts xdg-open as a child process.
 * Child ids wait in a list until a launch or the destructor collects them without blocking.
 */
#include "engine/platform/browser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/engine.h"

extern char** environ;

namespace cf {

bool IsOpenableLink(const std::string& url) {
  const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!http) return false;
  const size_t schemeEnd = url.find("://") + 3;
  if (url.size() <= schemeEnd) return false;
  // Unsigned, since UTF-8 bytes above 0x7f could be negative as plain char and would then fail the
  // test.
  for (unsigned char ch : url)
    if (ch <= 0x20 || ch == 0x7f) return false;
  return true;
}

LocalBrowser::LocalBrowser(Log& log, bool launchDesktop) : log_(log), launchDesktop_(launchDesktop) {}

bool LocalBrowser::OpenURL(const std::string& url) {
  requested_.push_back(url);
  if (!IsOpenableLink(url)) {
    log_.Warning("browser: not an http(s) link, not opened: \"" + url + "\"");
    return false;
  }
  log_.Info("browser: open " + url);
  if (!launchDesktop_) return true;
  return Launch(url);
}

bool LocalBrowser::Launch(const std::string& url) {
  // xdg-open gets the link as its only argument; nothing is parsed by a shell.
  std::string program = "xdg-open";
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  // The error number is the return value itself, not errno.
  const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    log_.Warning("browser: xdg-open could not be started (" + std::string(std::strerror(failed)) + ")");
    return false;
  }
  // The game does not wait for the desktop: a finished xdg-open is collected at the next link.
  children_.push_back(child);
  ReapChildren();
  return true;
}

void LocalBrowser::ReapChildren() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // 0 means still running, so the id stays; a collected child, or an error such as no such
    // child, drops it.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

LocalBrowser::~LocalBrowser() {
  ReapChildren();
}

Browser& BrowserModule::Of(Engine& engine) {
  if (BrowserModule* installed = engine.GetModule<BrowserModule>()) return *installed->browser;
  const char* flag = std::getenv("CHAINFALL_OPEN_LINKS");
  const bool launch = flag && std::string(flag) == "1";
  return *engine.AddModule<BrowserModule>(std::make_unique<LocalBrowser>(engine.log(), launch)).browser;
}

}  // namespace cf
