#include "engine/platform/desktop.h"

#include "engine/core/plugin.h"

namespace cf {

const DesktopCalls* Desktop(std::string* error) {
  // Looked up once: the frame loop asks for every event.
  struct Opened {
    const DesktopCalls* calls = nullptr;
    std::string error;
  };
  static const Opened opened = [] {
    const Plugin& plugin = EnginePlugin(kDesktopPlugin, kDesktopPluginEntry);
    if (!plugin.entry) return Opened{nullptr, plugin.error};
    return Opened{reinterpret_cast<const DesktopCalls* (*)()>(plugin.entry)(), ""};
  }();
  if (!opened.calls && error) *error = opened.error;
  return opened.calls;
}

}  // namespace cf
