/*
 * Gives callers stateless helpers for time and text formats, files, UI geometry, the pointer and
 * the save file's text. Lookups that find nothing answer with an empty result or null instead of
 * throwing for a missing folder, and the pointer and screen helpers read the engine's current
 * values at each call. Save text takes three separate steps, each called on its own: a SaveValue
 * becomes JSON through SaveWriter, text is scrambled through XorUtf16Units, and a digest is made
 * by feeding ASCII bytes to Md5. Md5 gathers bytes into 64-byte blocks and must be finished
 * exactly once.
 */
#include "services/Utilities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/UINode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "services/SaveWriter.h"
#include "services/Utf16.h"

namespace Tovrek {
namespace fs = std::filesystem;
using Engine::Vec2;

namespace {

// A count written with at least two digits.
std::string TwoDigits(std::string digits) { return digits.size() < 2 ? "0" + digits : digits; }

// Adds one to a number written in decimal digits.
std::string PlusOne(std::string digits) {
  // Carries from the last digit: "129" becomes "130", while "99" turns into "00" and leaves the
  // loop for the extra leading 1, giving "100". Working on text keeps FormatTimer exact for
  // numbers longer than any integer type holds.
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return digits;
    }
    *digit = '0';
  }
  return "1" + digits;
}

// File-name patterns as the game's tools write them: "*" any run of characters, "?" any one.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // starP remembers the latest "*" and starN the first character of the name not yet given to it.
  // Going back to the latest star alone is enough, since an earlier one could gain nothing by
  // taking more.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      // A mismatch after a star lets that star swallow one more character and tries the rest of
      // the pattern again. For "abcb" against "*b", the first "b" matches too early, so the star
      // grows until the last "b" fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  // The name is used up, so whatever is left of the pattern must be stars, which may stand for
  // nothing: "save*" matches "save".
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

// Subfolders are set aside until the whole folder has been listed, so a file here wins over one
// deeper down. A folder that cannot be read counts as holding nothing more, and the search goes on
// elsewhere.
std::optional<std::string> FindFileIn(const fs::path& directory, const std::string& fileName) {
  std::error_code error;
  std::vector<fs::path> subdirectories;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      // Folders are only searched, so one whose own name equals fileName is not a result.
      subdirectories.push_back(it->path());
    } else if (it->path().stem() == fileName) {
      return it->path().string();
    }
  }
  for (const auto& subdirectory : subdirectories) {
    if (auto found = FindFileIn(subdirectory, fileName)) {
      return found;
    }
  }
  return std::nullopt;
}

std::uint8_t Channel(float value) {
  // Rounded to the nearest step, halves upwards: 0.5 gives 127.5 and so 128. The value must be
  // within 0 to 255 before the cast, because converting an out-of-range float to an integer type
  // is undefined.
  const float scaled = std::round(Engine::Clamp01(value) * 255.0f);
  return static_cast<std::uint8_t>(scaled);
}

}  // namespace

double Utilities::SystemTimeInMilliseconds() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  // One tick is 100 ns, so 10,000 of them make a millisecond: 12,345 ticks come out as 1.2345.
  const auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
  return static_cast<double>(ticks.count()) / 10'000.0;
}

std::string Utilities::FormatTimer(double seconds) {
  if (!std::isfinite(seconds)) {
    return "--:--";  // no time at all: nothing to count down or up
  }
  // minutes = floor(seconds / 60) and remaining = trunc(seconds) - 60 * minutes, worked out on
  // the exact decimal digits of the whole seconds: neither an int nor a double division holds
  // them for every value (a float division of 10^9 by 60 rounds up a minute and leaves -20 s).
  const double whole = std::trunc(seconds);
  char digits[400];  // the largest double has 309 digits
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(whole));
  std::string quotient;
  int remainder = 0;
  // Long division by 60, one digit at a time. The remainder stays below 60 between digits, so it
  // reaches at most 599 and each step yields a single quotient digit. For 3725 the running values
  // are 3, 37 and 372 (writes 6, leaves 12), then 125 (writes 2, leaves 5), which shows as
  // "62:05".
  for (const char* digit = digits; *digit != '\0'; ++digit) {
    remainder = remainder * 10 + (*digit - '0');
    // Leading zeros are left out, but once a digit is written every later one must be, zeros
    // included, or the quotient would lose a place.
    if (!quotient.empty() || remainder >= 60) {
      quotient += static_cast<char>('0' + remainder / 60);
    }
    remainder %= 60;
  }
  // Below one minute no quotient digit was written.
  if (quotient.empty()) {
    quotient = "0";
  }
  if (seconds >= 0) {
    return TwoDigits(quotient) + ":" + TwoDigits(std::to_string(remainder));
  }
  // Below zero the minutes round down, away from zero, and the seconds count up from them.
  if (remainder == 0 && whole == seconds) {
    return "-" + TwoDigits(quotient) + ":00";
  }
  // For -5 the quotient is 0 and the remainder 5, so this gives "-01:55": minus one minute plus 55
  // seconds.
  return "-" + TwoDigits(PlusOne(quotient)) + ":" + TwoDigits(std::to_string(60 - remainder));
}

int Utilities::GCD(int a, int b) {
  // The first candidate that divides both is the greatest because the search runs downwards; 12
  // and 18 stop at 6. The time taken grows with the smaller number.
  for (int candidate = std::min(a, b); candidate >= 2; --candidate) {
    if (a % candidate == 0 && b % candidate == 0) {
      return candidate;
    }
  }
  return 1;
}

Vec2 Utilities::Rotate(Vec2 vector, float degrees) {
  const float radians = degrees * Engine::Pi / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // The usual rotation matrix: (1, 0) turned by 90 degrees becomes (0, 1), up to float rounding.
  return {vector.x * c - vector.y * s, vector.x * s + vector.y * c};
}

std::vector<std::vector<std::string>> Utilities::ParseCSVFile(std::string_view contents, char delimiter) {
  std::vector<std::vector<std::string>> lines;
  std::size_t lineStart = 0;
  // The end is tested after a line is stored, so the text behind the last "\n" always counts as a
  // line, even when empty. "a,b\n" gives {"a", "b"} and then {""}, and empty contents give one
  // line with one empty field.
  while (true) {
    const std::size_t lineEnd = contents.find('\n', lineStart);
    const std::string_view line =
        contents.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - lineStart);
    std::vector<std::string> fields;
    std::size_t fieldStart = 0;
    // Works like the loop over lines: a delimiter at the end of a line adds an empty last field,
    // so "a," has two fields.
    while (true) {
      const std::size_t fieldEnd = line.find(delimiter, fieldStart);
      fields.emplace_back(
          line.substr(fieldStart, fieldEnd == std::string_view::npos ? std::string_view::npos : fieldEnd - fieldStart));
      if (fieldEnd == std::string_view::npos) {
        break;
      }
      fieldStart = fieldEnd + 1;
    }
    lines.push_back(std::move(fields));
    if (lineEnd == std::string_view::npos) {
      break;
    }
    lineStart = lineEnd + 1;
  }
  return lines;
}

std::optional<std::string> Utilities::FindFile(const std::string& fileName, const std::string& directory) {
  return FindFileIn(directory, fileName);
}

std::vector<std::string> Utilities::GetFilesRecursively(const std::string& path, const std::string& searchPattern) {
  std::vector<std::string> files;
  std::error_code error;
  // With an error code passed in, a missing or unreadable path answers false here instead of
  // throwing.
  if (!fs::is_directory(path, error)) {
    return files;
  }
  std::deque<fs::path> queue{fs::path(path)};
  while (!queue.empty()) {
    // Copied, not referenced, because pop_front destroys the queue's own element.
    const fs::path directory = queue.front();
    queue.pop_front();
    std::error_code listError;
    for (fs::directory_iterator it(directory, listError), end; !listError && it != end; it.increment(listError)) {
      std::error_code typeError;
      if (it->is_directory(typeError)) {
        // Joining the end of the queue is what makes the walk breadth first. The pattern is not
        // applied to folder names, so it cannot keep a subfolder from being searched.
        queue.push_back(it->path());
      } else if (MatchesPattern(it->path().filename().string(), searchPattern)) {
        // The pattern was matched against the name with its extension, unlike FindFile, which
        // compares the name without it.
        files.push_back(it->path().string());
      }
    }
  }
  return files;
}

void Utilities::SetAlpha(Engine::Graphic& graphic, float alpha) { graphic.color.a = alpha; }

void Utilities::SetLayer(Engine::SceneObject& object, int layer, bool applyToChildren) {
  object.SetLayer(layer);
  if (applyToChildren) {
    for (int i = 0; i < object.ChildCount(); ++i) {
      // Passing true on carries the layer to the whole subtree, not just the direct children.
      SetLayer(*object.Child(i), layer, true);
    }
  }
}

void Utilities::DestroyAllChildren(Engine::UINode& node) {
  Engine::SceneObject* owner = node.Owner();
  // Going from the last child down keeps the indexes still to be visited valid even if a destroyed
  // child leaves the list at once. The node's own object stays.
  for (int i = owner->ChildCount() - 1; i >= 0; --i) {
    Engine::SceneObject::Destroy(owner->Child(i));
  }
}

Texture Utilities::CreateTexture(int width, int height, Engine::Color color) {
  Texture texture;
  // A negative size becomes 0, which leaves a texture without pixels; cast to std::size_t
  // unchanged, it would ask for an enormous buffer.
  texture.width = std::max(width, 0);
  texture.height = std::max(height, 0);
  const std::uint8_t rgba[4] = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  // Both factors are widened before multiplying, so the byte count is not limited to the range of
  // int.
  texture.pixels.resize(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4);
  for (std::size_t i = 0; i < texture.pixels.size(); ++i) {
    // The buffer length is a multiple of four, so i % 4 is the channel within the current pixel.
    texture.pixels[i] = rgba[i % 4];
  }
  return texture;
}

Engine::Canvas* Utilities::GetCanvas(const Engine::UINode& node) {
  return node.Owner()->GetComponentInParent<Engine::Canvas>();
}

Engine::Camera* Utilities::GetCanvasCamera(const Engine::UINode&) { return nullptr; }

Vec2 Utilities::SwitchToUINode(const Engine::UINode& from, const Engine::UINode& to) {
  return to.ScreenToLocal(from.LocalToScreen({0, 0}));
}

void Utilities::SetGridCellSize(Engine::GridLayout& grid) {
  const int count = grid.constraintCount;
  if (count < 1) {
    return;  // no cell count to divide by; the authored cell size stays
  }
  const Vec2 size = grid.Node().Size();
  float extent = 0;
  float spacing = 0;
  // constraintCount is read as columns here and as rows for any other constraint, which decides
  // the axis that is measured.
  if (grid.constraint == Engine::GridLayout::Constraint::FixedColumnCount) {
    extent = size.x - grid.padding.left - grid.padding.right;
    spacing = grid.spacing.x;
  } else {
    extent = size.y - grid.padding.top - grid.padding.bottom;
    spacing = grid.spacing.y;
  }
  // There is one gap fewer than there are cells. A width of 1000 with padding 20 on both sides,
  // spacing 20 and 5 columns gives (960 - 80) / 5 = 176. The node's size is read once, so a later
  // resize needs another call.
  const float side = (extent - spacing * static_cast<float>(count - 1)) / static_cast<float>(count);
  grid.cellSize = {side, side};
}

Vec2 Utilities::MousePosition() {
  const auto& pointer = Engine::Input::Primary();
  // (0, 0) also stands for "not held"; MouseNone tells that apart from a press at the origin.
  return pointer.held ? pointer.position : Vec2{0, 0};
}

bool Utilities::MouseDown() { return Engine::Input::Primary().wentDown; }
bool Utilities::MouseUp() { return Engine::Input::Primary().wentUp; }
bool Utilities::MouseNone() { return !Engine::Input::Primary().held; }

float Utilities::WorldWidth() { return Engine::Device::ScreenSize().x / Engine::Canvas::ScaleFactor(); }
float Utilities::WorldHeight() { return Engine::Device::ScreenSize().y / Engine::Canvas::ScaleFactor(); }
// A ratio to a width of 1080 pixels: 540 gives 0.5. YScale does the same with a height of 1920,
// and the two differ whenever the screen has another aspect ratio.
float Utilities::XScale() { return Engine::Device::ScreenSize().x / 1080.0f; }
float Utilities::YScale() { return Engine::Device::ScreenSize().y / 1920.0f; }

// The arguments are ignored and do not appear in the log. The template overload calls this one and
// then returns T{}, such as 0, false or an empty string.
void Utilities::CallExternalAndroid(const std::string& methodName, const std::vector<std::string>&) {
  Engine::Log::Info("[Utilities] CallExternalAndroid | There is no Android activity on this platform, " + methodName +
                    " was not called");
}

// ---- The text of the save file: its JSON writer, its scrambling and the MD5 digest

namespace {

// RFC 1321.
class Md5 {
public:
  void Update(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      // On return bufferSize is below 64, since a full block is digested at once. A text may
      // therefore arrive in pieces of any size with the same result.
      buffer[bufferSize++] = data[i];
      if (bufferSize == 64) {
        Transform(buffer.data());
        bufferSize = 0;
      }
    }
    length += size;
  }
  std::array<std::uint8_t, 16> Finish() {
    // Taken before padding, because the Update calls below add to length as well.
    const std::uint64_t bits = length * 8;
    const std::uint8_t one = 0x80;
    Update(&one, 1);
    const std::uint8_t zero = 0;
    // Zeros run until 8 bytes are left in a block, which the length then fills, setting off the
    // last Transform. A 3-byte text gets the marker, 52 zeros and the length; a 60-byte text
    // spills into a second block.
    while (bufferSize != 56) {
      Update(&zero, 1);
    }
    std::uint8_t size[8];
    for (int i = 0; i < 8; ++i) {
      size[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    Update(size, 8);
    std::array<std::uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < 4; ++k) {
        digest[static_cast<std::size_t>(i * 4 + k)] = static_cast<std::uint8_t>(state[i] >> (8 * k));
      }
    }
    return digest;
  }

private:
  // n must be 1 to 31, as shifting a 32-bit value by 32 is undefined; the shift table stays within
  // 4 to 23.
  static std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

  void Transform(const std::uint8_t* block) {
    static constexpr int shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    // Computed on the first call and shared by all later ones.
    static const std::array<std::uint32_t, 64> sines = [] {
      std::array<std::uint32_t, 64> table{};
      for (std::size_t i = 0; i < 64; ++i) {
        table[i] =
            static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0));
      }
      return table;
    }();
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
      // Assembled byte by byte, lowest first, so the digest does not depend on the machine's byte
      // order.
      words[i] = static_cast<std::uint32_t>(block[i * 4]) | (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
                 (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) |
                 (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
      std::uint32_t f = 0;
      int g = 0;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        // Each group of 16 steps visits all sixteen words once in its own order; this one starts
        // 1, 6, 11, 0.
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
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

  // Carried from block to block and not reset by Finish, so each text needs a new object.
  std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<std::uint8_t, 64> buffer{};
  std::size_t bufferSize = 0;
  std::uint64_t length = 0;
};

}  // namespace

std::string Utilities::ConvertToJsonString(const SaveValue& value, bool addQuoteEscapes, std::size_t expectedSize) {
  std::string out;
  out.reserve(expectedSize);
  // The quote is either one character or the two characters \" and is passed to the writer as a
  // whole.
  SaveWriter(out, addQuoteEscapes ? "\\\"" : "\"").Write(value);
  return out;
}

std::string Utilities::EncryptDecrypt(std::string_view text, int key) {
  std::string out;
  EncryptDecrypt(text, key, out);
  return out;
}

void Utilities::EncryptDecrypt(std::string_view text, int key, std::string& out) {
  // Only the low 16 bits count: key 65537 acts like 1, and -1 gives the mask 0xFFFF. The text must
  // not be a view into `out`, which is resized and overwritten while the text is still being read.
  XorUtf16Units(text, static_cast<char16_t>(static_cast<std::uint32_t>(key) & 0xFFFF), out);
}

std::string Utilities::CalculateMD5Hash(std::string_view text) {
  // As ASCII bytes: every code unit beyond ASCII counts as one '?'.
  const std::u16string units = Utf8ToUtf16(text);
  std::string ascii;
  ascii.reserve(units.size());
  for (const char16_t unit : units) {
    // Counted in UTF-16 units, so "é" gives one '?' and a character outside the basic plane gives
    // two.
    ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  Md5 md5;
  md5.Update(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size());
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : md5.Finish()) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0F];
  }
  return hex;
}

}  // namespace Tovrek
