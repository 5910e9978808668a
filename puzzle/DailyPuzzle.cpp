/*
 * Converts between date text and day numbers, and cuts a level that depends on the day number
 * alone. ParseDate and Today both end in DayFromCivil, and DateText is its inverse. A day number
 * then fixes the grid, the shape and the first seed in OptionsFor, and Generate walks on through
 * further seeds of that day until a cut succeeds. The clock is read only in Today, so the other
 * steps repeat exactly for the same day.
 */
#include "puzzle/DailyPuzzle.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace Tovrek::Tessary {

namespace {

constexpr int Geometries = 4;
constexpr int SeedsTried = 8;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table; ParseDate tests that range before calling.
int DaysInMonth(int year, int month) {
  constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::optional<int> Digits(const std::string& text, std::size_t from, std::size_t count) {
  int value = 0;
  const char* begin = text.data() + from;
  const auto [end, error] = std::from_chars(begin, begin + count, value);
  // from_chars stops quietly at the first non-digit and accepts a minus, so "1x" and "-5" have to
  // be turned away here.
  if (error != std::errc() || end != begin + count || *begin == '+' || *begin == '-') {
    return std::nullopt;
  }
  return value;
}

// A well-mixed 32-bit digest of the day, so neighbouring days get unrelated cuts.
std::uint32_t DaySeed(int day, int attempt) {
  // Unsigned arithmetic wraps by definition, so large products and negative days are well defined.
  // Day and attempt have different multipliers, so a retry does not simply borrow the next day's
  // seed.
  std::uint64_t x = static_cast<std::uint64_t>(static_cast<std::uint32_t>(day)) * std::uint64_t{0x9E3779B97F4A7C15} +
                    static_cast<std::uint64_t>(attempt) * std::uint64_t{0xBF58476D1CE4E5B9} + 0x5EED;
  x ^= x >> 30;
  x *= std::uint64_t{0xBF58476D1CE4E5B9};
  x ^= x >> 27;
  x *= std::uint64_t{0x94D049BB133111EB};
  x ^= x >> 31;
  return static_cast<std::uint32_t>(x) | 1u;
}

}  // namespace

int DailyPuzzle::DayFromCivil(int year, int month, int dayOfMonth) {
  // Days from the civil date, counting eras of 400 years (which repeat exactly).
  year -= month <= 2 ? 1 : 0;
  // Division truncates towards zero; the shift by 399 makes it round down, so year -1 falls in era
  // -1 as year 399.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  // Years run from March, which puts the leap day last. The formula gives the days before each
  // month: March 0, April 31, May 61.
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + dayOfMonth - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01, which makes the
  // latter day 0.
  return era * 146097 + dayOfEra - 719468;
}

std::optional<int> DailyPuzzle::ParseDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  const std::optional<int> year = Digits(text, 0, 4);
  const std::optional<int> month = Digits(text, 5, 2);
  const std::optional<int> dayOfMonth = Digits(text, 8, 2);
  if (!year || !month || !dayOfMonth || *year < FirstYear || *year > LastYear || *month < 1 || *month > 12 ||
      *dayOfMonth < 1 || *dayOfMonth > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  return DayFromCivil(*year, *month, *dayOfMonth);
}

std::string DailyPuzzle::DateText(int day) {
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing; the last term keeps the era's final day, 146096, in
  // year 399 instead of 400.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula: day 31 of the March-based year gives index 1, day 1, which is April
  // 1.
  const int monthIndex = (5 * dayOfYear + 2) / 153;
  const int dayOfMonth = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02d", year, month, dayOfMonth);
  return text.data();
}

int DailyPuzzle::Today() {
  if (fixedDay) {
    return *fixedDay;
  }
  // The player's own calendar: the puzzle changes at their midnight, not at Greenwich's.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return DayFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

PuzzleGenerator::Options DailyPuzzle::OptionsFor(int day) {
  // Medium to hard: the size of the third and fourth packs of each bundle, with a blocked cell
  // or two, kept small enough that proving the cut unique stays far below a second.
  static constexpr std::array<const char*, 4> SquareShapes{"rect", "round", "ring", "arch"};
  static constexpr std::array<const char*, 2> TriangleShapes{"rect", "hexagon"};
  // The second remainder keeps days before 1970 in range: day -1 gives -1, then 3.
  const int geometry = ((day % Geometries) + Geometries) % Geometries;
  const std::uint32_t seed = DaySeed(day, 0);
  PuzzleGenerator::Options options;
  options.seed = seed;
  options.unique = true;
  options.fitPieceCount = true;
  options.minSize = 3;
  options.maxSize = 8;
  options.blocks = 1 + static_cast<int>(seed % 2);
  switch (geometry) {
    case 0:
      options.type = LevelData::LevelType::Square;
      options.rows = 8;
      options.cols = 8;
      options.pieces = 11;
      options.shape = SquareShapes[(seed >> 8) % SquareShapes.size()];
      break;
    case 1:
      options.type = LevelData::LevelType::Triangle;
      options.rows = 6;
      options.cols = 13;
      options.pieces = 12;
      options.shape = TriangleShapes[(seed >> 8) % TriangleShapes.size()];
      break;
    // Geometries 2 and 3 share this branch and differ only in the hexagons' orientation.
    default:
      options.type = LevelData::LevelType::Hexagon;
      options.isVertHexagons = geometry == 2;
      options.rows = 8;
      options.cols = 8;
      options.pieces = 11;
      break;
  }
  return options;
}

PuzzleGenerator::Result DailyPuzzle::Generate(int day) {
  PuzzleGenerator::Options options = OptionsFor(day);
  PuzzleGenerator::Result result;
  for (int attempt = 0; attempt < SeedsTried; ++attempt) {
    // Attempt 0 repeats the seed from OptionsFor. Later attempts change only the seed; grid, shape
    // and piece count stay the day's own.
    options.seed = DaySeed(day, attempt);
    result = PuzzleGenerator::Generate(options);
    if (result.ok) {
      return result;
    }
  }
  // Every seed failed, so the caller gets the last attempt's result with its error.
  return result;
}

}  // namespace Tovrek::Tessary
