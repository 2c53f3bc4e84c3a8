#pragma once
// The daily reminder. Each time the game scene starts, MobileNotiManagerAND registers the game's
// notification channel "default_channel_id" and schedules a notification that invites the player
// back one day later and then every day; notifications that arrive while the game runs are written
// to the debug log. MobileNotiManagerIOS is its counterpart for the other phone platform and does
// nothing. Nothing else in the game calls them.
//
// A start replaces the reminder of earlier starts instead of adding to it: the player gets one
// reminder a day however often the game was opened.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/platform/notifications.h"

namespace cf {

class MobileNotiManagerAND : public Component {
 public:
  notifications::NotificationChannel androidDefaultNotiChannel;
  // The id the service gave the reminder scheduled at this start.
  int32_t identifier = 0;

  void Start() override;

  // The debug-log entry for a notification received while the game runs.
  static std::string ReceivedLogEntry(const notifications::NotificationIntentData& data);
};

class MobileNotiManagerIOS : public Component {};

}  // namespace cf
