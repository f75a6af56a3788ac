/*
 * Decodes UTF-8 one character at a time, copying what is valid and printable and escaping the rest
 * bytewise.
 */
#include "output/terminal_text.h"

#include <cstdio>

std::string Printable(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so neither
    // counts as a lead byte.
    std::size_t length = byte < 0x80                   ? 1
                         : byte >= 0xC2 && byte < 0xE0 ? 2
                         : byte >= 0xE0 && byte < 0xF0 ? 3
                         : byte >= 0xF0 && byte < 0xF5 ? 4
                                                       : 0;
    char32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
      // A zero length marks the failure and also ends the loop.
      if ((next & 0xC0) != 0x80) length = 0;
      code = code << 6 | (next & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
    const bool invalid =
        length == 0 || overlong || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000);
    if (invalid || control) {
      char escaped[5];
      // Only one byte is consumed, so decoding resumes at the next: C2 85, a control character,
      // becomes \xC2\x85.
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
      ++i;
    } else {
      shown.append(text.substr(i, length));
      i += length;
    }
  }
  return shown;
}
