#pragma once
// DailyBonusManager: the daily bonus calendar. The game controller switches its object on when the
// day count calls for it; becoming active runs the date test.
//
// Not built yet: the fields are in place for the scene to wire, every operation does nothing so far.
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace cf {

class Text;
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
};

}  // namespace cf
