// The per-user data folder is the one SDL_GetPrefPath names, so saves made by earlier versions of
// the game (which asked SDL) are found where they are.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/files.h"

namespace cf {
namespace {

namespace fs = std::filesystem;

// Sets (or with nullptr unsets) an environment variable for the test's length.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvironmentVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::optional<std::string> SdlsChoice() {
  char* pref = SDL_GetPrefPath("Chainfall", "Chainfall");
  if (!pref) return std::nullopt;
  std::string folder = pref;
  SDL_free(pref);
  return folder;
}

TEST(UserDataFolder, IsTheFolderSdlNamesAndMakesIt) {
  const fs::path root = fs::temp_directory_path() / ("cf_user_folder_" + std::to_string(getpid()));
  fs::create_directories(root / "home");
  struct Case {
    const char* what;
    std::optional<std::string> xdg;  // XDG_DATA_HOME, unset when empty
    std::string home;
  };
  const Case cases[] = {
      {"no XDG_DATA_HOME", std::nullopt, (root / "home").string()},
      {"HOME with a slash at its end", std::nullopt, (root / "home").string() + "/"},
      {"XDG_DATA_HOME", (root / "xdg").string(), (root / "home").string()},
      {"XDG_DATA_HOME with a slash at its end", (root / "xdg2").string() + "/", (root / "home").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    EnvironmentVariable home("HOME", c.home.c_str());
    std::string why;
    const std::optional<std::string> ours = UserDataFolder("Chainfall", "Chainfall", &why);
    ASSERT_TRUE(ours) << why;
    struct stat made {};
    ASSERT_EQ(::stat(ours->c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u) << "only the player may read the saves";
    EXPECT_EQ(ours, SdlsChoice());
    // Asked again, the folder is there already and the answer the same.
    EXPECT_EQ(UserDataFolder("Chainfall", "Chainfall"), ours);
  }
  {
    EnvironmentVariable xdg("XDG_DATA_HOME", nullptr);
    EnvironmentVariable home("HOME", nullptr);
    std::string why;
    EXPECT_FALSE(UserDataFolder("Chainfall", "Chainfall", &why));
    EXPECT_NE(why.find("HOME"), std::string::npos) << why;
  }
  {
    // A file where a folder should be: no folder, and why.
    std::ofstream(root / "blocked") << "a file";
    EnvironmentVariable xdg("XDG_DATA_HOME", (root / "blocked").c_str());
    std::string why;
    EXPECT_FALSE(UserDataFolder("Chainfall", "Chainfall", &why));
    EXPECT_NE(why.find("cannot make"), std::string::npos) << why;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace cf
