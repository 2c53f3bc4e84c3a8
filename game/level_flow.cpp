// The level flow of the game controller: winning a play, paying a level, moving on to the next
// level or replaying, the full-screen ad pacing, the rate prompt, the ticket icons and the level
// test controls.
#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/game_manager.h"
#include "game/game_screens.h"
#include "game/level_file.h"
#include "game/trace.h"

namespace cf {

namespace {

constexpr float kTimerAfterDomino = 5.0f;
constexpr float kDelayToGameComplete = 0.3f;
constexpr float kDelayToComplete = 2.6f;
constexpr int kLevelPay = 20;
// Plays between two full-screen ads, and the lowest level that shows them.
constexpr int kPlaysPerAd = 5;
constexpr int kFirstAdLevel = 5;
constexpr int kDailyBonusLevel = 4;
constexpr int kRatePromptCount = 3;

}  // namespace

// ---- Winning a play ------------------------------------------------------------------------------

void GameManager::GameCompleteCount() {
  gameOverCount = kTimerAfterDomino;
  const bool first = playCompleteCount == 0;
  playCompleteCount += 1;
  if (first && links.fenceLightOff) links.fenceLightOff();
  if (playCompleteCount == gameCompleteCount) {
    gameCompleteChk = true;
    if (uiManager) uiManager->PlayCompleting();
    Invoke("GameComplete", kDelayToGameComplete);
  }
}

void GameManager::GameComplete() {
  // Three tickets held: the ticket event comes first and ends by calling Complete itself.
  Invoke(userTicket == kFullTickets ? "TicketEventOn" : "Complete", kDelayToComplete);
}

void GameManager::Complete() {
  if (playPaidChk) {
    engine().log().Warning("GameManager: level " + std::to_string(saveLevel - 1) +
                           " was already paid for this play; it is not paid again");
    return;
  }
  playPaidChk = true;
  if (uiManager) uiManager->GameComplete();
  // More dia counted than the level holds pays no bonus.
  const int bonus = gameDiaCount > playDiaCount ? 0 : gameDiaCount;
  const int before = tempUserDia;
  SetUserDia(userDia() + bonus + kLevelPay);
  DiaTextUpdate(static_cast<float>(tempUserDia), static_cast<float>(before));
  Trace::Event("complete", {{"level", saveLevel}, {"dia", bonus + kLevelPay}});
  saveLevel = LevelAfter(saveLevel, 1);
}

void GameManager::TicketEventEnded() {
  if (!playPaidChk) {
    Complete();
    return;
  }
  if (uiManager && uiManager->gameCompleteUi) uiManager->gameCompleteUi->SetActive(false);
  levelClearCount = 1;
  NextLevel();
}

// ---- Moving on -----------------------------------------------------------------------------------

void GameManager::GoNextLevel() {
  PlayEffect(3);
  playcount += 1;
  if (playcount >= kPlaysPerAd && saveLevel >= kFirstAdLevel) {
    playcount = 0;
    // The full-screen ad's own path goes on to the next level.
    if (links.showScreenAd) links.showScreenAd(2);
    return;
  }
  NextLevel();
}

void GameManager::NextLevel() {
  Init();
  PlayerSetting();
  Load(levelString + std::to_string(saveLevel));
  if (links.fenceLightOn) links.fenceLightOn();
  if (uiManager) uiManager->LobbyOpen();
  if (saveLevel == kDailyBonusLevel && links.openDailyBonus) links.openDailyBonus();
  levelClearCount += 1;
  if (levelClearCount >= kRatePromptCount && !todayRatePop && ticketEventCount >= kRatePromptCount &&
      uiManager && !uiManager->rateOff)
    RatePop();
}

void GameManager::GoRePlay(int type) {
  PlayEffect(3);
  restartChk = true;
  playcount += 1;
  if (playcount >= kPlaysPerAd && saveLevel >= kFirstAdLevel) {
    // The ad's own path replays; the tickets of an interrupted play stay held on it.
    playcount = 0;
    if (links.showScreenAd) links.showScreenAd(1);
    return;
  }
  if (type == 1) {
    gamePlayChk = false;
    TakeBackPlayTickets();
    gameCompleteChk = false;
  }
  RePlay();
}

void GameManager::RePlay() {
  Init();
  PlayerSetting();
  Load(levelString + std::to_string(saveLevel));
  if (links.fenceLightOn) links.fenceLightOn();
  if (uiManager) uiManager->LobbyOpen();
  restartChk = false;
}

// ---- The rate prompt -----------------------------------------------------------------------------

void GameManager::RatePop() {
  currentDate = engine().clock().Now();
  // A first run has no saved time stamp: no prompt then.
  const std::optional<DateTime> saved = ParseDateTime(saveDate);
  if (!saved) return;
  if (currentDate > *saved && currentDate.DayNumber() != saved->DayNumber()) {
    if (uiManager && uiManager->ratePopUi) uiManager->ratePopUi->SetActive(true);
    todayRatePop = true;
  }
}

// ---- Tickets -------------------------------------------------------------------------------------

void GameManager::TicketEventOn() {
  PlayEffect(7);
  if (ticketEvent) ticketEvent->SetActive(true);
}

void GameManager::TicketClaimEffect() {
  if (Image* icon = TicketIcon(userTicket)) icon->sprite = ticketImg1;
}

void GameManager::LobbyTicketRollBack() {
  for (int k = 0; k <= kFullTickets; ++k)
    if (Image* icon = TicketIcon(k)) icon->sprite = ticketImg2;
}

// ---- The level test controls ---------------------------------------------------------------------

void GameManager::LevelTestNextLevel() {
  saveLevel = LevelAfter(saveLevel, 1);
  GoNextLevel();
}

void GameManager::LevelTestPreLevel() {
  saveLevel = LevelAfter(saveLevel, -1);
  GoNextLevel();
}

void GameManager::LevelTestInput() {
  Object* field = uiManager && uiManager->publicUi ? uiManager->publicUi->GetChild(7) : nullptr;
  auto* input = field ? field->GetComponentInChildren<InputField>(true) : nullptr;
  if (!input) return;
  const std::string& text = input->text;
  int level = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(begin, end, level);
  // Only a level a save could hold: level 0 or -5 would build an empty level for ever.
  if (error != std::errc() || rest != end || text.empty() || level < 1 || level > kHighestLevel) return;
  saveLevel = level;
  GoNextLevel();
}

}  // namespace cf
