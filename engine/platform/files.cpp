#include "engine/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/engine.h"

namespace fs = std::filesystem;

namespace cf {

namespace {

std::string Reason(const std::string& what, const fs::path& path, int err) {
  // O_NOFOLLOW reports a link as the last part of the path as "too many levels of links".
  if (err == ELOOP)
    return what + " \"" + path.string() +
           "\": it is a symbolic link, and the game's files are never reached through one";
  return what + " \"" + path.string() + "\": " + std::strerror(err);
}

// A file-size limit (ulimit -f) would kill the process with SIGXFSZ at the first write past it.
// Ignored, the write fails with EFBIG instead, like a full disk, and the old file stays as it was.
// Set before every write (it costs far less than the write), so that nothing that changed it since
// can bring the signal back.
void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

// Closes a descriptor on every path out of a function.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and tells whether the close itself succeeded (it can report a late write error).
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Writes all of content, going on after short writes; 0 or the error number.
int WriteAll(int fd, std::string_view content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

std::atomic<bool> gDurableWrites{true};

int SyncFd(int fd) {
  if (!gDurableWrites.load(std::memory_order_relaxed)) return 0;
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// After a rename the folder's entry is synced too. Some file systems cannot sync a folder; the
// rename is then as durable as that file system makes it, which is not a failure of the save.
void SyncFolder(const fs::path& folder) {
  if (!gDurableWrites.load(std::memory_order_relaxed)) return;
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) SyncFd(dir.get());
}

}  // namespace

void SetDurableWrites(bool on) {
  gDurableWrites.store(on, std::memory_order_relaxed);
}

bool DurableWrites() {
  return gDurableWrites.load(std::memory_order_relaxed);
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) {
    if (error) *error = Reason("cannot open", file, errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = "\"" + file.string() + "\" is not a regular file";
    return std::nullopt;
  }
  std::string content;
  content.reserve(static_cast<size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = Reason("cannot read", file, errno);
      return std::nullopt;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  return content;
}

FileResult EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_symlink(folder, ec))
    return FileResult::Fail("\"" + folder.string() +
                            "\" is a symbolic link, and the game's files are never reached through one");
  if (fs::is_directory(folder, ec)) return FileResult::Ok();
  fs::create_directories(folder, ec);
  if (ec) return FileResult::Fail("cannot create the folder \"" + folder.string() + "\": " + ec.message());
  if (!fs::is_directory(folder, ec)) return FileResult::Fail("\"" + folder.string() + "\" is not a folder");
  return FileResult::Ok();
}

FileResult WriteFileAtomic(const fs::path& file, std::string_view content) {
  IgnoreFileSizeSignal();
  const fs::path folder = file.parent_path();
  const fs::path temp = fs::path(file).concat(".tmp");
  // The temporary file is always a new one: whatever stands at its name (a file left by a crash,
  // or a link planted to redirect the save elsewhere) is removed, never written through.
  ::unlink(temp.c_str());
  Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid()) return FileResult::Fail(Reason("cannot create", temp, errno));
  int err = WriteAll(fd.get(), content);
  if (err == 0) err = SyncFd(fd.get());
  if (err == 0) err = fd.Close();
  if (err != 0) {
    ::unlink(temp.c_str());
    return FileResult::Fail(Reason("cannot write", temp, err));
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    return FileResult::Fail(Reason("cannot replace", file, err));
  }
  SyncFolder(folder);
  return FileResult::Ok();
}

FileResult AppendToFile(const fs::path& file, std::string_view content, bool sync) {
  IgnoreFileSizeSignal();
  struct stat before {};
  const bool existed = ::lstat(file.c_str(), &before) == 0;
  Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid()) return FileResult::Fail(Reason("cannot open", file, errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileResult::Fail(Reason("cannot inspect", file, errno));
  if (!S_ISREG(st.st_mode)) return FileResult::Fail("\"" + file.string() + "\" is not a regular file");
  const off_t length = st.st_size;
  int err = WriteAll(fd.get(), content);
  if (err == 0 && sync) err = SyncFd(fd.get());
  if (err == 0) {
    err = fd.Close();
    if (err == 0) return FileResult::Ok();
    // A late error from close: cut back through a fresh descriptor below.
  }
  // Cut the torn tail off so the earlier content stays exactly as it was.
  bool restored;
  if (fd.valid()) {
    restored = ::ftruncate(fd.get(), length) == 0;
  } else {
    Descriptor again(::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    restored = again.valid() && ::ftruncate(again.get(), length) == 0;
  }
  if (restored && !existed && length == 0) ::unlink(file.c_str());
  std::string why = Reason("cannot append to", file, err);
  if (!restored) why += " (and it could not be cut back to its earlier length)";
  return FileResult::Fail(why);
}

FileResult KeepBackup(const fs::path& file, const fs::path& backup) {
  // A hard link to a symbolic link would be a link too: only a plain file is kept.
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return FileResult::Fail(Reason("cannot inspect", file, errno));
  if (!S_ISREG(st.st_mode)) return FileResult::Fail("\"" + file.string() + "\" is not a regular file");
  const fs::path temp = fs::path(backup).concat(".tmp");
  ::unlink(temp.c_str());
  if (::link(file.c_str(), temp.c_str()) == 0) {
    if (::rename(temp.c_str(), backup.c_str()) == 0) {
      SyncFolder(backup.parent_path());
      return FileResult::Ok();
    }
    int err = errno;
    ::unlink(temp.c_str());
    return FileResult::Fail(Reason("cannot replace", backup, err));
  }
  // No hard links here (or another reason): copy instead.
  std::string error;
  std::optional<std::string> content = ReadWholeFile(file, &error);
  if (!content) return FileResult::Fail(error);
  return WriteFileAtomic(backup, *content);
}

FileResult MoveAside(const fs::path& file, const std::string& tag, fs::path* movedTo) {
  std::error_code ec;
  fs::path target = fs::path(file).concat("." + tag);
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
    target = fs::path(file).concat("." + tag + "-" + std::to_string(n));
  if (::rename(file.c_str(), target.c_str()) != 0)
    return FileResult::Fail(Reason("cannot move aside", file, errno));
  SyncFolder(file.parent_path());
  if (movedTo) *movedTo = target;
  return FileResult::Ok();
}

DataFolder* DataFolder::Of(const Engine& engine) {
  return engine.GetModule<DataFolder>();
}

std::optional<std::string> UserDataFolder(const std::string& org, const std::string& app,
                                          std::string* error) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base;
  if (xdg && *xdg)
    base = xdg;
  else if (home && *home)
    base = std::string(home) + (home[std::strlen(home) - 1] == '/' ? "" : "/") + ".local/share";
  else {
    if (error) *error = "neither XDG_DATA_HOME nor HOME is set";
    return std::nullopt;
  }
  if (base.back() == '/') base.pop_back();
  std::string folder = base + "/" + (org.empty() ? "" : org + "/") + app + "/";
  // Each folder of the path in turn, as SDL makes them: only the missing ones are new.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = "cannot make " + part + ": " + std::strerror(errno);
      return std::nullopt;
    }
  }
  return folder;
}

}  // namespace cf
