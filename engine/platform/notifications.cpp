/*
 * Keeps a schedule of local notifications, shows those that fall due by the clock it is given and
 * raises a received event for them on a second thread. Calls that change the schedule only mark it
 * unsaved; LateFrame or the destructor writes the JSON file, which Load reads at the next start.
 * BeginFrame moves due notifications into queue_, and DeliveryThread passes them one by one to the
 * subscribed handlers. The queue, the handler list and the posted log lines cross threads, each
 * behind its own mutex; the schedule has no lock and belongs to the main thread.
 */
#include "engine/platform/notifications.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/files.h"

namespace cf::notifications {

namespace {

std::atomic<uint64_t> lastSerial{0};

// Fire times are kept on the 24-hour clock, so the file reads back to the second.
std::string FormatFireTime(const DateTime& t) {
  char text[32];
  // Zero padding gives the fixed form "2024-03-05 07:08:09", 19 characters, which
  // NotificationFromJson hands to ParseDateTime.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

nlohmann::json ChannelToJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", static_cast<int>(c.importance)},
          {"canBypassDnd", c.canBypassDnd},
          {"canShowBadge", c.canShowBadge},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration},
          {"lockScreenVisibility", c.lockScreenVisibility},
          {"vibrationPattern", c.vibrationPattern}};
}

NotificationChannel ChannelFromJson(const nlohmann::json& j) {
  NotificationChannel c;
  // Only the id is required: at() throws when it is missing, and Load then treats the whole file
  // as damaged. The other fields fall back to a default, so a file without them still loads.
  c.id = j.at("id").get<std::string>();
  c.name = j.value("name", "");
  c.description = j.value("description", "");
  c.importance = static_cast<Importance>(j.value("importance", static_cast<int>(Importance::Default)));
  c.canBypassDnd = j.value("canBypassDnd", false);
  c.canShowBadge = j.value("canShowBadge", false);
  c.enableLights = j.value("enableLights", false);
  c.enableVibration = j.value("enableVibration", false);
  c.lockScreenVisibility = j.value("lockScreenVisibility", 0);
  c.vibrationPattern = j.value("vibrationPattern", std::vector<int64_t>{});
  return c;
}

nlohmann::json NotificationToJson(int32_t id, const std::string& channel, const Notification& n) {
  nlohmann::json j = {{"id", id},
                      {"channel", channel},
                      {"title", n.title},
                      {"text", n.text},
                      {"smallIcon", n.smallIcon},
                      {"largeIcon", n.largeIcon},
                      {"fireTime", FormatFireTime(n.fireTime)},
                      {"repeatInterval", nullptr},
                      {"shouldAutoCancel", n.shouldAutoCancel},
                      {"style", static_cast<int>(n.style)},
                      {"color", n.color},
                      {"number", n.number},
                      {"usesStopwatch", n.usesStopwatch},
                      {"intentData", n.intentData},
                      {"group", n.group},
                      {"groupSummary", n.groupSummary},
                      {"sortKey", n.sortKey},
                      {"groupAlertBehaviour", static_cast<int>(n.groupAlertBehaviour)}};
  // The key is written as null for a notification shown once and overwritten here for a repeating
  // one.
  if (n.repeatInterval) j["repeatInterval"] = *n.repeatInterval;
  return j;
}

NotificationIntentData NotificationFromJson(const nlohmann::json& j) {
  NotificationIntentData d;
  d.id = j.at("id").get<int32_t>();
  d.channel = j.at("channel").get<std::string>();
  Notification& n = d.notification;
  n.title = j.value("title", "");
  n.text = j.value("text", "");
  n.smallIcon = j.value("smallIcon", "");
  n.largeIcon = j.value("largeIcon", "");
  std::optional<DateTime> fire = ParseDateTime(j.at("fireTime").get<std::string>());
  // The exception leaves through Load, so one unreadable fire time rejects the whole file rather
  // than this entry alone.
  if (!fire) throw std::runtime_error("notification " + std::to_string(d.id) + " has no readable fire time");
  n.fireTime = *fire;
  // Both tests are needed: operator[] on a const json must not be given a missing key, and
  // get<int64_t>() throws on the null that stands for "no repeat".
  if (j.contains("repeatInterval") && !j["repeatInterval"].is_null())
    n.repeatInterval = j["repeatInterval"].get<int64_t>();
  n.shouldAutoCancel = j.value("shouldAutoCancel", false);
  n.style = static_cast<NotificationStyle>(j.value("style", 0));
  // The default's type decides the type read. An opaque red, 0xFFFF0000, does not fit a signed
  // int, hence the uint32_t zero.
  n.color = j.value("color", uint32_t{0});
  n.number = j.value("number", 0);
  n.usesStopwatch = j.value("usesStopwatch", false);
  n.intentData = j.value("intentData", "");
  n.group = j.value("group", "");
  n.groupSummary = j.value("groupSummary", false);
  n.sortKey = j.value("sortKey", "");
  n.groupAlertBehaviour = static_cast<GroupAlertBehaviour>(j.value("groupAlertBehaviour", 0));
  return d;
}

}  // namespace

// ---- The service's interface ------------------------------------------------------------------------

NotificationService::NotificationService() : serial_(++lastSerial) {}
NotificationService::~NotificationService() = default;

int NotificationService::SubscribeReceived(ReceivedHandler handler) {
  std::lock_guard lock(handlersMutex_);
  // Ids start at 1 and are not reused, so an old id cannot take off a newer handler. The
  // shared_ptr lets RaiseReceived copy the list without copying the handlers themselves.
  handlers_.push_back({++lastSubscription_, std::make_shared<ReceivedHandler>(std::move(handler))});
  return lastSubscription_;
}

void NotificationService::UnsubscribeReceived(int subscription) {
  {
    // This lock must be released before raising_ is taken below. RaiseReceived takes the two in
    // the order raising_, then handlersMutex_; holding this one while waiting for raising_ would
    // deadlock with it.
    std::lock_guard lock(handlersMutex_);
    std::erase_if(handlers_, [subscription](const Subscription& s) { return s.id == subscription; });
  }
  // A handler running on the service's thread now finishes before this returns; on that thread
  // itself (a handler taking itself off) the lock is already held and this goes straight on.
  std::lock_guard wait(raising_);
}

// Takes handlersMutex_ itself, and that mutex is not recursive, so a caller must not already hold
// it.
bool NotificationService::Subscribed(int subscription) const {
  std::lock_guard lock(handlersMutex_);
  for (const Subscription& s : handlers_)
    if (s.id == subscription) return true;
  return false;
}

void NotificationService::RaiseReceived(const NotificationIntentData& data) {
  std::lock_guard raising(raising_);
  // Handlers run from a copy, with handlersMutex_ free, so that they may subscribe or unsubscribe
  // while the loop goes on. The copied shared_ptr keeps a handler alive even when it takes itself
  // off in the middle of its own call. One added during the event is first called for the next
  // event.
  std::vector<Subscription> snapshot;
  {
    std::lock_guard lock(handlersMutex_);
    snapshot = handlers_;
  }
  for (const Subscription& s : snapshot) {
    if (!Subscribed(s.id)) continue;  // taken off by an earlier handler of this event
    // An exception that escaped the service's thread would end the process, so each handler's
    // failure is caught here and the remaining handlers still get the event. The message goes
    // through PostLog because this thread may not write to the log.
    try {
      (*s.handler)(data);
    } catch (const std::exception& e) {
      PostLog(LogLevel::Error, std::string("A received-notification handler failed: ") + e.what());
    } catch (...) {
      PostLog(LogLevel::Error, "A received-notification handler failed");
    }
  }
}

void NotificationService::PostLog(LogLevel level, std::string text) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back({level, std::move(text)});
}

void NotificationService::WritePostedLog(Log& log) {
  std::vector<LogLine> lines;
  {
    std::lock_guard lock(postedMutex_);
    // Swapping empties posted_ in one step and keeps the lock short; a thread posting a line does
    // not wait for the log to be written.
    lines.swap(posted_);
  }
  for (const LogLine& line : lines) log.Write(line.level, line.text);
}

void NotificationService::BeginFrame(Engine& engine) {
  WritePostedLog(engine.log());
}

NotificationService* NotificationService::Installed(Engine& engine) {
  return engine.GetModule<NotificationService>();
}

NotificationService& NotificationService::Of(Engine& engine) {
  if (NotificationService* service = Installed(engine)) return *service;
  // Without a data folder the path passed on is empty, which keeps the schedule in memory only.
  DataFolder* data = DataFolder::Of(engine);
  return engine.AddModule<SimulatedNotificationService>([&engine] { return engine.clock().Now(); },
                                                        engine.log(),
                                                        data ? data->root() : std::filesystem::path());
}

// ---- The desktop's stand-in --------------------------------------------------------------------------

SimulatedNotificationService::SimulatedNotificationService(std::function<DateTime()> now, Log& log,
                                                           std::filesystem::path folder)
    : now_(std::move(now)), log_(log) {
  if (!folder.empty()) file_ = folder / "notifications" / "schedule.json";
  // The schedule is read before the thread exists, and the thread starts last, when the members it
  // uses are ready.
  Load();
  thread_ = std::thread([this] { DeliveryThread(); });
}

SimulatedNotificationService::~SimulatedNotificationService() {
  // The last frame's LateFrame may have run before the latest change, so what is still unsaved is
  // written here.
  if (unsaved_) WriteSchedule();
  {
    std::lock_guard lock(queueMutex_);
    // Set under the queue's mutex so that DeliveryThread cannot check its condition, miss the
    // change and then sleep through the notification. The join waits for a handler that is
    // running; events still in the queue are dropped.
    stopping_ = true;
  }
  queueChanged_.notify_all();
  thread_.join();
}

void SimulatedNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  if (channel.id.empty()) {
    log_.Warning("A notification channel needs an identifier; not registered");
    return;
  }
  for (NotificationChannel& c : channels_)
    if (c.id == channel.id) {
      // The comparison covers all fields of the channel, so only a real change marks the file for
      // writing.
      if (c == channel) return;  // registered as it is at every start: nothing to write
      c = channel;
      Save();
      return;
    }
  channels_.push_back(channel);
  Save();
}

std::optional<NotificationChannel> SimulatedNotificationService::GetNotificationChannel(
    const std::string& id) const {
  for (const NotificationChannel& c : channels_)
    if (c.id == id) return c;
  return std::nullopt;
}

std::vector<NotificationChannel> SimulatedNotificationService::GetNotificationChannels() const {
  return channels_;
}

int32_t SimulatedNotificationService::SendNotification(const Notification& notification,
                                                       const std::string& channelId) {
  if (!GetNotificationChannel(channelId)) {
    log_.Warning("No notification channel \"" + channelId + "\": the notification \"" + notification.title +
                 "\" is not scheduled");
    return 0;
  }
  // Ids run on from the last one given, in this run or an earlier one, and skip any still in use.
  auto used = [this](int32_t id) {
    for (const Scheduled& s : scheduled_)
      if (s.id == id) return true;
    return false;
  };
  // Ids stay positive because 0 is the answer for an unknown channel: after INT32_MAX the count
  // starts again at 1. If 1 is then still scheduled, the loop goes round once more and gives 2.
  do {
    lastId_ = lastId_ == INT32_MAX ? 1 : lastId_ + 1;
  } while (used(lastId_));
  scheduled_.push_back({lastId_, channelId, notification});
  Save();
  return lastId_;
}

void SimulatedNotificationService::SendNotificationWithExplicitID(const Notification& notification,
                                                                  const std::string& channelId, int32_t id) {
  if (!GetNotificationChannel(channelId)) {
    log_.Warning("No notification channel \"" + channelId + "\": the notification \"" + notification.title +
                 "\" is not scheduled");
    return;
  }
  bool replaced = false;
  for (Scheduled& s : scheduled_)
    if (s.id == id) {
      // Replacing in place keeps the notification's position in the schedule, which is also the
      // order in which DeliverDue shows notifications due in the same frame.
      s = {id, channelId, notification};
      replaced = true;
    }
  if (!replaced) scheduled_.push_back({id, channelId, notification});
  // Later automatic ids run on above the highest explicit one: with lastId_ at 4, an explicit 100
  // makes the next automatic id 101, while an explicit 2 changes nothing.
  if (id > lastId_) lastId_ = id;
  Save();
}

void SimulatedNotificationService::CancelScheduledNotification(int32_t id) {
  // Only the schedule is searched. A notification already shown stays in shown_, and its event, if
  // still queued, is raised all the same.
  if (std::erase_if(scheduled_, [id](const Scheduled& s) { return s.id == id; }) > 0) Save();
}

void SimulatedNotificationService::CancelAllScheduledNotifications() {
  if (scheduled_.empty()) return;
  // lastId_ is left as it is, so notifications sent after this do not take over the cancelled ids.
  scheduled_.clear();
  Save();
}

std::vector<NotificationIntentData> SimulatedNotificationService::ScheduledNotifications() const {
  std::vector<NotificationIntentData> out;
  for (const Scheduled& s : scheduled_) out.push_back(Intent(s));
  return out;
}

std::optional<NotificationIntentData> SimulatedNotificationService::GetLastNotificationIntent() {
  // Reading does not clear it: the same answer comes back until LaunchedFrom names another
  // notification.
  return launchIntent_;
}

bool SimulatedNotificationService::LaunchedFrom(int32_t id) {
  // The tapped notification is one shown in the tray, or one still to come (its earlier showing
  // was in the tray of a phone while the game was away).
  std::optional<NotificationIntentData> tapped;
  // The loop runs to the end on purpose: a repeating notification can be in shown_ several times
  // under one id, and the latest showing wins.
  for (const NotificationIntentData& d : shown_)
    if (d.id == id) tapped = d;
  if (!tapped)
    for (const Scheduled& s : scheduled_)
      if (s.id == id) tapped = Intent(s);
  if (!tapped) {
    log_.Warning("No notification " + std::to_string(id) + " to open the game from");
    return false;
  }
  launchIntent_ = tapped;
  log_.Info("The game was opened from notification " + std::to_string(id) + " \"" +
            tapped->notification.title + "\"");
  return true;
}

// Picks the first repeat strictly after now. With a fire time of 100 s, a step of 60 s and now at
// 250 s, late is 150 and steps is 150 / 60 + 1 = 3, giving 280. When now falls exactly on a
// repeat, at 220, the result is again 280, so the same moment is not shown twice. A missing, zero
// or negative interval counts as no repeat, which also keeps the division from dividing by zero.
bool SimulatedNotificationService::MoveOn(Scheduled& s, const DateTime& now) const {
  if (!s.notification.repeatInterval || *s.notification.repeatInterval <= 0) return false;
  const int64_t step = *s.notification.repeatInterval;
  const int64_t fire = s.notification.fireTime.TotalSeconds();
  // Repeats missed in between are not made up: a phone shows one notification, not a pile.
  const int64_t late = now.TotalSeconds() - fire;
  const int64_t steps = late < 0 ? 1 : late / step + 1;
  s.notification.fireTime = DateTime::FromTotalSeconds(fire + steps * step);
  return true;
}

void SimulatedNotificationService::DeliverDue() {
  // The clock is read once, so the whole pass compares against one moment.
  const DateTime now = now_();
  bool changed = false;
  std::vector<NotificationIntentData> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->notification.fireTime > now) {
      ++it;
      continue;
    }
    // The copy must be taken before MoveOn changes the fire time; handlers and shown_ then carry
    // the time this showing was due, not the next one.
    due.push_back(Intent(*it));
    changed = true;
    const bool repeats = MoveOn(*it, now);
    log_.Info("Notification " + std::to_string(it->id) + " shown: \"" + it->notification.title + "\" on " +
              it->channel + (repeats ? ", next at " + FormatFireTime(it->notification.fireTime) : ""));
    if (repeats)
      ++it;
    else
      it = scheduled_.erase(it);
  }
  if (!changed) return;
  Save();
  shown_.insert(shown_.end(), due.begin(), due.end());
  {
    std::lock_guard lock(queueMutex_);
    queue_.insert(queue_.end(), due.begin(), due.end());
  }
  // DeliveryThread and WaitUntilDelivered sleep on the same condition variable with different
  // conditions. Waking only one could pick the wrong sleeper, so all are woken.
  queueChanged_.notify_all();
}

void SimulatedNotificationService::WaitUntilDelivered() {
  std::unique_lock lock(queueMutex_);
  // An empty queue is not enough, since the last event leaves it before its handlers run; the flag
  // covers that gap. It is this class's own bool, not the base class's mutex of the same name. A
  // handler must not call this: it would be waiting for its own return.
  queueChanged_.wait(lock, [this] { return (queue_.empty() && !raising_) || stopping_; });
}

void SimulatedNotificationService::DeliveryThread() {
  std::unique_lock lock(queueMutex_);
  for (;;) {
    queueChanged_.wait(lock, [this] { return !queue_.empty() || stopping_; });
    // Stopping comes before any events left in the queue.
    if (stopping_) return;
    NotificationIntentData data = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, so WaitUntilDelivered sees either the queued event or
    // the flag.
    raising_ = true;
    // Handlers run with the queue unlocked, so the main thread can queue more events without
    // waiting for them.
    lock.unlock();
    RaiseReceived(data);
    lock.lock();
    raising_ = false;
    queueChanged_.notify_all();
  }
}

void SimulatedNotificationService::BeginFrame(Engine& engine) {
  // Lines posted since the last frame go out first, ahead of the lines DeliverDue writes for this
  // one.
  WritePostedLog(engine.log());
  DeliverDue();
}

// ---- The schedule's file -------------------------------------------------------------------------------

void SimulatedNotificationService::Load() {
  if (file_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string error;
  std::optional<std::string> text = ReadWholeFile(file_, &error);
  if (!text) {
    log_.Error("The notification schedule cannot be read (" + error + "); starting with none");
    return;
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(*text);
    // Entries are gathered in locals and moved over only once all of them have been read.
    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> scheduled;
    for (const nlohmann::json& c : j.at("channels")) channels.push_back(ChannelFromJson(c));
    for (const nlohmann::json& n : j.at("scheduled")) {
      NotificationIntentData d = NotificationFromJson(n);
      scheduled.push_back({d.id, d.channel, d.notification});
    }
    channels_ = std::move(channels);
    scheduled_ = std::move(scheduled);
    lastId_ = j.value("lastId", int32_t{0});
  } catch (const std::exception& e) {
    std::filesystem::path movedTo;
    MoveAside(file_, "damaged", &movedTo);
    log_.Error("The notification schedule " + file_.string() + " is damaged (" + e.what() + "); kept as " +
               movedTo.string() + ", starting with none");
    // Reading lastId can still throw after the lists were moved in, so they are emptied here as
    // well.
    channels_.clear();
    scheduled_.clear();
    return;
  }
  // What fell due while the game was not running went to the tray then: no received event now.
  const DateTime now = now_();
  bool changed = false;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->notification.fireTime > now) {
      ++it;
      continue;
    }
    // Recorded so that LaunchedFrom can find it, but not put in queue_, which is what keeps the
    // event from being raised.
    shown_.push_back(Intent(*it));
    changed = true;
    log_.Info("Notification " + std::to_string(it->id) + " \"" + it->notification.title +
              "\" was shown while the game was closed");
    if (MoveOn(*it, now))
      ++it;
    else
      it = scheduled_.erase(it);
  }
  // This only sets the mark; the file is written at the end of the first frame or, failing that,
  // by the destructor.
  if (changed) Save();
}

void SimulatedNotificationService::Save() {
  if (!file_.empty()) unsaved_ = true;
}

void SimulatedNotificationService::LateFrame(Engine&) {
  if (unsaved_) WriteSchedule();
}

void SimulatedNotificationService::WriteSchedule() {
  // Cleared before the attempt, so a failed write is not repeated every frame but only after the
  // next change.
  unsaved_ = false;
  if (file_.empty()) return;
  nlohmann::json j;
  // Kept apart from the entries because the notification with the last id may be gone: if 12 was
  // the last one given, the next run continues at 13.
  j["lastId"] = lastId_;
  j["channels"] = nlohmann::json::array();
  for (const NotificationChannel& c : channels_) j["channels"].push_back(ChannelToJson(c));
  j["scheduled"] = nlohmann::json::array();
  for (const Scheduled& s : scheduled_)
    j["scheduled"].push_back(NotificationToJson(s.id, s.channel, s.notification));
  FileResult made = EnsureFolder(file_.parent_path());
  // When the folder cannot be made, its result stands in for the write's, and the log line below
  // reports that error.
  FileResult written = made ? WriteFileAtomic(file_, j.dump(2) + "\n") : made;
  ++writes_;
  // The schedule stays in memory for this run; only a later run would miss it.
  if (!written) log_.Error("The notification schedule cannot be saved: " + written.error);
}

}  // namespace cf::notifications
