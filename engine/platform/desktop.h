#pragma once
// The SDL2 and SDL2_ttf calls behind the window, its events, the labels' font and the game
// controller. They are bound in the chainfall-desktop plug-in (desktop_plugin.cpp), the only part of
// the game that links SDL2 and SDL2_ttf, and opened the first time a window, a label or a controller
// is wanted: a headless play never loads Debian's SDL2 and the fifty libraries it links (X11, Wayland,
// PulseAudio, D-Bus, ALSA ...), which were most of its start-up time. Everywhere else SDL's headers
// give only types and constants; every call goes through Desktop().
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace cf {

// The calls, with SDL's own types (a missing or mistyped one fails to compile in the plug-in).
struct DesktopCalls {
  // The library
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_WasInit) WasInit;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_Delay) Delay;
  // Events
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
  decltype(&SDL_StartTextInput) StartTextInput;
  decltype(&SDL_StopTextInput) StopTextInput;
  // The window and its GL context
  decltype(&SDL_GL_SetAttribute) GL_SetAttribute;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_DestroyWindow) DestroyWindow;
  decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
  decltype(&SDL_GetWindowBordersSize) GetWindowBordersSize;
  decltype(&SDL_GetWindowSize) GetWindowSize;
  decltype(&SDL_SetWindowSize) SetWindowSize;
  decltype(&SDL_SetWindowPosition) SetWindowPosition;
  decltype(&SDL_SetWindowFullscreen) SetWindowFullscreen;
  decltype(&SDL_GetWindowFlags) GetWindowFlags;
  decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
  decltype(&SDL_GL_CreateContext) GL_CreateContext;
  decltype(&SDL_GL_DeleteContext) GL_DeleteContext;
  decltype(&SDL_GL_MakeCurrent) GL_MakeCurrent;
  decltype(&SDL_GL_SetSwapInterval) GL_SetSwapInterval;
  decltype(&SDL_GL_GetDrawableSize) GL_GetDrawableSize;
  decltype(&SDL_GL_SwapWindow) GL_SwapWindow;
  // Pictures of labels
  decltype(&SDL_ConvertSurfaceFormat) ConvertSurfaceFormat;
  decltype(&SDL_FreeSurface) FreeSurface;
  decltype(&SDL_LockSurface) LockSurface;
  decltype(&SDL_UnlockSurface) UnlockSurface;
  // The game controller
  decltype(&SDL_JoystickUpdate) JoystickUpdate;
  decltype(&SDL_NumJoysticks) NumJoysticks;
  decltype(&SDL_IsGameController) IsGameController;
  decltype(&SDL_GameControllerOpen) GameControllerOpen;
  decltype(&SDL_GameControllerClose) GameControllerClose;
  decltype(&SDL_GameControllerGetAttached) GameControllerGetAttached;
  decltype(&SDL_GameControllerHasRumble) GameControllerHasRumble;
  decltype(&SDL_GameControllerName) GameControllerName;
  decltype(&SDL_GameControllerRumble) GameControllerRumble;
  // The font (SDL2_ttf)
  decltype(&TTF_WasInit) TtfWasInit;
  decltype(&TTF_Init) TtfInit;
  decltype(&TTF_OpenFont) TtfOpenFont;
  decltype(&TTF_CloseFont) TtfCloseFont;
  decltype(&TTF_SetFontStyle) TtfSetFontStyle;
  decltype(&TTF_SetFontWrappedAlign) TtfSetFontWrappedAlign;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) TtfRenderUTF8_Blended_Wrapped;
};

inline constexpr const char* kDesktopPlugin = "chainfall-desktop.so";
// The plug-in's entry: extern "C" const DesktopCalls* chainfall_desktop_calls().
inline constexpr const char* kDesktopPluginEntry = "chainfall_desktop_calls";

// The plug-in's calls, opened on the first use; nullptr (and why) when it cannot be loaded.
// Every later call gives the first call's answer.
const DesktopCalls* Desktop(std::string* error = nullptr);

}  // namespace cf
