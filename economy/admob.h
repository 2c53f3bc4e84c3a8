#pragma once
// Admob: the banner, the full-screen ads between levels and the rewarded videos with their rewards.
//
// Not built yet: the fields are in place for the scene to wire, every operation does nothing so far.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace cf {

class UiManager;
class ShopManager;
class TicketEventManager;

class Admob : public Component {
 public:
  // The one advertising component of the scene; nullptr (and the log error "There's no active
  // Admob object") when there is none.
  static Admob* Instance();

  std::vector<std::string> rewardTexts;
  std::vector<std::string> rewardImages;  // sprite names
  Ref<Object> rewardedUi;
  Ref<cf::UiManager> uiManager;
  Ref<Object> dailyBonusUi, popUpUi;
  Ref<Object> screenImage;
  int rewardDia = 0;
  int rewardBall = 0;
  int rewardLevel = 0;
  int rewardTicket = 0;
  bool isDiaReward = false, isBallReward = false, isUniqueBallReward = false, isLevelReward = false,
       isTicketReward = false, isTicketReward2 = false;
  bool rewardedUiActive = false;
  bool rewardedSucess = false;
  bool reverseUi = true;
  int rewardCount = 0;
  std::string rewardPath;
  std::string rewardItemType;
  int ballReward = 0;
  int preUserDia = 0;
  Ref<cf::ShopManager> ShopManager;
  Ref<cf::TicketEventManager> ticketEventManager;
  Ref<Object> mainCamera;

  // The full-screen ad between levels: type 1 after a replay, 2 after a next-level press.
  Routine ShowScreenAd(int type);
  void CallVideoRewardAd(const std::string& type);
};

}  // namespace cf
