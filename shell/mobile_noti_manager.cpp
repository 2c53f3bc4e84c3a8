#include "shell/mobile_noti_manager.h"

#include "engine/core/engine.h"

namespace cf {

namespace {

constexpr const char* kChannelId = "default_channel_id";
constexpr int64_t kOneDay = 24 * 60 * 60;

// The received-notification handler is made once per run (per service) and kept for later starts,
// so a scene loaded again does not subscribe a second copy that would log every notification twice.
struct ReceivedSubscription {
  uint64_t service = 0;  // the serial of the service it is subscribed to
  int id = 0;
};
ReceivedSubscription receivedSubscription;

}  // namespace

std::string MobileNotiManagerAND::ReceivedLogEntry(const notifications::NotificationIntentData& data) {
  return "Notification received : " + std::to_string(data.id) + "\n" +
         "\n Notification received: " + "\n .Title: " + data.notification.title +
         "\n .Body: " + data.notification.text + "\n .Channel: " + data.channel;
}

void MobileNotiManagerAND::Start() {
  notifications::NotificationService& service = notifications::NotificationService::Of(engine());

  androidDefaultNotiChannel = {};
  androidDefaultNotiChannel.id = kChannelId;
  androidDefaultNotiChannel.name = "Game News Channel";
  androidDefaultNotiChannel.description = "For Generic notifications";
  androidDefaultNotiChannel.importance = notifications::Importance::Default;
  androidDefaultNotiChannel.canBypassDnd = false;
  androidDefaultNotiChannel.canShowBadge = false;
  androidDefaultNotiChannel.enableLights = false;
  androidDefaultNotiChannel.enableVibration = false;
  androidDefaultNotiChannel.lockScreenVisibility = 0;
  androidDefaultNotiChannel.vibrationPattern = {};
  service.RegisterNotificationChannel(androidDefaultNotiChannel);

  notifications::Notification reminder;  // every other option zero, off or empty
  reminder.title = "Hey my friend!";
  reminder.text = "Come back and play for fun!";
  reminder.smallIcon = "noti_small_icon";
  reminder.largeIcon = "noti_large_icon";
  reminder.fireTime = engine().clock().Now().AddDays(1);
  reminder.repeatInterval = kOneDay;

  // The reminders of earlier starts are taken back (the game schedules no other notification),
  // so the new one takes their place rather than joining them.
  service.CancelAllScheduledNotifications();
  identifier = service.SendNotification(reminder, kChannelId);
  // Sent a second time under the id it was given: the service replaces it, no twin is shown.
  service.SendNotificationWithExplicitID(reminder, kChannelId, identifier);

  if (receivedSubscription.service != service.serial() || !service.Subscribed(receivedSubscription.id)) {
    // Runs on the service's thread: the line goes to the main thread's log through the service.
    receivedSubscription.id =
        service.SubscribeReceived([&service](const notifications::NotificationIntentData& data) {
          service.PostLog(LogLevel::Info, ReceivedLogEntry(data));
        });
    receivedSubscription.service = service.serial();
  }

  (void)service.GetLastNotificationIntent();
}

}  // namespace cf
