// The daily reminder: each start of the game registers the channel "default_channel_id" and leaves
// one reminder for the same time the next day, repeating daily; a notification that arrives while
// the game runs is written to the debug log once, from the main thread.
#include <gtest/gtest.h>

#include <atomic>

#include "shell/mobile_noti_manager.h"
#include "tests/game/temp_dir.h"
#include "tests/notifications/notification_world.h"
#include "tests/shell/shell_world.h"

namespace cf::notification_test {
namespace {

using notifications::Importance;
using notifications::Notification;
using notifications::NotificationChannel;

constexpr int64_t kDay = 86400;
const DateTime kEvening{2026, 12, 23, 20, 15, 0};

// A scene holding only the notification components, as the game scene holds them.
constexpr const char* kScene = "Reminder";

struct ReminderRun : AppRun {
  ReminderRun(const std::filesystem::path& folder, DateTime now) : AppRun(folder, now) {
    engine->RegisterScene(kScene, [](Engine& e) {
      Object& o = e.CreateObject("MobileNotiManager");
      o.AddComponent<MobileNotiManagerAND>();
      o.AddComponent<MobileNotiManagerIOS>();
    });
  }
  // Loads the scene (again) and runs its first frame: one start of the component.
  MobileNotiManagerAND& StartScene() {
    engine->LoadScene(kScene);
    Frame();
    auto* manager = engine->FindObjectOfType<MobileNotiManagerAND>();
    EXPECT_TRUE(manager);
    return *manager;
  }
};

NotificationChannel ExpectedChannel() {
  NotificationChannel c;
  c.id = "default_channel_id";
  c.name = "Game News Channel";
  c.description = "For Generic notifications";
  c.importance = Importance::Default;
  return c;  // badge, lights, vibration, do-not-disturb off; visibility 0; no pattern
}

Notification ExpectedReminder(DateTime fire) {
  Notification n;  // every other option zero, off or empty
  n.title = "Hey my friend!";
  n.text = "Come back and play for fun!";
  n.smallIcon = "noti_small_icon";
  n.largeIcon = "noti_large_icon";
  n.fireTime = fire;
  n.repeatInterval = kDay;
  return n;
}

TEST(NotificationReminder, AStartAt2015LeavesOneDailyReminderFor2015TheNextDay) {
  TempDir dir;
  ReminderRun run(dir.path, kEvening);
  MobileNotiManagerAND& manager = run.StartScene();
  EXPECT_EQ(manager.androidDefaultNotiChannel, ExpectedChannel());
  auto scheduled = run.service().ScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_NE(manager.identifier, 0);
  EXPECT_EQ(scheduled[0].id, manager.identifier);
  EXPECT_EQ(scheduled[0].channel, "default_channel_id");
  EXPECT_EQ(scheduled[0].notification, ExpectedReminder(DateTime{2026, 12, 24, 20, 15, 0}));
  // It repeats: shown at 20:15 the next day, it comes again at 20:15 the day after.
  run.clock->Set(DateTime{2026, 12, 24, 20, 15, 0});
  run.Deliver();
  ASSERT_EQ(run.service().shown().size(), 1u);
  scheduled = run.service().ScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].notification.fireTime, (DateTime{2026, 12, 25, 20, 15, 0}));
}

TEST(NotificationReminder, TheChannelIsRegisteredOnceWithItsSettings) {
  TempDir dir;
  for (int start = 0; start < 3; ++start) {
    ReminderRun run(dir.path, kEvening.AddSeconds(start * 600));
    run.StartScene();
    auto channels = run.service().GetNotificationChannels();
    ASSERT_EQ(channels.size(), 1u) << "start " << start;
    EXPECT_EQ(channels[0], ExpectedChannel());
  }
}

// However the game was started again (the scene loaded again in one run, or the app opened
// again), one reminder is left, for one day after the latest start.
struct RestartCase {
  const char* name;
  bool newRunEachStart;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
  *os << c.name;
}

class NotificationRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(NotificationRestart, StartsDoNotPileUpReminders) {
  TempDir dir;
  std::unique_ptr<ReminderRun> run;
  DateTime now = kEvening;
  std::vector<int32_t> ids;
  for (int start = 0; start < 3; ++start) {
    if (!run || GetParam().newRunEachStart) {
      run.reset();
      run = std::make_unique<ReminderRun>(dir.path, now);
    }
    run->clock->Set(now);
    ids.push_back(run->StartScene().identifier);
    auto scheduled = run->service().ScheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u) << "after start " << start + 1;
    EXPECT_EQ(scheduled[0].id, ids.back());
    EXPECT_EQ(scheduled[0].notification, ExpectedReminder(now.AddDays(1)));
    now = now.AddSeconds(3 * 3600 + 7);
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  // A day after the last start the player is reminded once, not once per start.
  run->clock->Set(now.AddDays(1));
  run->Deliver();
  EXPECT_EQ(run->service().shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotificationRestart,
                         ::testing::Values(RestartCase{"SceneLoadedAgain", false},
                                           RestartCase{"AppOpenedAgain", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NotificationReminder, AReceivedReminderWritesOneLogEntryFromTheMainThread) {
  TempDir dir;
  ReminderRun run(dir.path, kEvening);
  run.StartScene();
  run.StartScene();
  const int32_t id = run.StartScene().identifier;  // three starts in one run
  std::atomic<bool> onServiceThread{false};
  const auto mainThread = std::this_thread::get_id();
  run.service().SubscribeReceived(
      [&](const NotificationIntentData&) { onServiceThread = std::this_thread::get_id() != mainThread; });
  run.clock->Set(kEvening.AddDays(1));
  run.Deliver();
  EXPECT_TRUE(onServiceThread.load());
  const std::string entry =
      "Notification received : " + std::to_string(id) +
      "\n\n Notification received: \n .Title: Hey my friend!\n .Body: Come back and play for "
      "fun!\n .Channel: default_channel_id";
  EXPECT_EQ(run.LinesWith("Notification received : "), std::vector<std::string>{entry});
  EXPECT_EQ(run.WriterOf(entry), mainThread);
}

TEST(NotificationReminder, TheGameOpenedFromTheReminderStartsAsAlways) {
  TempDir dir;
  int32_t id = 0;
  {
    ReminderRun first(dir.path, kEvening);
    id = first.StartScene().identifier;
  }
  // The reminder showed in the tray at 20:15 the next day; the player taps it at 20:40.
  const DateTime tapped = kEvening.AddDays(1).AddSeconds(25 * 60);
  ReminderRun second(dir.path, tapped);
  ASSERT_TRUE(second.service().LaunchedFrom(id));
  EXPECT_EQ(second.LinesWith("was shown while the game was closed").size(), 1u);
  second.StartScene();
  auto intent = second.service().GetLastNotificationIntent();
  ASSERT_TRUE(intent);
  EXPECT_EQ(intent->id, id);
  EXPECT_EQ(intent->channel, "default_channel_id");
  EXPECT_EQ(intent->notification.title, "Hey my friend!");
  auto scheduled = second.service().ScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].notification.fireTime, tapped.AddDays(1));
  EXPECT_TRUE(second.LinesWith("Notification received : ").empty());
}

TEST(NotificationReminder, EachStartWritesTheScheduleOnce) {
  TempDir dir;
  ReminderRun run(dir.path, kEvening);
  run.StartScene();  // the old reminders taken back, the channel registered, the new one sent twice
  EXPECT_EQ(run.service().scheduleWrites(), 1);
  run.Frame(30);  // frames with nothing due write nothing
  EXPECT_EQ(run.service().scheduleWrites(), 1);
  run.clock->Set(kEvening.AddSeconds(90));
  run.StartScene();
  EXPECT_EQ(run.service().scheduleWrites(), 2);
  // What is on disk is what the service holds.
  AppRun reader(dir.path, kEvening.AddSeconds(100));
  auto onDisk = reader.service().ScheduledNotifications();
  auto held = run.service().ScheduledNotifications();
  ASSERT_EQ(onDisk.size(), 1u);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(onDisk[0].id, held[0].id);
  EXPECT_EQ(onDisk[0].notification, ExpectedReminder(kEvening.AddSeconds(90).AddDays(1)));
}

TEST(NotificationReminder, TheGameSceneSchedulesTheReminderWhenItStarts) {
  TempDir dir;
  shell_test::WorldSetup setup = shell_test::WorldSetup::WithData(dir.path);
  setup.start = false;
  shell_test::ShellWorld world(setup);
  world.engine->SetClock(std::make_unique<FixedClock>(kEvening));
  world.Start();
  auto* manager = world.engine->FindObjectOfType<MobileNotiManagerAND>();
  ASSERT_TRUE(manager);
  auto& service = notifications::NotificationService::Of(*world.engine);
  auto scheduled = service.ScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].id, manager->identifier);
  EXPECT_EQ(scheduled[0].notification, ExpectedReminder(kEvening.AddDays(1)));
  EXPECT_TRUE(std::filesystem::exists(dir.path / "notifications" / "schedule.json"));
}

}  // namespace
}  // namespace cf::notification_test
