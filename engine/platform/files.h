#pragma once
// The game's private data folder and the file operations the saves need.
//
// Writes that replace a file go through a temporary file in the same folder that is written,
// flushed and synced before it is renamed over the old one, so a crash or a full disk leaves the
// old content or the new one, never a torn file. Appends that fail are cut back to the length the
// file had before, so earlier content is never lost or followed by a torn tail.
//
// None of these follows a symbolic link at the end of a path: a link planted in the data folder
// (as a file or as one of the game's folders) makes the call fail instead of redirecting a save
// into another file. The temporary file is always created new (O_EXCL). A file-size limit makes a
// write fail with EFBIG, like a full disk, instead of killing the game with SIGXFSZ.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/module.h"

namespace cf {

class Engine;

// What a file operation did: ok, or why not (the system's reason, with the path).
struct FileResult {
  bool ok = true;
  std::string error;

  explicit operator bool() const { return ok; }
  static FileResult Ok() { return {}; }
  static FileResult Fail(std::string why) { return {false, std::move(why)}; }
};

// Whether writes are on the disk when they return (the file and its folder synced). On for every
// real data folder; a run whose data folder is thrown away at its end (the demo, a level file tried
// out) turns it off, as syncing files about to be deleted only costs time.
void SetDurableWrites(bool on);
bool DurableWrites();

// The whole content of a file; nothing (and the reason in *error) when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error = nullptr);

// The folder and its parents, created when missing.
FileResult EnsureFolder(const std::filesystem::path& folder);

// Replaces the content of file as one step: temporary file beside it, write, fsync, rename, then
// the folder is synced. On failure the old file is untouched and the temporary file removed.
FileResult WriteFileAtomic(const std::filesystem::path& file, std::string_view content);

// Adds content at the end of file (created when missing). With sync the data is on the disk when
// this returns. On failure the file is cut back to its earlier length.
FileResult AppendToFile(const std::filesystem::path& file, std::string_view content, bool sync);

// Makes backup hold what file holds now (a hard link where the file system has them, else a
// copy written atomically). The file itself is not touched.
FileResult KeepBackup(const std::filesystem::path& file, const std::filesystem::path& backup);

// Renames file to "<name>.<tag>" beside it ("<name>.<tag>-2" and so on if that is taken), so that
// a damaged file is kept for inspection and never overwritten. The new path goes to *movedTo.
FileResult MoveAside(const std::filesystem::path& file, const std::string& tag,
                     std::filesystem::path* movedTo = nullptr);

// The per-user folder of an app, created (mode 0700) when missing, with a '/' at its end:
// $XDG_DATA_HOME/<org>/<app>/, or ~/.local/share/<org>/<app>/ when XDG_DATA_HOME is not set. It is
// the folder SDL_GetPrefPath gives, so saves stay where earlier versions of the game kept them.
// Nothing (and why) when neither variable is set or a folder cannot be made.
std::optional<std::string> UserDataFolder(const std::string& org, const std::string& app,
                                          std::string* error = nullptr);

// The app's private data folder, injected into the engine as a module: the command line's
// --data-dir or the platform's per-user folder in the game, a temporary folder in tests.
class DataFolder : public Module {
 public:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }
  // A path inside the folder, from a relative name such as "ad/ad_js.json".
  std::filesystem::path Path(const std::string& relative) const { return root_ / relative; }

  // The engine's data folder; nullptr when none was given.
  static DataFolder* Of(const Engine& engine);

 private:
  std::filesystem::path root_;
};

}  // namespace cf
