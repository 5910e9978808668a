#include "services/Utf16.h"

#include <array>
#include <cstring>

namespace Tovrek {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes the code point's UTF-8 bytes at `out` and moves it past them.
void Put(char*& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    *out++ = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Reads the character that starts at text[i] (not ASCII) as one or two UTF-16 units; returns the
// number of bytes read. A byte that does not start a well-formed character reads as U+FFFD and
// takes only itself.
std::size_t DecodeAt(std::string_view text, std::size_t i, char16_t units[2], int& unitCount) {
  const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byteAt(i);
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    minimum = 0x10000;
  }
  bool valid = length != 0 && i + length <= text.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    valid = IsContinuation(byteAt(i + k));
    codePoint = (codePoint << 6) | (byteAt(i + k) & 0x3F);
  }
  if (!valid || codePoint < minimum || codePoint > 0x10FFFF) {
    units[0] = u'\uFFFD';
    unitCount = 1;
    return 1;
  }
  if (codePoint >= 0x10000) {
    codePoint -= 0x10000;
    units[0] = static_cast<char16_t>(0xD800 + (codePoint >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    unitCount = 2;
  } else {
    units[0] = static_cast<char16_t>(codePoint);  // a surrogate here is one we wrote on purpose
    unitCount = 1;
  }
  return length;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string units;
  units.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      units += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    char16_t decoded[2];
    int count = 0;
    i += DecodeAt(text, i, decoded, count);
    units.append(decoded, static_cast<std::size_t>(count));
  }
  return units;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  // At most three bytes per unit (a surrogate pair is four bytes for two units). Written through
  // a pointer into the sized string: the save file's scrambled text is mostly three-byte
  // characters, and appending byte by byte was most of the cost of writing it.
  std::string out(units.size() * 3, '\0');
  char* const begin = out.data();
  char* at = begin;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      const char32_t codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      Put(at, codePoint);
      ++i;
    } else {
      Put(at, unit);
    }
  }
  out.resize(static_cast<std::size_t>(at - begin));
  return out;
}

namespace {

// Writes a UTF-16 unit as UTF-8: a high surrogate waits in `pending` (0 when none) for the unit
// after it, and the two are written as the one character they make when that is a low surrogate;
// any other unit is its own code point.
void PutUnit(char*& at, char32_t& pending, char32_t unit) {
  if (pending != 0) {
    if (IsLowSurrogate(unit)) {
      Put(at, 0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00));
      pending = 0;
      return;
    }
    Put(at, pending);
    pending = 0;
  }
  if (IsHighSurrogate(unit)) {
    pending = unit;  // it may be the first half of a pair
  } else {
    Put(at, unit);
  }
}

struct Prepared {
  std::array<char, 4> bytes{};
  std::size_t length = 0;
};

}  // namespace

std::string XorUtf16Units(std::string_view text, char16_t mask) {
  std::string out;
  XorUtf16Units(text, mask, out);
  return out;
}

void XorUtf16Units(std::string_view text, char16_t mask, std::string& out) {
  // Every byte read gives at most one unit, and a unit at most three bytes (two units that pair
  // up take four); four spare bytes let an ASCII character's prepared bytes be copied whole.
  const std::size_t size = text.size();
  out.resize(size * 3 + 4);
  char* const begin = out.data();
  char* at = begin;
  char32_t pending = 0;
  // Writing, the text is mostly ASCII JSON, so the bytes each ASCII character turns into are
  // worked out once. That holds unless the mask sends ASCII into the surrogates, whose units may
  // pair up with their neighbours; such masks take the general path for every character.
  const bool asciiStaysAlone = (mask & 0xF800) != 0xD800;
  std::array<Prepared, 0x80> ascii{};
  if (asciiStaysAlone) {
    for (char32_t c = 0; c < 0x80; ++c) {
      char* end = ascii[c].bytes.data();
      Put(end, c ^ mask);
      ascii[c].length = static_cast<std::size_t>(end - ascii[c].bytes.data());
    }
  }
  const char* const bytes = text.data();
  const auto byteAt = [bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = byteAt(i);
    if (lead < 0x80) {
      if (asciiStaysAlone && pending == 0) {
        std::memcpy(at, ascii[lead].bytes.data(), 4);
        at += ascii[lead].length;
      } else {
        PutUnit(at, pending, lead ^ mask);
      }
      ++i;
      continue;
    }
    // Reading, the text is mostly three-byte characters that turn back into ASCII.
    if (lead >= 0xE0 && lead <= 0xEF && i + 2 < size && IsContinuation(byteAt(i + 1)) &&
        IsContinuation(byteAt(i + 2))) {
      const char32_t codePoint = ((lead & 0x0Fu) << 12) | ((byteAt(i + 1) & 0x3Fu) << 6) | (byteAt(i + 2) & 0x3Fu);
      if (codePoint >= 0x800) {
        const char32_t unit = codePoint ^ mask;
        if (unit < 0x80 && pending == 0) {
          *at++ = static_cast<char>(unit);
        } else {
          PutUnit(at, pending, unit);
        }
        i += 3;
        continue;
      }
    }
    char16_t decoded[2];
    int count = 0;
    i += DecodeAt(text, i, decoded, count);
    for (int k = 0; k < count; ++k) {
      PutUnit(at, pending, static_cast<char16_t>(decoded[k] ^ mask));
    }
  }
  if (pending != 0) {
    Put(at, pending);
  }
  out.resize(static_cast<std::size_t>(at - begin));
}

}  // namespace Tovrek
