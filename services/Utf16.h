#pragma once

#include <string>
#include <string_view>

namespace Tovrek {

// UTF-8 ↔ UTF-16 for the save file's scrambling, which works on UTF-16 code units. Scrambling can
// turn any unit into a lone surrogate, which strict UTF-8 cannot carry; these write such a unit as
// the three bytes its code point would take and read those bytes back as the same unit, so that
// every sequence of units survives the trip through the file unchanged. Bytes that are not UTF-8
// at all read as U+FFFD, one per bad byte.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view units);
// Every UTF-16 unit of the text combined (exclusive or) with the mask, from UTF-8 straight to
// UTF-8: the same bytes as Utf16ToUtf8 of the combined units of Utf8ToUtf16(text), without the
// UTF-16 text in between.
std::string XorUtf16Units(std::string_view text, char16_t mask);
// The same into `out`, whose room is reused.
void XorUtf16Units(std::string_view text, char16_t mask, std::string& out);

}  // namespace Tovrek
