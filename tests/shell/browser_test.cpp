// Opening links: only http(s) links go out, every link is logged, and xdg-open (when switched on)
// gets the link as one argument that no shell reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/platform/browser.h"
#include "tests/game/temp_dir.h"

namespace cf {
namespace {

TEST(ScreenLinks, OnlyHttpAndHttpsLinksWithoutSpacesAreOpenable) {
  struct Case {
    const char* link;
    bool openable;
  } cases[] = {
      {"https://store.example.com/app?id=1", true},
      {"http://example.com", true},
      {"https://", false},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nrm", false},
      {"HTTPS://EXAMPLE.COM", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableLink(c.link), c.openable) << c.link;
}

TEST(ScreenLinks, TheLocalBrowserLogsEachLinkAndRefusesOthersWithoutLaunching) {
  Log log;
  LocalBrowser browser(log, false);
  EXPECT_TRUE(browser.OpenURL("https://support.example.com/help"));
  EXPECT_TRUE(log.Contains("browser: open https://support.example.com/help"));
  EXPECT_FALSE(browser.OpenURL("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("not an http(s) link"));
  EXPECT_EQ(browser.requested().size(), 2u);
}

TEST(ScreenLinks, TheEngineGivesALoggingBrowserThatDoesNotLaunchUnlessSwitchedOn) {
  unsetenv("CHAINFALL_OPEN_LINKS");
  Engine engine;
  Browser& browser = BrowserModule::Of(engine);
  EXPECT_EQ(&BrowserModule::Of(engine), &browser) << "installed once";
  auto* local = dynamic_cast<LocalBrowser*>(&browser);
  ASSERT_TRUE(local);
  EXPECT_FALSE(local->launchesDesktop());
}

TEST(ScreenLinks, XdgOpenGetsTheLinkAsOneArgumentThatNoShellReads) {
  TempDir dir;
  // A stand-in xdg-open that writes how many arguments it got and the first one.
  const auto fake = dir.path / "xdg-open";
  const auto out = dir.path / "args.txt";
  {
    std::ofstream script(fake);
    // Written whole and then put in place, so the test never reads a half-written file.
    script << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" << out.string() << ".part' && mv '"
           << out.string() << ".part' '" << out.string() << "'\n";
  }
  chmod(fake.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (dir.path.string() + ":" + savedPath).c_str(), 1);

  Log log;
  LocalBrowser browser(log, true);
  const std::string link = "https://example.com/a;touch${IFS}" + (dir.path / "pwned").string() + "&x=$(id)";
  EXPECT_TRUE(browser.OpenURL(link));
  // The launch is in the background; a busy machine may take a while.
  for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setenv("PATH", savedPath.c_str(), 1);

  std::ifstream in(out);
  std::string count, first;
  std::getline(in, count);
  std::getline(in, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, link);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "pwned"));
}

}  // namespace
}  // namespace cf
