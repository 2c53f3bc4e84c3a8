// The screen manager: the screens of a play, the shops, the settings and their toggles, the rate
// pop-up, the links, the safe-area fit and the level-test tools — in the game scene as built.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "economy/shop_manager.h"
#include "engine/render/screen.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "persistence/save_data_controller.h"
#include "tests/shell/shell_world.h"

namespace cf {
namespace {

using namespace shell_test;

// Binary mode keeps line endings untouched, so two reads of the save can be compared byte for
// byte. A file that can't be opened gives an empty string, which is why the save test first
// asserts that the file exists.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A null object gives a far-off position that no expectation here uses, so a missing child fails
// the comparison instead of crashing the test. An object that does exist must have a
// RectTransform, because the component is used without a check.
Vec2 Anchored(Object* o) {
  return o ? o->GetComponent<RectTransform>()->anchoredPosition : Vec2(-9999);
}

// ---- The screens of a play -----------------------------------------------------------------------

TEST(ScreenSwitches, EachSwitchLeavesItsScreensShownOrHiddenAndTheRestAsTheyWere) {
  // The order of these names is the order of the columns in expected and of the pointers in
  // screens. A screen added to one must be added to all three, and the 7 in the array and the loop
  // must grow with it.
  enum { Lobby, Remainder, Game, Complete, Over, Settings, Overlay };
  struct Case {
    const char* name;
    void (UiManager::*op)();
    int expected[7];  // 1 shown, 0 hidden, -1 as it was
  } cases[] = {
      {"LobbyOpen", &UiManager::LobbyOpen, {1, 1, 0, 0, 0, -1, -1}},
      {"GameOpen", &UiManager::GameOpen, {0, 0, 1, 0, 0, -1, -1}},
      {"GameComplete", &UiManager::GameComplete, {0, 0, 0, 1, 0, -1, -1}},
      {"GameOver", &UiManager::GameOver, {0, 0, 0, 0, 1, -1, -1}},
      {"SettingsUiOpen", &UiManager::SettingsUiOpen, {0, 0, -1, -1, -1, 1, 0}},
      {"SettingsUiClose", &UiManager::SettingsUiClose, {1, 1, -1, -1, -1, 0, 1}},
  };
  // One world serves all the cases, because every screen is set again before each operation and
  // nothing carries over from the case before.
  ShellWorld world;
  UiManager& ui = world.ui();
  Ref<Object>* screens[] = {&ui.lobbyUi,    &ui.remainderUi, &ui.gameUi,  &ui.gameCompleteUi,
                            &ui.gameOverUi, &ui.settingsUi,  &ui.publicUi};
  // From every screen shown and from every screen hidden, so both directions are seen.
  for (const Case& c : cases)
    for (bool before : {true, false}) {
      for (auto* s : screens) (*s)->SetActive(before);
      (ui.*c.op)();
      for (int k = 0; k < 7; ++k) {
        // A -1 means the operation must not touch the screen, so the wanted state is whatever was
        // set before. For SettingsUiOpen the game screen must stay shown in the first pass and
        // hidden in the second; a single pass could not tell "left alone" from "set to that
        // value".
        const bool want = c.expected[k] < 0 ? before : c.expected[k] == 1;
        EXPECT_EQ(ShellWorld::Shown(*screens[k]), want)
            << c.name << " from all " << (before ? "shown" : "hidden") << ", screen " << (*screens[k])->name;
      }
    }
}

// The text is the dia picked up in play plus 20: a count of 3 gives "23" and a count of 0 gives
// "20". A change to the fixed part must be made here and in the winning-shot test.
TEST(ScreenSwitches, TheCompletionScreenShowsTheDiaWonAndPlaysTheClearSoundOnlyWithSoundOn) {
  ShellWorld world;
  world.game().gameDiaCount = 3;
  size_t mark = world.Mark();
  world.ui().GameComplete();
  Text* won = world.ui().gameCompleteUi->GetChild(3)->GetComponent<Text>();
  EXPECT_EQ(won->text, "23");
  EXPECT_EQ(world.EffectsSince(mark), std::vector<std::string>{"Sound/LevelClear"});

  // The flag is written directly, without the settings toggle, so this checks that the screens
  // respect the setting at the moment they play a sound.
  world.sound().soundEnable = false;
  world.game().gameDiaCount = 0;
  mark = world.Mark();
  world.ui().GameComplete();
  EXPECT_EQ(won->text, "20");
  EXPECT_TRUE(world.EffectsSince(mark).empty());
  world.ui().GameOver();
  // The mark was taken before GameComplete, so this covers both silent screens.
  EXPECT_TRUE(world.EffectsSince(mark).empty());

  world.sound().soundEnable = true;
  world.ui().GameOver();
  // The mark is still the one from before the silent calls. Exactly one clip shows that switching
  // sound on again does not bring out the sounds that were held back.
  EXPECT_EQ(world.EffectsSince(mark), std::vector<std::string>{"Sound/LevelFail"});
}

TEST(ScreenSwitches, GameOpenMakesThePlayButtonClickableAgain) {
  ShellWorld world;
  auto* button = world.ui().gameUi->GetChild(0)->GetComponent<Button>();
  // Switched off first, otherwise the check below would pass even if GameOpen left the button
  // alone.
  button->interactable = false;
  world.ui().GameOpen();
  EXPECT_TRUE(button->interactable);
}

// ---- Whole plays: what the player sees ------------------------------------------------------------

TEST(ScreenPlay, AWinningShotGoesFromTheLobbyToTheGameScreenToTheCompletionScreenAndBack) {
  ShellWorld world;
  UiManager& ui = world.ui();
  // The shot below is tuned to level 1, so another starting level would make the rest of the test
  // meaningless; hence an assert.
  ASSERT_EQ(world.game().saveLevel, 1);
  EXPECT_TRUE(ShellWorld::Shown(ui.lobbyUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.gameUi));

  const size_t mark = world.Mark();
  world.Shot(0, -300);  // level 1's known winning shot, on this 1080-pixel-wide screen
  EXPECT_TRUE(ShellWorld::Shown(ui.gameUi)) << "the touch on the field opens the game screen";
  EXPECT_FALSE(ShellWorld::Shown(ui.lobbyUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.remainderUi));

  // The limit is simulated time: 12 seconds are at most 720 frames of 1/60 second, however fast
  // the machine is. The screen is tested before each frame and once more at the end.
  ASSERT_TRUE(world.RunUntil([&] { return ShellWorld::Shown(ui.gameCompleteUi); }, 12));
  EXPECT_FALSE(ShellWorld::Shown(ui.gameUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.gameOverUi));
  EXPECT_EQ(ui.gameCompleteUi->GetChild(3)->GetComponent<Text>()->text, "20");
  std::vector<std::string> effects = world.EffectsSince(mark);
  ASSERT_FALSE(effects.empty());
  // Just the first and last effects are pinned, because the number of domino sounds between them
  // depends on how the physics plays out.
  EXPECT_EQ(effects.front(), "Sound/Domino") << "the strike is heard first";
  EXPECT_EQ(effects.back(), "Sound/LevelClear");

  // Next level: the click first, then the lobby of level 2.
  const size_t beforeNext = world.Mark();
  // The click sound is read straight after the click, before any frame runs, while the new level
  // and its screens are checked after one frame.
  ShellWorld::Click(ui.gameCompleteUi->GetChild(2));
  effects = world.EffectsSince(beforeNext);
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects.front(), "Sound/Button");
  world.Frame();
  EXPECT_EQ(world.game().saveLevel, 2);
  EXPECT_TRUE(ShellWorld::Shown(ui.lobbyUi));
  EXPECT_TRUE(ShellWorld::Shown(ui.remainderUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.gameCompleteUi));
}

TEST(ScreenPlay, ALosingShotShowsTheGameOverScreenAndReplayReturnsToTheLobby) {
  ShellWorld world;
  UiManager& ui = world.ui();
  const size_t mark = world.Mark();
  world.Shot(250, -60);  // a weak shot off to the side: it leaves dominos standing
  // This allows up to 900 simulated frames, more than the winning play gets, since the dominos
  // left standing have to be waited out.
  ASSERT_TRUE(world.RunUntil([&] { return ShellWorld::Shown(ui.gameOverUi); }, 15));
  EXPECT_FALSE(ShellWorld::Shown(ui.gameCompleteUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.gameUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.lobbyUi));
  const std::vector<std::string> effects = world.EffectsSince(mark);
  ASSERT_FALSE(effects.empty());
  EXPECT_EQ(effects.back(), "Sound/LevelFail");
  // A fail sound at the end would not rule out an earlier clear sound, so every effect of the play
  // is checked.
  for (const std::string& e : effects) EXPECT_NE(e, "Sound/LevelClear");

  ShellWorld::Click(ui.gameOverUi->GetChild(2));
  world.Frame();
  // A loss must not move the saved level on, so replay comes back to level 1.
  EXPECT_EQ(world.game().saveLevel, 1);
  EXPECT_TRUE(ShellWorld::Shown(ui.lobbyUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.gameOverUi));
}

// ---- Button operations ---------------------------------------------------------------------------

TEST(ScreenButtons, EveryButtonOperationPlaysTheClickFirstOnlyWhileSoundIsOn) {
  struct Case {
    const char* name;
    void (UiManager::*op)();
  } cases[] = {
      {"BallShopOpen", &UiManager::BallShopOpen},
      {"CommonBallShopOpen", &UiManager::CommonBallShopOpen},
      {"UniqueBallShopOpen", &UiManager::UniqueBallShopOpen},
      {"DominoShopOpen", &UiManager::DominoShopOpen},
      {"ShopClose", &UiManager::ShopClose},
      {"SettingsUiOpen", &UiManager::SettingsUiOpen},
      {"SettingsUiClose", &UiManager::SettingsUiClose},
      {"RateUrlOpen", &UiManager::RateUrlOpen},
      {"RatePopLater", &UiManager::RatePopLater},
      {"RatePopClose", &UiManager::RatePopClose},
  };
  // Each sound setting gets a fresh world, but the ten operations run one after another in it, so
  // each starts from the screens the previous one left. The mark is taken anew for each, which
  // keeps their sounds apart.
  for (bool soundOn : {true, false}) {
    ShellWorld world;
    world.sound().soundEnable = soundOn;
    for (const Case& c : cases) {
      const size_t mark = world.Mark();
      (world.ui().*c.op)();
      const std::vector<std::string> effects = world.EffectsSince(mark);
      if (soundOn) {
        ASSERT_FALSE(effects.empty()) << c.name;
        EXPECT_EQ(effects.front(), "Sound/Button") << c.name;
      } else {
        EXPECT_TRUE(effects.empty()) << c.name;
      }
    }
  }
}

// Buttons are found by child index, so this test also pins the order of children in the built
// scene. Reordering a screen's children breaks the clicks here even when the buttons themselves
// still work.
TEST(ScreenButtons, TheInterfaceButtonsReachTheirOperations) {
  ShellWorld world;
  UiManager& ui = world.ui();
  Object* lobby = ui.lobbyUi.Get();

  ShellWorld::Click(lobby->GetChild(1));  // ball shop
  EXPECT_TRUE(ShellWorld::Shown(ui.ballShop));
  EXPECT_FALSE(ShellWorld::Shown(ui.remainderUi));
  EXPECT_FALSE(ui.publicUi->GetChild(0)->activeSelf());
  EXPECT_FALSE(ui.publicUi->GetChild(9)->activeSelf());
  // List 0 belongs to the common tab and list 1 to the unique tab. The tab whose list is showing
  // is not clickable and the other one is, so the two checks on the lists and the two on the tabs
  // must always flip together.
  EXPECT_TRUE(ui.myScrollRect[0]->object().activeSelf());
  EXPECT_FALSE(ui.myScrollRect[1]->object().activeSelf());
  auto* commonTab = ui.ballShop->GetChild(3)->GetComponent<Button>();
  auto* uniqueTab = ui.ballShop->GetChild(4)->GetComponent<Button>();
  EXPECT_FALSE(commonTab->interactable);
  EXPECT_TRUE(uniqueTab->interactable);

  ShellWorld::Click(ui.ballShop->GetChild(4));  // the unique tab
  EXPECT_FALSE(ui.myScrollRect[0]->object().activeSelf());
  EXPECT_TRUE(ui.myScrollRect[1]->object().activeSelf());
  EXPECT_TRUE(commonTab->interactable);
  EXPECT_FALSE(uniqueTab->interactable);
  ShellWorld::Click(ui.ballShop->GetChild(3));  // back to the common tab
  EXPECT_TRUE(ui.myScrollRect[0]->object().activeSelf());
  EXPECT_FALSE(commonTab->interactable);

  ShellWorld::Click(ui.ballShop->GetChild(2));  // close
  EXPECT_FALSE(ShellWorld::Shown(ui.ballShop));
  EXPECT_TRUE(ShellWorld::Shown(ui.remainderUi));
  // Opening the shop hid these two overlay children, and closing must bring both back, or the
  // player returns to a lobby with parts of the overlay missing.
  EXPECT_TRUE(ui.publicUi->GetChild(0)->activeSelf());
  EXPECT_TRUE(ui.publicUi->GetChild(9)->activeSelf());

  ShellWorld::Click(lobby->GetChild(2)->GetChild(1));  // domino shop
  EXPECT_TRUE(ShellWorld::Shown(ui.dominoShop));
  ShellWorld::Click(ui.dominoShop->GetChild(2));
  EXPECT_FALSE(ShellWorld::Shown(ui.dominoShop));

  ShellWorld::Click(lobby->GetChild(2)->GetChild(0));  // settings
  EXPECT_TRUE(ShellWorld::Shown(ui.settingsUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.lobbyUi));
  ShellWorld::Click(ui.settingsUi->GetChild(6));  // support
  // Comparing the whole list, not just its last entry, also shows that none of the clicks before
  // this one opened a link.
  EXPECT_EQ(world.browser->opened, std::vector<std::string>{"https://support.example.com/chainfall"});
  ShellWorld::Click(ui.settingsUi->GetChild(5)->GetChild(0));  // close
  EXPECT_FALSE(ShellWorld::Shown(ui.settingsUi));
  EXPECT_TRUE(ShellWorld::Shown(ui.lobbyUi));
}

TEST(ScreenButtons, OpeningAListPutsItsContentBackToTheStart) {
  ShellWorld world;
  UiManager& ui = world.ui();
  // Every list is first moved 500 away from its start, so a list that was put back can be told
  // from one that was left alone.
  for (auto& list : ui.myScrollRect) list->content->anchoredPosition = Vec2(0, 500);
  ui.BallShopOpen();
  EXPECT_EQ(ui.myScrollRect[0]->content->anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(ui.myScrollRect[1]->content->anchoredPosition, Vec2(0, 500));
  ui.UniqueBallShopOpen();
  EXPECT_EQ(ui.myScrollRect[1]->content->anchoredPosition, Vec2(0, 0));
  // List 1 is put back by the domino shop as well as by the unique tab. It is moved again here,
  // otherwise the zero left by the previous call would hide a missing reset.
  ui.myScrollRect[1]->content->anchoredPosition = Vec2(0, 300);
  ui.DominoShopOpen();
  EXPECT_EQ(ui.myScrollRect[1]->content->anchoredPosition, Vec2(0, 0));
}

// ---- Closing a shop ------------------------------------------------------------------------------

TEST(ScreenShops, ClosingAfterAnotherBallRebuildsOnlyTheBallEvenWithAnotherDomino) {
  ShellWorld world;
  GameManager& g = world.game();
  world.ui().BallShopOpen();
  // These references turn false once their object is gone, which is how the test tells a rebuilt
  // object from one that was kept. They are read after a frame has run, not straight after
  // ShopClose.
  Ref<Object> ball = g.tempBall;
  Ref<Object> firstDomino = g.dominoObject.at(0);
  g.ballIndex = 3;
  g.dominoIndex = 2;
  world.ui().ShopClose();
  world.Frame();
  EXPECT_FALSE(ball) << "the old ball is gone";
  ASSERT_TRUE(g.tempBall);
  EXPECT_EQ(g.tempBall->name, world.engine->resources().LoadTemplate(content::CommonBallPath(3))->name);
  EXPECT_TRUE(firstDomino) << "the level's objects are not rebuilt";
  EXPECT_EQ(world.ui().tempBallIndex, 3);
  // With both choices changed, one close handles the ball alone. The remembered domino index stays
  // 0 while the chosen one is 2, so the difference is still there for a later close to find.
  EXPECT_EQ(world.ui().tempDominoIndex, 0) << "the domino change waits";
}

TEST(ScreenShops, ClosingAfterAnotherDominoOnlyRebuildsTheLevelsObjects) {
  ShellWorld world;
  GameManager& g = world.game();
  world.ui().DominoShopOpen();
  Ref<Object> ball = g.tempBall;
  Ref<Object> firstDomino = g.dominoObject.at(0);
  const size_t dominos = g.dominoObject.size();
  g.dominoIndex = 5;
  world.ui().ShopClose();
  world.Frame();
  EXPECT_FALSE(firstDomino) << "the dominos are built again";
  // The same count shows that the new dominos replace the old ones and are not added to them.
  EXPECT_EQ(g.dominoObject.size(), dominos);
  EXPECT_TRUE(ball) << "the ball stays";
  EXPECT_EQ(world.ui().tempDominoIndex, 5);

  // Closing again with nothing changed rebuilds nothing.
  Ref<Object> rebuilt = g.dominoObject.at(0);
  world.ui().ShopClose();
  world.Frame();
  EXPECT_TRUE(rebuilt);
  EXPECT_TRUE(ball);
}

// ShopClose rebuilds the ball when ballIndex differs from tempBallIndex. Opening the unique tab
// copies the chosen 7 into tempBallIndex, so at closing the two are equal and the ball already on
// the field is kept.
TEST(ScreenShops, ChoosingABallThenOpeningTheOtherTabDoesNotRebuildTheBallOnClose) {
  ShellWorld world;
  GameManager& g = world.game();
  world.ui().BallShopOpen();
  g.ballIndex = 7;  // chosen in the common tab
  world.ui().UniqueBallShopOpen();
  EXPECT_EQ(world.ui().tempBallIndex, 7);
  Ref<Object> ball = g.tempBall;
  world.ui().ShopClose();
  world.Frame();
  EXPECT_TRUE(ball);
}

TEST(ScreenShops, ClosingGivesTheLastPickedSlotsTheirPlainFrame) {
  ShellWorld world;
  Engine& e = *world.engine;
  // The cast is unchecked: it relies on the scene having put a ShopManager in this field.
  auto& shop = static_cast<ShopManager&>(*world.ui().shopManager);
  // Builds a slot the way the shop code reads it, with the frame image on child 0. Every slot
  // starts with the picked frame, so a slot that gets the plain frame stands out from those left
  // alone.
  auto slot = [&](const std::string& name) {
    Object& s = e.CreateObject(name);
    e.CreateObject("Frame", &s).AddComponent<Image>().sprite = "Sprites/Picked";
    return Ref<Object>(&s);
  };
  shop.slotFrame = {"Sprites/Plain", "Sprites/Picked"};
  // The scene's shop grids are already built; this test looks at three slots of its own.
  shop.uniqueBallMakeItem.clear();
  shop.dominoMakeItem.clear();
  for (int k = 0; k < 3; ++k) shop.uniqueBallMakeItem.push_back(slot("Unique" + std::to_string(k)));
  for (int k = 0; k < 3; ++k) shop.dominoMakeItem.push_back(slot("Domino" + std::to_string(k)));
  // Ball indexes count the common balls first and the unique ones after them, so commonBallCount +
  // 2 is entry 2 of uniqueBallMakeItem. Domino indexes need no such offset.
  shop.tempballindex = GameManager::commonBallCount + 2;  // the third unique ball
  shop.tempdominoindex = 1;
  world.ui().ShopClose();
  auto frame = [](const Ref<Object>& s) { return s->GetChild(0)->GetComponent<Image>()->sprite; };
  EXPECT_EQ(frame(shop.uniqueBallMakeItem[2]), "Sprites/Plain");
  EXPECT_EQ(frame(shop.uniqueBallMakeItem[0]), "Sprites/Picked");
  EXPECT_EQ(frame(shop.dominoMakeItem[1]), "Sprites/Plain");
  EXPECT_EQ(frame(shop.dominoMakeItem[0]), "Sprites/Picked");
}

// ---- Settings ------------------------------------------------------------------------------------

TEST(ScreenSettings, TheSoundToggleClicksWhenSwitchedOnAndNotWhenSwitchedOff) {
  ShellWorld world;
  world.ui().SettingsUiOpen();
  Toggle* sound = ShellWorld::ToggleAt(world.ui().settingsUi.Get(), 3);
  ASSERT_TRUE(sound->isOn());
  size_t mark = world.Mark();
  // The setting has to change before the click sound is tried. Switching off then silences its own
  // click, and switching on lets its own click be heard, as the second half checks.
  sound->Click();  // off
  EXPECT_FALSE(world.sound().soundEnable);
  EXPECT_TRUE(world.sound().effectsPlayer()->mute);
  EXPECT_TRUE(world.EffectsSince(mark).empty());
  mark = world.Mark();
  sound->Click();  // on
  EXPECT_TRUE(world.sound().soundEnable);
  EXPECT_FALSE(world.sound().effectsPlayer()->mute);
  EXPECT_EQ(world.EffectsSince(mark), std::vector<std::string>{"Sound/Button"});
}

TEST(ScreenSettings, TheMusicAndVibrationTogglesChangeTheSettingsAndClickOnlyOnTheSettingsScreen) {
  ShellWorld world;
  UiManager& ui = world.ui();
  Toggle* music = ShellWorld::ToggleAt(ui.settingsUi.Get(), 2);
  Toggle* vibrate = ShellWorld::ToggleAt(ui.settingsUi.Get(), 4);
  ASSERT_TRUE(world.sound().musicPlayer->isPlaying());

  // Hidden screen (the start sequence setting the toggles): the change applies, without a click.
  size_t mark = world.Mark();
  // SetIsOn runs the bound handler even though the settings screen is hidden. The handler must
  // apply the value in both cases and make the click depend on the screen being shown.
  music->SetIsOn(false);
  vibrate->SetIsOn(false);
  EXPECT_FALSE(world.sound().musicEnable);
  EXPECT_FALSE(world.sound().musicPlayer->isPlaying());
  EXPECT_FALSE(Vibration::vibrateEnable);
  EXPECT_TRUE(world.EffectsSince(mark).empty());

  ui.SettingsUiOpen();
  mark = world.Mark();
  music->SetIsOn(true);
  EXPECT_TRUE(world.sound().musicEnable);
  EXPECT_TRUE(world.sound().musicPlayer->isPlaying());
  vibrate->SetIsOn(true);
  EXPECT_TRUE(Vibration::vibrateEnable);
  EXPECT_EQ(world.EffectsSince(mark), (std::vector<std::string>{"Sound/Button", "Sound/Button"}));
  // Music is recorded under its own source name, so its restart shows here and does not count
  // among the two clicks above.
  EXPECT_EQ(world.ClipsSince(mark, "MusicPlayer"), std::vector<std::string>{"Sound/Music"});
}

TEST(ScreenSettings, TogglesAloneDoNotSaveAndClosingTheSettingsSaves) {
  // Declared outside the inner block so that the folder outlives the first world and the second
  // can load from it.
  TempDir data;
  const std::filesystem::path saveFile = data.path / SaveDataController::kSaveFile;
  {
    // The first world must be gone before the second is built, because its destructor resets the
    // shared GameManager and SoundManager instances.
    ShellWorld world(WorldSetup::WithData(data.path));
    ASSERT_TRUE(std::filesystem::exists(saveFile)) << "a first run writes its save";
    const std::string before = ReadBytes(saveFile);
    world.ui().SettingsUiOpen();
    ShellWorld::ToggleAt(world.ui().settingsUi.Get(), 2)->Click();  // music off
    ShellWorld::ToggleAt(world.ui().settingsUi.Get(), 4)->Click();  // vibration off
    EXPECT_EQ(ReadBytes(saveFile), before) << "a toggle alone saves nothing";
    world.ui().SettingsUiClose();
    EXPECT_NE(ReadBytes(saveFile), before);
  }
  // What the next launch loads.
  ShellWorld world(WorldSetup::WithData(data.path));
  EXPECT_FALSE(world.sound().musicEnable);
  EXPECT_TRUE(world.sound().soundEnable);
  // Building a world sets vibrateEnable to true before the scene loads, so a false here can only
  // have come from the save.
  EXPECT_FALSE(Vibration::vibrateEnable);
  EXPECT_FALSE(ShellWorld::ToggleAt(world.ui().settingsUi.Get(), 4)->isOn());
}

// ---- The rate pop-up and the links ---------------------------------------------------------------

TEST(ScreenRate, LaterKeepsThePopUpOnOfferAndRateOrCloseTakeItOff) {
  struct Case {
    const char* name;
    void (UiManager::*op)();
    bool rateOff;
    std::vector<std::string> opened;
  } cases[] = {
      {"RatePopLater", &UiManager::RatePopLater, false, {}},
      {"RatePopClose", &UiManager::RatePopClose, true, {}},
      {"RateUrlOpen", &UiManager::RateUrlOpen, true, {"https://store.example.com/chainfall"}},
  };
  // A fresh world for each case, since rateOff and the recorded links would otherwise carry over
  // into the next one.
  for (const Case& c : cases) {
    ShellWorld world;
    world.ui().ratePopUi->SetActive(true);
    (world.ui().*c.op)();
    EXPECT_FALSE(world.ui().ratePopUi->activeSelf()) << c.name;
    EXPECT_EQ(world.ui().rateOff, c.rateOff) << c.name;
    EXPECT_EQ(world.browser->opened, c.opened) << c.name;
  }
}

TEST(ScreenRate, ANotSetStorePageOpensNothingAndSaysSo) {
  ShellWorld world(WorldSetup::WithoutLinks());
  world.ui().RateUrlOpen();
  world.ui().OnSupportButtonPressed();
  EXPECT_TRUE(world.browser->opened.empty());
  EXPECT_TRUE(world.engine->log().Contains("the build settings give no store page"));
  EXPECT_TRUE(world.engine->log().Contains("the build settings give no support page"));
  // Pressing rate takes the offer away even when there was no page to open.
  EXPECT_TRUE(world.ui().rateOff);
}

TEST(ScreenRate, TheSupportButtonMakesNoSound) {
  ShellWorld world;
  const size_t mark = world.Mark();
  world.ui().OnSupportButtonPressed();
  EXPECT_TRUE(world.EffectsSince(mark).empty());
  // One opened link proves that the press did its work, so the silence above is not just a button
  // that did nothing.
  EXPECT_EQ(world.browser->opened.size(), 1u);
}

// ---- The safe-area fit ---------------------------------------------------------------------------

TEST(ScreenSafeArea, TheMarginIsHalfOfWhatTheSafeAreaIsTallerThanANineBySixteenFrame) {
  struct Case {
    // The margin is (height - width * 16 / 9) / 2. For 1080 x 2340 the frame is 1920 tall, which
    // leaves 420 and a margin of 210. For 1080 x 1800 it is (1800 - 1920) / 2 = -60: the function
    // does not stop at zero.
    float width, height, margin;
  } cases[] = {{1080, 1920, 0}, {1080, 2340, 210}, {1080, 1800, -60}, {540, 960, 0}, {1440, 3120, 280}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(UiManager::SafeAreaMargin(c.width, c.height), c.margin) << c.width << "x" << c.height;
}

TEST(ScreenSafeArea, TheScreensAndCornerButtonsArePlacedByTheMarginAtStart) {
  struct Case {
    int width, height;
    std::optional<Rect> safeArea;
    // With a safe area its height replaces the screen's: (2310 - 1920) / 2 = 195, and the offset
    // of 30 plays no part. At 540 x 1170 the margin is 105 pixels, but a canvas unit is half a
    // pixel there, so 210 is expected.
    float margin;  // canvas units
  } cases[] = {
      {1080, 1920, std::nullopt, 0},
      {1080, 2340, std::nullopt, 210},
      {1080, 2400, Rect{0, 30, 1080, 2310}, 195},  // a notch: only the safe part counts
      {540, 960, std::nullopt, 0},                 // the default window
      {540, 1170, std::nullopt, 210},              // half the pixels of 1080 x 2340, the same layout
      {1536, 1920, std::nullopt, 0},               // a wide window: the whole frame in view, beside the field
  };
  for (const Case& c : cases) {
    // Size and safe area go in through the setup because the layout is worked out when the scene
    // starts; changing them afterwards would not test that path.
    ShellWorld world(WorldSetup::WithScreen(c.width, c.height, c.safeArea));
    UiManager& ui = world.ui();
    EXPECT_FLOAT_EQ(ui.height, c.margin) << c.width << "x" << c.height;
    // Corner buttons sit at a fixed place plus the margin: a margin of 210 puts them at y = 1060.
    // The screens checked in the loop below move as a whole, by the margin alone.
    const Vec2 corner(-430, c.margin + 850);
    EXPECT_EQ(Anchored(ui.lobbyUi->GetChild(1)), corner);
    EXPECT_EQ(Anchored(ui.lobbyUi->GetChild(2)->GetChild(1)), corner);
    EXPECT_EQ(Anchored(ui.settingsUi->GetChild(5)), corner);
    for (Object* screen : {ui.gameUi.Get(), ui.publicUi.Get(), ui.gameCompleteUi.Get(), ui.gameOverUi.Get()})
      EXPECT_EQ(Anchored(screen), Vec2(0, c.margin)) << screen->name;
  }
}

TEST(ScreenSafeArea, OnATallScreenTheTopBarKeepsToTheTopOfTheScreen) {
  // The top bar is as far below the top of a tall screen as of a 9:16 one, and near it.
  float gap916 = -1;
  for (int height : {1920, 2340}) {
    ShellWorld world(WorldSetup::WithScreen(1080, height, std::nullopt));
    Rect bar = world.ui().publicUi->GetChild(0)->GetComponent<RectTransform>()->CanvasRect();
    // The width stays at 1080, where one canvas unit is one pixel, so the bar's canvas top can be
    // subtracted from the pixel height. The 1920 pass must come first, because its gap becomes the
    // reference for the taller screen.
    const float gap = static_cast<float>(height) - bar.yMax();
    if (gap916 < 0) gap916 = gap;
    EXPECT_FLOAT_EQ(gap, gap916) << height;
    EXPECT_GE(gap, 0) << height;
    EXPECT_LT(gap, 40) << height;
  }
}

// ---- App tracking and the level-test tools -------------------------------------------------------

TEST(ScreenTracking, TheTrackingPopUpIsNeverCalledForWhileTheGameDoesNotUseIt) {
  ShellWorld world;
  UiManager& ui = world.ui();
  EXPECT_FALSE(ui.AppTrackingPopUse());
  EXPECT_FALSE(ui.CanCallTrackingPop());
  EXPECT_TRUE(world.engine->log().Contains("TrackingChk = False"));
  ui.SetAppTrackingChkComplete(true);
  EXPECT_FALSE(ui.CanCallTrackingPop());
  EXPECT_TRUE(world.engine->log().Contains("TrackingChk = True"));
  // The pop-up may be called for when its use is switched on and the check is not yet complete.
  // The steps go through all four combinations of the two flags, and just the last one, on and not
  // complete, gives true.
  ui.isAppTrackingPopUse = true;
  EXPECT_FALSE(ui.CanCallTrackingPop()) << "already asked";
  ui.SetAppTrackingChkComplete(false);
  EXPECT_TRUE(ui.CanCallTrackingPop());
  ui.CallContextScreen();
  EXPECT_TRUE(world.engine->log().Contains("not iOS"));
}

TEST(ScreenLevelTest, TheToolsToggleHidesAndShowsTheToolsAndThePopupToggleShowsGameOver) {
  ShellWorld world;
  UiManager& ui = world.ui();
  Object* overlay = ui.publicUi.Get();
  Toggle* hideTools = ShellWorld::ToggleAt(overlay, 10);
  ASSERT_TRUE(hideTools);
  // The toggle is set to off and CallEditor is then called by hand, so the tools are shown
  // whatever state the scene started in. That also makes the later switch to on a real change,
  // which runs the bound handler.
  hideTools->SetIsOn(false);
  ui.CallEditor();
  for (size_t k = 4; k <= 8; ++k) EXPECT_TRUE(overlay->GetChild(k)->activeSelf()) << k;
  hideTools->SetIsOn(true);  // bound to CallEditor
  for (size_t k = 4; k <= 8; ++k) EXPECT_FALSE(overlay->GetChild(k)->activeSelf()) << k;

  Toggle* popup = ShellWorld::ToggleAt(overlay, 6);
  ASSERT_TRUE(popup);
  popup->SetIsOn(true);  // bound to LevelTestPopupOff
  EXPECT_TRUE(ShellWorld::Shown(ui.gameOverUi));
  // Switching the toggle on shows just the game-over screen. The completion screen is shown by
  // hand here so that switching off can be seen to hide both.
  ui.gameCompleteUi->SetActive(true);
  popup->SetIsOn(false);
  EXPECT_FALSE(ShellWorld::Shown(ui.gameOverUi));
  EXPECT_FALSE(ShellWorld::Shown(ui.gameCompleteUi));
}

}  // namespace
}  // namespace cf
