/*
 * Checks how seconds become text in the level list and on the statistics screen, in English and
 * German, against one table of cases.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/io/PackagedData.h"
#include "screens/LevelListItem.h"
#include "screens/StatisticsScreen.h"
#include "services/StringTable.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

// The level list shows a solve's seconds; the statistics round the total down to minutes.
TEST(TimeTexts, SecondsAndMinutesReadAsThePlayerExpects) {
  // Fractions are cut off, never rounded up: 59.99 stays 0:59. Hours appear from 3600 on, and 3 *
  // 3600 + 5 * 60 + 9 gives 3:05:09 with padded minutes. Negative and NaN input count as zero.
  const struct {
    double seconds;
    const char* levelTime;
    const char* playTime;
    const char* germanPlayTime;
  } cases[] = {
      {0, "0:00", "0 MIN", "0 MIN"},
      {7.9, "0:07", "0 MIN", "0 MIN"},
      {59.99, "0:59", "0 MIN", "0 MIN"},
      {83.4, "1:23", "1 MIN", "1 MIN"},
      {3599, "59:59", "59 MIN", "59 MIN"},
      {3600, "1:00:00", "1 H 00 MIN", "1 STD 00 MIN"},
      {3 * 3600 + 5 * 60 + 9, "3:05:09", "3 H 05 MIN", "3 STD 05 MIN"},
      {-5, "0:00", "0 MIN", "0 MIN"},
      {std::numeric_limits<double>::quiet_NaN(), "0:00", "0 MIN", "0 MIN"},
  };
  PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
  std::string error;
  for (const char* language : {"en", "de"}) {
    ASSERT_TRUE(Strings::TryUse(language, error)) << error;
    const bool german = std::string(language) == "de";
    for (const auto& c : cases) {
      EXPECT_EQ(LevelListItem::FormatTime(c.seconds), c.levelTime) << c.seconds;
      EXPECT_EQ(StatisticsScreen::PlayTimeText(c.seconds), german ? c.germanPlayTime : c.playTime)
          << c.seconds << " in " << language;
    }
  }
  // The language is shared by the whole process, so it is put back for tests that run later.
  ASSERT_TRUE(Strings::TryUse(Strings::DefaultLanguage, error)) << error;
}
