#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/io/Json.h"
#include "services/SaveValue.h"

namespace Tovrek::Tessary {

// What the player has done over all their sessions, beyond the progress marks: how long each
// completed level took and whether hints helped, total play time, hints bought, and the daily
// puzzle's streak. Kept in the "game" save section under keys of its own ("level_results" and
// "statistics"), so a save from before these existed loads with all of them at zero.
class PlayStatistics {
public:
  struct LevelResult {
    double seconds = 0;
    bool hinted = false;
  };

  // By level id; the fastest completion is kept, with whether hints were used in it.
  std::map<std::string, LevelResult> levelResults;
  double totalPlaySeconds = 0;
  int hintsUsed = 0;
  // Day numbers (see DailyPuzzle); -1: never.
  int dailyLastSolvedDay = -1;
  int dailyStreak = 0;
  int dailyBestStreak = 0;
  int dailySolved = 0;

  // Adds the time to the total, and keeps it as the level's result when it is its fastest.
  void RecordLevel(const std::string& levelId, double seconds, bool hinted);
  void AddPlayTime(double seconds);
  // Counts the day's puzzle as solved; true only for the first solve of that day, which is the
  // one that pays. A solve the day after the last one extends the streak, any later one starts
  // it again at one.
  bool RecordDailySolved(int day);
  // The streak as it stands today: it survives until the end of the day after the last solve.
  int StreakOn(int today) const;
  bool IsDailySolved(int day) const { return dailyLastSolvedDay == day; }

  // Whether the totals are all as a new player's.
  bool IsEmpty() const {
    return totalPlaySeconds == 0 && hintsUsed == 0 && dailyLastSolvedDay < 0 && dailyBestStreak == 0 &&
           dailySolved == 0;
  }

  SaveList SaveLevelResults() const;
  SaveMap SaveTotals() const;
  // Reads what Save wrote; anything absent or damaged reads as none or zero. Results of levels
  // that are not in `knownLevels` are dropped, as the progress of unknown packs is, so a
  // tampered file cannot grow the save without bound.
  void Load(const Engine::JsonNode& levelResultsNode, const Engine::JsonNode& totalsNode,
            const std::set<std::string>& knownLevels);
};

}  // namespace Tovrek::Tessary
