#pragma once
// The game's window and its OpenGL 3.3 core context, on SDL2 (through the desktop plug-in, opened
// by the first window). Under SDL's offscreen video driver the same code gives a real GL context with
// no X server, so headless runs can draw and take screenshots.
#include <memory>
#include <string>

struct SDL_Window;

namespace cf {

struct DesktopCalls;

class Log;

struct WindowSettings {
  std::string title = "Chainfall";
  int width = 540;
  int height = 960;
  bool visible = true;
  bool resizable = true;
  bool vsync = true;
  // Shrinks the window, keeping its shape, until it and its frame fit the display's usable area
  // (the screen less the desktop's panels).
  bool fitDisplay = false;
};

// The largest size of a window of shape width:height (in whole steps of that shape, so the ratio is
// exact) no larger than width x height and fitting in usableWidth x usableHeight less the window's
// frame; the wanted size itself when it fits.
struct WindowSize {
  int width = 0, height = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize FitWindowToDisplay(int width, int height, int usableWidth, int usableHeight, int frameWidth = 0,
                              int frameHeight = 0);

class Window {
 public:
  // A window with a current GL context; nullptr (and one log line) when the desktop plug-in, SDL or
  // GL cannot give one.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, Log& log);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // The drawable size in pixels (larger than the window size on HiDPI screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // Window size in SDL's window coordinates (what mouse events use).
  int windowWidth() const;
  int windowHeight() const;
  // Shows the finished frame.
  void Present();
  // Full screen at the desktop's resolution, or back to the window it was.
  void SetFullscreen(bool on);
  bool fullscreen() const;
  // The video driver in use ("x11", "offscreen", ...).
  std::string driver() const;
  bool offscreen() const;

 private:
  explicit Window(const DesktopCalls& desktop) : desktop_(&desktop) {}
  const DesktopCalls* desktop_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  // The window's size before it went full screen, given back when it leaves (not every window
  // manager, nor none at all, restores it).
  int windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace cf
