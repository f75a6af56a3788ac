#include "output/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

std::string Reason(int error) { return std::strerror(error); }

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
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  temporary = FolderOf(path) + ".lurdan-XXXXXX";
  return mkostemp(temporary.data(), O_CLOEXEC);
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

std::string WriteDirectly(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Reason(errno);
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  if (close(fd) != 0 && written) return Reason(errno);
  return written ? "" : Reason(error);
}

// The new file takes the old one's place with its mode, and its owner and group where we may
// give them (a user may not give a file away, but may give it any group of theirs).
bool TakeOver(int fd, const std::optional<struct stat>& old) {
  if (!old) return fchmod(fd, NewFileMode()) == 0;
  if (fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM) return false;
  return fchmod(fd, old->st_mode & 07777) == 0;
}

}  // namespace

std::string CheckReplaceable(const std::string& path) {
  const std::string target = Target(path);
  if (target.empty()) return Reason(errno);
  struct stat status;
  if (stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return Reason(EISDIR);
    if (S_ISSOCK(status.st_mode)) return Reason(ENXIO);  // what opening a socket says
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return Reason(errno);
    if (!S_ISREG(status.st_mode)) return "";
    // Replacing another user's file would make it ours.
    if (geteuid() != 0 && status.st_uid != geteuid()) return Reason(EPERM);
  }
  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0) return Reason(errno);
  close(fd);
  unlink(temporary.c_str());
  return "";
}

std::string ReplaceFile(const std::string& path, std::string_view bytes,
                        const std::function<bool()>& stopped) {
  const std::string target = Target(path);
  if (target.empty()) return Reason(errno);
  struct stat status;
  const bool exists = stat(target.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) return Reason(EISDIR);
  // A device or a pipe cannot be replaced by a file, and must not be.
  if (exists && !S_ISREG(status.st_mode)) return WriteDirectly(target, bytes);

  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0) return Reason(errno);
  int error = 0;
  if (!WriteAll(fd, bytes) || !TakeOver(fd, exists ? std::optional(status) : std::nullopt) ||
      fsync(fd) != 0) {
    error = errno;
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && stopped && stopped()) error = EINTR;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error == 0) return "";
  unlink(temporary.c_str());
  return Reason(error);
}

bool IsSameFile(const std::string& path, int fd) {
  struct stat file, stream;
  return stat(path.c_str(), &file) == 0 && fstat(fd, &stream) == 0 &&
         file.st_dev == stream.st_dev && file.st_ino == stream.st_ino;
}
