/*
 * Runs a daily claim from the date test to the saved prize. Switching the object on leads through
 * OnEnable, which either lets DailyBonusSetting draw the calendar or switches the object off
 * again. Claim takes the content of the day at claimCount, pays it through GiveDia or GiveBall,
 * and raises the count by which the next drawing tells claimed slots from today's. The time and
 * balance noted at opening stay in ntpTime and preUserDia until Claim needs them for the stamp and
 * the balance text.
 */
#include "economy/daily_bonus_manager.h"

#include <charconv>
#include <optional>

#include "economy/admob.h"
#include "economy/shop_manager.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphics.h"
#include "game/game_manager.h"
#include "game/save_calls.h"
#include "shell/sound_manager.h"
#include "shell/ui_manager.h"

namespace cf {

namespace {

constexpr int kButtonSound = 3;
// The number of days of the calendar: the stamp of every claim up to this one is kept.
constexpr int kCalendarDays = 20;
// What a ball prize turns into when no ball can be given.
constexpr int kBallFallbackDia = 1500;

void PlayButtonSound() {
  SoundManager::PlayEffectIfSoundOn(kButtonSound);
}

// Null is accepted, so a scene without one of these objects just skips that step.
void Show(Object* o, bool on) {
  if (o) o->SetActive(on);
}

Object* Child(Object* parent, size_t index) {
  return parent ? parent->GetChild(index) : nullptr;
}

template <class T>
T* Part(Object* slot, size_t index) {
  Object* part = Child(slot, index);
  return part ? part->GetComponent<T>() : nullptr;
}

// The whole text has to be one number that fits an int: "500" gives 500, while an empty text, "500
// dia" or an overflowing number gives nullopt.
std::optional<int> ReadAmount(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

// Being static, it has no component to ask and goes through the current engine; without one the
// system clock answers.
DateTime DailyBonusManager::GetNtpTime() {
  Engine* engine = Engine::Current();
  return engine ? engine->clock().Now() : SystemClock().Now();
}

void DailyBonusManager::OnEnable() {
  claimedThisOpening_ = false;
  GameManager& game = GameManager::Instance();
  // Claim stamps this moment, not that of the press: a calendar opened at 23:59 and claimed at
  // 00:01 counts for the day it was opened on.
  ntpTime = GetNtpTime();
  // No claim date at all (a game without a save) counts as never claimed: the earliest moment.
  std::optional<DateTime> last =
      game.claimDate.empty() ? std::optional<DateTime>(DateTime{}) : ParseDateTime(game.claimDate.back());
  if (!last)
    engine().log().Warning("DailyBonusManager: the last claim date \"" + game.claimDate.back() +
                           "\" cannot be read; no daily bonus this time");
  // Both tests are needed. After a claim at 23:50, an opening at 00:10 passes although only twenty
  // minutes went by; 00:10 and 23:50 of one day fail on the date, and a clock set back fails on
  // the order.
  if (last && ntpTime > *last && ntpTime.Date() != last->Date()) {
    preUserDia = game.tempUserDia;
    DailyBonusSetting();
    return;
  }
  if (UiManager* ui = uiManager.Get()) Show(ui->remainderUi.Get(), true);
  object().SetActive(false);
}

void DailyBonusManager::DailyBonusSetting() {
  GameManager& game = GameManager::Instance();
  // Loaded at the first drawing only; later openings find the list filled.
  if (Renderer* renderer = Renderer::Of(engine()); renderer && keptPictures_.empty())
    for (const auto* list : {&contentsIcon, &slotCover})
      for (const std::string& name : *list)
        if (auto texture = renderer->LoadTexture(engine(), name)) keptPictures_.push_back(std::move(texture));
  dailyBonusSlots.clear();
  Object* root = slotRoot.Get();
  const size_t slots = root ? root->childCount() : 0;
  for (size_t i = 0; i < slots; ++i) {
    Object* slot = root->GetChild(i);
    dailyBounsProperty = slot->GetComponent<DailyBonusProperty>();
    const std::string contents = i < dailyBonusContents.size() ? dailyBonusContents[i] : std::string();
    Image* cover = Part<Image>(slot, 0);
    Image* icon = Part<Image>(slot, 1);
    Text* contentsText = Part<Text>(slot, 2);
    if (contentsText) contentsText->text = contents;
    if (Text* dayText = Part<Text>(slot, 3)) dayText->text = BonusDay + std::to_string(i + 1);
    // contentsIcon is ordered secret, dia, ball; a slot without content also gets the dia icon.
    const size_t iconIndex = contents == BonusSecret ? 0 : contents == BonusBall ? 2 : 1;
    if (icon && iconIndex < contentsIcon.size()) icon->sprite = contentsIcon[iconIndex];
    // claimCount is also the index of today's slot: with 3 claims, slots 0 to 2 are claimed and
    // slot 3, "DAY 4", is today's.
    const bool claimed = static_cast<int>(i) < game.claimCount;
    if (cover && slotCover.size() > (claimed ? 1u : 0u)) cover->sprite = slotCover[claimed ? 1 : 0];
    if (claimed) {
      if (cover) cover->color = slotCoverColor;
      if (icon) icon->color = slotCoverColor;
      if (contentsText) contentsText->color = slotCoverColor;
    }
    dailyBonusSlots.push_back(dailyBounsProperty);
  }
  // Today's slot; when every day has been claimed there is none and only the lobby panel shows.
  Object* today = game.claimCount >= 0 && static_cast<size_t>(game.claimCount) < slots
                      ? root->GetChild(static_cast<size_t>(game.claimCount))
                      : nullptr;
  if (!today) {
    if (UiManager* ui = uiManager.Get()) Show(ui->remainderUi.Get(), true);
    return;
  }
  if (Text* dayText = Part<Text>(today, 3); dayText && day) day->text = dayText->text;
  Show(dailyBonus.Get(), true);
  Show(Child(publicui.Get(), 0), false);
  Show(Child(publicui.Get(), 9), false);
  // Has to come after the loop, which gave this slot the unclaimed cover.
  if (Image* cover = Part<Image>(today, 0); cover && slotCover.size() > 2) cover->sprite = slotCover[2];
}

// Changes the balance and writes the log entry; the save itself is left to Claim, once the day is
// counted.
void DailyBonusManager::GiveDia(int amount) {
  GameManager& game = GameManager::Instance();
  game.SetUserDia(game.userDia() + amount);
  save::SaveUserLog("dia", 999, amount, "dailybonus", 0);
  if (BonusContentsClaimText) BonusContentsClaimText->text = std::to_string(amount);
}

bool DailyBonusManager::GiveBall(const std::string& contents) {
  GameManager& game = GameManager::Instance();
  auto& missing = game.notHaveCommonBall;
  if (missing.empty()) return false;
  // The draw indexes the list directly, so it relies on Range leaving out its upper end.
  const int a = engine().random().Range(0, static_cast<int>(missing.size()));
  const int b = missing[a];
  // Everything that can fail is looked up before the ball changes hands, so a failed ball prize
  // leaves the owned lists as they were.
  ShopManager* shop = shopManager.Get();
  if (b < 0 || b >= GameManager::commonBallCount || !shop ||
      static_cast<size_t>(b) >= shop->ballItemImage.size())
    return false;
  game.ballPurchaseItem.push_back(b);
  game.ballIndex = b;
  if (Image* picture = popupRewardIcon ? popupRewardIcon->GetComponent<Image>() : nullptr)
    picture->sprite = shop->ballItemImage[b];
  save::SaveUserLog(contents, b, 1, "dailybonus", 0);
  // Erased by position, so that the ball cannot be drawn again; nothing before this line may
  // reorder the list.
  missing.erase(missing.begin() + a);
  if (BonusContentsClaimText) BonusContentsClaimText->text = PopupTextCommonBall;
  return true;
}

void DailyBonusManager::Claim() {
  PlayButtonSound();
  GameManager& game = GameManager::Instance();
  // One prize per opening: a second press behind the pop-up gives nothing.
  if (claimedThisOpening_) return;
  if (game.claimCount < 0 || static_cast<size_t>(game.claimCount) >= dailyBonusContents.size()) {
    engine().log().Warning("DailyBonusManager: no content for day " + std::to_string(game.claimCount + 1));
    return;
  }
  const std::string contents = dailyBonusContents[static_cast<size_t>(game.claimCount)];
  if (contents == BonusBall) {
    if (!GiveBall(contents)) GiveDia(kBallFallbackDia);
  } else if (contents == BonusSecret) {
    // Out of 1000 draws, 250 give 500 dia, 200 give 1000, 150 give 1500 and 400 a common ball, or
    // 1500 dia when no ball can be given.
    const int r = engine().random().Range(0, 1000);
    if (r < 250)
      GiveDia(500);
    else if (r < 450)
      GiveDia(1000);
    else if (r < 600)
      GiveDia(1500);
    else if (!GiveBall(contents))
      GiveDia(kBallFallbackDia);
  } else {
    std::optional<int> amount = ReadAmount(contents);
    // Leaves before the opening is marked as claimed, so the day is neither counted nor stamped.
    if (!amount) {
      engine().log().Warning("DailyBonusManager: day content \"" + contents + "\" is not a prize");
      return;
    }
    GiveDia(*amount);
  }
  claimedThisOpening_ = true;
  Show(PopUp.Get(), true);
  // Count and stamp change before the save so that they are stored along with the prize; the next
  // date test reads the last stamp.
  ++game.claimCount;
  if (game.claimCount <= kCalendarDays) game.claimDate.push_back(FormatStamp(ntpTime));
  save::SaveUserData();
  game.DiaTextUpdate(static_cast<float>(game.tempUserDia), static_cast<float>(preUserDia));
  game.ReSetting(1);
}

void DailyBonusManager::DailyBonusClose() {
  PlayButtonSound();
  object().SetActive(false);
  Show(PopUp.Get(), false);
  Show(dailyBonus.Get(), false);
  UiManager* ui = uiManager.Get();
  // Asks for a rating while exactly one day has been claimed, unless rateOff is set.
  if (GameManager::Instance().claimCount == 1 && ui && !ui->rateOff) Show(ui->ratePopUi.Get(), true);
}

// Also runs when OnEnable turns the object off without showing the calendar; showing what is
// already visible does no harm.
void DailyBonusManager::OnDisable() {
  Show(Child(publicui.Get(), 0), true);
  Show(Child(publicui.Get(), 9), true);
  if (UiManager* ui = uiManager.Get()) Show(ui->remainderUi.Get(), true);
}

void DailyBonusManager::DailyBonusAdvertising() {
  if (Admob* ads = Admob::Instance()) ads->CallVideoRewardAd("dailybonus");
  object().SetActive(false);
}

}  // namespace cf
