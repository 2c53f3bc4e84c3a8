#pragma once
// The game's window and its OpenGL 3.3 core context, on SDL2. Under SDL's offscreen video driver the
// same code gives a real GL context with no X server, so headless runs can draw and take screenshots.
#include <memory>
#include <string>

struct SDL_Window;

namespace cf {

class Log;

struct WindowSettings {
  std::string title = "Chainfall";
  int width = 540;
  int height = 960;
  bool visible = true;
  bool resizable = true;
  bool vsync = true;
};

class Window {
 public:
  // A window with a current GL context; nullptr (and one log line) when SDL or GL cannot give one.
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
  // The video driver in use ("x11", "offscreen", ...).
  std::string driver() const;
  bool offscreen() const;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace cf
