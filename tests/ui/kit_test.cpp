// The interface kit without a GL context: the two fonts, switches that show both states, and the
// layout check that finds overlapping, cut-off and oversized interface parts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/layout_check.h"
#include "tests/ui/ui_fixture.h"

namespace cf {
namespace {

using testing::UiTest;

// Runs the interface without a GL context and compares what it computes: which font a text gets,
// which look a switch shows, and which problems the layout check reports. Tests build controls in
// canvas units with Panel and Label, and Tap or Problems then runs the frames they need. With no
// parent given, new controls go under the current canvasObject, so a test that replaces the canvas
// redirects all later building.
class UiKit : public UiTest {
 public:
  using UiTest::Panel;
  void SetUp() override {
    UiTest::SetUp();
    engine.resources().SetRoot(CHAINFALL_RESOURCES_DIR);
  }
  Text& Label(const std::string& name, Object* parent, Vec2 centre, Vec2 size, const std::string& text,
              int fontSize = 40) {
    // No Image is added, so the label consists of its text alone.
    Object& o = Panel(name, parent, centre, size, false);
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    return t;
  }
  // The safe area is in screen pixels, not canvas units: the default is the whole 540 x 960
  // screen, which a 1080 x 1920 canvas fills at scale 0.5.
  std::vector<LayoutProblem> Problems(Rect safe = Rect{0, 0, 540, 960}) {
    Frame();
    return CheckLayout(engine, *ui, safe);
  }
  static std::string Show(const std::vector<LayoutProblem>& problems) {
    std::string all;
    for (const auto& p : problems) all += p.what + "\n";
    return all;
  }
};

TEST_F(UiKit, DisplayTextsUseTheDisplayFontOrFallBackToTheBodyFontWithALogLine) {
  Text& title = Label("Title", nullptr, {540, 960}, {900, 200}, "LEVEL 12", 100);
  title.face = FontFace::Display;
  Text& body = Label("Body", nullptr, {540, 600}, {900, 200}, "LEVEL 12", 100);
  ASSERT_TRUE(ui->TextPixels(engine, title));
  // The two texts differ only in face, so a different pixel width must come from the font. Without
  // a display font there is nothing to compare.
  if (ui->hasDisplayFont()) {
    EXPECT_NE(&ui->FontOf(engine, title), &ui->FontOf(engine, body));
    EXPECT_NE(ui->TextPixels(engine, title)->width, ui->TextPixels(engine, body)->width);
  }

  // A second engine keeps the replaced font list away from the fixture's interface system. The
  // list is set before the first text is asked for, and the fallback and log line are checked
  // after it.
  Engine other;
  other.resources().SetRoot(CHAINFALL_RESOURCES_DIR);
  auto& missing = other.AddModule<UiSystem>();
  missing.displayFontFiles = {"/nonexistent/Display.otf"};
  Object& c = other.CreateObject("Canvas");
  c.AddComponent<Canvas>();
  Object& o = other.CreateObject("Title", &c);
  o.AddComponent<RectTransform>().sizeDelta = Vec2(900, 200);
  Text& t = o.AddComponent<Text>();
  t.text = "LEVEL 12";
  t.face = FontFace::Display;
  EXPECT_TRUE(missing.TextPixels(other, t)) << "drawn with the body font";
  EXPECT_FALSE(missing.hasDisplayFont());
  const auto& lines = other.log().Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) {
    return l.text.find("no display font (/nonexistent/Display.otf)") != std::string::npos;
  }));
}

TEST_F(UiKit, ASwitchShowsOneLookWhenOnAndTheOtherWhenOff) {
  Object& s = Panel("Switch", nullptr, {540, 960}, {200, 100});
  Toggle& toggle = s.AddComponent<Toggle>();
  Object& on = Panel("On", &s, {0, 0}, {80, 80});
  Object& off = Panel("Off", &s, {0, 0}, {80, 80});
  toggle.onLook = &on;
  toggle.offLook = &off;
  // Set after both looks are assigned, so that this call has them to switch.
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(on.activeSelf());
  EXPECT_TRUE(off.activeSelf());
  // The looks are centred on the switch's lower-left corner (440, 910) and end at (480, 950), so
  // this tap lands on the switch itself.
  Tap({540, 960});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(on.activeSelf());
  EXPECT_FALSE(off.activeSelf());
}

TEST_F(UiKit, TheLayoutCheckFindsWhatAPlayerWouldSeeAsBroken) {
  struct Case {
    const char* what;
    // Takes a UiKit& because the builders are not members; Panel is made public in UiKit so they
    // can call it through that reference.
    std::function<void(UiKit&)> build;
    std::vector<LayoutProblem::Kind> found;
  };
  auto button = [](UiKit& t, const char* name, Vec2 centre, Vec2 size,
                   const std::string& caption) -> Object& {
    Object& b = t.Panel(name, nullptr, centre, size);
    b.AddComponent<Button>();
    // A child is placed from its parent's lower-left corner, so half the size centres the caption:
    // (200, 60) on a 400 x 120 button.
    if (!caption.empty()) t.Label("Caption", &b, size * 0.5f, size, caption);
    return b;
  };
  const Case cases[] = {
      {"a label on its own button",
       [&](UiKit& t) {
         button(t, "A", {540, 960}, {400, 120}, "PLAY");
       },
       {}},
      {"two buttons apart",
       [&](UiKit& t) {
         button(t, "A", {300, 960}, {300, 120}, "");
         button(t, "B", {780, 960}, {300, 120}, "");
       },
       {}},
      {"two buttons on top of each other",
       [&](UiKit& t) {
         // A spans x 250 to 550 and B 450 to 750, so they share 100 units.
         button(t, "A", {400, 960}, {300, 120}, "");
         button(t, "B", {600, 960}, {300, 120}, "");
       },
       {LayoutProblem::Overlap}},
      {"a title printed over a picture's button",
       [&](UiKit& t) {
         t.Label("Title", nullptr, {540, 1000}, {900, 120}, "TICKET EVENT", 72);
         button(t, "Prize", {540, 960}, {160, 160}, "");
       },
       {LayoutProblem::Overlap}},
      {"a word wider than its button",
       [&](UiKit& t) {
         button(t, "A", {540, 960}, {120, 120}, "DOMINOES");
       },
       {LayoutProblem::TextTooBig}},
      {"a button under the notch",
       [&](UiKit& t) {
         // Spans y 1820 to 1940, or 910 to 970 pixels, above the safe area's top at 900.
         button(t, "A", {540, 1880}, {300, 120}, "");
       },
       {LayoutProblem::OutsideSafeArea}},
      {"a hidden button",
       [&](UiKit& t) {
         button(t, "A", {400, 960}, {300, 120}, "");
         button(t, "B", {600, 960}, {300, 120}, "").SetActive(false);
       },
       {}},
      {"a screen drawn over an opaque backdrop",
       [&](UiKit& t) {
         button(t, "Under", {540, 960}, {300, 120}, "");
         // The shop covers the whole canvas, so Buy lands exactly on Under. Only the opaque
         // backdrop between them keeps this from being an overlap.
         Object& shop = t.Panel("Shop", nullptr, {540, 960}, {1080, 1920});
         shop.GetComponent<Image>()->color = Color{0, 0, 0, 1};
         Object& buy = t.Panel("Buy", &shop, {540, 960}, {300, 120});
         buy.AddComponent<Button>();
       },
       {}},
      {"items scrolled out of a list",
       [&](UiKit& t) {
         Object& list = t.Panel("List", nullptr, {540, 900}, {400, 400});
         list.AddComponent<ScrollView>();
         // In canvas units the item spans y 1200 to 1400, while the list ends at 1100. It would
         // meet the button Above (1190 to 1310) if clipping were ignored.
         Object& item = t.Panel("Item", &list, {200, 600}, {200, 200});  // above the view
         item.AddComponent<Button>();
         button(t, "Above", {540, 1250}, {300, 120}, "");
       },
       {}},
  };
  for (const Case& c : cases) {
    // Each case on a fresh canvas.
    canvasObject->SetActive(false);
    // Both pointers must move to the new canvas: Panel builds under canvasObject, and Px scales by
    // canvas. Earlier cases stay in the engine, but inactive.
    canvasObject = &engine.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    c.build(*this);
    auto problems = Problems(Rect{0, 0, 540, 900});
    std::vector<LayoutProblem::Kind> kinds;
    for (const auto& p : problems) kinds.push_back(p.kind);
    // Compares order and count too, so a problem reported twice fails the case.
    EXPECT_EQ(kinds, c.found) << c.what << "\n" << Show(problems);
  }
}

}  // namespace
}  // namespace cf
