// The text helpers of the save file: its JSON writer, its scrambling and the MD5 digest.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "services/Utf16.h"
#include "services/Utilities.h"

namespace Tovrek {
namespace {

// Texts are ids, timestamps and lists of digits, written as they are; a quote, a backslash or a
// control character would otherwise end the text early or break the whole file, losing every
// section with it, so those few are escaped.
bool NeedsEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// Writes the text between two copies of `quote`, which may be longer than one character. Map keys
// and single characters come through here too, so they are escaped alike.
void WriteText(std::string& out, std::string_view text, std::string_view quote) {
  out.append(quote);
  // The stretches between the characters that need escaping go in whole.
  std::size_t start = 0;
  // Everything before `start` has already been written or replaced. For a"b the quote at index 1
  // first sends out "a", then its escape, and moves start to 2; the "b" follows after the loop.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!NeedsEscape(c)) {
      continue;
    }
    out.append(text.substr(start, i - start));
    start = i + 1;
    if (c == '"') {
      out.append("\\\"");
    } else if (c == '\\') {
      out.append("\\\\");
    } else {
      static constexpr char digits[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(c);
      const char escaped[] = {'\\', 'u', '0', '0', digits[byte >> 4], digits[byte & 0x0F]};
      out.append(std::string_view(escaped, sizeof escaped));
    }
  }
  // Writes the tail, or the whole text when nothing needed escaping. When the last character was
  // escaped, start equals the size, which substr accepts and answers with an empty view.
  out.append(text.substr(start));
  out.append(quote);
}

void WriteInt(std::string& out, int number) {
  // The longest int, -2147483648, takes 11 characters. std::to_chars writes no terminating zero,
  // so the length has to come from the returned pointer.
  char buffer[16];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
}

void WriteDouble(std::string& out, double number) {
  if (!std::isfinite(number)) {
    // JSON has no word for these; one of them would make the whole file unreadable.
    out += '0';
    return;
  }
  char buffer[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3. Digits
  // beyond that are lost. Whole values have no decimal point, so 3.0 reads as 3, and the decimal
  // sign is a point whatever the locale.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 15);
  for (char* c = buffer; c != written.ptr; ++c) {
    // The exponent is written with a capital letter, as in 1E+20.
    if (*c == 'e') {
      *c = 'E';
    }
  }
  out.append(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
}

// Picks the form by the type the value holds and calls itself for what lists and maps contain, so
// nesting costs stack depth. A map with the key a and the list 1, true becomes {"a":[1,true]}. A
// type without a branch below writes nothing, so a new kind of SaveValue needs its own branch
// here.
void Write(std::string& out, const SaveValue& value, std::string_view quote) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          WriteText(out, v, quote);
        } else if constexpr (std::is_same_v<T, char>) {
          // A single character is written as a text of length one, not as a number.
          WriteText(out, std::string_view(&v, 1), quote);
        } else if constexpr (std::is_same_v<T, bool>) {
          // The types are compared exactly, so a bool is not taken for an int and the order of the
          // branches does not matter.
          out.append(v ? std::string_view("true") : std::string_view("false"));
        } else if constexpr (std::is_same_v<T, int>) {
          WriteInt(out, v);
        } else if constexpr (std::is_same_v<T, double>) {
          WriteDouble(out, v);
        } else if constexpr (std::is_same_v<T, SaveList>) {
          out += '[';
          for (std::size_t i = 0; i < v.items.size(); ++i) {
            // The comma goes before every item but the first, so none trails at the end and an
            // empty list is just [].
            if (i > 0) {
              out += ',';
            }
            Write(out, v.items[i], quote);
          }
          out += ']';
        } else if constexpr (std::is_same_v<T, SaveMap>) {
          out += '{';
          bool first = true;
          for (const auto& [key, entry] : v.Entries()) {
            if (!first) {
              out += ',';
            }
            first = false;
            WriteText(out, key, quote);
            out += ':';
            Write(out, entry, quote);
          }
          out += '}';
        }
      },
      value.Get());
}

// RFC 1321.
class Md5 {
public:
  // Bytes wait in the buffer until 64 are there, so splitting a text over several calls does not
  // change the digest.
  void Update(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      buffer[bufferSize++] = data[i];
      if (bufferSize == 64) {
        Transform(buffer.data());
        bufferSize = 0;
      }
    }
    length += size;
  }
  std::array<std::uint8_t, 16> Finish() {
    // The length in bits of the text alone; the padding added below goes through Update and would
    // otherwise be counted.
    const std::uint64_t bits = length * 8;
    const std::uint8_t one = 0x80;
    Update(&one, 1);
    const std::uint8_t zero = 0;
    // Stops with 8 bytes free in the block. If the marker landed beyond byte 56, the zeros first
    // complete that block and continue in a new one.
    while (bufferSize != 56) {
      Update(&zero, 1);
    }
    std::uint8_t size[8];
    for (int i = 0; i < 8; ++i) {
      size[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    // These 8 bytes fill the block to 64, so the last Transform has run before state is read.
    Update(size, 8);
    std::array<std::uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < 4; ++k) {
        // Each word goes out lowest byte first, the same order in which Transform reads its input.
        digest[static_cast<std::size_t>(i * 4 + k)] = static_cast<std::uint8_t>(state[i] >> (8 * k));
      }
    }
    return digest;
  }

private:
  static std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

  void Transform(const std::uint8_t* block) {
    static constexpr int shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    static const std::array<std::uint32_t, 64> sines = [] {
      std::array<std::uint32_t, 64> table{};
      for (std::size_t i = 0; i < 64; ++i) {
        table[i] =
            static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0));
      }
      return table;
    }();
    // The block as sixteen 32-bit numbers, independent of the machine's byte order.
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
      words[i] = static_cast<std::uint32_t>(block[i * 4]) | (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
                 (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) |
                 (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
    }
    // The steps work on copies because the old state is added back at the end. All sums wrap at 32
    // bits, which unsigned arithmetic guarantees and the digest relies on.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f = 0;
      int g = 0;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // The four values move round by one place at each step, and only b receives a newly mixed
      // value.
      const std::uint32_t next = d;
      d = c;
      c = b;
      b = b + RotateLeft(a + f + sines[static_cast<std::size_t>(i)] + words[g], shifts[i]);
      a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
  }

  // Holds the result of all blocks so far. Finish leaves it changed, so an object serves for one
  // text only.
  std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<std::uint8_t, 64> buffer{};
  std::size_t bufferSize = 0;
  std::uint64_t length = 0;
};

}  // namespace

std::string Utilities::ConvertToJsonString(const SaveValue& value, bool addQuoteEscapes, std::size_t expectedSize) {
  std::string out;
  out.reserve(expectedSize);
  // The text is appended to `out`, so an expectedSize that is too small costs only reallocations.
  Write(out, value, addQuoteEscapes ? "\\\"" : "\"");
  return out;
}

std::string Utilities::EncryptDecrypt(std::string_view text, int key) {
  // Going through an unsigned type makes the mask well defined for negative keys: -1 gives 0xFFFF.
  // Input bytes that are not UTF-8 turn into U+FFFD first, so a second pass does not bring those
  // back.
  return XorUtf16Units(text, static_cast<char16_t>(static_cast<std::uint32_t>(key) & 0xFFFF));
}

std::string Utilities::CalculateMD5Hash(std::string_view text) {
  // As ASCII bytes: every code unit beyond ASCII counts as one '?'.
  const std::u16string units = Utf8ToUtf16(text);
  std::string ascii;
  ascii.reserve(units.size());
  for (const char16_t unit : units) {
    // One '?' per unit means that a surrogate pair adds two.
    ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  Md5 md5;
  md5.Update(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size());
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : md5.Finish()) {
    // High half first and always two digits per byte, so 0x0a is "0a" and 16 bytes make 32
    // characters.
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0F];
  }
  return hex;
}

}  // namespace Tovrek
