/*
 * Runs one round of the prize board. Enabling the object resets the board, fixes the big prize in
 * advance and slides the covers in after a delay. Each ClickTicket then spends a ticket, draws a
 * number against a table and pays dia at once, while a won ball is only flagged. CloseTicketEvent
 * hands over that ball, writes the logs and either asks for a rewarded ad or goes through
 * GoToCompletion to CompleteCall. The two claim flags narrow later draws and last until the next
 * opening.
 */
#include "economy/ticket_event_manager.h"

#include <algorithm>

#include "economy/admob.h"
#include "economy/shop_manager.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/save_calls.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"

namespace cf {

namespace {

constexpr int kTickets = 9;
constexpr float kCoverStartY = -270;
constexpr float kSlideSpeed = 4000;  // canvas units a second
constexpr float kSlideDelay = 1.0f;
constexpr float kCompleteDelay = 0.5f;
constexpr int kBigDiaPrize = 1000;
// The first two boards use the generous table.
constexpr int kFirstBoards = 2;
constexpr int kManyBallsLeft = 8;
constexpr int kRatePromptBoards = 2;

Object* Child(Object* o, size_t i) {
  return o ? o->GetChild(i) : nullptr;
}
void Show(Object* o, bool on) {
  if (o) o->SetActive(on);
}
Image* ImageOf(Object* o) {
  return o ? o->GetComponent<Image>() : nullptr;
}

// Interface objects sit by their anchored position; other objects by their local position.
Vec2 LocalXY(Object* o) {
  if (auto* rect = o->GetComponent<RectTransform>()) return rect->anchoredPosition;
  return Vec2(o->transform().localPosition());
}
void SetLocalXY(Object* o, Vec2 p) {
  if (auto* rect = o->GetComponent<RectTransform>()) {
    rect->anchoredPosition = p;
    return;
  }
  o->transform().SetLocalPosition(Vec3(p, 0));
}

std::string BallSprite(ShopManager* shop, int ball) {
  if (!shop || ball < 0 || ball >= static_cast<int>(shop->ballItemImage.size())) return {};
  return shop->ballItemImage[ball];
}

}  // namespace

// Invoke finds these actions by name, so the strings must match those used in OnEnable and
// GoToCompletion.
TicketEventManager::TicketEventManager() {
  RegisterAction("SlideTicket", [this] { SlideTicket(); });
  RegisterAction("CompleteCall", [this] { CompleteCall(); });
}

// ---- Opening the board -------------------------------------------------------------------------------

void TicketEventManager::OnEnable() {
  SetCameraEnabled(mainCamera.Get(), false);
  Init();
  if (diaTextUi) {
    diaTextUi->SetActive(false);
    diaTextUi->SetActive(true);
  }
  save::SaveUserData();
  GameManager& g = GameManager::Instance();
  Object* fix = ticketFixUi.Get();
  if (g.notHaveCommonBall.empty()) {
    if (Image* big = ImageOf(Child(fix, 1))) big->sprite = dia;
    Show(Child(fix, 2), true);
    // This entry starts at 0, which ClickTicket reads as the ball; with 1000 here the same draw
    // takes the dia branch.
    diaPrize[6] = kBigDiaPrize;
  } else {
    // A position in notHaveCommonBall, not a ball number. It is drawn once so that the picture
    // shown and the ball handed over agree.
    ballPrize = engine().random().Range(0, static_cast<int>(g.notHaveCommonBall.size()));
    if (Image* big = ImageOf(Child(fix, 1)))
      big->sprite = BallSprite(shopManager.Get(), g.notHaveCommonBall[ballPrize]);
    Show(Child(fix, 2), false);
  }
  ballPrizeClaim = false;
  maxPrizeClaim = false;
  Invoke("SlideTicket", kSlideDelay);
  Show(buttonRoot.Get(), true);
}

void TicketEventManager::Init() {
  for (int i = 0; i < kTickets; ++i) {
    Object* button = Child(buttonRoot.Get(), i);
    if (!button) continue;
    if (auto* b = button->GetComponent<Button>()) b->interactable = true;
    for (int c = 0; c < 3; ++c) Show(button->GetChild(c), false);
  }
  Show(buttonRoot.Get(), false);
  // Only y is reset; each row keeps its own x, and Slider later raises y to 0.
  for (Object* row : {ticketImg.Get(), ticketImg1.Get(), ticketImg2.Get()})
    if (row) SetLocalXY(row, {LocalXY(row).x, kCoverStartY});
  Object* icons = Child(ticketFixUi.Get(), 6);
  for (int i = 0; i < 3; ++i) {
    for (Object* row : {ticketImg.Get(), ticketImg1.Get(), ticketImg2.Get()}) Show(Child(row, i), true);
    Object* icon = Child(icons, i);
    if (Image* picture = ImageOf(icon)) picture->sprite = ticket;
    Show(icon, true);
  }
  for (int c : {7, 9, 4}) Show(Child(ticketFixUi.Get(), c), false);
}

void TicketEventManager::SlideTicket() {
  // Closed before its covers slid in: the next opening slides them.
  if (!isActiveAndEnabled()) return;
  StartCoroutine(Slider());
}

// The rows start level and share one step, so the first row's height decides when all are done. At
// 60 frames a second a step is about 66.7 units, so the 270 units take five frames. A missing
// first row also ends the routine.
Routine TicketEventManager::Slider() {
  while (true) {
    Object* lead = Child(Child(ticketMoveUi.Get(), 0), 0);
    if (!lead || LocalXY(lead).y >= 0) co_return;
    const float step = kSlideSpeed * engine().time().deltaTime;
    for (int k = 0; k < 3; ++k) {
      Object* moving = Child(Child(ticketMoveUi.Get(), k), 0);
      if (!moving) continue;
      const Vec2 at = LocalXY(moving);
      const Vec3 next = MoveTowards(Vec3(at, 0), Vec3(at.x, 0, 0), step);
      SetLocalXY(moving, Vec2(next));
    }
    co_await NextFrame{};
  }
}

// ---- Picking a ticket -------------------------------------------------------------------------------

int TicketEventManager::PrizeOf(const std::array<int, 7>& table, int r) const {
  // Each entry is the highest draw of its bucket. On prizeChance1, 79 gives 50 dia, 80 gives 100,
  // and 500 or more falls through to the last prize; the seventh bound is not read.
  for (int b = 0; b < 6; ++b)
    if (r <= table[b]) return diaPrize[b];
  return diaPrize[6];
}

// Keeps the raw draw in the prize field. After a claim, an unknown range name draws nothing and
// reuses the previous number.
int TicketEventManager::ChoosePrize(const std::array<int, 7>& table, const std::string& range) {
  int r = prize;
  if (!ballPrizeClaim && !maxPrizeClaim) {
    r = engine().random().Range(0, 1000);
  } else {
    // Once the big prize is won, the draw stops short of its bucket.
    int n = 0;
    if (range == "prizeChance1")
      n = 500;
    else if (range == "prizeChance2")
      n = 890;
    else if (range == "prizeChance3")
      n = 830;
    else if (range == "prizeChance4")
      n = 920;
    // Each limit is one above the table's sixth bound: prizeChance2 has 889 there, so the draw
    // runs from 0 to 889 and misses the last bucket. A change to that bound needs the same change
    // to the limit.
    if (n > 0) r = engine().random().Range(0, n);
  }
  prize = r;
  return PrizeOf(table, r);
}

void TicketEventManager::ClickTicket(int index) {
  if (index < 0 || index >= kTickets) return;
  GameManager& g = GameManager::Instance();
  // Every ticket is used: the buttons are locked, and a late tap changes nothing.
  if (g.userTicket < 0) return;
  preUserDia = g.tempUserDia;
  Object* button = Child(buttonRoot.Get(), index);
  if (auto* b = button ? button->GetComponent<Button>() : nullptr) b->interactable = false;
  Object* row = index < 3 ? ticketImg.Get() : index < 6 ? ticketImg1.Get() : ticketImg2.Get();
  Show(Child(row, index % 3), false);
  // userTicket is the index of the last ticket held, not a count: 2 means three tickets and -1
  // none. The icon must therefore be emptied before the decrement.
  if (Image* icon = ImageOf(Child(Child(ticketFixUi.Get(), 6), g.userTicket))) icon->sprite = ticketEmpty;
  g.userTicket -= 1;

  const int notOwned = static_cast<int>(g.notHaveCommonBall.size());
  // This test comes first, so the first two boards use prizeChance1 even when every common ball is
  // owned. Its last bucket takes 500 of 1000 draws, against 170 on prizeChance3, 110 on
  // prizeChance2 and 80 on prizeChance4.
  if (g.ticketEventCount < kFirstBoards)
    tempPrize = ChoosePrize(prizeChance1, "prizeChance1");
  else if (notOwned == 0)
    tempPrize = ChoosePrize(prizeChance4, "prizeChance4");
  else if (notOwned > kManyBallsLeft)
    tempPrize = ChoosePrize(prizeChance3, "prizeChance3");
  else
    tempPrize = ChoosePrize(prizeChance2, "prizeChance2");

  if (tempPrize != 0) {
    SoundManager::PlayEffectIfSoundOn(8);
    totDiaPrize += tempPrize;
    if (Object* label = Child(button, 0)) {
      if (auto* text = label->GetComponent<Text>()) text->text = std::to_string(tempPrize);
      label->SetActive(true);
    }
    g.SetUserDia(g.userDia() + tempPrize);
    g.DiaTextUpdate(static_cast<float>(g.tempUserDia), static_cast<float>(preUserDia));
    Show(Child(button, 1), true);
    if (tempPrize >= kBigDiaPrize) maxPrizeClaim = true;
  } else {
    SoundManager::PlayEffectIfSoundOn(11);
    Show(Child(button, 0), false);
    Show(Child(button, 1), false);
    if (Object* picture = Child(button, 2)) {
      if (Image* image = ImageOf(picture))
        if (ballPrize >= 0 && ballPrize < notOwned)
          image->sprite = BallSprite(shopManager.Get(), g.notHaveCommonBall[ballPrize]);
      picture->SetActive(true);
    }
    Show(Child(ticketFixUi.Get(), 4), true);
    // The ball stays in notHaveCommonBall until closing, which keeps ballPrize valid for the
    // remaining tickets.
    ballPrizeClaim = true;
  }

  if (g.userTicket == -1) {
    for (int i = 0; i < kTickets; ++i)
      if (Object* b = Child(buttonRoot.Get(), i))
        if (auto* button = b->GetComponent<Button>()) button->interactable = false;
    // The flag marks a board already repeated through the ad: it is used up here, and the offer
    // stays hidden so only closing remains.
    if (rewardAdRepeat) {
      rewardAdRepeat = false;
      Show(Child(ticketFixUi.Get(), 7), false);
    } else {
      Show(Child(ticketFixUi.Get(), 7), true);
    }
    Show(Child(ticketFixUi.Get(), 9), true);
  }
}

// ---- Closing ------------------------------------------------------------------------------------------

void TicketEventManager::CloseTicketEvent(bool rewardAd) {
  SoundManager::PlayEffectIfSoundOn(3);
  GameManager& g = GameManager::Instance();
  if (ballPrizeClaim && ballPrize >= 0 && ballPrize < static_cast<int>(g.notHaveCommonBall.size())) {
    // The number is copied out first, because the erase below removes this entry and shifts the
    // later ones.
    const int b = g.notHaveCommonBall[ballPrize];
    g.ballPurchaseItem.push_back(b);
    g.ballIndex = b;
    save::SaveUserLog("ball", b, 1, "ticketevent", 0);
    save::SaveUserData();
    g.notHaveCommonBall.erase(g.notHaveCommonBall.begin() + ballPrize);
  } else {
    save::SaveUserData();
  }
  save::SaveUserLog("dia", 999, totDiaPrize, "ticketevent", 0);
  totDiaPrize = 0;
  g.userTicket = -1;
  if (rewardAd) {
    g.ticketEventCount += 1;
    if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd("TicketEvent");
    object().SetActive(false);
    return;
  }
  object().SetActive(false);
  GoToCompletion();
}

// Both callers arrive with the board inactive, so the delayed CompleteCall has to fire on an
// inactive object. The two screens hidden here come back in CompleteCall.
void TicketEventManager::GoToCompletion() {
  GameManager& g = GameManager::Instance();
  if (GameScreens* ui = g.uiManager.Get()) {
    Show(ui->publicUi.Get(), false);
    Show(ui->gameUi.Get(), false);
  }
  g.LobbyTicketRollBack();
  Invoke("CompleteCall", kCompleteDelay);
}

// An active board means the repeat is already being played, so only the flag is cleared.
void TicketEventManager::AdRepeatMissed() {
  rewardAdRepeat = false;
  if (object().activeSelf()) return;
  GoToCompletion();
}

void TicketEventManager::CompleteCall() {
  GameManager& g = GameManager::Instance();
  g.ticketEventCount += 1;
  GameScreens* ui = g.uiManager.Get();
  // The count was raised just above, so the prompt can appear while the new count is 1 or 2, and
  // only after a board that won a ball.
  if (g.ticketEventCount <= kRatePromptBoards && ballPrizeClaim && ui && !ui->rateOff && !g.todayRatePop) {
    Show(ui->ratePopUi.Get(), true);
    g.todayRatePop = true;
  }
  SetCameraEnabled(mainCamera.Get(), true);
  if (ui) {
    Show(ui->publicUi.Get(), true);
    Show(ui->gameUi.Get(), true);
  }
  g.TicketEventEnded();
}

}  // namespace cf
