// A game killed while it saves: a child process saves in a loop and is killed with SIGKILL at a
// random moment, round after round. After every kill the save reads back, and it holds the last
// save the child finished or the one it was in the middle of, never anything older or torn.
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "tests/persistence/save_fixture.h"

namespace cf::test {
namespace {

SaveData AtLevel(int level) {
  SaveData d = SaveDataController::FirstRunRecord(GameDefaults(), kCommonBallCount);
  d.level = level;
  d.dia = level * 20 - kChangeNum;
  d.commonBall = {0, level % 24};
  return d;
}

// The child: a game start (the save is loaded), then one save after another, each a level further,
// telling the parent through the pipe every level whose save has returned.
[[noreturn]] void SaveForEver(const fs::path& folder, int pipe) {
  World world(folder);
  SaveDataController& controller = world.controller();
  int level = controller.LoadUserData(GameDefaults(), kRules).data.level;
  for (;;) {
    ++level;
    if (!controller.SaveUserData(AtLevel(level))) ::_exit(3);
    if (::write(pipe, &level, sizeof level) != sizeof level) ::_exit(4);
  }
}

TEST(SaveKilled, AfterEveryKillTheSaveHoldsTheLastOrTheUnfinishedSave) {
  TempFolder tmp;
  std::mt19937 random(20240611);
  int known = 0;  // the level the save held after the last round
  int rounds = 0, killedMidSave = 0;
  const auto start = std::chrono::steady_clock::now();
  while (rounds < 40 || std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
    if (rounds >= 400) break;
    ++rounds;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForEver(tmp.path(), fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(500, 25000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself: " << status;
    // A child that found no save wrote the first run's record (level 1) before its first report.
    int finished = std::max(known, 1), level = 0;
    while (::read(fds[0], &level, sizeof level) == sizeof level) finished = level;
    ::close(fds[0]);

    World world(tmp.path());
    LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
    if (known == 0 && r.status == LoadStatus::FirstRun) continue;  // killed before the first save ended
    ASSERT_EQ(r.status, LoadStatus::Loaded) << "round " << rounds << ": " << world.log().Lines().back().text;
    ASSERT_EQ(world.ErrorsAndWarnings(), 0);
    // The unfinished save may already stand in the file: it is renamed into place before the call
    // returns.
    ASSERT_TRUE(r.data.level == finished || r.data.level == finished + 1)
        << "round " << rounds << ": the save holds level " << r.data.level << ", the child had finished "
        << finished;
    // Whole: the record of that level, or the first run's (level 1) written by the first start.
    SaveData expected = r.data.level == 1
                            ? SaveDataController::FirstRunRecord(GameDefaults(), kCommonBallCount)
                            : AtLevel(r.data.level);
    expected.saveDate = r.data.saveDate;
    ASSERT_EQ(r.data, expected) << "round " << rounds;
    killedMidSave += r.data.level != finished;
    known = r.data.level;
  }
  EXPECT_GT(known, 1) << "saves were made between the kills";
  RecordProperty("rounds", rounds);
  RecordProperty("killed_mid_save", killedMidSave);
  std::printf("%d rounds, %d levels saved, %d kills after the last save was in place\n", rounds, known,
              killedMidSave);
}

}  // namespace
}  // namespace cf::test
