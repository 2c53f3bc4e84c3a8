// The desktop's local notification service: channels, a schedule that outlives the run, showing
// by the clock, the received event on the service's own thread, and the launching notification.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>

#include "engine/platform/files.h"
#include "tests/game/temp_dir.h"
#include "tests/notifications/notification_world.h"

namespace cf::notification_test {
namespace {

using notifications::GroupAlertBehaviour;
using notifications::Importance;
using notifications::Notification;
using notifications::NotificationChannel;
using notifications::NotificationStyle;

// Seconds in a day, used both as a repeat interval and as a clock offset, so the two can be
// compared directly.
constexpr int64_t kDay = 86400;
// The fixed moment at which the tests schedule. Every expected fire time is worked out from it, so
// no result depends on the real time of day.
const DateTime kEvening{2026, 12, 23, 20, 15, 0};

// Fills only the texts and leaves the other settings at their defaults. The description follows
// the name ("About Offers"), so two channels with the same id but different names differ in both
// fields.
NotificationChannel Channel(const std::string& id, const std::string& name = "News") {
  NotificationChannel c;
  c.id = id;
  c.name = name;
  c.description = "About " + name;
  return c;
}

// A `repeat` of nullopt makes a notification that fires once; otherwise it is the interval in
// seconds, such as 3600 for hourly.
Notification At(DateTime fire, std::optional<int64_t> repeat, const std::string& title = "Hello") {
  Notification n;
  n.title = title;
  n.text = "Some text";
  n.fireTime = fire;
  n.repeatInterval = repeat;
  return n;
}

TEST(NotificationService, RegisteringAChannelIdentifierAgainUpdatesThatChannel) {
  TempDir dir;
  AppRun run(dir.path, kEvening);
  auto& service = run.service();
  service.RegisterNotificationChannel(Channel("news", "News"));
  service.RegisterNotificationChannel(Channel("offers", "Offers"));
  service.RegisterNotificationChannel(Channel("news", "Game News"));
  // Three registrations under two ids must leave two channels. The size is asserted first because
  // the name checks below dereference the lookups.
  ASSERT_EQ(service.GetNotificationChannels().size(), 2u);
  EXPECT_EQ(service.GetNotificationChannel("news")->name, "Game News");
  EXPECT_EQ(service.GetNotificationChannel("offers")->name, "Offers");
  EXPECT_FALSE(service.GetNotificationChannel("other"));
}

TEST(NotificationService, ANotificationOnAnUnknownChannelIsNotScheduled) {
  TempDir dir;
  AppRun run(dir.path, kEvening);
  // Zero is the id that means nothing was scheduled, which is why other tests check a successful
  // send with EXPECT_NE against 0.
  EXPECT_EQ(run.service().SendNotification(At(kEvening.AddDays(1), kDay), "nowhere"), 0);
  EXPECT_TRUE(run.service().ScheduledNotifications().empty());
  EXPECT_EQ(run.LinesWith("No notification channel \"nowhere\"").size(), 1u);
}

TEST(NotificationService, ChannelsAndScheduleOutliveTheRunWithEveryOption) {
  TempDir dir;
  // The channel and the first notification get values other than the defaults, so an option lost
  // on the way to disk and back shows up in the equality checks below.
  NotificationChannel channel = Channel("news");
  channel.importance = Importance::High;
  channel.canShowBadge = true;
  channel.lockScreenVisibility = 1;
  channel.vibrationPattern = {100, 50, 200};
  Notification full = At(DateTime{2027, 1, 2, 0, 30, 5}, 3600, "Full");
  full.smallIcon = "small";
  full.largeIcon = "large";
  full.shouldAutoCancel = true;
  full.style = NotificationStyle::BigTextStyle;
  full.color = 0xff336699;
  full.number = 7;
  full.usesStopwatch = true;
  full.intentData = "level=3";
  full.group = "g";
  full.groupSummary = true;
  full.sortKey = "k";
  full.groupAlertBehaviour = GroupAlertBehaviour::Children;
  // The missing interval has to survive as missing: read back as 0 or any other number, it would
  // no longer equal this notification.
  const Notification once = At(DateTime{2026, 12, 24, 13, 0, 0}, std::nullopt, "Once");
  int32_t first = 0, second = 0;
  {
    // This run ends with the block, so the second one can learn of the channel and the
    // notifications only from what was left in the folder.
    AppRun run(dir.path, kEvening);
    auto& service = run.service();
    service.RegisterNotificationChannel(channel);
    first = service.SendNotification(full, "news");
    second = service.SendNotification(once, "news");
    EXPECT_NE(first, second);
  }
  // One minute later neither notification is due yet, so both must still be waiting with their
  // fire times untouched.
  AppRun later(dir.path, kEvening.AddSeconds(60));
  auto& service = later.service();
  ASSERT_EQ(service.GetNotificationChannels().size(), 1u);
  EXPECT_EQ(service.GetNotificationChannels()[0], channel);
  auto scheduled = service.ScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 2u);
  // The order is that of sending, not of firing: this one is due on 2 January, yet it comes before
  // the one due on 24 December.
  EXPECT_EQ(scheduled[0].id, first);
  EXPECT_EQ(scheduled[0].channel, "news");
  EXPECT_EQ(scheduled[0].notification, full);
  EXPECT_EQ(scheduled[1].id, second);
  EXPECT_EQ(scheduled[1].notification, once);
  // Ids run on from the earlier run's: a new one is never an old one's.
  const int32_t third = service.SendNotification(once, "news");
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
}

TEST(NotificationService, SendingUnderAnExplicitIdReplacesTheNotificationWithThatId) {
  TempDir dir;
  AppRun run(dir.path, kEvening);
  auto& service = run.service();
  service.RegisterNotificationChannel(Channel("news"));
  const int32_t id = service.SendNotification(At(kEvening.AddDays(1), kDay, "First"), "news");
  // The id is still in use, so the entry is replaced, not joined by a second one: the count stays
  // at one and the title becomes "Second".
  service.SendNotificationWithExplicitID(At(kEvening.AddDays(2), kDay, "Second"), "news", id);
  auto scheduled = service.ScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].id, id);
  EXPECT_EQ(scheduled[0].notification.title, "Second");
  service.CancelScheduledNotification(id);
  EXPECT_TRUE(service.ScheduledNotifications().empty());
}

// How a notification due by the clock is shown: once, then moved on by its interval (missed
// repeats are not made up) or dropped.
struct DueCase {
  const char* name;
  int64_t secondsAfterScheduling;  // when the clock is read, from the evening the test schedules at
  std::optional<int64_t> repeat;
  // Expected number of showings, checked against both the received events and the service's own
  // list.
  int shown;
  // The fire time left in the schedule afterwards; nullopt means the schedule must be empty.
  std::optional<DateTime> nextFire;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const DueCase& c, std::ostream* os) {
  *os << c.name;
}

class NotificationDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(NotificationDue, IsShownOnceAndMovesOn) {
  const DueCase& c = GetParam();
  TempDir dir;
  AppRun run(dir.path, kEvening);
  auto& service = run.service();
  service.RegisterNotificationChannel(Channel("news"));
  const int32_t id = service.SendNotification(At(kEvening.AddDays(1), c.repeat), "news");
  // Atomic because the handler adds to it on the service's thread while the test reads it on the
  // main one.
  std::atomic<int> received{0};
  service.SubscribeReceived([&](const NotificationIntentData& d) {
    if (d.id == id) ++received;
  });
  run.Frame();
  // The clock jumps in one step, so for the late case several repeats go by with no frame in
  // between.
  run.clock->Advance(c.secondsAfterScheduling);
  run.Deliver();
  run.Deliver();  // a second look at the same moment shows nothing more
  EXPECT_EQ(received.load(), c.shown);
  EXPECT_EQ(static_cast<int>(service.shown().size()), c.shown);
  auto scheduled = service.ScheduledNotifications();
  if (c.nextFire) {
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.fireTime, *c.nextFire)
        << FormatStamp(scheduled[0].notification.fireTime);
  } else {
    EXPECT_TRUE(scheduled.empty());
  }
}

// The notification is first due one day after scheduling. In ThreeAndAHalfDaysLate the clock is
// read at day 4.5: the showing due at day 1 happens once, the repeats of days 2, 3 and 4 are
// skipped, and the next is day 5. Reading exactly at the fire time already counts as due, while
// one second earlier does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationDue,
    ::testing::Values(DueCase{"OneSecondEarly", kDay - 1, kDay, 0, kEvening.AddDays(1)},
                      DueCase{"AtItsTime", kDay, kDay, 1, kEvening.AddDays(2)},
                      DueCase{"ThreeAndAHalfDaysLate", kDay * 4 + kDay / 2, kDay, 1, kEvening.AddDays(5)},
                      DueCase{"HourlyAtItsTime", kDay, 3600, 1, kEvening.AddDays(1).AddSeconds(3600)},
                      DueCase{"ShownOnceThenGone", kDay + 5, std::nullopt, 1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotificationService, TheReceivedEventComesOnTheServicesThreadAndPostedLinesOnTheMainThread) {
  TempDir dir;
  AppRun run(dir.path, kEvening);
  auto& service = run.service();
  service.RegisterNotificationChannel(Channel("news"));
  // Both fall due at the same second, so only the order of sending can decide which comes first.
  service.SendNotification(At(kEvening.AddSeconds(10), std::nullopt, "First"), "news");
  service.SendNotification(At(kEvening.AddSeconds(10), std::nullopt, "Second"), "news");
  std::mutex m;
  std::vector<std::thread::id> handlerThreads;
  service.SubscribeReceived([&](const NotificationIntentData& d) {
    {
      // Guards the vector, which is filled away from the main thread. The inner block releases the
      // lock before the log line is posted.
      std::lock_guard lock(m);
      handlerThreads.push_back(std::this_thread::get_id());
    }
    // Called on the service's thread, but the line is only handed over here; the main thread
    // writes it, as the checks on WriterOf confirm.
    service.PostLog(LogLevel::Info, "got " + d.notification.title);
  });
  run.clock->Advance(10);
  run.Deliver();
  ASSERT_EQ(handlerThreads.size(), 2u);
  EXPECT_NE(handlerThreads[0], std::this_thread::get_id());
  // Both lines in the order the notifications came, written by this thread.
  std::vector<std::string> got = run.LinesWith("got ");
  EXPECT_EQ(got, (std::vector<std::string>{"got First", "got Second"}));
  EXPECT_EQ(run.WriterOf("got First"), std::this_thread::get_id());
  EXPECT_EQ(run.WriterOf("got Second"), std::this_thread::get_id());
}

TEST(NotificationService, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  TempDir dir;
  AppRun run(dir.path, kEvening);
  auto& service = run.service();
  service.RegisterNotificationChannel(Channel("news"));
  service.SendNotification(At(kEvening.AddSeconds(1), std::nullopt), "news");
  std::atomic<int> second{0};
  // Subscribed before the counting handler, so the exception comes while another handler is still
  // to be called. It must neither stop that one nor escape the service's thread, where an uncaught
  // exception would end the program.
  service.SubscribeReceived([](const NotificationIntentData&) { throw std::runtime_error("no title"); });
  service.SubscribeReceived([&](const NotificationIntentData&) { ++second; });
  run.clock->Advance(1);
  run.Deliver();
  EXPECT_EQ(second.load(), 1);
  // The logged line carries the exception's own text.
  EXPECT_EQ(run.LinesWith("A received-notification handler failed: no title").size(), 1u);
}

TEST(NotificationService, OnceUnsubscribeReturnsTheHandlerHasFinishedAndNeverRunsAgain) {
  TempDir dir;
  AppRun run(dir.path, kEvening);
  auto& service = run.service();
  service.RegisterNotificationChannel(Channel("news"));
  // Repeats every second, so a second showing falls due after the handler is gone and can prove
  // that it stays silent.
  service.SendNotification(At(kEvening.AddSeconds(1), 1), "news");
  std::atomic<bool> started{false}, finished{false};
  std::atomic<int> calls{0};
  const int subscription = service.SubscribeReceived([&](const NotificationIntentData&) {
    ++calls;
    // Set before the sleep, with `finished` set after it: between the two the handler is known to
    // be in the middle of its work.
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    finished = true;
  });
  run.clock->Advance(1);
  run.Frame();
  while (!started) std::this_thread::yield();
  // Called while the handler is most likely still asleep, so it has to wait for it. Captured
  // locals may be destroyed safely only if no call is still running when this returns.
  service.UnsubscribeReceived(subscription);
  EXPECT_TRUE(finished.load());
  EXPECT_FALSE(service.Subscribed(subscription));
  run.clock->Advance(1);
  run.Deliver();
  // Two showings but one call: the second notification did appear, and only the removed handler
  // missed it.
  EXPECT_EQ(service.shown().size(), 2u);
  EXPECT_EQ(calls.load(), 1);
}

TEST(NotificationService, WhatFellDueWhileTheGameWasClosedWentToTheTrayWithoutAnEvent) {
  TempDir dir;
  int32_t daily = 0;
  {
    AppRun run(dir.path, kEvening);
    auto& service = run.service();
    service.RegisterNotificationChannel(Channel("news"));
    daily = service.SendNotification(At(kEvening.AddDays(1), kDay, "Daily"), "news");
    service.SendNotification(At(kEvening.AddDays(1), std::nullopt, "Once"), "news");
  }
  // Two days and an hour on, the daily one has missed day 1 and day 2. It still gets one log line,
  // not two, and with the one-off that makes the two lines expected below; its next showing is day
  // 3.
  AppRun later(dir.path, kEvening.AddDays(2).AddSeconds(3600));
  auto& service = later.service();
  std::atomic<int> received{0};
  service.SubscribeReceived([&](const NotificationIntentData&) { ++received; });
  later.Deliver();
  EXPECT_EQ(received.load(), 0);
  EXPECT_EQ(later.LinesWith("was shown while the game was closed").size(), 2u);
  auto scheduled = service.ScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].id, daily);
  EXPECT_EQ(scheduled[0].notification.fireTime, kEvening.AddDays(3));
}

TEST(NotificationService, ADamagedScheduleIsSetAsideAndTheServiceStartsEmpty) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "notifications");
  // Cut off in the middle of an object, so it cannot be parsed as JSON.
  const std::string garbage = "{\"channels\": [ {\"id\": 3";
  ASSERT_TRUE(WriteFileAtomic(dir.path / "notifications" / "schedule.json", garbage));
  AppRun run(dir.path, kEvening);
  auto& service = run.service();
  EXPECT_TRUE(service.GetNotificationChannels().empty());
  EXPECT_TRUE(service.ScheduledNotifications().empty());
  EXPECT_EQ(run.LinesWith("The notification schedule").size(), 1u);
  // The unreadable content is kept unchanged under another name, so the new schedule does not
  // overwrite it.
  EXPECT_EQ(ReadWholeFile(dir.path / "notifications" / "schedule.json.damaged"), garbage);
  // And it goes on working: a new schedule is written in the old one's place.
  service.RegisterNotificationChannel(Channel("news"));
  EXPECT_NE(service.SendNotification(At(kEvening.AddDays(1), kDay), "news"), 0);
  run.Frame();  // the changes reach the file at the end of the frame
  // Opened while the first run is still alive, so it sees only what has already been written.
  // Without the frame above, the new notification might not be in the file yet.
  AppRun later(dir.path, kEvening);
  EXPECT_EQ(later.service().ScheduledNotifications().size(), 1u);
}

TEST(NotificationService, TheLaunchingNotificationIsTheOneTapped) {
  TempDir dir;
  int32_t id = 0;
  {
    AppRun run(dir.path, kEvening);
    run.service().RegisterNotificationChannel(Channel("news"));
    id = run.service().SendNotification(At(kEvening.AddDays(1), kDay, "Tap me"), "news");
    // A run that was not opened from a notification has no launching one, even with a notification
    // scheduled.
    EXPECT_FALSE(run.service().GetLastNotificationIntent());
  }
  AppRun later(dir.path, kEvening.AddDays(1).AddSeconds(30));
  auto& service = later.service();
  // An id that was never given out is refused and logged, and the launching notification stays
  // unset.
  EXPECT_FALSE(service.LaunchedFrom(id + 100));
  EXPECT_FALSE(service.GetLastNotificationIntent());
  EXPECT_EQ(later.LinesWith("No notification " + std::to_string(id + 100)).size(), 1u);
  ASSERT_TRUE(service.LaunchedFrom(id));
  auto intent = service.GetLastNotificationIntent();
  ASSERT_TRUE(intent);
  EXPECT_EQ(intent->id, id);
  EXPECT_EQ(intent->channel, "news");
  EXPECT_EQ(intent->notification.title, "Tap me");
  // The repeating entry's next showing is a day later, so the intent has to keep the fire time of
  // the showing that was tapped.
  EXPECT_EQ(intent->notification.fireTime, kEvening.AddDays(1));  // as it was shown
}

TEST(NotificationService, WithoutADataFolderTheScheduleLivesInMemory) {
  EngineSetup setup;
  // Only the clock is set, with no data folder. The engine is built directly because AppRun takes
  // a folder.
  setup.clock = std::make_unique<FixedClock>(kEvening);
  Engine engine(std::move(setup));
  auto& service = notifications::NotificationService::Of(engine);
  // Asking again for the same engine gives the same service, so callers share one schedule.
  EXPECT_EQ(&service, &notifications::NotificationService::Of(engine));
  service.RegisterNotificationChannel(Channel("news"));
  EXPECT_NE(service.SendNotification(At(kEvening.AddDays(1), kDay), "news"), 0);
  EXPECT_EQ(service.ScheduledNotifications().size(), 1u);
  // Having nowhere to save is a normal setup here, so it must not be logged as a failure.
  EXPECT_FALSE(engine.log().Contains("cannot be saved"));
}

}  // namespace
}  // namespace cf::notification_test
