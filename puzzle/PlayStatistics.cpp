#include "puzzle/PlayStatistics.h"

#include <algorithm>
#include <cmath>

namespace Tovrek::Tessary {

namespace {

// Seconds come from the save file, which may hold anything; a time shown to the player must be
// a real, non-negative number.
double CleanSeconds(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

void PlayStatistics::AddPlayTime(double seconds) { totalPlaySeconds += CleanSeconds(seconds); }

void PlayStatistics::RecordLevel(const std::string& levelId, double seconds, bool hinted) {
  seconds = CleanSeconds(seconds);
  totalPlaySeconds += seconds;
  const auto found = levelResults.find(levelId);
  if (found == levelResults.end() || seconds < found->second.seconds) {
    levelResults[levelId] = {seconds, hinted};
  }
}

bool PlayStatistics::RecordDailySolved(int day) {
  if (dailyLastSolvedDay == day) {
    return false;
  }
  if (dailyLastSolvedDay > day) {
    // The clock went back (or a fixed date was set): solving an older day pays once but leaves
    // the streak of the later day alone.
    ++dailySolved;
    return true;
  }
  dailyStreak = dailyLastSolvedDay >= 0 && dailyLastSolvedDay == day - 1 ? dailyStreak + 1 : 1;
  dailyBestStreak = std::max(dailyBestStreak, dailyStreak);
  dailyLastSolvedDay = day;
  ++dailySolved;
  return true;
}

int PlayStatistics::StreakOn(int today) const {
  if (dailyLastSolvedDay < 0 || today - dailyLastSolvedDay > 1) {
    return 0;
  }
  return dailyStreak;
}

// g++ 12 at -O2 with debug info warns that moving a freshly made SaveValue into the map reads an
// uninitialised vector of the variant's other alternatives: a known false alarm of its inliner.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
SaveList PlayStatistics::SaveLevelResults() const {
  SaveList list;
  for (const auto& [levelId, result] : levelResults) {
    SaveMap entry;
    entry.Add("id", levelId);
    entry.Add("seconds", result.seconds);
    entry.Add("hinted", result.hinted);
    list.items.emplace_back(std::move(entry));
  }
  return list;
}

SaveMap PlayStatistics::SaveTotals() const {
  SaveMap totals;
  totals.Add("total_play_seconds", totalPlaySeconds);
  totals.Add("hints_used", hintsUsed);
  totals.Add("daily_last_solved_day", dailyLastSolvedDay);
  totals.Add("daily_streak", dailyStreak);
  totals.Add("daily_best_streak", dailyBestStreak);
  totals.Add("daily_solved", dailySolved);
  return totals;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void PlayStatistics::Load(const Engine::JsonNode& levelResultsNode, const Engine::JsonNode& totalsNode,
                          const std::set<std::string>& knownLevels) {
  for (const Engine::JsonNode& element : levelResultsNode.Elements()) {
    const std::optional<std::string> levelId = element["id"].String();
    if (!levelId || knownLevels.count(*levelId) == 0) {
      continue;
    }
    levelResults.emplace(*levelId,
                         LevelResult{CleanSeconds(element["seconds"].AsDouble()), element["hinted"].AsBool()});
  }
  if (!totalsNode.IsObject()) {
    return;
  }
  totalPlaySeconds = CleanSeconds(totalsNode["total_play_seconds"].AsDouble());
  hintsUsed = std::max(0, totalsNode["hints_used"].AsInt());
  dailyLastSolvedDay = totalsNode.Has("daily_last_solved_day") ? totalsNode["daily_last_solved_day"].AsInt() : -1;
  dailyStreak = std::max(0, totalsNode["daily_streak"].AsInt());
  dailyBestStreak = std::max(dailyStreak, totalsNode["daily_best_streak"].AsInt());
  dailySolved = std::max(0, totalsNode["daily_solved"].AsInt());
}

}  // namespace Tovrek::Tessary
