#include "replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string Reason(int error) { return std::strerror(error); }

// A symbolic link is followed, so that the file it names is replaced and the link stays.
std::string Target(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat status;
  if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
      realpath(path.c_str(), resolved) != nullptr) {
    return resolved;
  }
  return path;
}

// Opens a new, empty file in the folder of path, named after it, and sets temporary to its name.
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  temporary = folder + "." + name + ".XXXXXX";
  return mkostemp(temporary.data(), O_CLOEXEC);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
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

}  // namespace

std::string CheckReplaceable(const std::string& path) {
  const std::string target = Target(path);
  struct stat status;
  if (stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    if (S_ISDIR(status.st_mode)) return Reason(EISDIR);
    return access(target.c_str(), W_OK) == 0 ? "" : Reason(errno);
  }
  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0) return Reason(errno);
  close(fd);
  unlink(temporary.c_str());
  return "";
}

std::string ReplaceFile(const std::string& path, std::string_view bytes) {
  const std::string target = Target(path);
  struct stat status;
  const bool exists = stat(target.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) return Reason(EISDIR);
  // A device or a pipe cannot be replaced by a file, and must not be.
  if (exists && !S_ISREG(status.st_mode)) return WriteDirectly(target, bytes);

  std::string temporary;
  const int fd = CreateTemporaryBeside(target, temporary);
  if (fd < 0) return Reason(errno);
  const mode_t mode = exists ? status.st_mode & 07777 : NewFileMode();
  if (WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0) {
    if (close(fd) == 0) {
      if (rename(temporary.c_str(), target.c_str()) == 0) return "";
    }
    const int error = errno;
    unlink(temporary.c_str());
    return Reason(error);
  }
  const int error = errno;
  close(fd);
  unlink(temporary.c_str());
  return Reason(error);
}
