/*
 * Turns the unfinished state of a level into save-file values and back. Save writes piece
 * positions and undo steps as comma-joined numbers, and LoadSave splits and parses those texts
 * again with the shared helpers below. Damage is handled differently for each: a bad position
 * costs only that piece its place, while a bad undo step drops the whole history. When the
 * position text does not survive the round trip exactly, the original is kept and Save writes it
 * in place of the fields until TakeIntoPlay.
 */
#include "puzzle/LevelSaveData.h"

#include <charconv>
#include <string_view>

#include "engine/Log.h"

namespace Tovrek::Tessary {

namespace {

// Gives one part more than there are commas, so "1,,2" yields an empty middle part and an empty
// text yields one empty part. The parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// A decimal 32-bit integer, white space around it and a leading sign allowed.
std::optional<int> ParseInt(std::string_view part) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!part.empty() && isSpace(part.front())) {
    part.remove_prefix(1);
  }
  while (!part.empty() && isSpace(part.back())) {
    part.remove_suffix(1);
  }
  // from_chars reads a minus sign but not a plus, so the plus is taken off by hand.
  if (!part.empty() && part.front() == '+') {
    part.remove_prefix(1);
  }
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The end check refuses trailing characters such as "12a", and the error check refuses numbers
  // outside the range of int.
  if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// Asking for the timestamp and shapes parses the level file if needed. A level with two pieces
// starts with two empty entries and saves as "-1,-1,-1,-1".
LevelSaveData::LevelSaveData(LevelData& level)
    : timestamp(level.Timestamp()), placedCellPositions(level.Shapes().size()) {}

LevelSaveData::LevelSaveData(const Engine::JsonNode& node) { LoadSave(node); }

std::string LevelSaveData::PositionsText(const std::vector<std::optional<CellPos>>& positions) {
  std::string text;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) {
      text += ',';
    }
    if (positions[i]) {
      text += std::to_string(positions[i]->x) + "," + std::to_string(positions[i]->y);
    } else {
      text += "-1,-1";
    }
  }
  return text;
}

// g++ 12 at -O2 with debug info warns that moving a freshly made SaveValue into the map reads an
// uninitialised vector of the variant's other alternatives: a known false alarm of its inliner.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
std::string LevelSaveData::UndoStepsText(const std::vector<UndoStep>& steps) {
  std::string text;
  // Each cell brings its own leading comma, so piece 2 going from the tray to (3, 4) becomes
  // "2,-1,-1,3,4".
  const auto add = [&text](const std::optional<CellPos>& cell) {
    text += cell ? "," + std::to_string(cell->x) + "," + std::to_string(cell->y) : std::string(",-1,-1");
  };
  for (const UndoStep& step : steps) {
    if (!text.empty()) {
      text += ',';
    }
    text += std::to_string(step.piece);
    add(step.from);
    add(step.to);
  }
  return text;
}

std::vector<LevelSaveData::UndoStep> LevelSaveData::ParseUndoSteps(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  const std::vector<std::string_view> parts = SplitAtCommas(text);
  if (parts.size() % 5 != 0) {
    Engine::Log::Warning("[LevelSaveData] LoadSave | The undo steps have " + std::to_string(parts.size()) +
                         " parts, not five a step; the steps are dropped");
    return {};
  }
  std::vector<int> values;
  for (const std::string_view part : parts) {
    const std::optional<int> value = ParseInt(part);
    if (!value) {
      Engine::Log::Warning("[LevelSaveData] LoadSave | An undo step holds \"" + std::string(part) +
                           "\", which is not a number; the steps are dropped");
      return {};
    }
    values.push_back(*value);
  }
  // One coordinate of -1 is enough to mean the tray, the same rule LoadSave uses for positions.
  const auto cell = [](int x, int y) {
    return x == -1 || y == -1 ? std::nullopt : std::optional<CellPos>(CellPos(x, y));
  };
  std::vector<UndoStep> steps;
  // The size is a multiple of five by now, so k + 4 stays in range.
  for (std::size_t k = 0; k < values.size(); k += 5) {
    steps.push_back({values[k], cell(values[k + 1], values[k + 2]), cell(values[k + 3], values[k + 4])});
  }
  // Trims from the front, where the oldest steps are: 1003 steps lose their first three.
  if (steps.size() > MaxUndoSteps) {
    steps.erase(steps.begin(), steps.end() - static_cast<std::ptrdiff_t>(MaxUndoSteps));
  }
  return steps;
}

SaveMap LevelSaveData::Save() const {
  SaveMap map;
  map.Add("timestamp", timestamp);
  map.Add("placed_cell_positions", loadedPositionsText ? *loadedPositionsText : PositionsText(placedCellPositions));
  SaveList hints;
  for (const int index : hintsPlaced) {
    hints.items.emplace_back(index);
  }
  map.Add("hints_placed", std::move(hints));
  // Only once there is time to keep: a state from an older build reads and writes back as it was.
  if (playSeconds > 0) {
    map.Add("play_seconds", playSeconds);
  }
  if (!undoSteps.empty()) {
    map.Add("undo_steps", UndoStepsText(undoSteps));
  }
  return map;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void LevelSaveData::LoadSave(const Engine::JsonNode& node) {
  timestamp = node["timestamp"].Text();
  // NaN fails these comparisons too, so an unusable time leaves playSeconds as it was.
  if (const std::optional<double> seconds = node["play_seconds"].Number(); seconds && *seconds > 0 && *seconds < 1e9) {
    playSeconds = *seconds;
  }

  const std::string text = node["placed_cell_positions"].Text();
  // No text means no pieces: a level always has pieces, but an empty text must not read as one
  // damaged part.
  if (!text.empty()) {
    const std::vector<std::string_view> parts = SplitAtCommas(text);
    bool damaged = false;
    if (parts.size() % 2 != 0) {
      Engine::Log::Warning("[LevelSaveData] LoadSave | The position text \"" + text +
                           "\" has an odd number of parts (" + std::to_string(parts.size()) +
                           "), the last one is ignored");
      damaged = true;
    }
    // The bound leaves out an unpaired last part: five parts give the pairs at k = 0 and k = 2.
    for (std::size_t k = 0; k + 1 < parts.size(); k += 2) {
      const std::optional<int> x = ParseInt(parts[k]);
      const std::optional<int> y = ParseInt(parts[k + 1]);
      if (!x || !y) {
        Engine::Log::Warning("[LevelSaveData] LoadSave | Position " + std::to_string(k / 2) + " of \"" + text +
                             "\" is not a pair of numbers, the piece is put back in the tray");
        damaged = true;
        // The empty entry keeps later positions lined up with their piece indices.
        placedCellPositions.emplace_back();
      } else if (*x == -1 || *y == -1) {
        placedCellPositions.emplace_back();
      } else {
        placedCellPositions.emplace_back(CellPos(*x, *y));
      }
    }
    // Catches readable text that would be written differently, such as "+3,4" or "-1,7". The
    // comparison relies on placedCellPositions having been empty before this load.
    if (damaged || PositionsText(placedCellPositions) != text) {
      loadedPositionsText = text;
    }
  }

  // Each entry names its own piece, so a bad one can be left out without shifting the others.
  for (const Engine::JsonNode& element : node["hints_placed"].Elements()) {
    if (const std::optional<int> index = element.Int()) {
      hintsPlaced.push_back(*index);
    } else {
      Engine::Log::Warning("[LevelSaveData] LoadSave | A hinted piece \"" + element.Text() +
                           "\" is not a piece index, it is ignored");
    }
  }
  undoSteps = ParseUndoSteps(node["undo_steps"].Text());
}

}  // namespace Tovrek::Tessary
