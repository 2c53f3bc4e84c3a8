// Links planted in the data folder and file-size limits: a save never writes through a link into
// another file, and a limit fails the write like a full disk instead of killing the game.
#include <climits>

#include "tests/persistence/save_fixture.h"

namespace cf::test {
namespace {

SaveData Played(int level) {
  SaveData d = SaveDataController::FirstRunRecord(GameDefaults(), kCommonBallCount);
  d.level = level;
  d.dia = 700 - kChangeNum;
  return d;
}

TEST(SaveLinks, APlantedLinkNeverRedirectsAWrite) {
  struct Case {
    const char* link;  // inside the data folder; it points at the victim (a folder's link at its folder)
    bool folder;
    bool saved, logged;
  } cases[] = {
      {"ad/ad_js.json.tmp", false, true, true},  // removed, and the temporary file made anew
      {"ad/ad_js.json", false, true, true},      // replaced by the new save (not kept as the backup)
      {"ad/ad_js.json.bak", false, true, true},
      {"ad/ad_js.json.bak.tmp", false, true, true},
      {"other/promo.json", false, true, false},
      {"global/global.json", false, true, false},
      {"other/analytics.json", false, true, false},
      {"ad", true, false, false},  // the decoy "ad/ad_cash.json" cannot be written either
      {"other", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    TempFolder tmp, elsewhere;
    const fs::path victim = elsewhere.path() / "victim";
    WriteFile(victim, "the victim's own bytes");
    World world(tmp.path());
    SaveDataController& controller = world.controller();
    ASSERT_TRUE(controller.SaveUserData(Played(3)));
    ASSERT_TRUE(controller.SaveUserLog("none", 999, 0, "login", 0, -kChangeNum));
    const fs::path planted = tmp.path() / c.link;
    fs::remove_all(planted);
    fs::create_symlink(c.folder ? elsewhere.path() : victim, planted);
    world.log().Clear();

    EXPECT_EQ(controller.SaveUserData(Played(4)), c.saved);
    EXPECT_EQ(controller.SaveUserLog("dia", 999, 20, "dailybonus", 0, 720 - kChangeNum), c.logged);

    EXPECT_EQ(ReadFile(victim), "the victim's own bytes");
    size_t entries = 0;
    for (auto it = fs::directory_iterator(elsewhere.path()); it != fs::directory_iterator(); ++it) ++entries;
    EXPECT_EQ(entries, 1u) << "nothing was written beside the victim";
    if (!c.saved || !c.logged) {
      EXPECT_GE(world.log().Count("is a symbolic link, and the game's files are never reached through one"),
                1);
    }
    // What was saved is a plain file of the data folder and reads back.
    std::optional<std::string> json =
        SaveDataController::Decrypt(ReadFile(tmp.path() / "ad/ad_js.json"), kKey);
    if (c.saved) {
      EXPECT_FALSE(fs::is_symlink(tmp.path() / "ad/ad_js.json"));
      ASSERT_TRUE(json.has_value());
      EXPECT_EQ(LastRecordFromJson(*json).value_or(SaveData{}).level, 4);
    }
  }
}

TEST(SaveLinks, ASaveThatIsALinkIsNotReadThroughButSetAside) {
  TempFolder tmp, elsewhere;
  const fs::path other = elsewhere.path() / "someone_elses_save";
  WriteFile(other, SaveDataController::Encrypt(ToJson(SaveList{{Played(50)}}), kKey));
  const std::string otherBytes = ReadFile(other);
  fs::create_directories(tmp.path() / "ad");
  fs::create_symlink(other, tmp.path() / "ad/ad_js.json");
  World world(tmp.path());
  LoadResult r = world.controller().LoadUserData(GameDefaults(), kRules);
  EXPECT_EQ(r.status, LoadStatus::DamagedFreshStart);
  EXPECT_EQ(r.data.level, 1);
  EXPECT_TRUE(fs::is_symlink(tmp.path() / "ad/ad_js.json.unreadable-20210503-150405")) << "the link itself";
  EXPECT_FALSE(fs::is_symlink(tmp.path() / "ad/ad_js.json"));
  EXPECT_EQ(ReadFile(other), otherBytes);
  EXPECT_EQ(world.log().Count("it is a symbolic link"), 1);
}

// Without the game ignoring SIGXFSZ, the first write past the limit killed it on the spot.
TEST(SaveLinks, AFileSizeLimitFailsTheWriteLikeAFullDisk) {
  TempFolder tmp;
  std::string before;
  {
    World world(tmp.path());
    ASSERT_TRUE(world.controller().SaveUserData(Played(3)));
    ASSERT_TRUE(world.controller().SaveUserLog("none", 999, 0, "login", 0, -kChangeNum));
    before = ReadFile(tmp.path() / "ad/ad_js.json");
  }
  const std::string logBefore = ReadFile(tmp.path() / "other/promo.json");
  pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);  // as a fresh process has it
    World world(tmp.path());
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 40;  // smaller than a save or a gain-log record
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool saved = world.controller().SaveUserData(Played(4));
    const bool logged = world.controller().SaveUserLog("dia", 999, 20, "dailybonus", 0, 720 - kChangeNum);
    ::_exit(saved || logged ? 1 : world.log().Count("File too large") == 2 ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(tmp.path() / "ad/ad_js.json"), before) << "the old save is byte for byte as it was";
  EXPECT_EQ(ReadFile(tmp.path() / "other/promo.json"), logBefore);
  EXPECT_FALSE(fs::exists(tmp.path() / "ad/ad_js.json.tmp"));
}

}  // namespace
}  // namespace cf::test
