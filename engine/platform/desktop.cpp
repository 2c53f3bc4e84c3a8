#include "engine/platform/desktop.h"

#include <atomic>

#include "engine/core/plugin.h"

namespace cf {

namespace {
std::atomic<bool> gOpened{false};
}

const DesktopCalls* Desktop(std::string* error) {
  const Plugin& plugin = EnginePlugin(kDesktopPlugin, kDesktopPluginEntry);
  if (!plugin.entry) {
    if (error) *error = plugin.error;
    return nullptr;
  }
  static const DesktopCalls* const calls = reinterpret_cast<const DesktopCalls* (*)()>(plugin.entry)();
  gOpened = true;
  return calls;
}

bool DesktopOpened() {
  return gOpened;
}

}  // namespace cf
