// The interface of the game scene: one canvas at 1080 x 1920 with the screens the screen manager
// shows and hides. The game code reaches parts of the screens by child index, so the order of the
// children below is part of the layout:
//   publicUi   0 top bar, 1 dia panel (0 icon, 1 the dia label), 2 level label, 3 skip button,
//              4-8 level test tools (next, previous, the toggle that shows the game-over screen,
//              input field, go), 9 ticket icons (0-2), 10 the toggle that hides the test tools
//   gameUi     0 the in-play button (restart)
//   gameCompleteUi  0 backdrop, 1 title, 2 next-level button, 3 dia won, 4 reward-ad button
//   gameOverUi 0 backdrop, 1 title, 2 replay button
//   settingsUi 0 backdrop, 1 title, 2 music, 3 sound, 4 vibration toggles, 5 close button panel,
//              6 support button
//   ballShop   0 backdrop, 1 title, 2 close, 3 common tab, 4 unique tab, 5 common list, 6 unique list
//              (each list's child 0 holds the items), 7 buy button, 8 dia-for-an-ad button
//   dominoShop 0 backdrop, 1 title, 2 close, 3 domino list (child 0 holds the items), 4 buy button,
//              5 dia-for-an-ad button
//   shop items ("Shop/BallItem", "Shop/DominoItem"): the picture and the button on the item,
//              0 frame, 1 price icon, 2 price text
//   DailyBonus 0 calendar panel (0 backdrop, 1 title, 2 day label, 3 the 20 day slots, 4 claim,
//              5 watch an ad), 1 pop-up (0 backdrop, 1 reward picture, 2 result text, 3 close);
//              a day slot: 0 cover, 1 icon, 2 contents text, 3 day text
//   TicketEvent 0 backdrop, 1 title, 2 fixed panel (0 frame, 1 big prize picture, 2 its 1000-dia text,
//              3 caption, 4 ball won, 5 hint, 6 ticket icons 0-2, 7 three more tickets for an ad,
//              8 note, 9 close), 3 the nine tickets (0 dia won, 1 dia icon, 2 ball won), 4 the cover
//              rows (each 0 the row of three covers, sliding up into place)
//   RewardedUi 0 backdrop, 1 title, 2 reward picture, 3 caption, 4 close, 5 second picture
//   AdCover    the cover while a rewarded ad is asked for and plays; TestAdLayer 0 the test ad
#include "content/scenes.h"
#include "economy/admob.h"
#include "economy/daily_bonus_manager.h"
#include "economy/shop_grid.h"
#include "economy/ticket_event_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/game_manager.h"
#include "shell/ui_manager.h"

namespace cf::content {

namespace {

const Color kPanel{0.1f, 0.11f, 0.16f, 0.92f};
const Color kButton{0.26f, 0.52f, 0.96f, 1};
const Color kWhite{1, 1, 1, 1};

Object& Node(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  Object& o = e.CreateObject(name, parent);
  o.layer = e.layers().NameToLayer("UI");
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return o;
}

Object& ScreenObject(Engine& e, const std::string& name, Object* parent, bool active) {
  Object& o = e.CreateObject(name, parent);
  o.layer = e.layers().NameToLayer("UI");
  o.AddComponent<RectTransform>().Stretch();
  o.SetActive(active);
  return o;
}

// A screen the safe-area fit moves: a 1080 x 1920 frame in the middle of the canvas, which the fit
// raises by half of what the screen is taller than 9:16, so that its top meets the top of the safe
// area (on a 9:16 screen it fills the canvas and stays where it is).
Object& FrameScreen(Engine& e, const std::string& name, Object* parent, bool active) {
  Object& o = e.CreateObject(name, parent);
  o.layer = e.layers().NameToLayer("UI");
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.sizeDelta = {1080, 1920};
  o.SetActive(active);
  return o;
}

// A backdrop reaches well past its screen, so a frame screen on a tall screen still covers it all.
Object& Backdrop(Engine& e, Object* parent, Color colour = kPanel) {
  Object& o = e.CreateObject("Backdrop", parent);
  o.layer = parent->layer;
  o.AddComponent<RectTransform>().Stretch(-1000, -2000, -1000, -2000);
  o.AddComponent<Image>().color = colour;
  return o;
}

Text& Label(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize) {
  Object& o = Node(e, name, parent, anchor, position, size);
  auto& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = kWhite;
  return label;
}

Button& MakeButton(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& caption, std::function<void()> onClick) {
  Object& o = Node(e, name, parent, anchor, position, size);
  o.AddComponent<Image>().color = kButton;
  auto& button = o.AddComponent<Button>();
  if (onClick) button.AddListener(std::move(onClick));
  if (!caption.empty()) {
    auto& text = Label(e, "Caption", &o, {0.5f, 0.5f}, {0, 0}, size, caption, 44);
    text.bold = true;
  }
  return button;
}

Toggle& MakeToggle(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position,
                   const std::string& caption) {
  Object& o = Node(e, name, parent, anchor, position, {700, 110});
  o.AddComponent<Image>().color = Color{0.18f, 0.2f, 0.28f, 1};
  auto& toggle = o.AddComponent<Toggle>();
  Label(e, "Label", &o, {0, 0.5f}, {260, 0}, {460, 100}, caption, 46).alignment = TextAnchor::MiddleLeft;
  Object& mark = Node(e, "Checkmark", &o, {1, 0.5f}, {-80, 0}, {80, 80});
  auto& check = mark.AddComponent<Image>();
  check.color = Color{0.4f, 0.9f, 0.5f, 1};
  toggle.graphic = &check;
  return toggle;
}

GameManager& Game() {
  return GameManager::Instance();
}

// A scrolling list of shop items: the list, its content and the grid that lays the items out in
// cells of cellSize.
ScrollView& ShopList(Engine& e, const std::string& name, Object* shop, Vec2 anchor, Vec2 size,
                     Vec2 cellSize) {
  Object& list = Node(e, name, shop, anchor, {0, 0}, size);
  auto& scroll = list.AddComponent<ScrollView>();
  Object& content = Node(e, "Content", &list, {0.5f, 1}, {0, 0}, size);
  scroll.content = content.GetComponent<RectTransform>();
  content.AddComponent<ShopGrid>().cellSize = cellSize;
  return scroll;
}

// The shop's BUY button (the shop switches it on for an item that can be bought) and the ad that
// pays 250 dia, named for where it was offered.
void ShopFooter(Engine& e, Object* shop, const char* adPlace) {
  MakeButton(e, "BuyButton", shop, {0.5f, 0.08f}, {-370, 0}, {300, 130}, "BUY", nullptr).interactable = false;
  MakeButton(e, "AdDiaButton", shop, {0.5f, 0.08f}, {370, 0}, {300, 130}, "+250 (AD)", [adPlace] {
    if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd(adPlace);
  });
}

// The ticket event board: the nine tickets, their covers that slide into place, and the fixed
// panel (big prize, ticket icons, the offer of three more tickets, the close button).
void BuildTicketBoard(Engine& e, Object& board, TicketEventManager& manager) {
  Ref<TicketEventManager> event(&manager);
  constexpr float kCell = 250;
  auto cellX = [](int i) { return (i - 1) * kCell; };
  auto rowY = [](int r) { return 180 - r * kCell; };

  Object& fix = Node(e, "TicketFix", &board, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  auto& frame = Node(e, "Frame", &fix, {0.5f, 0.5f}, {0, 180}, {820, 820}).AddComponent<Image>();  // 0
  frame.color = Color{0.16f, 0.18f, 0.26f, 1};
  frame.raycastTarget = false;
  Node(e, "BigPrize", &fix, {0.5f, 0.5f}, {-160, 710}, {160, 160}).AddComponent<Image>().preserveAspect =
      true;                                                                                           // 1
  Label(e, "BigDia", &fix, {0.5f, 0.5f}, {-160, 600}, {300, 70}, "1000", 48).bold = true;          // 2
  Label(e, "BigPrizeCaption", &fix, {0.5f, 0.5f}, {120, 710}, {420, 90}, "BIG PRIZE", 52);          // 3
  auto& won = Label(e, "BallWon", &fix, {0.5f, 0.5f}, {0, -330}, {800, 90}, "NEW BALL WON!", 56);  // 4
  won.color = Color{1, 0.85f, 0.3f, 1};
  Label(e, "Hint", &fix, {0.5f, 0.5f}, {0, -420}, {900, 80}, "ONE TICKET FOR EACH TICKET HELD", 40);  // 5
  Object& icons = Node(e, "Tickets", &fix, {0.5f, 0.5f}, {0, -520}, {420, 120});                       // 6
  for (int k = 0; k < 3; ++k) {
    auto& icon = Node(e, "Ticket" + std::to_string(k), &icons, {0.5f, 0.5f}, {-140.0f + 140 * k, 0}, {110, 80})
                     .AddComponent<Image>();
    icon.color = Color{1, 0.78f, 0.22f, 1};
    icon.raycastTarget = false;
  }
  MakeButton(e, "MoreTickets", &fix, {0.5f, 0.5f}, {0, -660}, {640, 130}, "3 MORE TICKETS (AD)", [event] {  // 7
    if (event) event->CloseTicketEvent(true);
  });
  Label(e, "Note", &fix, {0.5f, 0.5f}, {0, -750}, {900, 60}, "", 32);  // 8
  MakeButton(e, "CloseButton", &fix, {0.5f, 0.5f}, {0, -820}, {480, 120}, "CLOSE", [event] {  // 9
    if (event) event->CloseTicketEvent(false);
  });
  for (int c : {4, 7, 9}) fix.GetChild(c)->SetActive(false);

  Object& buttons = Node(e, "Buttons", &board, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  for (int i = 0; i < 9; ++i) {
    auto& button = MakeButton(e, "Ticket" + std::to_string(i), &buttons, {0.5f, 0.5f},
                              {cellX(i % 3), rowY(i / 3)}, {220, 220}, "", [event, i] {
                                if (event) event->ClickTicket(i);
                              });
    Object& b = button.object();
    b.GetComponent<Image>()->color = Color{0.95f, 0.95f, 1, 1};
    auto& amount = Label(e, "Dia", &b, {0.5f, 0.5f}, {0, -60}, {200, 70}, "", 48);  // 0
    amount.color = Color{0.1f, 0.2f, 0.4f, 1};
    amount.bold = true;
    auto& gem = Node(e, "DiaIcon", &b, {0.5f, 0.5f}, {0, 30}, {100, 100}).AddComponent<Image>();  // 1
    gem.color = Color{0.35f, 0.95f, 1, 1};
    gem.raycastTarget = false;
    auto& ball = Node(e, "Ball", &b, {0.5f, 0.5f}, {0, 0}, {180, 180}).AddComponent<Image>();  // 2
    ball.preserveAspect = true;
    ball.raycastTarget = false;
    for (int c = 0; c < 3; ++c) b.GetChild(c)->SetActive(false);
  }

  // The covers: holder r sits on ticket row r; its row of covers starts lower and slides up to it.
  // They let the pointer through to the tickets under them.
  Object& moving = Node(e, "Covers", &board, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  std::array<Object*, 3> rows{};
  for (int r = 0; r < 3; ++r) {
    Object& holder = Node(e, "Row" + std::to_string(r), &moving, {0.5f, 0.5f}, {0, rowY(r)}, {800, 240});
    Object& row = Node(e, "Covers", &holder, {0.5f, 0.5f}, {0, -270}, {800, 240});
    for (int i = 0; i < 3; ++i) {
      auto& c = Node(e, "Cover" + std::to_string(i), &row, {0.5f, 0.5f}, {cellX(i), 0}, {220, 220})
                    .AddComponent<Image>();
      c.color = Color{0.85f, 0.3f, 0.35f, 1};
      c.raycastTarget = false;
    }
    rows[r] = &row;
  }

  manager.buttonRoot = &buttons;
  manager.ticketFixUi = &fix;
  manager.ticketMoveUi = &moving;
  manager.ticketImg = rows[0];
  manager.ticketImg1 = rows[1];
  manager.ticketImg2 = rows[2];
  manager.ticket = kTicketFullSprite;
  manager.ticketEmpty = kTicketEmptySprite;
  manager.dia = "Sprites/Dia";
}

// A shop item: the picture and the button on the item, then the frame, the price icon and the price.
Template ShopItem(const char* name, Vec2 size) {
  return Template{name, true, [size](Object& root) {
                    Engine& e = *Engine::Current();
                    root.layer = e.layers().NameToLayer("UI");
                    auto& rect = root.AddComponent<RectTransform>();
                    rect.sizeDelta = size;
                    root.AddComponent<Image>().preserveAspect = true;
                    root.AddComponent<Button>();
                    Node(e, "Frame", &root, {0.5f, 0.5f}, {0, 0}, size).AddComponent<Image>().raycastTarget = false;
                    auto& icon = Node(e, "PriceIcon", &root, {0.5f, 0}, {-size.x * 0.22f, 34}, {48, 48})
                                     .AddComponent<Image>();
                    icon.raycastTarget = false;
                    icon.sprite = "Sprites/Shop/Dia";
                    auto& price = Label(e, "Price", &root, {0.5f, 0}, {size.x * 0.12f, 34}, {size.x * 0.6f, 56}, "", 40);
                    price.bold = true;
                  }};
}

// One day of the calendar: cover, icon, contents, day.
Object& DaySlot(Engine& e, Object* parent, int day) {
  const int col = day % 5, row = day / 5;
  Object& slot = Node(e, "Day" + std::to_string(day + 1), parent, {0.5f, 1},
                      {-400.0f + col * 200, -110.0f - row * 230}, {180, 210});
  auto& property = slot.AddComponent<DailyBonusProperty>();
  Object& cover = Node(e, "Cover", &slot, {0.5f, 0.5f}, {0, 0}, {180, 210});
  cover.AddComponent<Image>().color = Color{0.85f, 0.88f, 1, 1};
  Object& icon = Node(e, "Icon", &slot, {0.5f, 0.5f}, {0, 10}, {96, 96});
  icon.AddComponent<Image>().preserveAspect = true;
  auto& contents = Label(e, "Contents", &slot, {0.5f, 0}, {0, 30}, {170, 50}, "", 34);
  contents.bold = true;
  auto& dayText = Label(e, "Day", &slot, {0.5f, 1}, {0, -24}, {170, 44}, "", 30);
  property.slotCover = &cover;
  property.icon = &icon;
  property.contents = &contents;
  property.day = &dayText;
  return slot;
}

}  // namespace

Interface BuildInterface(Engine& e) {
  Interface out;
  Object& canvasObject = e.CreateObject("Canvas");
  canvasObject.layer = e.layers().NameToLayer("UI");
  canvasObject.AddComponent<Canvas>();
  canvasObject.AddComponent<RectTransform>();
  out.canvas = &canvasObject;
  Object* canvas = &canvasObject;

  Object& managerObject = e.CreateObject("UiManager");
  managerObject.tag = tags::kUi;
  auto& screens = managerObject.AddComponent<UiManager>();
  out.screenManager = &managerObject;
  Ref<UiManager> ui(&screens);

  // Lobby: shown between levels.
  Object& lobby = ScreenObject(e, "LobbyUi", canvas, true);
  // Narrow enough to wrap between the side buttons.
  Label(e, "Hint", &lobby, {0.5f, 0.3f}, {0, 0}, {620, 120}, "DRAG TO AIM, RELEASE TO SHOOT", 44);
  MakeButton(e, "BallShopButton", &lobby, {0.5f, 0}, {-430, 850}, {180, 180}, "BALL", [ui] {
    if (ui) ui->BallShopOpen();
  });
  // The safe-area fit puts the ball shop button and this panel's domino shop button at the same
  // anchored place; the panel sits lower, so the domino button is under the ball button.
  Object& side = Node(e, "SideButtons", &lobby, {0.5f, 0}, {0, -220}, {10, 10});
  MakeButton(e, "SettingsButton", &side, {0.5f, 0.5f}, {430, 850}, {160, 160}, "SET", [ui] {
    if (ui) ui->SettingsUiOpen();
  });
  MakeButton(e, "DominoShopButton", &side, {0.5f, 0.5f}, {-430, 850}, {180, 180}, "DOMINO", [ui] {
    if (ui) ui->DominoShopOpen();
  });

  // The overlay over the lobby, game and result screens.
  Object& publicUi = FrameScreen(e, "PublicUi", canvas, true);
  {
    Object& top = Node(e, "TopBar", &publicUi, {0.5f, 1}, {0, -80}, {1080, 160});  // 0
    top.AddComponent<Image>().color = Color{0, 0, 0, 0.25f};
    Object& diaPanel = Node(e, "DiaPanel", &publicUi, {1, 1}, {-200, -80}, {340, 110});  // 1
    Node(e, "DiaIcon", &diaPanel, {0, 0.5f}, {55, 0}, {80, 80}).AddComponent<Image>().color =
        Color{0.35f, 0.95f, 1, 1};
    Label(e, "DiaText", &diaPanel, {0.5f, 0.5f}, {40, 0}, {240, 100}, "0", 42).alignment =
        TextAnchor::MiddleRight;
    Label(e, "LevelText", &publicUi, {0.5f, 1}, {0, -80}, {500, 110}, "LEVEL 1", 64).bold = true;  // 2
    MakeButton(e, "SkipButton", &publicUi, {0, 1}, {140, -80}, {200, 100}, "SKIP", [] {            // 3
      if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd("skip");
    });
    MakeButton(e, "LevelTestNext", &publicUi, {0, 0.5f}, {120, 200}, {200, 100}, ">",
               [] { Game().LevelTestNextLevel(); })  // 4
        .object()
        .SetActive(false);
    MakeButton(e, "LevelTestPrev", &publicUi, {0, 0.5f}, {120, 80}, {200, 100}, "<",
               [] { Game().LevelTestPreLevel(); })  // 5
        .object()
        .SetActive(false);
    Object& popupToggle = Node(e, "LevelTestPopupToggle", &publicUi, {0, 0.5f}, {120, -40}, {200, 80});  // 6
    popupToggle.AddComponent<Image>().color = Color{0.3f, 0.3f, 0.3f, 0.6f};
    Label(e, "Label", &popupToggle, {0.5f, 0.5f}, {0, 0}, {200, 80}, "POPUP", 32);
    auto& popup = popupToggle.AddComponent<Toggle>();
    popup.SetIsOnWithoutNotify(false);
    popup.onValueChanged = [ui](bool) {
      if (ui) ui->LevelTestPopupOff();
    };
    popupToggle.SetActive(false);
    Object& input = Node(e, "LevelTestInputField", &publicUi, {0, 0.5f}, {120, -140}, {200, 100});  // 7
    input.AddComponent<Image>().color = Color{0.9f, 0.9f, 0.9f, 1};
    auto& field = input.AddComponent<InputField>();
    auto& fieldText = Label(e, "Text", &input, {0.5f, 0.5f}, {0, 0}, {190, 90}, "", 40);
    fieldText.color = Color{0.1f, 0.1f, 0.1f, 1};
    field.textComponent = &fieldText;
    input.SetActive(false);
    MakeButton(e, "LevelTestGo", &publicUi, {0, 0.5f}, {120, -260}, {200, 100}, "GO",
               [] { Game().LevelTestInput(); })  // 8
        .object()
        .SetActive(false);
    Object& tickets = Node(e, "Tickets", &publicUi, {0, 1}, {250, -220}, {420, 120});  // 9
    for (int k = 0; k < 3; ++k) {
      auto& icon = Node(e, "Ticket" + std::to_string(k), &tickets, {0, 0.5f}, {70.0f + 140 * k, 0}, {110, 80})
                       .AddComponent<Image>();
      icon.sprite = kTicketEmptySprite;
      icon.color = Color{1, 0.78f, 0.22f, 1};
    }
    Object& testToggle = Node(e, "LevelTestToggle", &publicUi, {0, 0.5f}, {120, 320}, {120, 80});  // 10
    testToggle.AddComponent<Image>().color = Color{0.3f, 0.3f, 0.3f, 0.6f};
    auto& hideTools = testToggle.AddComponent<Toggle>();
    hideTools.SetIsOnWithoutNotify(false);
    hideTools.onValueChanged = [ui](bool) {
      if (ui) ui->CallEditor();
    };
    testToggle.SetActive(false);
  }

  // A panel shown with the lobby only.
  Object& remainder = ScreenObject(e, "RemainderUi", canvas, true);
  Label(e, "Tip", &remainder, {0.5f, 0.11f}, {0, 0}, {900, 90}, "KNOCK DOWN EVERY DOMINO", 40);  // below the ball

  // The game screen: its child 0 restarts the play.
  Object& gameUi = FrameScreen(e, "GameUi", canvas, false);
  MakeButton(e, "RestartButton", &gameUi, {1, 1}, {-120, -220}, {160, 120}, "RETRY",
             [] { Game().GoRePlay(1); });

  Object& complete = FrameScreen(e, "GameCompleteUi", canvas, false);
  Backdrop(e, &complete, Color{0, 0, 0, 0.55f});
  Label(e, "Title", &complete, {0.5f, 0.6f}, {0, 0}, {900, 160}, "LEVEL CLEAR", 96).bold = true;
  MakeButton(e, "NextButton", &complete, {0.5f, 0.35f}, {0, 0}, {520, 150}, "NEXT",
             [] { Game().GoNextLevel(); });
  Label(e, "DiaWon", &complete, {0.5f, 0.5f}, {0, 0}, {600, 120}, "20", 72);
  MakeButton(e, "RewardButton", &complete, {0.5f, 0.25f}, {0, 0}, {520, 130}, "x DIA (AD)", [] {
    if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd("gamecomplete");
  });

  Object& over = FrameScreen(e, "GameOverUi", canvas, false);
  Backdrop(e, &over, Color{0, 0, 0, 0.55f});
  Label(e, "Title", &over, {0.5f, 0.6f}, {0, 0}, {900, 160}, "TRY AGAIN", 96).bold = true;
  MakeButton(e, "ReplayButton", &over, {0.5f, 0.4f}, {0, 0}, {520, 150}, "REPLAY",
             [] { Game().GoRePlay(0); });

  Object& dominoShop = ScreenObject(e, "DominoShop", canvas, false);
  Backdrop(e, &dominoShop);
  Label(e, "Title", &dominoShop, {0.5f, 0.9f}, {0, 0}, {900, 120}, "DOMINO SHOP", 72);
  MakeButton(e, "CloseButton", &dominoShop, {0.5f, 0.08f}, {0, 0}, {400, 130}, "CLOSE", [ui] {
    if (ui) ui->ShopClose();
  });
  ShopList(e, "DominoList", &dominoShop, {0.5f, 0.5f}, {960, 1300}, {220, 300});
  ShopFooter(e, &dominoShop, "dominoshop");

  Object& ballShop = ScreenObject(e, "BallShop", canvas, false);
  Backdrop(e, &ballShop);
  Label(e, "Title", &ballShop, {0.5f, 0.9f}, {0, 0}, {900, 120}, "BALL SHOP", 72);
  MakeButton(e, "CloseButton", &ballShop, {0.5f, 0.08f}, {0, 0}, {400, 130}, "CLOSE", [ui] {
    if (ui) ui->ShopClose();
  });
  MakeButton(e, "CommonTab", &ballShop, {0.3f, 0.82f}, {0, 0}, {400, 110}, "COMMON", [ui] {
    if (ui) ui->CommonBallShopOpen();
  });
  MakeButton(e, "UniqueTab", &ballShop, {0.7f, 0.82f}, {0, 0}, {400, 110}, "UNIQUE", [ui] {
    if (ui) ui->UniqueBallShopOpen();
  });
  std::array<Ref<ScrollView>, 2> lists = {
      &ShopList(e, "CommonList", &ballShop, {0.5f, 0.45f}, {960, 1200}, {220, 260}),
      &ShopList(e, "UniqueList", &ballShop, {0.5f, 0.45f}, {960, 1200}, {220, 260})};
  ShopFooter(e, &ballShop, "ballshop");
  e.resources().RegisterTemplate(kBallItemPath, ShopItem("BallItem", {220, 260}));
  e.resources().RegisterTemplate(kDominoItemPath, ShopItem("DominoItem", {220, 300}));

  Object& settings = ScreenObject(e, "SettingsUi", canvas, false);
  Backdrop(e, &settings);
  Label(e, "Title", &settings, {0.5f, 0.8f}, {0, 0}, {900, 120}, "SETTINGS", 72);
  MakeToggle(e, "Music", &settings, {0.5f, 0.62f}, {0, 0}, "MUSIC").onValueChanged = [ui](bool) {
    if (ui) ui->MusicSettingTemp();
  };
  MakeToggle(e, "Sound", &settings, {0.5f, 0.54f}, {0, 0}, "SOUND").onValueChanged = [ui](bool) {
    if (ui) ui->SoundSettingTemp();
  };
  MakeToggle(e, "Vibration", &settings, {0.5f, 0.46f}, {0, 0}, "VIBRATION").onValueChanged = [ui](bool) {
    if (ui) ui->VibrateSettingTemp();
  };
  Object& closePanel = Node(e, "ClosePanel", &settings, {0.5f, 0}, {-430, 850}, {160, 160});
  MakeButton(e, "CloseButton", &closePanel, {0.5f, 0.5f}, {0, 0}, {160, 160}, "X", [ui] {
    if (ui) ui->SettingsUiClose();
  });
  MakeButton(e, "SupportButton", &settings, {0.5f, 0.3f}, {0, 0}, {480, 130}, "SUPPORT", [ui] {
    if (ui) ui->OnSupportButtonPressed();
  });

  Object& rate = ScreenObject(e, "RatePopUi", canvas, false);
  Backdrop(e, &rate, Color{0, 0, 0, 0.6f});
  Label(e, "Text", &rate, {0.5f, 0.6f}, {0, 0}, {900, 200}, "ENJOYING THE GAME?", 64);
  MakeButton(e, "RateButton", &rate, {0.5f, 0.45f}, {0, 0}, {480, 130}, "RATE", [ui] {
    if (ui) ui->RateUrlOpen();
  });
  MakeButton(e, "LaterButton", &rate, {0.5f, 0.35f}, {0, 0}, {480, 130}, "LATER", [ui] {
    if (ui) ui->RatePopLater();
  });
  MakeButton(e, "CloseButton", &rate, {0.5f, 0.25f}, {0, 0}, {480, 130}, "NO, THANKS", [ui] {
    if (ui) ui->RatePopClose();
  });

  // The ticket event board and the daily bonus calendar stay off until the game opens them.
  Object& ticketEvent = ScreenObject(e, "TicketEvent", canvas, false);
  Backdrop(e, &ticketEvent);
  Label(e, "Title", &ticketEvent, {0.5f, 0.85f}, {0, 0}, {900, 120}, "TICKET EVENT", 72);
  BuildTicketBoard(e, ticketEvent, ticketEvent.AddComponent<TicketEventManager>());
  out.ticketEvent = &ticketEvent;

  Object& dailyBonus = ScreenObject(e, "DailyBonus", canvas, false);
  auto& calendar = dailyBonus.AddComponent<DailyBonusManager>();
  Ref<DailyBonusManager> bonus(&calendar);
  Object& panel = ScreenObject(e, "Calendar", &dailyBonus, false);  // 0
  Backdrop(e, &panel);
  Label(e, "Title", &panel, {0.5f, 0.88f}, {0, 0}, {900, 120}, "DAILY BONUS", 72).bold = true;
  auto& today = Label(e, "Today", &panel, {0.5f, 0.81f}, {0, 0}, {600, 90}, "DAY 1", 56);
  Object& slotRoot = Node(e, "Slots", &panel, {0.5f, 0.5f}, {0, 40}, {1000, 940});
  for (int d = 0; d < 20; ++d) DaySlot(e, &slotRoot, d);
  MakeButton(e, "ClaimButton", &panel, {0.5f, 0.17f}, {0, 0}, {520, 140}, "CLAIM", [bonus] {
    if (bonus) bonus->Claim();
  });
  MakeButton(e, "AdButton", &panel, {0.5f, 0.09f}, {0, 0}, {520, 110}, "WATCH AN AD", [bonus] {
    if (bonus) bonus->DailyBonusAdvertising();
  });
  Object& bonusPopUp = ScreenObject(e, "PopUp", &dailyBonus, false);  // 1
  Backdrop(e, &bonusPopUp, Color{0, 0, 0, 0.75f});
  Object& rewardIcon = Node(e, "RewardIcon", &bonusPopUp, {0.5f, 0.58f}, {0, 0}, {260, 260});
  rewardIcon.AddComponent<Image>().preserveAspect = true;
  auto& claimText = Label(e, "ClaimText", &bonusPopUp, {0.5f, 0.45f}, {0, 0}, {800, 140}, "", 96);
  claimText.bold = true;
  MakeButton(e, "CloseButton", &bonusPopUp, {0.5f, 0.32f}, {0, 0}, {480, 140}, "OK", [bonus] {
    if (bonus) bonus->DailyBonusClose();
  });
  calendar.dailyBonus = &panel;
  calendar.day = &today;
  calendar.slotRoot = &slotRoot;
  calendar.PopUp = &bonusPopUp;
  calendar.BonusContentsClaimText = &claimText;
  calendar.popupRewardIcon = &rewardIcon;
  out.dailyBonus = &dailyBonus;

  // The reward panel of a rewarded ad, its cover, and on top of everything the test ad's screen.
  Object& reward = ScreenObject(e, "RewardedUi", canvas, false);
  Backdrop(e, &reward, Color{0, 0, 0, 0.75f});                                                        // 0
  Label(e, "Title", &reward, {0.5f, 0.7f}, {0, 0}, {900, 140}, "REWARD", 88).bold = true;            // 1
  Node(e, "RewardImage", &reward, {0.5f, 0.55f}, {0, 0}, {260, 260}).AddComponent<Image>().preserveAspect =
      true;                                                                                             // 2
  Label(e, "RewardText", &reward, {0.5f, 0.43f}, {0, 0}, {900, 120}, "", 64);                        // 3
  MakeButton(e, "CloseButton", &reward, {0.5f, 0.3f}, {0, 0}, {480, 140}, "OK", [] {               // 4
    if (Admob* ads = Admob::Instance()) ads->RewardReceiveUiClose();
  });
  auto& shine = Node(e, "RewardShine", &reward, {0.5f, 0.55f}, {0, 0}, {360, 360}).AddComponent<Image>();  // 5
  shine.color = Color{1, 0.9f, 0.4f, 0.25f};
  shine.raycastTarget = false;
  out.rewardPanel = &reward;

  Object& cover = ScreenObject(e, "AdCover", canvas, false);
  Backdrop(e, &cover, Color{0, 0, 0, 0.85f});
  Label(e, "Text", &cover, {0.5f, 0.5f}, {0, 0}, {900, 120}, "LOADING AD...", 56);
  out.adCover = &cover;

  Object& testAdLayer = ScreenObject(e, "TestAdLayer", canvas, true);
  Object& testAd = ScreenObject(e, "TestAd", &testAdLayer, false);
  Backdrop(e, &testAd, Color{0.93f, 0.93f, 0.93f, 1});
  Label(e, "Text", &testAd, {0.5f, 0.5f}, {0, 0}, {900, 160}, "Test ad", 96).color = Color{0.2f, 0.2f, 0.2f, 1};
  testAdLayer.AddComponent<TestAdScreen>().panel = &testAd;

  screens.lobbyUi = &lobby;
  screens.publicUi = &publicUi;
  screens.remainderUi = &remainder;
  screens.gameUi = &gameUi;
  screens.gameCompleteUi = &complete;
  screens.gameOverUi = &over;
  screens.dominoShop = &dominoShop;
  screens.ballShop = &ballShop;
  screens.settingsUi = &settings;
  screens.ratePopUi = &rate;
  screens.myScrollRect = lists;
  return out;
}

}  // namespace cf::content
