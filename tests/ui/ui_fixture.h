#pragma once
// An interface under test: an engine with the input module (driven by injected pointer samples) and
// the interface system, a canvas at the 1080 x 1920 reference, and helpers to build controls.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"

namespace cf::testing {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(540, 960);
    Screen::SetSafeArea(std::nullopt);
    input = &engine.AddModule<Input>();
    ui = &engine.AddModule<UiSystem>();
    canvasObject = &engine.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
  }
  void TearDown() override {
    Screen::SetSize(540, 960);
    Screen::SetSafeArea(std::nullopt);
  }

  // A rectangle in canvas units: centre (x, y) from the canvas's lower-left corner, size w x h.
  Object& Panel(const std::string& name, Object* parent, Vec2 centre, Vec2 size, bool image = true) {
    Object& o = engine.CreateObject(name, parent ? parent : canvasObject);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = Vec2(0, 0);
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    if (image) o.AddComponent<Image>();
    return o;
  }

  // Screen pixels of a canvas point (the canvas is scaled by 0.5 on a 540 x 960 screen).
  Vec2 Px(Vec2 canvasPoint) const { return canvasPoint * canvas->scaleFactor(); }

  void Frame() { engine.Frame(1.0f / 60); }
  void Press(Vec2 canvasPoint) {
    input->InjectPointer(Px(canvasPoint), true);
    Frame();
  }
  void Release(Vec2 canvasPoint) {
    input->InjectPointer(Px(canvasPoint), false);
    Frame();
  }
  void Tap(Vec2 canvasPoint) {
    Press(canvasPoint);
    Release(canvasPoint);
  }

  Engine engine;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace cf::testing
