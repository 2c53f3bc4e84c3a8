#pragma once
// The phone's local notification service as the game calls it, and the stand-in a desktop build runs
// in its place.
//
// The service: notification channels registered by identifier (registering an identifier again
// updates that channel), notifications scheduled on a channel for a fire time and, if asked, a
// repeat interval, each with the 32-bit id the service gives it; an event raised for a notification
// that arrives while the app is in the foreground; and the notification the app was launched from.
//
// The received event comes on the service's own thread, never inside the game's callbacks, as a
// phone's service delivers it. Its handlers must not touch the game: the engine's debug log is not
// safe to write from another thread, so a handler hands its line over with PostLog, and the line is
// written on the main thread at the start of the next frame.
//
// SimulatedNotificationService is what runs on a desktop. It keeps the channels and the scheduled
// notifications in memory and in "notifications/schedule.json" of the data folder, so a schedule
// outlives the run as the phone keeps it. The file is replaced as one step at the end of a frame that
// changed the schedule (and when the service ends), so the game's start, which takes the old reminder
// back and schedules the new one in a few calls, writes it once. At the start of each
// frame it reads the engine's clock: a due notification is "shown" (a desktop has no notification
// tray, so showing it writes a log line), moved on to its next fire time or dropped if it does not
// repeat, and handed to the service's thread, which raises the received event. Notifications that
// fell due while the game was not running went to the tray then: they are moved on when the
// schedule is read back, and raise no event. A test or the command line says which notification the
// app was launched from (LaunchedFrom); a phone build adds the real service as the engine's module.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/module.h"

namespace cf {

class Engine;

namespace notifications {

// How loudly a channel's notifications ask for attention; Default is the service's default level.
enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  Importance importance = Importance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  // -1 secret, 0 private (the content hidden on a locked screen), 1 public.
  int lockScreenVisibility = 0;
  // Milliseconds of vibration and pause, in turn; empty for none.
  std::vector<int64_t> vibrationPattern;

  bool operator==(const NotificationChannel&) const = default;
};

enum class NotificationStyle { None = 0, BigTextStyle = 2 };
enum class GroupAlertBehaviour { All = 0, Summary = 1, Children = 2 };

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  DateTime fireTime;
  // Seconds between repeats; nothing for a notification shown once.
  std::optional<int64_t> repeatInterval;
  bool shouldAutoCancel = false;
  NotificationStyle style = NotificationStyle::None;
  // 0xAARRGGBB; 0 leaves the system's colour.
  uint32_t color = 0;
  int number = 0;
  bool usesStopwatch = false;
  std::string intentData;
  std::string group;
  bool groupSummary = false;
  std::string sortKey;
  GroupAlertBehaviour groupAlertBehaviour = GroupAlertBehaviour::All;

  bool operator==(const Notification&) const = default;
};

// A notification as the service hands it back: its id, its channel and what it shows.
struct NotificationIntentData {
  int32_t id = 0;
  std::string channel;
  Notification notification;
};

// The operations are the main thread's, except where told.
class NotificationService : public Module {
 public:
  using ReceivedHandler = std::function<void(const NotificationIntentData&)>;

  NotificationService();
  ~NotificationService() override;

  // Adds the channel, or updates the one with its identifier.
  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  virtual std::optional<NotificationChannel> GetNotificationChannel(const std::string& id) const = 0;
  virtual std::vector<NotificationChannel> GetNotificationChannels() const = 0;

  // Schedules the notification on a registered channel and returns its id (0 when the channel is
  // unknown: nothing is scheduled).
  virtual int32_t SendNotification(const Notification& notification, const std::string& channelId) = 0;
  // Schedules it under the given id, replacing the notification that had that id.
  virtual void SendNotificationWithExplicitID(const Notification& notification, const std::string& channelId,
                                              int32_t id) = 0;
  virtual void CancelScheduledNotification(int32_t id) = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  // What is scheduled now, by id.
  virtual std::vector<NotificationIntentData> ScheduledNotifications() const = 0;

  // The notification whose tap launched the app; nothing when the app was opened some other way.
  virtual std::optional<NotificationIntentData> GetLastNotificationIntent() = 0;

  // The received event. Handlers run on the service's thread; Subscribe and Unsubscribe may be
  // called from any thread, and once Unsubscribe returns the handler is not running and never runs
  // again (a handler may unsubscribe itself).
  int SubscribeReceived(ReceivedHandler handler);
  void UnsubscribeReceived(int subscription);
  bool Subscribed(int subscription) const;

  // A line for the engine's debug log from any thread; it is written on the main thread at the
  // start of the next frame, in the order posted.
  void PostLog(LogLevel level, std::string text);
  // Writes the lines posted so far (BeginFrame does this).
  void WritePostedLog(Log& log);

  // Unique to this service in the whole process: tells one run's service from the next.
  uint64_t serial() const { return serial_; }

  // The engine's service; a SimulatedNotificationService on the engine's data folder and clock is
  // installed on first use. A phone build, or a test with a folder and clock of its own, adds its
  // service as a module before anything asks.
  static NotificationService& Of(Engine& engine);
  // The installed service, or nullptr; installs nothing.
  static NotificationService* Installed(Engine& engine);

  // Writes the lines posted by the service's thread.
  void BeginFrame(Engine& engine) override;

 protected:
  // Raises the received event on the calling thread (the service's thread).
  void RaiseReceived(const NotificationIntentData& data);

 private:
  struct Subscription {
    int id;
    std::shared_ptr<ReceivedHandler> handler;
  };
  mutable std::mutex handlersMutex_;
  std::vector<Subscription> handlers_;
  int lastSubscription_ = 0;
  // Held while handlers run, so Unsubscribe can wait for a running one to end.
  std::recursive_mutex raising_;

  std::mutex postedMutex_;
  std::vector<LogLine> posted_;
  uint64_t serial_;
};

class SimulatedNotificationService : public NotificationService {
 public:
  // now: the device's local clock, read at every frame. folder: the data folder, where
  // "notifications/schedule.json" lives; empty keeps the schedule in memory only. The log gets the
  // service's own lines (on the main thread) and must outlive it.
  SimulatedNotificationService(std::function<DateTime()> now, Log& log, std::filesystem::path folder);
  ~SimulatedNotificationService() override;

  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  std::optional<NotificationChannel> GetNotificationChannel(const std::string& id) const override;
  std::vector<NotificationChannel> GetNotificationChannels() const override;
  int32_t SendNotification(const Notification& notification, const std::string& channelId) override;
  void SendNotificationWithExplicitID(const Notification& notification, const std::string& channelId,
                                      int32_t id) override;
  void CancelScheduledNotification(int32_t id) override;
  void CancelAllScheduledNotifications() override;
  std::vector<NotificationIntentData> ScheduledNotifications() const override;
  std::optional<NotificationIntentData> GetLastNotificationIntent() override;

  // ---- What a test or the command line does ----
  // The app was launched by a tap on the scheduled notification with this id; false (and a log
  // line) when no such notification is scheduled.
  bool LaunchedFrom(int32_t id);
  // Shows the notifications that are due by the clock and hands them to the service's thread.
  void DeliverDue();
  // Waits until the service's thread has raised every event handed to it so far.
  void WaitUntilDelivered();
  // Notifications shown so far in this run, in order.
  const std::vector<NotificationIntentData>& shown() const { return shown_; }
  const std::filesystem::path& scheduleFile() const { return file_; }
  // How often the schedule's file was written in this run.
  int scheduleWrites() const { return writes_; }

  void BeginFrame(Engine& engine) override;
  // Writes the schedule when this frame changed it.
  void LateFrame(Engine& engine) override;

 private:
  struct Scheduled {
    int32_t id;
    std::string channel;
    Notification notification;
  };
  void Load();
  // Marks the schedule for writing at the end of the frame.
  void Save();
  void WriteSchedule();
  NotificationIntentData Intent(const Scheduled& s) const { return {s.id, s.channel, s.notification}; }
  // Moves a notification that has shown at its fire time on to the next fire time after now; false
  // when it does not repeat.
  bool MoveOn(Scheduled& s, const DateTime& now) const;
  void DeliveryThread();

  std::function<DateTime()> now_;
  Log& log_;
  std::filesystem::path file_;
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> scheduled_;
  int32_t lastId_ = 0;
  std::optional<NotificationIntentData> launchIntent_;
  std::vector<NotificationIntentData> shown_;
  bool unsaved_ = false;
  int writes_ = 0;

  // Handed from the main thread to the service's thread.
  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<NotificationIntentData> queue_;
  bool raising_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace notifications
}  // namespace cf
