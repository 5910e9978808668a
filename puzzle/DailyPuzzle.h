#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/generator/PuzzleGenerator.h"

namespace Tovrek::Tessary {

// The puzzle of the day: one level per calendar day, made from the date alone, so every player
// gets the same one without asking a server, and the game needs no network for it. The days
// walk through the four grids (squares, triangles, hexagons in rows, hexagons in columns), so
// two days running are never the same geometry.
//
// Days are counted from 1970-01-01 (day 0) in the proleptic Gregorian calendar.
class DailyPuzzle {
public:
  // The pack id of the one-level pack the day's puzzle is played in; it is not in the catalogue.
  static constexpr const char* PackId = "daily";
  // The earliest and latest dates the game accepts (a four-digit year).
  static constexpr int FirstYear = 1970;
  static constexpr int LastYear = 9999;

  // "YYYY-MM-DD" to its day number; nothing for any other text or a date that does not exist.
  static std::optional<int> ParseDate(const std::string& text);
  static std::string DateText(int day);
  static int DayFromCivil(int year, int month, int dayOfMonth);

  // Today on the player's own calendar, or the fixed day when one was set (tests and tools).
  static int Today();
  static void FixToday(std::optional<int> day) { fixedDay = day; }

  // What the day's level is cut from; the seed is a digest of the day.
  static PuzzleGenerator::Options OptionsFor(int day);
  // The day's level file. Generation is retried with the following seeds when a cut cannot be
  // made unique, so `ok` is false only if none of them worked.
  static PuzzleGenerator::Result Generate(int day);

private:
  static inline std::optional<int> fixedDay;
};

}  // namespace Tovrek::Tessary
