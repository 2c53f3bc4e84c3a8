// Controls driven through the pointer: clicks reach the top-most control only, toggles report changes,
// input fields take typing, scroll views move and stay inside their limits.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace cf {
namespace {

using testing::UiTest;

class UiControls : public UiTest {};

TEST_F(UiControls, AClickGoesToTheTopMostButtonOnly) {
  Object& back = Panel("Back", nullptr, {540, 960}, {600, 600});
  Button& backButton = back.AddComponent<Button>();
  Object& front = Panel("Front", nullptr, {540, 960}, {200, 200});  // later sibling: drawn over
  Button& frontButton = front.AddComponent<Button>();
  int backClicks = 0, frontClicks = 0, second = 0;
  backButton.AddListener([&] { ++backClicks; });
  frontButton.AddListener([&] { ++frontClicks; });
  frontButton.AddListener([&] { ++second; });

  Tap({540, 960});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(backClicks, 0);
  Tap({300, 700});  // only the back button there
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(frontClicks, 1);
  // A press that leaves the button before the release does not click.
  Press({540, 960});
  Release({100, 100});
  EXPECT_EQ(frontClicks, 1);
  // Nor does a button that is not interactable; the press does not fall through to the one behind.
  frontButton.interactable = false;
  Tap({540, 960});
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 1);
  // Listeners can be removed all at once.
  frontButton.interactable = true;
  frontButton.RemoveAllListeners();
  Tap({540, 960});
  EXPECT_EQ(frontClicks, 1);
}

TEST_F(UiControls, ACanvasWithAHigherSortingOrderIsOnTop) {
  Object& popupCanvas = engine.CreateObject("Popup Canvas");
  popupCanvas.AddComponent<Canvas>().sortingOrder = 5;
  Object& popup = Panel("Popup", &popupCanvas, {540, 960}, {400, 400});
  int popupClicks = 0, fieldClicks = 0;
  popup.AddComponent<Button>().AddListener([&] { ++popupClicks; });
  // Made later, but on the lower canvas: it stays underneath.
  Object& field = Panel("Field Button", nullptr, {540, 960}, {400, 400});
  field.AddComponent<Button>().AddListener([&] { ++fieldClicks; });
  Tap({540, 960});
  EXPECT_EQ(popupClicks, 1);
  EXPECT_EQ(fieldClicks, 0);
  popupCanvas.SetActive(false);
  Tap({540, 960});
  EXPECT_EQ(fieldClicks, 1);
}

TEST_F(UiControls, ThePointerIsOverTheInterfaceOnlyOnVisibleTargets) {
  Object& panel = Panel("Panel", nullptr, {540, 1700}, {1080, 440});
  Object& label = Panel("Label", nullptr, {540, 200}, {400, 100}, false);
  label.AddComponent<Text>().text = "not a target";
  input->InjectPointer(Px({540, 1700}), false);
  Frame();
  EXPECT_TRUE(Input::IsPointerOverUi());
  input->InjectPointer(Px({540, 200}), false);
  Frame();
  EXPECT_FALSE(Input::IsPointerOverUi());
  input->InjectPointer(Px({540, 1000}), false);
  Frame();
  EXPECT_FALSE(Input::IsPointerOverUi());
  // A hidden panel catches nothing.
  panel.SetActive(false);
  input->InjectPointer(Px({540, 1700}), false);
  Frame();
  EXPECT_FALSE(Input::IsPointerOverUi());
}

TEST_F(UiControls, TogglesReportChangesButNotQuietSettings) {
  Object& o = Panel("Sound", nullptr, {540, 960}, {200, 100});
  Toggle& toggle = o.AddComponent<Toggle>();
  Object& check = Panel("Checkmark", &o, {0, 0}, {50, 50});
  toggle.graphic = check.GetComponent<Image>();
  std::vector<bool> changes;
  toggle.onValueChanged = [&](bool on) { changes.push_back(on); };
  EXPECT_TRUE(toggle.isOn());
  Tap({540, 960});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.GetComponent<Image>()->enabled());
  Tap({540, 960});
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  toggle.SetIsOn(true);  // no change, no report
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_FALSE(toggle.isOn());
  toggle.SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{false, true, true}));
}

TEST_F(UiControls, InputFieldTakesTypingUntilReturn) {
  Object& o = Panel("Name", nullptr, {540, 960}, {600, 120});
  InputField& field = o.AddComponent<InputField>();
  Object& label = Panel("Text", &o, {0, 0}, {600, 120}, false);
  field.textComponent = &label.AddComponent<Text>();
  field.characterLimit = 5;
  std::vector<std::string> ended;
  field.onEndEdit = [&](const std::string& t) { ended.push_back(t); };

  input->InjectText("ignored");  // not focused yet
  Frame();
  EXPECT_EQ(field.text, "");
  Tap({540, 960});
  EXPECT_TRUE(field.isFocused());
  EXPECT_TRUE(input->textInputActive());
  input->InjectText("Lévels");
  Frame();
  EXPECT_EQ(field.text, "Lével");  // five characters, the accent counted once
  input->InjectKey(Key::Backspace);
  Frame();
  EXPECT_EQ(field.text, "Léve");
  EXPECT_EQ(field.textComponent->text, "Léve|");
  input->InjectKey(Key::Return);
  Frame();
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Léve"}));
  EXPECT_EQ(field.textComponent->text, "Léve");
  // A press elsewhere also ends editing.
  Tap({540, 960});
  input->InjectText("!");
  Frame();
  Tap({100, 100});
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended.back(), "Léve!");
}

class UiScroll : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A 600-tall view over a 1500-tall list whose top starts at the view's top.
    Object& view = Panel("Scroll View", nullptr, {540, 960}, {800, 600});
    scroll = &view.AddComponent<ScrollView>();
    Object& content = engine.CreateObject("Content", &view);
    RectTransform& rt = content.AddComponent<RectTransform>();
    rt.anchorMin = Vec2(0, 1);
    rt.anchorMax = Vec2(1, 1);
    rt.pivot = Vec2(0.5f, 1);
    rt.sizeDelta = Vec2(0, 1500);
    scroll->content = &rt;
    Object& item = Panel("Item", &content, {400, -50}, {800, 100});
    item.GetComponent<RectTransform>()->anchorMin = item.GetComponent<RectTransform>()->anchorMax =
        Vec2(0, 1);
    button = &item.AddComponent<Button>();
    button->AddListener([this] { ++clicks; });
  }
  RectTransform& content() { return *scroll->content.Get(); }
  ScrollView* scroll = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(UiScroll, DraggingMovesTheContentAndCancelsTheClick) {
  Press({540, 1200});  // on the first item
  input->InjectPointer(Px({540, 1300}), true);
  Frame();
  input->InjectPointer(Px({540, 1400}), true);
  Frame();
  Release({540, 1400});
  EXPECT_NEAR(content().anchoredPosition.y, 200, 1e-3);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(scroll->normalizedPosition().y, 200.0f / 900, 1e-4);
  // A tap without movement still clicks the item.
  content().anchoredPosition = Vec2(0);
  Tap({540, 1200});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiScroll, TheContentStaysWithinItsEnds) {
  struct Case {
    float drag;      // canvas units, upward
    float expected;  // anchored y afterwards
  };
  const Case cases[] = {{-300, 0}, {400, 400}, {5000, 900}, {-5000, 0}};
  for (const Case& c : cases) {
    content().anchoredPosition = Vec2(0);
    scroll->ScrollBy(Vec2(0, c.drag));
    EXPECT_NEAR(content().anchoredPosition.y, c.expected, 1e-3) << c.drag;
  }
  // Horizontal movement is ignored for a vertical list.
  scroll->ScrollBy(Vec2(300, 0));
  EXPECT_NEAR(content().anchoredPosition.x, 0, 1e-3);
  // The wheel scrolls by its sensitivity: one step away from the user goes back up the list.
  content().anchoredPosition = Vec2(0, 300);
  input->InjectPointer(Px({540, 960}), false);
  input->InjectScroll(1);
  Frame();
  EXPECT_NEAR(content().anchoredPosition.y, 300 - scroll->scrollSensitivity, 1e-3);
  scroll->SetNormalizedPosition(Vec2(0, 1));
  EXPECT_NEAR(content().anchoredPosition.y, 900, 1e-3);
  // A list shorter than its view keeps its top at the view's top.
  content().sizeDelta = Vec2(0, 300);
  scroll->ScrollBy(Vec2(0, 100));
  EXPECT_NEAR(content().anchoredPosition.y, 0, 1e-3);
}

TEST_F(UiScroll, ItemsScrolledOutOfTheViewCannotBeClicked) {
  content().anchoredPosition = Vec2(0, 150);
  // The first item is now above the view: a tap where it sits hits nothing.
  Rect item = button->object().GetComponent<RectTransform>()->CanvasRect();
  ASSERT_GT(item.y, 1260);
  ASSERT_LT(item.yMax(), 1920);
  Tap(item.center());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ui->HitTest(engine, Px(item.center())), nullptr);
}

}  // namespace
}  // namespace cf
