#pragma once

#include <signal.h>

#include <string>
#include <string_view>

// Writing a file so that nobody ever finds it half written: the new content goes into a
// temporary file beside it (a short name of its own, so that any legal name can be replaced),
// which is flushed to the disk and only then renamed over the old one. A path that names a
// device or a pipe (/dev/stdout, say) is written to directly. A symbolic link is followed as a
// shell's redirection follows it: the link stays, and the file it names is written, made if it
// is missing. Paths are byte strings, passed to the system as given.
//
// Each returns an empty string on success, else the reason in the system's words, in English
// whatever the locale: EnglishReason(errno).

std::string EnglishReason(int error);

// The reason where the folder is there but makes no new file (/proc, say), which the system
// reports as "No such file or directory" as if the folder were missing.
inline constexpr char NoNewFilesReason[] = "the folder takes no new files";

// Whether name is one of the temporary files written beside a file before they are renamed over
// it (".lurdan-" and six more characters): where one is left, a process was killed while it
// wrote.
bool IsTemporaryName(std::string_view name);

// Whether ReplaceFile could write there now, as a shell's redirection would: the links lead
// somewhere, the folder takes a new file, an existing file is one the user may write and owns
// (unless root), and it is a file, a device or a pipe, not a folder or a socket.
std::string CheckReplaceable(const std::string& path);

// How a write that has to wait (for a reader of a pipe, or for room in it) waits. With a mask,
// in ppoll with that signal mask: the caller keeps its stop signals blocked and lets them
// through here only, so that one that comes at any instant ends the wait, with the reason
// "Interrupted system call". Without one, nothing waits: a pipe, a device or a socket is refused
// before anything is written, and a window never blocks on a file.
struct TWaits {
  const sigset_t* Mask = nullptr;
};

// A replacement written but not yet in place: the temporary file beside the target, or nothing
// left to do where a device or a pipe was written to directly.
struct TPrepared {
  std::string Temporary;  // empty where there is nothing to rename
  std::string Target;
};

// Writes bytes where path's replacement goes: into a temporary file beside the file path names,
// flushed to the disk, with the old file's mode and, where the system lets us keep them (always
// as root), its owner and group; or, for a device or a pipe, to it directly (where waits allow).
// Nothing is replaced yet: Commit puts it in place, Abandon drops it.
std::string Prepare(const std::string& path, std::string_view bytes, const TWaits& waits,
                    TPrepared& prepared);
// Renames the temporary file over the target; on failure it is removed.
std::string Commit(TPrepared& prepared);
void Abandon(TPrepared& prepared);

// Prepare and Commit in one: replaces the file at path with bytes. A hard link to the old file
// keeps the old content. On failure the old file is untouched and no temporary file is left.
std::string ReplaceFile(const std::string& path, std::string_view bytes, const TWaits& waits = {});

// Whether path, after its links, names a file that exists and is no regular file or folder: a
// pipe, a device or a socket.
bool IsSpecialFile(const std::string& path);

// Whether the two paths, after their links, name the same file, whether it exists or not; the
// null device never is, as nothing written there stays.
bool SameTarget(const std::string& a, const std::string& b);

// Whether path, after its links, is the file, pipe or terminal that fd writes to; "/dev/tty" is
// that terminal where it is the controlling terminal. The null device never is.
bool IsSameFile(const std::string& path, int fd);
