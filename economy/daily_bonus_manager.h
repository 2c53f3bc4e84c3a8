#pragma once
// DailyBonusManager: the daily bonus calendar. The game controller switches its object on when the
// day count calls for it; becoming active runs the date test: on a later calendar day than the
// last claim (by the engine's clock) the calendar shows with today's slot, otherwise the object
// switches itself off again. A claim gives today's prize (dia, a common ball, or a "SECRET" draw),
// counts the day, stamps it into claimDate, saves and logs at once.
//
// The slots are the children of slotRoot, first day first; each slot has child 0 the cover image,
// child 1 the icon image, child 2 the contents text, child 3 the day text. Pictures are sprite names.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace cf {

class Text;
class Texture;
class UiManager;
class ShopManager;

class DailyBonusProperty : public Component {
 public:
  Ref<Object> slotCover;
  Ref<Object> icon;
  Ref<Text> contents;
  Ref<Text> day;
};

class DailyBonusManager : public Component {
 public:
  std::vector<std::string> dailyBonusContents;
  Ref<Object> dailyBonus;
  Ref<Text> day;
  std::vector<std::string> contentsIcon;  // sprite names
  std::vector<std::string> slotCover;     // sprite names
  Ref<Object> slotRoot;
  Ref<DailyBonusProperty> dailyBounsProperty;
  std::vector<Ref<DailyBonusProperty>> dailyBonusSlots;
  Ref<Object> PopUp;
  Ref<Text> BonusContentsClaimText;
  Ref<Object> popupRewardIcon;
  DateTime ntpTime;
  Ref<cf::UiManager> uiManager;
  static constexpr const char* BonusBall = "BALL";
  static constexpr const char* BonusSecret = "SECRET";
  static constexpr const char* BonusDay = "DAY ";
  static constexpr const char* PopupTextCommonBall = "COMMON";
  Color slotCoverColor{80.0f / 255, 80.0f / 255, 80.0f / 255, 1};
  Ref<cf::ShopManager> shopManager;
  Ref<Object> publicui;
  int preUserDia = 0;

  static DateTime GetNtpTime();
  void DailyBonusSetting();
  void Claim();
  void DailyBonusClose();
  void DailyBonusAdvertising();

  void OnEnable() override;  // the date test
  // However the calendar goes (its close button, its ad, no bonus today), the lobby's top bar and
  // ticket icons come back.
  void OnDisable() override;

 private:
  void GiveDia(int amount);
  // False, with nothing changed, when no ball can be given (every common ball owned).
  bool GiveBall(const std::string& contents);
  bool claimedThisOpening_ = false;
  // The calendar's pictures stay loaded while it shows (the renderer's cache holds them only while
  // someone else does).
  std::vector<std::shared_ptr<Texture>> keptPictures_;
};

}  // namespace cf
