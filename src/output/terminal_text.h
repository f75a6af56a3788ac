#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Whole numbers of type T separated by commas ("0,1,5"), each written in full, or none where
// the text is empty or any item is not one (an empty item included).
template <typename T>
std::optional<std::vector<T>> ParseWholeList(std::string_view text) {
  std::vector<T> values;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    const std::optional<T> value = ParseWhole<T>(text.substr(start, comma - start));
    if (!value) return {};
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    start = comma + 1;
  }
}
