/*
 * Lays a player's pack catalogue over a small shipped one and checks what is added, what is left
 * alone and what is logged. The table pairs the text of a catalogue file with the pack ids that
 * should survive and the warning that should appear. Each round writes that text into the same
 * packs folder, builds a fresh shipped bundle, captures warnings during the one call to
 * LayerUserPacks and then compares the three outcomes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Log.h"
#include "puzzle/Catalogue.h"

using namespace Tovrek::Tessary;
namespace fs = std::filesystem;

namespace {

std::string Pack(const std::string& id, const std::string& level) {
  return R"({"id": ")" + id + R"(", "name": "Mine", "levels": [")" + level + R"("]})";
}

// The argument is the inside of a JSON array, so several Pack results can be passed when joined
// with commas. The name "Any" is not expected back: surviving packs land in a bundle named
// UserBundleName.
std::string OneBundle(const std::string& packs) {
  return R"({"bundles": [{"name": "Any", "packs": [)" + packs + "]}]}";
}

}  // namespace

// The player's packs are laid over the shipped catalogue as one more bundle; whatever is wrong
// with them is logged and skipped, and the shipped bundles stay as they were.
TEST(UserPacks, AreAddedAsTheirOwnBundleAndSkippedWhenBroken) {
  const TempFolder scratch("user-packs");
  const fs::path packs = scratch.Path() / "packs";
  fs::create_directories(packs / "levels");
  std::ofstream(packs / "levels" / "u.txt") << "t,0,false,1,1,2";
  // Holds the same valid level as u.txt, so the cases that point at it are refused for where it
  // lies and not for what it contains.
  std::ofstream(scratch.Path() / "outside.txt") << "t,0,false,1,1,2";
  // Two user bundles are merged into one, in file order. When an id repeats, the pack that had it
  // first stays. The two size cases sit on either side of the limit: one byte over is refused for
  // its size, while exactly at the limit the text still reaches the JSON check.
  const struct {
    std::optional<std::string> catalogue;  // none: no catalogue.json at all
    std::vector<std::string> added;        // the ids of "My packs", in order; empty: no such bundle
    const char* logged;                    // a warning that must be logged, "" for none
  } cases[] = {
      {std::nullopt, {}, ""},
      {OneBundle(Pack("mine", "levels/u.txt")), {"mine"}, ""},
      {R"({"bundles": [{"name": "A", "packs": [)" + Pack("one", "levels/u.txt") + R"(]},
                       {"name": "B", "packs": [)" +
           Pack("two", "levels/u.txt") + "]}]}",
       {"one", "two"},
       ""},
      {OneBundle(Pack("shipped", "levels/u.txt") + "," + Pack("mine", "levels/u.txt")),
       {"mine"},
       "pack id \"shipped\" is already taken; the pack is skipped"},
      {OneBundle(Pack("mine", "levels/u.txt") + "," + Pack("mine", "levels/u.txt")),
       {"mine"},
       "bundles[0].packs[1]: pack id \"mine\" is already taken"},
      {OneBundle(Pack("mine", "../outside.txt")), {}, "leads outside the packs folder"},
      {OneBundle(Pack("mine", (scratch.Path() / "outside.txt").string())),
       {},
       "must be a path inside the packs folder"},
      {OneBundle(Pack("mine", "levels/none.txt")), {}, "does not exist"},
      {"{\"bundles\": [", {}, "is not valid JSON; the packs in it are skipped"},
      {R"({"bundles": []})", {}, "the catalogue has no bundles"},
      {std::string(Catalogue::MaxUserCatalogueBytes + 1, ' '), {}, "more than the limit of"},
      // As deep as the size allows: refused without running out of stack.
      {std::string(Catalogue::MaxUserCatalogueBytes, '['), {}, "is not valid JSON"},
  };
  for (const auto& c : cases) {
    // Clears the catalogue of the previous round, so that the case without one really finds no
    // file. Removing a file that is not there is no error.
    fs::remove(packs / Catalogue::FileName);
    if (c.catalogue) {
      std::ofstream(packs / Catalogue::FileName) << *c.catalogue;
    }
    std::vector<BundleInfo> bundles(1);
    bundles[0].bundleName = "Shipped";
    bundles[0].packInfos.resize(1);
    bundles[0].packInfos[0].packId = "shipped";
    std::vector<std::string> warnings;
    const int token = Tovrek::Engine::Log::Subscribe(
        [&](Tovrek::Engine::LogLevel level, const std::string& message, const std::string&) {
          if (level == Tovrek::Engine::LogLevel::Warning) {
            warnings.push_back(message);
          }
        });
    const int added = Catalogue::LayerUserPacks(packs.string(), bundles);
    // The callback holds references to locals of this round, so it is removed before the first
    // ASSERT, which could leave the function early.
    Tovrek::Engine::Log::Unsubscribe(token);
    // The size cases are as long as the catalogue limit, so failure messages show at most 200
    // characters.
    const std::string what = c.catalogue.value_or("(none)").substr(0, 200);

    EXPECT_EQ(added, static_cast<int>(c.added.size())) << what;
    ASSERT_EQ(bundles.size(), c.added.empty() ? 1u : 2u) << what;
    EXPECT_EQ(bundles[0].bundleName, "Shipped");
    ASSERT_EQ(bundles[0].packInfos.size(), 1u) << what;
    if (!c.added.empty()) {
      EXPECT_EQ(bundles[1].bundleName, Catalogue::UserBundleName);
      std::vector<std::string> ids;
      for (PackInfo& pack : bundles[1].packInfos) {
        ids.push_back(pack.packId);
        ASSERT_EQ(pack.LevelDatas().size(), 1u) << what;
        EXPECT_FALSE(pack.LevelDatas()[0]->IsBroken()) << what;
      }
      EXPECT_EQ(ids, c.added) << what;
    }
    if (*c.logged == '\0') {
      EXPECT_TRUE(warnings.empty()) << what << ": " << (warnings.empty() ? "" : warnings[0]);
    } else {
      ASSERT_EQ(warnings.size(), 1u) << what;
      EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << what << ": " << warnings[0];
    }
  }
}
