// The interface of the game scene: one canvas at 1080 x 1920 with the screens the screen manager
// shows and hides. The game code reaches parts of the screens by child index, so the order of the
// children below is part of the layout:
//   lobbyUi    0 hint, 1 ball shop button, 2 side buttons (0 settings, 1 domino shop)
//   publicUi   0 top bar, 1 dia panel (0 icon, 1 the dia label), 2 level label, 3 skip button,
//              4-8 level test tools (next, previous, the toggle that shows the game-over screen,
//              input field, go), 9 ticket icons (0-2), 10 the toggle that hides the test tools
//   gameUi     0 the in-play button (restart)
//   gameCompleteUi  0 backdrop (its child the card), 1 title, 2 next-level button, 3 dia won,
//              4 reward-ad button, 5 level label, 6 what was collected, 7 the prize line
//   gameOverUi 0 backdrop (its child the card), 1 title, 2 retry button, 3 dominos fallen
//              ("14 / 16"), 4 its caption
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
//              rows 0-2 (each 0 the row of three covers, sliding up into place) and 3 the board's
//              window that clips them
//   RewardedUi 0 backdrop, 1 title, 2 reward picture, 3 caption, 4 close, 5 the ring around the
//              picture (shown with it)
//   AdCover    the cover while a rewarded ad is asked for and plays; TestAdLayer 0 the test ad's
//              page, 1 the banner's place (its child the test banner), both drawn as an ad
//              network's test mode shows them
// Every screen but the lobby keeps clear of the notch and of the banner strip at the bottom.
#include "content/kit.h"
#include "content/scenes.h"
#include "content/test_ad_views.h"
#include "economy/admob.h"
#include "economy/daily_bonus_manager.h"
#include "economy/shop_grid.h"
#include "economy/ticket_event_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/game_manager.h"
#include "game/project_names.h"
#include "shell/ui_manager.h"

namespace cf::content {

namespace {

using kit::Tone;

GameManager& Game() {
  return GameManager::Instance();
}

Object& Node(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  return kit::Node(e, name, parent, anchor, position, size);
}

// A full screen that fades in over 0.2 s, rising a little as it comes.
void FadesIn(Object& o, float slide = 40) {
  auto& fade = o.AddComponent<FadeIn>();
  fade.slide = slide;
}

// A screen over the whole canvas (the lobby).
Object& ScreenObject(Engine& e, const std::string& name, Object* parent, bool active) {
  Object& o = e.CreateObject(name, parent);
  o.layer = e.layers().NameToLayer("UI");
  o.AddComponent<RectTransform>().Stretch();
  o.SetActive(active);
  return o;
}

// A screen laid out inside the safe area, above the banner strip; its backdrop still covers it all.
Object& SafeScreen(Engine& e, const std::string& name, Object* parent, bool active, bool fade = true) {
  Object& o = ScreenObject(e, name, parent, active);
  o.AddComponent<SafeAreaPanel>().bottomReserve = kit::kBannerHeight;
  if (fade) FadesIn(o);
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

Object& Backdrop(Engine& e, Object* parent, Color colour = Color{0.03f, 0.04f, 0.10f, 1}) {
  return kit::Backdrop(e, parent, colour);
}

// The safe-area fit puts some buttons' pivots at one corner point, 110 units in from the left and
// from the top of the frame; the pivot set here lays the button where it belongs instead: centred
// `offset` from that point.
void PlaceFromCorner(Object& o, Vec2 offset) {
  auto* rect = o.GetComponent<RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->pivot = Vec2(0.5f) - offset / rect->sizeDelta;
  rect->anchoredPosition = Vec2(-430, 850);
}

Text& Label(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize) {
  return kit::Label(e, name, parent, anchor, position, size, text, fontSize);
}
Text& Title(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize) {
  return kit::Title(e, name, parent, anchor, position, size, text, fontSize);
}

// A scrolling list of shop items stretched between the given insets of the shop: the list, its
// content and the grid that lays the items out in cells of cellSize.
ScrollView& ShopList(Engine& e, const std::string& name, Object* shop, float top, float bottom,
                     Vec2 cellSize) {
  Object& list = e.CreateObject(name, shop);
  list.layer = shop->layer;
  list.AddComponent<RectTransform>().Stretch(50, bottom, 50, top);
  auto& scroll = list.AddComponent<ScrollView>();
  Object& content = Node(e, "Content", &list, {0.5f, 1}, {0, 0}, {980, 600});
  content.GetComponent<RectTransform>()->pivot = Vec2(0.5f, 1);
  scroll.content = content.GetComponent<RectTransform>();
  auto& grid = content.AddComponent<ShopGrid>();
  grid.cellSize = cellSize;
  grid.spacing = Vec2(20, 24);
  grid.padding = 20;
  return scroll;
}

// The shop's BUY button (the shop switches it on for an item that can be bought) and the ad that
// pays 250 dia, named for where it was offered.
void ShopFooter(Engine& e, Object* shop, const char* adPlace) {
  kit::MakeButton(e, "BuyButton", shop, {0.5f, 0}, {-250, 90}, {440, 140}, "BUY", "Icons/Cart", Tone::Primary,
                  nullptr)
      .interactable = false;
  kit::MakeButton(e, "AdDiaButton", shop, {0.5f, 0}, {250, 90}, {440, 140}, "+250", "Icons/Video",
                  Tone::Reward, [adPlace] {
                    if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd(adPlace);
                  });
}

// A shop screen's title and its close button (children 1 and 2).
void ShopHeader(Engine& e, Object* shop, const std::string& title, Ref<UiManager> ui) {
  Title(e, "Title", shop, {0.5f, 1}, {0, -90}, {640, 110}, title, 76);
  kit::RoundButton(e, "CloseButton", shop, {1, 1}, {-95, -90}, 120, "Icons/Close", "", Tone::Plain, [ui] {
    if (ui) ui->ShopClose();
  });
}

// A tab of the ball shop: dim while another tab is open, lit while it is the open one (then it is
// not clickable).
Button& ShopTab(Engine& e, const std::string& name, Object* shop, float x, const std::string& caption,
                const std::string& icon, std::function<void()> onClick) {
  Button& tab = kit::MakeButton(e, name, shop, {0.5f, 1}, {x, -235}, {440, 120}, caption, icon, Tone::Primary,
                                std::move(onClick));
  tab.normalColor = Color{0.45f, 0.45f, 0.62f, 1};
  tab.disabledColor = Color{1, 1, 1, 1};
  return tab;
}

// The ticket event board: the nine tickets, their covers that slide into place, and the fixed
// panel (big prize, ticket icons, the offer of three more tickets, the close button). Places are
// from the middle of the safe area.
void BuildTicketBoard(Engine& e, Object& board, TicketEventManager& manager) {
  Ref<TicketEventManager> event(&manager);
  constexpr float kCell = 250;
  constexpr float kBoardY = 130;
  auto cellX = [](int i) { return (i - 1) * kCell; };
  auto rowY = [](int r) { return kBoardY + kCell - r * kCell; };
  auto layer = [&](const char* name) -> Object& {
    Object& o = e.CreateObject(name, &board);
    o.layer = board.layer;
    o.AddComponent<RectTransform>().Stretch();
    return o;
  };

  Object& fix = layer("TicketFix");
  auto& frame = kit::Panel(e, "Frame", &fix, {0.5f, 0.5f}, {0, kBoardY}, {800, 800});  // 0
  frame.raycastTarget = false;
  kit::Icon(e, "BigPrize", &fix, {0.5f, 0.5f}, {-150, 625}, {130, 130}, kit::kIconGem);      // 1
  auto& bigDia = Title(e, "BigDia", &fix, {0.5f, 0.5f}, {60, 620}, {260, 110}, "1000", 88);  // 2
  bigDia.color = kit::kGold;
  bigDia.alignment = TextAnchor::MiddleLeft;
  auto& caption = Title(e, "BigPrizeCaption", &fix, {0.5f, 0.5f}, {0, 722}, {600, 64}, "BIG PRIZE", 46);  // 3
  caption.color = kit::kSoftText;
  auto& won = Title(e, "BallWon", &fix, {0.5f, 0.5f}, {0, -515}, {800, 80}, "NEW BALL WON!", 58);  // 4
  won.color = kit::kGold;
  auto& hint =
      Label(e, "Hint", &fix, {0.5f, 0.5f}, {0, -325}, {900, 64}, "ONE PICK FOR EACH TICKET HELD", 38);  // 5
  hint.color = kit::kSoftText;
  Object& icons = Node(e, "Tickets", &fix, {0.5f, 0.5f}, {0, -420}, {450, 100});  // 6
  for (int k = 0; k < 3; ++k)
    kit::Icon(e, "Ticket" + std::to_string(k), &icons, {0.5f, 0.5f}, {-150.0f + 150 * k, 0}, {135, 90},
              kit::kIconTicket);
  kit::MakeButton(e, "MoreTickets", &fix, {0.5f, 0.5f}, {0, -625}, {680, 130}, "3 MORE TICKETS",
                  "Icons/Video", Tone::Reward, [event] {  // 7
                    if (event) event->CloseTicketEvent(true);
                  });
  Label(e, "Note", &fix, {0.5f, 0.5f}, {0, -712}, {900, 50}, "", 32).color = kit::kSoftText;  // 8
  kit::MakeButton(e, "CloseButton", &fix, {0.5f, 0.5f}, {0, -800}, {420, 120}, "CLOSE", "Icons/Close",
                  Tone::Plain,
                  [event] {  // 9
                    if (event) event->CloseTicketEvent(false);
                  });
  for (int c : {4, 7, 9}) fix.GetChild(c)->SetActive(false);

  Object& buttons = layer("Buttons");
  for (int i = 0; i < 9; ++i) {
    Object& b = Node(e, "Ticket" + std::to_string(i), &buttons, {0.5f, 0.5f}, {cellX(i % 3), rowY(i / 3)},
                     {220, 220});
    auto& face = b.AddComponent<Image>();
    face.color = Color{0.93f, 0.94f, 1, 1};
    face.cornerRadius = 34;
    face.shade = 0.25f;
    face.border = 5;
    face.borderColor = kit::kGold;
    auto& button = b.AddComponent<Button>();
    button.AddListener([event, i] {
      if (event) event->ClickTicket(i);
    });
    auto& amount = Title(e, "Dia", &b, {0.5f, 0.5f}, {0, -62}, {200, 70}, "", 54);  // 0
    amount.color = Color{0.10f, 0.16f, 0.40f, 1};
    kit::Icon(e, "DiaIcon", &b, {0.5f, 0.5f}, {0, 28}, {100, 100}, kit::kIconGem);  // 1
    kit::Icon(e, "Ball", &b, {0.5f, 0.5f}, {0, 0}, {180, 180}, "");                 // 2
    for (int c = 0; c < 3; ++c) b.GetChild(c)->SetActive(false);
  }

  // The covers, ticket pictures over the tiles: holder r sits on ticket row r; its row of covers
  // starts lower and slides up to it, seen only inside the board. They let the pointer through to
  // the tickets under them.
  Object& moving = layer("Covers");
  std::array<Object*, 3> rows{};
  for (int r = 0; r < 3; ++r) {
    Object& holder = Node(e, "Row" + std::to_string(r), &moving, {0.5f, 0.5f}, {0, rowY(r)}, {800, 240});
    Object& row = Node(e, "Covers", &holder, {0.5f, 0.5f}, {0, -270}, {800, 240});
    for (int i = 0; i < 3; ++i) {
      Object& cover = Node(e, "Cover" + std::to_string(i), &row, {0.5f, 0.5f}, {cellX(i), 0}, {228, 228});
      auto& back = cover.AddComponent<Image>();
      back.color = Color{0.55f, 0.20f, 0.85f, 1};
      back.cornerRadius = 34;
      back.shade = 0.4f;
      back.border = 5;
      back.borderColor = kit::kGold;
      back.raycastTarget = false;
      kit::Icon(e, "Picture", &cover, {0.5f, 0.5f}, {0, 0}, {190, 127}, kit::kIconTicket);
    }
    rows[r] = &row;
  }
  // After the rows: the board's window that clips them (the game reaches the rows as children 0-2).
  Object& window = Node(e, "Window", &moving, {0.5f, 0.5f}, {0, kBoardY}, {800, 800});
  auto& clip = moving.AddComponent<ScrollView>();
  clip.viewport = window.GetComponent<RectTransform>();
  clip.vertical = false;

  manager.buttonRoot = &buttons;
  manager.ticketFixUi = &fix;
  manager.ticketMoveUi = &moving;
  manager.ticketImg = rows[0];
  manager.ticketImg1 = rows[1];
  manager.ticketImg2 = rows[2];
  manager.ticket = kTicketFullSprite;
  manager.ticketEmpty = kTicketEmptySprite;
  manager.dia = kit::kIconGem;
}

// A shop item: the picture and the button on the item, then the frame, the price icon and the price.
Template ShopItem(const char* name, Vec2 size) {
  return Template{
      name, true, [size](Object& root) {
        Engine& e = *Engine::Current();
        root.layer = e.layers().NameToLayer("UI");
        auto& rect = root.AddComponent<RectTransform>();
        rect.sizeDelta = size;
        root.AddComponent<Image>().preserveAspect = true;
        root.AddComponent<Button>();
        Node(e, "Frame", &root, {0.5f, 0.5f}, {0, 0}, size).AddComponent<Image>().raycastTarget = false;
        kit::Icon(e, "PriceIcon", &root, {0.5f, 0}, {-size.x * 0.28f, 34}, {50, 50}, kit::kIconGem);
        auto& price = Title(e, "Price", &root, {0.5f, 0}, {size.x * 0.1f, 32}, {size.x * 0.6f, 56}, "", 42);
        price.alignment = TextAnchor::MiddleLeft;
      }};
}

// One day of the calendar: cover, icon, contents, day.
Object& DaySlot(Engine& e, Object* parent, int day) {
  const int col = day % 5, row = day / 5;
  Object& slot = Node(e, "Day" + std::to_string(day + 1), parent, {0.5f, 1},
                      {-400.0f + col * 200, -115.0f - row * 230}, {184, 214});
  auto& property = slot.AddComponent<DailyBonusProperty>();
  Object& cover = Node(e, "Cover", &slot, {0.5f, 0.5f}, {0, 0}, {184, 214});
  auto& coverImage = cover.AddComponent<Image>();
  coverImage.color = Color{0.85f, 0.88f, 1, 1};
  Object& icon = Node(e, "Icon", &slot, {0.5f, 0.5f}, {0, 8}, {92, 92});
  icon.AddComponent<Image>().preserveAspect = true;
  auto& contents = Title(e, "Contents", &slot, {0.5f, 0}, {0, 32}, {170, 48}, "", 36);
  contents.color = kit::kText;
  auto& dayText = Title(e, "Day", &slot, {0.5f, 1}, {0, -26}, {170, 40}, "", 28);
  dayText.color = kit::kSoftText;
  property.slotCover = &cover;
  property.icon = &icon;
  property.contents = &contents;
  property.day = &dayText;
  return slot;
}

// The button named `name` in the tree under `root` (depth first), or none.
Ref<Button> ButtonNamed(Object* root, const std::string& name) {
  if (!root) return {};
  if (root->name == name)
    if (auto* button = root->GetComponent<Button>()) return Ref<Button>(button);
  for (const auto& child : root->children())
    if (Ref<Button> found = ButtonNamed(child.get(), name)) return found;
  return {};
}

// The screens of other components that can lie over the screen manager's.
struct OverlayScreens {
  Object* testAd;
  Object* adCover;
  Object* reward;
  Object* bonusPopUp;
  Object* calendar;
  Object* ticketEvent;
  Object* quit;
};

// What the keys press: the back button of each screen Escape closes, topmost first (the order they
// are drawn in, reversed); a screen with no back button holds Escape while it is shown. R presses
// the in-play retry and the game-over replay, N the completion screen's next level.
void WireKeyboard(UiManager& screens, const OverlayScreens& over) {
  auto step = [](Object* screen, const char* back) {
    return UiManager::BackStep{Ref<Object>(screen), back ? ButtonNamed(screen, back) : Ref<Button>()};
  };
  screens.quitPopUi = over.quit;
  screens.backSteps = {
      step(over.testAd, nullptr),
      step(over.adCover, nullptr),
      step(over.reward, "CloseButton"),
      step(over.bonusPopUp, "CloseButton"),
      step(over.calendar, nullptr),
      step(over.ticketEvent, "CloseButton"),
      step(screens.ratePopUi.Get(), "LaterButton"),
      step(screens.settingsUi.Get(), "CloseButton"),
      step(screens.ballShop.Get(), "CloseButton"),
      step(screens.dominoShop.Get(), "CloseButton"),
      step(screens.gameCompleteUi.Get(), "NextButton"),
      step(screens.gameOverUi.Get(), "ReplayButton"),
      step(screens.gameUi.Get(), "RestartButton"),
  };
  screens.retryButtons = {ButtonNamed(screens.gameUi.Get(), "RestartButton"),
                          ButtonNamed(screens.gameOverUi.Get(), "ReplayButton")};
  screens.nextButtons = {ButtonNamed(screens.gameCompleteUi.Get(), "NextButton")};
}

}  // namespace

Interface BuildInterface(Engine& e) {
  Interface out;
  Object& canvasObject = e.CreateObject("Canvas");
  canvasObject.layer = e.layers().NameToLayer("UI");
  // On a screen wider than 9:16 (a desktop window) the whole 1080 x 1920 frame stays in view, beside
  // the field, which is kept at 9:16 in the middle.
  canvasObject.AddComponent<Canvas>().expand = true;
  canvasObject.AddComponent<RectTransform>();
  out.canvas = &canvasObject;
  Object* canvas = &canvasObject;

  Object& managerObject = e.CreateObject("UiManager");
  managerObject.tag = tags::kUi;
  auto& screens = managerObject.AddComponent<UiManager>();
  out.screenManager = &managerObject;
  Ref<UiManager> ui(&screens);

  // Lobby: shown between levels. Its buttons sit in a row under the top bar, right of the tickets,
  // and its hint above the far fence: nothing covers the field.
  Object& lobby = ScreenObject(e, "LobbyUi", canvas, true);
  auto& hint =
      Label(e, "Hint", &lobby, {0.5f, 0.5f}, {0, 545}, {1000, 64}, "DRAG TO AIM, RELEASE TO SHOOT", 38);
  hint.color = kit::kSoftText;
  Object& ballButton = kit::RoundButton(e, "BallShopButton", &lobby, {0.5f, 0.5f}, {0, 0}, 124, "Icons/Ball",
                                        "BALLS", Tone::Primary,
                                        [ui] {
                                          if (ui) ui->BallShopOpen();
                                        })
                           .object();
  PlaceFromCorner(ballButton, {510, -170});
  Object& side = e.CreateObject("SideButtons", &lobby);
  side.layer = lobby.layer;
  side.AddComponent<RectTransform>().Stretch();
  kit::RoundButton(e, "SettingsButton", &side, {0.5f, 0.5f}, {0, 0}, 124, "Icons/Settings", "SETTINGS",
                   Tone::Plain, [ui] {
                     if (ui) ui->SettingsUiOpen();
                   });
  Object& dominoButton = kit::RoundButton(e, "DominoShopButton", &side, {0.5f, 0.5f}, {0, 0}, 124,
                                          "Icons/Domino", "DOMINOS", Tone::Primary,
                                          [ui] {
                                            if (ui) ui->DominoShopOpen();
                                          })
                             .object();
  PlaceFromCorner(dominoButton, {680, -170});
  // The settings button follows the domino button (which the fit moves), one place to the right.
  auto& beside = side.GetChild(0)->AddComponent<KeepBeside>();
  beside.leader = dominoButton.GetComponent<RectTransform>();
  beside.offset = Vec2(170, 0);
  beside.Place();

  // A panel shown with the lobby only: the tip, on the near fence below the ball.
  Object& remainder = ScreenObject(e, "RemainderUi", canvas, true);
  auto& tip = Title(e, "Tip", &remainder, {0.5f, 0.5f}, {0, -768}, {900, 56}, "KNOCK DOWN EVERY DOMINO", 40);
  tip.color = kit::kGold;

  // The game screen: its child 0 restarts the play.
  Object& gameUi = FrameScreen(e, "GameUi", canvas, false);
  kit::RoundButton(e, "RestartButton", &gameUi, {1, 1}, {-100, -262}, 124, "Icons/Retry", "RETRY",
                   Tone::Plain, [] { Game().GoRePlay(1); });

  Object& complete = FrameScreen(e, "GameCompleteUi", canvas, false);
  FadesIn(complete);
  {
    Object& dim = Backdrop(e, &complete, Color{0.02f, 0.03f, 0.08f, 0.72f});  // 0
    kit::Panel(e, "Card", &dim, {0.5f, 0.5f}, {0, 30}, {880, 1160}).raycastTarget = false;
    auto& title = Title(e, "Title", &complete, {0.5f, 0.5f}, {0, 420}, {800, 130}, "LEVEL CLEAR!", 100);  // 1
    title.color = kit::kGold;
    kit::MakeButton(e, "NextButton", &complete, {0.5f, 0.5f}, {0, -200}, {600, 160}, "NEXT", "Icons/Next",
                    Tone::Positive, [] { Game().GoNextLevel(); });                              // 2
    auto& won = Title(e, "DiaWon", &complete, {0.5f, 0.5f}, {50, 150}, {420, 150}, "20", 130);  // 3
    won.alignment = TextAnchor::MiddleLeft;
    won.color = kit::kGem;
    won.object().AddComponent<CountUp>();
    kit::MakeButton(e, "RewardButton", &complete, {0.5f, 0.5f}, {0, -375}, {600, 140}, "PRIZE", "Icons/Gift",
                    Tone::Reward, [] {  // 4
                      if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd("gamecomplete");
                    });
    auto& level = Title(e, "Level", &complete, {0.5f, 0.5f}, {0, 528}, {600, 70}, "LEVEL 1", 52);  // 5
    level.color = kit::kSoftText;
    auto& collected = Label(e, "Collected", &complete, {0.5f, 0.5f}, {0, 30}, {780, 60}, "", 38);  // 6
    collected.color = kit::kSoftText;
    auto& prize = Label(e, "PrizeLine", &complete, {0.5f, 0.5f}, {0, -485}, {780, 54},
                        "WATCH AN AD: DIA, A TICKET OR A BALL", 32);  // 7
    prize.color = kit::kSoftText;
    kit::Icon(e, "Gem", complete.GetChild(3), {0, 0.5f}, {-70, 0}, {110, 110}, kit::kIconGem);
  }

  Object& over = FrameScreen(e, "GameOverUi", canvas, false);
  FadesIn(over);
  {
    Object& dim = Backdrop(e, &over, Color{0.02f, 0.03f, 0.08f, 0.72f});  // 0
    kit::Panel(e, "Card", &dim, {0.5f, 0.5f}, {0, 40}, {880, 860}).raycastTarget = false;
    auto& title = Title(e, "Title", &over, {0.5f, 0.5f}, {0, 330}, {800, 130}, "SO CLOSE!", 100);  // 1
    title.color = Color{1.0f, 0.45f, 0.55f, 1};
    kit::MakeButton(e, "ReplayButton", &over, {0.5f, 0.5f}, {0, -200}, {600, 160}, "RETRY", "Icons/Retry",
                    Tone::Positive, [] { Game().GoRePlay(0); });                  // 2
    Title(e, "Fallen", &over, {0.5f, 0.5f}, {0, 120}, {600, 150}, "0 / 0", 130);  // 3
    auto& fallen =
        Label(e, "FallenCaption", &over, {0.5f, 0.5f}, {0, 10}, {700, 56}, "DOMINOS DOWN", 38);  // 4
    fallen.color = kit::kSoftText;
  }

  // The overlay over the lobby, game and result screens, drawn over them: the dia counter counts the
  // pay up above the completion screen.
  Object& publicUi = FrameScreen(e, "PublicUi", canvas, true);
  {
    auto& top = kit::Panel(e, "TopBar", &publicUi, {0.5f, 1}, {0, -88}, {1040, 150},
                           Color{0.08f, 0.09f, 0.20f, 0.88f}, 40);  // 0
    top.raycastTarget = false;
    Object& diaPanel = Node(e, "DiaPanel", &publicUi, {1, 1}, {-185, -88}, {290, 100});  // 1
    auto& slot = diaPanel.AddComponent<Image>();
    slot.color = kit::kInk;
    slot.cornerRadius = 50;
    slot.border = 3;
    slot.borderColor = Color{0.35f, 0.92f, 1.0f, 0.6f};
    kit::Icon(e, "DiaIcon", &diaPanel, {0, 0.5f}, {52, 0}, {74, 74}, kit::kIconGem);
    Title(e, "DiaText", &diaPanel, {0.5f, 0.5f}, {34, 0}, {180, 90}, "0", 52).alignment =
        TextAnchor::MiddleRight;
    Title(e, "LevelText", &publicUi, {0.5f, 1}, {-10, -88}, {330, 110}, "LEVEL 1", 62);  // 2
    kit::MakeButton(e, "SkipButton", &publicUi, {0, 1}, {150, -88}, {230, 104}, "SKIP", "Icons/Video",
                    Tone::Reward,
                    [] {  // 3
                      if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd("skip");
                    });
    kit::MakeButton(e, "LevelTestNext", &publicUi, {0, 0.5f}, {120, 200}, {200, 100}, ">", "", Tone::Plain,
                    [] { Game().LevelTestNextLevel(); })  // 4
        .object()
        .SetActive(false);
    kit::MakeButton(e, "LevelTestPrev", &publicUi, {0, 0.5f}, {120, 80}, {200, 100}, "<", "", Tone::Plain,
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
    kit::MakeButton(e, "LevelTestGo", &publicUi, {0, 0.5f}, {120, -260}, {200, 100}, "GO", "", Tone::Plain,
                    [] { Game().LevelTestInput(); })  // 8
        .object()
        .SetActive(false);
    Object& tickets = Node(e, "Tickets", &publicUi, {0, 1}, {245, -250}, {430, 100});  // 9
    for (int k = 0; k < 3; ++k) {
      auto& icon = Node(e, "Ticket" + std::to_string(k), &tickets, {0, 0.5f}, {70.0f + 145 * k, 0}, {130, 87})
                       .AddComponent<Image>();
      icon.sprite = kTicketEmptySprite;
      icon.preserveAspect = true;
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

  Object& dominoShop = SafeScreen(e, "DominoShop", canvas, false);
  Backdrop(e, &dominoShop);
  ShopHeader(e, &dominoShop, "DOMINOS", ui);
  ShopList(e, "DominoList", &dominoShop, 180, 190, {220, 300});
  ShopFooter(e, &dominoShop, "dominoshop");

  Object& ballShop = SafeScreen(e, "BallShop", canvas, false);
  Backdrop(e, &ballShop);
  ShopHeader(e, &ballShop, "BALLS", ui);
  ShopTab(e, "CommonTab", &ballShop, -230, "COMMON", "Icons/Common", [ui] {
    if (ui) ui->CommonBallShopOpen();
  });
  ShopTab(e, "UniqueTab", &ballShop, 230, "UNIQUE", "Icons/Unique", [ui] {
    if (ui) ui->UniqueBallShopOpen();
  });
  std::array<Ref<ScrollView>, 2> lists = {&ShopList(e, "CommonList", &ballShop, 320, 190, {220, 260}),
                                          &ShopList(e, "UniqueList", &ballShop, 320, 190, {220, 260})};
  ShopFooter(e, &ballShop, "ballshop");
  e.resources().RegisterTemplate(kBallItemPath, ShopItem("BallItem", {220, 260}));
  e.resources().RegisterTemplate(kDominoItemPath, ShopItem("DominoItem", {220, 300}));

  Object& settings = SafeScreen(e, "SettingsUi", canvas, false);
  Backdrop(e, &settings);
  Title(e, "Title", &settings, {0.5f, 1}, {0, -90}, {640, 110}, "SETTINGS", 76);
  kit::Switch(e, "Music", &settings, {0.5f, 1}, {0, -330}, 860, "MUSIC", "Icons/Music").onValueChanged =
      [ui](bool) {
        if (ui) ui->MusicSettingTemp();
      };
  kit::Switch(e, "Sound", &settings, {0.5f, 1}, {0, -490}, 860, "SOUND", "Icons/Sound").onValueChanged =
      [ui](bool) {
        if (ui) ui->SoundSettingTemp();
      };
  kit::Switch(e, "Vibration", &settings, {0.5f, 1}, {0, -650}, 860, "VIBRATION", "Icons/Vibration")
      .onValueChanged = [ui](bool) {
    if (ui) ui->VibrateSettingTemp();
  };
  // The close button's panel: the safe-area fit sets its place (from the settings screen's middle);
  // its pivot lays it in the top right corner.
  Object& closePanel = Node(e, "ClosePanel", &settings, {0.5f, 0.5f}, {0, 0}, {120, 120});
  PlaceFromCorner(closePanel, {875, -40});
  kit::RoundButton(e, "CloseButton", &closePanel, {0.5f, 0.5f}, {0, 0}, 120, "Icons/Close", "", Tone::Plain,
                   [ui] {
                     if (ui) ui->SettingsUiClose();
                   });
  kit::MakeButton(e, "SupportButton", &settings, {0.5f, 1}, {0, -850}, {560, 140}, "SUPPORT", "Icons/Support",
                  Tone::Primary, [ui] {
                    if (ui) ui->OnSupportButtonPressed();
                  });

  Object& rate = SafeScreen(e, "RatePopUi", canvas, false);
  {
    Object& dim = Backdrop(e, &rate, Color{0.02f, 0.03f, 0.08f, 0.75f});
    kit::Panel(e, "Card", &dim, {0.5f, 0.5f}, {0, 0}, {860, 1000}).raycastTarget = false;
    for (int k = 0; k < 5; ++k)
      kit::Icon(e, "Star" + std::to_string(k), &rate, {0.5f, 0.5f}, {-240.0f + 120 * k, 330}, {100, 100},
                "Icons/Star", kit::kGold);
    Title(e, "Text", &rate, {0.5f, 0.5f}, {0, 190}, {780, 100}, "ENJOYING CHAINFALL?", 60);
    kit::MakeButton(e, "RateButton", &rate, {0.5f, 0.5f}, {0, 20}, {560, 140}, "RATE", "Icons/Star",
                    Tone::Reward, [ui] {
                      if (ui) ui->RateUrlOpen();
                    });
    kit::MakeButton(e, "LaterButton", &rate, {0.5f, 0.5f}, {0, -150}, {560, 130}, "LATER", "Icons/Later",
                    Tone::Plain, [ui] {
                      if (ui) ui->RatePopLater();
                    });
    kit::MakeButton(e, "CloseButton", &rate, {0.5f, 0.5f}, {0, -310}, {560, 130}, "NO, THANKS", "Icons/Close",
                    Tone::Plain, [ui] {
                      if (ui) ui->RatePopClose();
                    });
  }

  // Asked when Escape is pressed in the lobby.
  Object& quit = SafeScreen(e, "QuitPopUi", canvas, false);
  {
    Object& dim = Backdrop(e, &quit, Color{0.02f, 0.03f, 0.08f, 0.75f});
    kit::Panel(e, "Card", &dim, {0.5f, 0.5f}, {0, 0}, {860, 700}).raycastTarget = false;
    Title(e, "Text", &quit, {0.5f, 0.5f}, {0, 170}, {780, 100}, "QUIT CHAINFALL?", 60);
    kit::MakeButton(e, "QuitButton", &quit, {0.5f, 0.5f}, {0, 0}, {560, 140}, "QUIT", "Icons/Close",
                    Tone::Plain, [ui] {
                      if (ui) ui->QuitGame();
                    });
    kit::MakeButton(e, "StayButton", &quit, {0.5f, 0.5f}, {0, -170}, {560, 130}, "STAY", "Icons/Play",
                    Tone::Primary, [ui] {
                      if (ui) ui->QuitPopClose();
                    });
  }

  // The ticket event board and the daily bonus calendar stay off until the game opens them.
  Object& ticketEvent = SafeScreen(e, "TicketEvent", canvas, false);
  Backdrop(e, &ticketEvent);
  Title(e, "Title", &ticketEvent, {0.5f, 1}, {0, -80}, {700, 110}, "TICKET EVENT", 76);
  BuildTicketBoard(e, ticketEvent, ticketEvent.AddComponent<TicketEventManager>());
  out.ticketEvent = &ticketEvent;

  Object& dailyBonus = ScreenObject(e, "DailyBonus", canvas, false);
  auto& calendar = dailyBonus.AddComponent<DailyBonusManager>();
  Ref<DailyBonusManager> bonus(&calendar);
  Object& panel = SafeScreen(e, "Calendar", &dailyBonus, false);  // 0
  Backdrop(e, &panel);
  Title(e, "Title", &panel, {0.5f, 1}, {0, -80}, {700, 110}, "DAILY BONUS", 76);
  auto& today = Title(e, "Today", &panel, {0.5f, 1}, {0, -185}, {500, 70}, "DAY 1", 52);
  today.color = kit::kGold;
  Object& slotRoot = Node(e, "Slots", &panel, {0.5f, 0.5f}, {0, 30}, {1000, 940});
  for (int d = 0; d < 20; ++d) DaySlot(e, &slotRoot, d);
  kit::MakeButton(e, "ClaimButton", &panel, {0.5f, 0}, {0, 250}, {560, 140}, "CLAIM", "Icons/Gift",
                  Tone::Positive, [bonus] {
                    if (bonus) bonus->Claim();
                  });
  kit::MakeButton(e, "AdButton", &panel, {0.5f, 0}, {0, 95}, {560, 120}, "WATCH AN AD", "Icons/Video",
                  Tone::Reward, [bonus] {
                    if (bonus) bonus->DailyBonusAdvertising();
                  });
  Object& bonusPopUp = SafeScreen(e, "PopUp", &dailyBonus, false);  // 1
  {
    Object& dim = Backdrop(e, &bonusPopUp, Color{0.02f, 0.03f, 0.08f, 0.8f});
    kit::Panel(e, "Card", &dim, {0.5f, 0.5f}, {0, 0}, {800, 800}).raycastTarget = false;
  }
  Object& rewardIcon = Node(e, "RewardIcon", &bonusPopUp, {0.5f, 0.5f}, {0, 150}, {260, 260});
  rewardIcon.AddComponent<Image>().preserveAspect = true;
  auto& claimText = Title(e, "ClaimText", &bonusPopUp, {0.5f, 0.5f}, {0, -60}, {700, 130}, "", 96);
  claimText.color = kit::kGold;
  kit::MakeButton(e, "CloseButton", &bonusPopUp, {0.5f, 0.5f}, {0, -250}, {440, 140}, "OK", "Icons/Check",
                  Tone::Positive, [bonus] {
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
  Object& reward = SafeScreen(e, "RewardedUi", canvas, false);
  {
    Object& dim = Backdrop(e, &reward, Color{0.02f, 0.03f, 0.08f, 0.8f});  // 0
    kit::Panel(e, "Card", &dim, {0.5f, 0.5f}, {0, 0}, {820, 900}).raycastTarget = false;
  }
  auto& rewardTitle = Title(e, "Title", &reward, {0.5f, 0.5f}, {0, 320}, {700, 120}, "YOU GOT", 84);  // 1
  rewardTitle.color = kit::kGold;
  Node(e, "RewardImage", &reward, {0.5f, 0.5f}, {0, 90}, {260, 260}).AddComponent<Image>().preserveAspect =
      true;                                                                      // 2
  Title(e, "RewardText", &reward, {0.5f, 0.5f}, {0, -120}, {740, 110}, "", 72);  // 3
  kit::MakeButton(e, "CloseButton", &reward, {0.5f, 0.5f}, {0, -300}, {440, 140}, "OK", "Icons/Check",
                  Tone::Positive, [] {  // 4
                    if (Admob* ads = Admob::Instance()) ads->RewardReceiveUiClose();
                  });
  auto& shine =
      Node(e, "RewardShine", &reward, {0.5f, 0.5f}, {0, 90}, {360, 360}).AddComponent<Image>();  // 5
  shine.color = Color{1, 0.9f, 0.4f, 0.25f};
  shine.cornerRadius = 180;
  shine.shadow = 60;
  shine.raycastTarget = false;
  out.rewardPanel = &reward;

  Object& cover = ScreenObject(e, "AdCover", canvas, false);
  Backdrop(e, &cover, Color{0, 0, 0, 0.85f});
  Title(e, "Text", &cover, {0.5f, 0.5f}, {0, 0}, {900, 120}, "LOADING AD...", 60);
  out.adCover = &cover;

  Object& testAdLayer = ScreenObject(e, "TestAdLayer", canvas, true);
  Object& testAd = BuildTestAdPage(e, testAdLayer);
  testAdLayer.AddComponent<TestAdScreen>().panel = &testAd;
  BuildTestAdBanner(e, testAdLayer);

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
  WireKeyboard(screens, {.testAd = &testAd,
                         .adCover = &cover,
                         .reward = &reward,
                         .bonusPopUp = &bonusPopUp,
                         .calendar = &panel,
                         .ticketEvent = &ticketEvent,
                         .quit = &quit});
  return out;
}

}  // namespace cf::content
