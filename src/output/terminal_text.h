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

// A whole number of type T written plainly, or none: decimal digits without a sign or a leading
// zero, the one form the programs write and the run files take, and no "010" that one reader
// takes for ten and another for eight.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  const bool plain = !text.empty() &&
                     text.find_first_not_of("0123456789") == std::string_view::npos &&
                     (text.size() == 1 || text.front() != '0');
  T value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!plain || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

// What to add to a refusal of text as a whole number where it is one, but not written plainly:
// " (written without a sign or leading zeros)", else nothing.
inline std::string PlainNumberHint(std::string_view text) {
  const std::size_t digits = text.find_first_not_of("+-");
  const bool number = digits != std::string_view::npos && digits <= 1 &&
                      text.find_first_not_of("0123456789", digits) == std::string_view::npos;
  return number ? " (written without a sign or leading zeros)" : "";
}

// Whole numbers as ParseWholeList reads them: "0,1,5".
inline std::string WholeListText(const std::vector<int>& values) {
  std::string text;
  for (const int value : values) {
    if (!text.empty()) text += ',';
    text += std::to_string(value);
  }
  return text;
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
