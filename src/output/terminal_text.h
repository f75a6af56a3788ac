#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

// What the command-line programs read from their arguments and echo back to a terminal.

// text with every control character and every byte that is not part of valid UTF-8 shown as
// \xNN, so that nothing a user typed can drive the terminal it is echoed to.
std::string Printable(std::string_view text);

// A whole number of type T written in full, or none.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  T value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}
