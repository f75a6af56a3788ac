#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writing a file so that nobody ever finds it half written: the new content goes into a
// temporary file beside it (a short name of its own, so that any legal name can be replaced),
// which is flushed to the disk and only then renamed over the old one. A path that names a
// device or a pipe (/dev/stdout, say) is written to directly. A symbolic link is followed as a
// shell's redirection follows it: the link stays, and the file it names is written, made if it
// is missing. Paths are byte strings, passed to the system as given.
//
// Each returns an empty string on success, else the reason in the system's words.

// Whether ReplaceFile could write there now, as a shell's redirection would: the links lead
// somewhere, the folder takes a new file, an existing file is one the user may write and owns
// (unless root), and it is a file, a device or a pipe, not a folder or a socket.
std::string CheckReplaceable(const std::string& path);

// Replaces the file at path with bytes. An existing file keeps its mode, and its owner and group
// where the system lets us keep them (always as root). A hard link to the old file keeps the old
// content. On failure the old file is untouched and no temporary file is left.
//
// Opening a pipe waits for a reader, and writing to it for room; a signal that interrupts either
// ends the write with the reason "Interrupted system call". stopped, where given, is asked
// before the rename too: once it says yes, nothing is replaced.
std::string ReplaceFile(const std::string& path, std::string_view bytes,
                        const std::function<bool()>& stopped = {});

// Whether path, after its links, is the file, pipe or terminal that fd writes to.
bool IsSameFile(const std::string& path, int fd);
