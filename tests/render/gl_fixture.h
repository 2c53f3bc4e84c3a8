#pragma once
// A real GL context for picture tests: SDL's offscreen video driver (no X server needed), a hidden
// window, an engine with a renderer at a chosen screen size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/render.h"

namespace cf::testing {

class GlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Screen::SetSize(width, height);
    Screen::SetSafeArea(std::nullopt);
    WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.visible = false;
    ws.vsync = false;
    window = Window::Create(ws, log);
    ASSERT_NE(window, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
    engine = std::make_unique<Engine>();
    renderer = &engine->AddModule<Renderer>(nullptr);
  }
  void TearDown() override {
    engine.reset();
    window.reset();
    // SDL's video stays initialised: unloading the GL driver between tests only costs time.
  }

  // A camera tagged "MainCamera" at a pose, looking along its forward.
  Camera& AddCamera(Vec3 position, Vec3 euler = Vec3(0)) {
    Object& o = engine->CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition(position);
    o.transform().SetRotation(Euler(euler));
    Camera& c = o.AddComponent<Camera>();
    c.backgroundColor = Color{0.1f, 0.1f, 0.2f, 1};
    return c;
  }

  MeshRenderer& AddBox(Vec3 position, Material material, Vec3 size = Vec3(1)) {
    Object& o = engine->CreateObject("Box");
    o.transform().SetPosition(position);
    MeshRenderer& r = o.AddComponent<MeshRenderer>(Mesh::Box(size), std::move(material));
    return r;
  }

  ImageRgba Render() {
    engine->Frame(1.0f / 60.0f);
    return renderer->ReadPixels();
  }

  int width = 270;
  int height = 480;
  Log log;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  Renderer* renderer = nullptr;
};

}  // namespace cf::testing
