#include "output/replace_file.h"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// Where a pipe, a device or a socket is refused because nothing may wait on it.
constexpr char NotAFileReason[] = "not a regular file";

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The file a chain of symbolic links ends at, which need not exist; a relative link is read
// from the link's own folder. Empty, with errno set, for a loop or a link that cannot be read.
std::string Target(std::string path) {
  constexpr int MaxLinks = 40;  // as many as the kernel follows before it says ELOOP
  for (int followed = 0; followed <= MaxLinks; ++followed) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string link(static_cast<std::size_t>(status.st_size) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return "";
    link.resize(static_cast<std::size_t>(length));
    path = link.starts_with('/') ? link : FolderOf(path) + link;
  }
  errno = ELOOP;
  return "";
}

// Opens a new, empty file in the folder of path and sets temporary to its name.
constexpr std::string_view TemporaryPrefix = ".lurdan-";

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  temporary = FolderOf(path) + std::string(TemporaryPrefix) + "XXXXXX";
  return mkostemp(temporary.data(), O_CLOEXEC);
}

// Why no temporary could be made beside path, from the error of its making.
std::string CreationFailure(const std::string& path, int error) {
  if (error == ENOENT) {
    const std::string folder = FolderOf(path).empty() ? "." : FolderOf(path);
    struct stat status;
    if (stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return NoNewFilesReason;
  }
  return EnglishReason(error);
}

// Stops at the first failure, an interrupting signal included.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// What a new file gets: everything the umask allows.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Waits in ppoll until fd is ready for events, or, with a timeout, that many milliseconds at
// most; false when a signal ended the wait (errno EINTR) or polling failed.
bool Wait(int fd, short events, const sigset_t* mask, int timeoutMs = -1) {
  pollfd watched{fd, events, 0};
  const timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1'000'000L};
  return ppoll(&watched, fd < 0 ? 0 : 1, timeoutMs < 0 ? nullptr : &timeout, mask) >= 0;
}

// Opens a pipe (or a device) for writing without blocking: a pipe without a reader says ENXIO
// at once, and is asked again every few milliseconds, in ppoll, where a stop signal ends the
// wait.
int OpenWaiting(const std::string& path, const sigset_t* mask) {
  constexpr int AskAgainMs = 5;
  for (;;) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO) return fd;
    if (!Wait(-1, 0, mask, AskAgainMs)) return -1;
  }
}

// Writes all of bytes to a non-blocking fd, waiting for room where it must.
bool WriteAllWaiting(int fd, std::string_view bytes, const sigset_t* mask) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno != EAGAIN || !Wait(fd, POLLOUT, mask)) {
      return false;
    }
  }
  return true;
}

std::string WriteDirectly(const std::string& path, std::string_view bytes, const sigset_t* mask) {
  const int fd = OpenWaiting(path, mask);
  if (fd < 0) return EnglishReason(errno);
  const bool written = WriteAllWaiting(fd, bytes, mask);
  const int error = errno;
  if (close(fd) != 0 && written) return EnglishReason(errno);
  return written ? "" : EnglishReason(error);
}

// The new file takes the old one's place with its mode, and its owner and group where we may
// give them (a user may not give a file away, but may give it any group of theirs).
bool TakeOver(int fd, const std::optional<struct stat>& old) {
  if (!old) return fchmod(fd, NewFileMode()) == 0;
  if (fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM) return false;
  return fchmod(fd, old->st_mode & 07777) == 0;
}

}  // namespace

// The system's words in English whatever the user's language, so that a program can tell one
// reason from another by them and say it in its own language.
std::string EnglishReason(int error) {
  static const locale_t english = newlocale(LC_ALL_MASK, "C", locale_t{});
  return english != locale_t{} ? strerror_l(error, english) : std::strerror(error);
}

std::string CheckReplaceable(const std::string& path) {
  const std::string target = Target(path);
  if (target.empty()) return EnglishReason(errno);
  struct stat status;
  if (stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return EnglishReason(EISDIR);
    if (S_ISSOCK(status.st_mode)) return EnglishReason(ENXIO);  // what opening a socket says
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return EnglishReason(errno);
    if (!S_ISREG(status.st_mode)) return "";
    // Replacing another user's file would make it ours.
    if (geteuid() != 0 && status.st_uid != geteuid()) return EnglishReason(EPERM);
  }
  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0) return CreationFailure(target, errno);
  close(fd);
  unlink(temporary.c_str());
  return "";
}

std::string Prepare(const std::string& path, std::string_view bytes, const TWaits& waits,
                    TPrepared& prepared) {
  prepared = {};
  const std::string target = Target(path);
  if (target.empty()) return EnglishReason(errno);
  struct stat status;
  const bool exists = stat(target.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) return EnglishReason(EISDIR);
  if (exists && S_ISSOCK(status.st_mode)) return EnglishReason(ENXIO);  // what opening one says
  // A device or a pipe cannot be replaced by a file, and must not be.
  if (exists && !S_ISREG(status.st_mode)) {
    if (waits.Mask == nullptr) return NotAFileReason;
    return WriteDirectly(target, bytes, waits.Mask);
  }

  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0) return CreationFailure(target, errno);
  int error = 0;
  if (!WriteAll(fd, bytes) || !TakeOver(fd, exists ? std::optional(status) : std::nullopt) ||
      fsync(fd) != 0) {
    error = errno;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return EnglishReason(error);
  }
  prepared = {temporary, target};
  return "";
}

std::string Commit(TPrepared& prepared) {
  if (prepared.Temporary.empty()) return "";
  const int error = rename(prepared.Temporary.c_str(), prepared.Target.c_str()) == 0 ? 0 : errno;
  if (error != 0) unlink(prepared.Temporary.c_str());
  prepared = {};
  return error == 0 ? "" : EnglishReason(error);
}

void Abandon(TPrepared& prepared) {
  if (!prepared.Temporary.empty()) unlink(prepared.Temporary.c_str());
  prepared = {};
}

std::string ReplaceFile(const std::string& path, std::string_view bytes, const TWaits& waits) {
  TPrepared prepared;
  const std::string reason = Prepare(path, bytes, waits, prepared);
  return reason.empty() ? Commit(prepared) : reason;
}

bool IsSpecialFile(const std::string& path) {
  const std::string target = Target(path);
  struct stat status;
  return !target.empty() && stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
         !S_ISDIR(status.st_mode);
}

namespace {

// The null device: what goes there is dropped, so it is never "the same file" as another
// output, however often it is named.
bool IsNullDevice(const std::string& path) {
  struct stat file, null;
  return stat(path.c_str(), &file) == 0 && S_ISCHR(file.st_mode) && stat("/dev/null", &null) == 0 &&
         S_ISCHR(null.st_mode) && file.st_rdev == null.st_rdev;
}

}  // namespace

bool SameTarget(const std::string& a, const std::string& b) {
  if (IsNullDevice(a) || IsNullDevice(b)) return false;
  const std::string first = Target(a);
  const std::string second = Target(b);
  if (first.empty() || second.empty()) return false;
  struct stat one, other;
  if (stat(first.c_str(), &one) == 0 && stat(second.c_str(), &other) == 0) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
  }
  // Not there yet: the same name in the same folder.
  const auto nameOf = [](const std::string& path) {
    return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  };
  struct stat folder, otherFolder;
  const std::string firstFolder = FolderOf(first).empty() ? "." : FolderOf(first);
  const std::string secondFolder = FolderOf(second).empty() ? "." : FolderOf(second);
  return nameOf(first) == nameOf(second) && stat(firstFolder.c_str(), &folder) == 0 &&
         stat(secondFolder.c_str(), &otherFolder) == 0 && folder.st_dev == otherFolder.st_dev &&
         folder.st_ino == otherFolder.st_ino;
}

bool IsSameFile(const std::string& path, int fd) {
  if (IsNullDevice(path)) return false;
  struct stat file, stream;
  if (stat(path.c_str(), &file) != 0 || fstat(fd, &stream) != 0) return false;
  if (file.st_dev == stream.st_dev && file.st_ino == stream.st_ino) return true;
  // "/dev/tty" names the process's controlling terminal, whichever that is: fd's, where fd is
  // the terminal of this process's session.
  struct stat tty;
  return S_ISCHR(file.st_mode) && stat("/dev/tty", &tty) == 0 && file.st_rdev == tty.st_rdev &&
         isatty(fd) && tcgetsid(fd) == getsid(0);
}

bool IsTemporaryName(std::string_view name) {
  return name.size() == TemporaryPrefix.size() + 6 && name.starts_with(TemporaryPrefix);
}
