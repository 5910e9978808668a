/*
 * Checks the difficulty curves of the shipped packs, as numbers and as a picture. The first test
 * runs the tool's curve command, turns its printed lines into scores by pack id and compares them
 * with the catalogue read directly from the assets. The second has the tool draw the curves and
 * takes the PNG apart by hand, from its chunks through the zlib stream to the size and checksum of
 * the raw image data.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

using Json = nlohmann::json;

// Where the difficulty bands start, as the tool names them (medium, hard).
constexpr double MediumFrom = 32;
// Inclusive, like MediumFrom: a score of exactly 48 counts as hard.
constexpr double HardFrom = 48;
// Exclusive: a score of exactly 16 is no tutorial.
constexpr double TutorialBelow = 16;

// Returns standard output and standard error mixed. If the pipe cannot be opened, exitCode keeps
// the caller's value, so callers start it at -1 to make their check for 0 fail.
std::string RunTool(const std::string& arguments, int& exitCode) {
  std::string output;
  FILE* pipe = popen((std::string(TESSARY_LEVELS_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return output;
  }
  std::array<char, 4096> buffer{};
  // A line longer than the buffer arrives in several pieces, which are simply appended.
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    output += buffer.data();
  }
  const int status = pclose(pipe);
  // pclose gives a wait status; the exit code inside it means something only if the program ended
  // normally, not by a signal.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

// "curve ID: 1 2 3 | ..." lines, by pack id.
std::map<std::string, std::vector<double>> Curves(const std::string& output) {
  std::map<std::string, std::vector<double>> curves;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("curve ", 0) != 0 || line.find(':') == std::string::npos) {
      continue;
    }
    // For "curve p: 1 2 3 | 4" the colon is at 7 and the bar at 15, so the id is the one character
    // at 6 and the scores are the 7 characters from 8. Without a bar the rest of the line is
    // taken.
    const std::size_t colon = line.find(':');
    std::istringstream numbers(line.substr(colon + 1, line.find('|') - colon - 1));
    std::vector<double>& scores = curves[line.substr(6, colon - 6)];
    // Ends at the first thing that is not a number.
    for (double score = 0; numbers >> score;) {
      scores.push_back(score);
    }
  }
  return curves;
}

// The CRC-32 that PNG uses, computed bit by bit. The subtraction gives a mask of all ones when the
// low bit is set and zero otherwise, which replaces a branch.
std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) {
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
  }
  return ~crc;
}

// Reads four bytes with the highest first, as PNG and zlib store numbers: 00 00 01 2C gives 300.
// The caller makes sure that four bytes are there. The casts to unsigned char keep bytes from 0x80
// up from turning negative.
std::uint32_t Big(const std::string& bytes, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

}  // namespace

// The shipped packs as a seasoned player meets them: every first pack has at most three
// tutorials, every free pack is among medium boards by the end of its second third, the free
// packs of a bundle reach hard boards, every pack climbs (apart from its handmade opening
// levels), and there are at least 600 levels.
TEST(ShippedCurve, EveryPackClimbsAndTheFreePacksReachHardBoards) {
  int exitCode = -1;
  const std::string output = RunTool(std::string("curve --assets ") + TESSARY_SOURCE_ASSETS, exitCode);
  ASSERT_EQ(exitCode, 0) << output;
  const auto curves = Curves(output);
  std::ifstream file(std::string(TESSARY_SOURCE_ASSETS) + "/catalogue.json");
  const Json catalogue = Json::parse(file);
  std::size_t levels = 0;
  for (const Json& bundle : catalogue["bundles"]) {
    double hardestFree = 0;
    for (std::size_t p = 0; p < bundle["packs"].size(); ++p) {
      const Json& pack = bundle["packs"][p];
      const std::string id = pack["id"];
      ASSERT_EQ(curves.count(id), 1u) << id << "\n" << output;
      const std::vector<double>& scores = curves.at(id);
      // One score per level, so an index into scores is also the level's place in the pack.
      ASSERT_EQ(scores.size(), pack["levels"].size()) << id;
      levels += scores.size();
      int tutorials = 0;
      for (std::size_t i = 0; i < scores.size(); ++i) {
        tutorials += scores[i] < TutorialBelow ? 1 : 0;
        // The first comparison is the fifth level against the fourth, so the four opening levels
        // may come in any order.
        if (i >= 4) {
          EXPECT_GE(scores[i], scores[i - 1]) << id << " level " << i + 1;
        }
      }
      if (p == 0) {
        EXPECT_LE(tutorials, 3) << id;
      }
      if (pack["unlock"] == "none") {
        // With 30 levels this is index 30 * 2 / 3 - 1 = 19, the 20th level. A pack needs at least
        // two levels for the index to be valid.
        EXPECT_GE(scores[scores.size() * 2 / 3 - 1], MediumFrom) << id << ": the end of the second third";
        for (const double score : scores) {
          hardestFree = std::max(hardestFree, score);
        }
      }
    }
    // Starts from 0 for each bundle, so a bundle without a free pack fails here as well.
    EXPECT_GE(hardestFree, HardFrom) << bundle["name"];
  }
  EXPECT_GE(levels, 600u);
}

// The picture of the curves is a PNG any reader takes: signature, chunks with good checksums,
// a header of the panels' size, a palette, and image data of exactly one filtered scanline per row.
TEST(ShippedCurve, DrawsTheCurvesAsAValidPng) {
  const TempFolder dir{"curve"};
  const std::string path = (dir.Path() / "curves.png").string();
  int exitCode = -1;
  const std::string output =
      RunTool(std::string("curve --assets ") + TESSARY_SOURCE_ASSETS + " --out " + path, exitCode);
  ASSERT_EQ(exitCode, 0) << output;
  std::ifstream file(path, std::ios::binary);
  std::stringstream read;
  read << file.rdbuf();
  const std::string png = read.str();
  // The signature and a whole IHDR chunk, which has 13 bytes of data and 12 around them.
  ASSERT_GT(png.size(), 8u + 25u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string zlib;
  std::uint32_t palette = 0;
  bool ended = false;
  // Each chunk is a length, a type, the data and a checksum, so 12 bytes plus the data.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = Big(png, at);
    ASSERT_LE(at + 12 + length, png.size());
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    // The checksum covers the type and the data but not the length.
    EXPECT_EQ(Big(png, at + 8 + length), Crc(type + data)) << type;
    if (type == "IHDR") {
      width = Big(data, 0);
      height = Big(data, 4);
      EXPECT_EQ(data[8], 4);  // bits per pixel
      EXPECT_EQ(data[9], 3);  // palette
    } else if (type == "PLTE") {
      palette = length / 3;
      EXPECT_EQ(length % 3, 0u);
    } else if (type == "IDAT") {
      // The image data may be split over several chunks; joined in order they form one zlib
      // stream.
      zlib += data;
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  EXPECT_TRUE(ended);
  EXPECT_GE(palette, 7u) << "white, five bands, the curve";
  // Four bits per pixel can address no more than 16 colours.
  EXPECT_LE(palette, 16u);
  EXPECT_GT(width, 300u);
  EXPECT_GT(height, 150u);
  // Stored deflate blocks: inflate them by hand.
  ASSERT_GT(zlib.size(), 6u);
  // zlib picks its second header byte so that the two, read as one number, divide by 31: 0x7801 is
  // 30721, or 31 * 991.
  EXPECT_EQ((static_cast<unsigned char>(zlib[0]) * 256 + static_cast<unsigned char>(zlib[1])) % 31, 0);
  std::string raw;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    ASSERT_LE(at + 5, zlib.size());
    last = (zlib[at] & 1) != 0;
    // Bits 1 and 2 hold the block type, where 0 means stored. Such a block is a header byte, a
    // length and its complement, 5 bytes in all, and then the plain data.
    ASSERT_EQ(zlib[at] & 6, 0) << "only stored blocks";
    const auto length = static_cast<std::size_t>(static_cast<unsigned char>(zlib[at + 1]) |
                                                 (static_cast<unsigned char>(zlib[at + 2]) << 8));
    const auto inverse = static_cast<std::size_t>(static_cast<unsigned char>(zlib[at + 3]) |
                                                  (static_cast<unsigned char>(zlib[at + 4]) << 8));
    // The second number is the length with all 16 bits flipped.
    ASSERT_EQ(length ^ inverse, 0xFFFFu);
    raw += zlib.substr(at + 5, length);
    at += 5 + length;
  }
  // Each row is a filter byte and two pixels per byte, rounded up: a width of 301 gives 1 + 151
  // bytes.
  EXPECT_EQ(raw.size(), static_cast<std::size_t>(height) * (1 + (width + 1) / 2));
  // The Adler-32 checksum of the uncompressed data, which ends a zlib stream.
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char c : raw) {
    a = (a + static_cast<unsigned char>(c)) % 65521u;
    b = (b + a) % 65521u;
  }
  // Only the four checksum bytes may follow the last block, which also makes the read below stay
  // inside the data.
  ASSERT_EQ(at + 4, zlib.size());
  EXPECT_EQ(Big(zlib, at), (b << 16) | a);
}
