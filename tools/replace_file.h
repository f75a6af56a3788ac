#pragma once

#include <string>
#include <string_view>

// Writing a file so that nobody ever finds it half written: the new content goes into a
// temporary file beside it, which is flushed to the disk and only then renamed over the old
// one. A path that names a device or a pipe (/dev/stdout, say) is written to directly. Paths are
// byte strings, passed to the system as given.
//
// Both return an empty string on success, else the reason in the system's words.

// Whether ReplaceFile could create its file there now: the folder exists and takes a new file.
std::string CheckReplaceable(const std::string& path);

// Replaces the file at path with bytes, keeping an existing file's permissions. On failure the
// old file is untouched and no temporary file is left.
std::string ReplaceFile(const std::string& path, std::string_view bytes);
