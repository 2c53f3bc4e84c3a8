/*
 * Opens an SDL window with an OpenGL 3.3 core context through a table of desktop calls, and asks
 * SDL afresh for each size or driver query. Create goes through video, GL attributes, window,
 * fitting, context and version check in that order. A failure at any of these logs a line and
 * returns null, and the destructor of the half-built Window frees what exists so far. The shared
 * context-alive flag is raised once the context is current and lowered before it is deleted.
 */
#include "engine/render/window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <numeric>

#include "engine/core/log.h"
#include "engine/platform/desktop.h"
#include "engine/render/gl_util.h"

namespace cf {

WindowSize FitWindowToDisplay(int width, int height, int usableWidth, int usableHeight, int frameWidth,
                              int frameHeight) {
  const int roomWidth = usableWidth - frameWidth, roomHeight = usableHeight - frameHeight;
  if (width <= 0 || height <= 0 || (width <= roomWidth && height <= roomHeight)) return {width, height};
  // The shape in lowest terms (9:16 for 540 x 960), then as many whole steps of it as fit.
  const int divisor = std::gcd(width, height);
  const int stepWidth = width / divisor, stepHeight = height / divisor;
  // For 540 x 960 in a room of 1366 x 728 the step is 9 x 16, and min(151, 45) = 45 steps give 405
  // x 720. At least one step is kept, however small the room.
  const int steps = std::max(1, std::min(roomWidth / stepWidth, roomHeight / stepHeight));
  return {steps * stepWidth, steps * stepHeight};
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, Log& log) {
  std::string why;
  const DesktopCalls* const desktop = Desktop(&why);
  if (!desktop) {
    log.Error("window: no video: " + why);
    return nullptr;
  }
  if (!desktop->WasInit(SDL_INIT_VIDEO) && desktop->InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log.Error(std::string("window: no video: ") + desktop->GetError());
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  desktop->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  desktop->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  desktop->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  desktop->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  desktop->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  // The constructor is private, which rules out make_unique.
  std::unique_ptr<Window> w(new Window(*desktop));
  WindowSize size{settings.width, settings.height};
  SDL_Rect usable{};
  // If the usable bounds cannot be read, fit is false and the wanted size stands, with the frame
  // step below skipped too.
  const bool fit = settings.fitDisplay && desktop->GetDisplayUsableBounds(0, &usable) == 0;
  if (fit) size = FitWindowToDisplay(size.width, size.height, usable.w, usable.h);
  w->window_ = desktop->CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     size.width, size.height, flags);
  if (!w->window_) {
    log.Error(std::string("window: cannot open a window: ") + desktop->GetError());
    return nullptr;
  }
  // The window manager's frame is known only once the window is there: shrink again for it.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (fit && desktop->GetWindowBordersSize(w->window_, &top, &left, &bottom, &right) == 0) {
    WindowSize framed =
        FitWindowToDisplay(size.width, size.height, usable.w, usable.h, left + right, top + bottom);
    // Continuing the example, a frame 30 high leaves 698, so 43 steps give 387 x 688. The window
    // is centred again because its first position was for the larger size.
    if (!(framed == size)) {
      desktop->SetWindowSize(w->window_, framed.width, framed.height);
      desktop->SetWindowPosition(w->window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  w->context_ = desktop->GL_CreateContext(w->window_);
  if (!w->context_) {
    log.Error(std::string("window: no OpenGL 3.3 core context: ") + desktop->GetError());
    return nullptr;
  }
  desktop->GL_MakeCurrent(w->window_, w->context_);
  gl::SetContextAlive(true);
  // Epoxy gives the version as major * 10 + minor, so 3.3 is 33. It asks the current context,
  // hence the order.
  if (epoxy_gl_version() < 33) {
    log.Error("window: OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version()));
    return nullptr;
  }
  // The result is ignored, so a driver that refuses the swap interval does not stop the window
  // from opening.
  desktop->GL_SetSwapInterval(settings.vsync ? 1 : 0);
  log.Info("window: " + std::to_string(w->drawableWidth()) + "x" + std::to_string(w->drawableHeight()) +
           " on " + w->driver() + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

Window::~Window() {
  if (context_) {
    // The flag drops first, while the context still exists, and the context goes before the window
    // it was made for.
    gl::SetContextAlive(false);
    desktop_->GL_DeleteContext(context_);
  }
  if (window_) desktop_->DestroyWindow(window_);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  desktop_->GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  desktop_->GL_GetDrawableSize(window_, &w, &h);
  return h;
}

int Window::windowWidth() const {
  int w = 0, h = 0;
  desktop_->GetWindowSize(window_, &w, &h);
  return w;
}

int Window::windowHeight() const {
  int w = 0, h = 0;
  desktop_->GetWindowSize(window_, &w, &h);
  return h;
}

void Window::Present() {
  desktop_->GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool on) {
  // Besides saving work, this stops a second switch to full screen from overwriting the saved
  // window size with the full-screen one.
  if (on == fullscreen()) return;
  if (on) desktop_->GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  desktop_->SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!on && windowedWidth_ > 0) desktop_->SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

bool Window::fullscreen() const {
  // Either full-screen mode counts, not just the desktop one that SetFullscreen uses.
  return (desktop_->GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

std::string Window::driver() const {
  const char* d = desktop_->GetCurrentVideoDriver();
  // SDL returns null when no video driver is running, and a std::string must not be built from
  // null.
  return d ? d : "";
}

bool Window::offscreen() const {
  return driver() == "offscreen";
}

}  // namespace cf
