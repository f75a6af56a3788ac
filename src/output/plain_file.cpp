#include "output/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

TPlainFile ReadPlainFile(const std::string& path, std::size_t maxBytes) {
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return {TPlainFile::Unopened, errno, {}};
  struct stat status {};
  const bool plain = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
  if (!plain || static_cast<unsigned long long>(status.st_size) > maxBytes) {
    close(file);
    return {plain ? TPlainFile::TooLarge : TPlainFile::NotPlain, 0, {}};
  }
  TPlainFile read{TPlainFile::Read, 0, std::string(static_cast<std::size_t>(status.st_size), '\0')};
  std::size_t got = 0;
  while (got < read.Bytes.size()) {
    const ssize_t n = ::read(file, read.Bytes.data() + got, read.Bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read = {TPlainFile::Cut, errno, std::move(read.Bytes)};
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(file);
  read.Bytes.resize(got);
  return read;
}
