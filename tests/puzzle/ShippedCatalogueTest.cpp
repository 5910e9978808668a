#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "puzzle/Catalogue.h"
#include "puzzle/LevelGeometry.h"
#include "puzzle/solver/LevelSolver.h"

using namespace Tovrek::Tessary;

// The content that ships: every level must parse, be drawable, have pieces that hold together,
// and every pack id must be unique (packs sharing an id would share their progress).
TEST(ShippedCatalogue, EveryLevelParsesIntoConnectedPieces) {
  std::vector<BundleInfo> bundles;
  std::string error;
  ASSERT_TRUE(Catalogue::TryLoad(TESSARY_SOURCE_ASSETS, bundles, error)) << error;
  ASSERT_FALSE(bundles.empty());
  std::set<std::string> ids;
  std::set<LevelData::LevelType> types;
  for (BundleInfo& bundle : bundles) {
    EXPECT_FALSE(bundle.bundleName.empty());
    for (PackInfo& pack : bundle.packInfos) {
      EXPECT_TRUE(ids.insert(pack.packId).second) << pack.packId;
      EXPECT_FALSE(pack.LevelDatas().empty()) << pack.packId;
      for (const auto& level : pack.LevelDatas()) {
        const auto& shapes = level->Shapes();
        ASSERT_TRUE(level->IsLevelFileParsed()) << level->LevelFileName() << ": " << level->ParseError();
        EXPECT_GE(shapes.size(), 2u) << level->LevelFileName();
        EXPECT_GE(static_cast<int>(level->Type()), 0);
        EXPECT_LE(static_cast<int>(level->Type()), 2);
        types.insert(level->Type());
        for (const auto& shape : shapes) {
          EXPECT_TRUE(LevelGeometry::IsConnected(level->Type(), level->IsVertHexagons(), shape.cellPositions))
              << level->LevelFileName() << " piece " << shape.index;
        }
      }
    }
  }
  EXPECT_EQ(types.size(), 3u) << "every geometry has levels";
}

// A good level has exactly one solution, so that the player can reason towards it; the solver
// follows the board's own placement rule, so it also proves that every piece can be placed.
TEST(ShippedCatalogue, EveryLevelHasExactlyOneSolution) {
  std::vector<BundleInfo> bundles;
  std::string error;
  ASSERT_TRUE(Catalogue::TryLoad(TESSARY_SOURCE_ASSETS, bundles, error)) << error;
  int levels = 0;
  for (BundleInfo& bundle : bundles) {
    int packs = 0;
    for (PackInfo& pack : bundle.packInfos) {
      ++packs;
      std::set<std::string> texts;
      for (const auto& level : pack.LevelDatas()) {
        std::ifstream file(std::string(TESSARY_SOURCE_ASSETS) + "/" + level->LevelFileName(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(texts.insert(text).second) << level->LevelFileName() << " repeats a level";
        const LevelSolver::Result result = LevelSolver::Solve(*level);
        ASSERT_TRUE(result.ok) << level->LevelFileName() << ": " << result.error;
        EXPECT_EQ(result.solutions, 1) << level->LevelFileName();
        ++levels;
      }
    }
    EXPECT_GE(packs, 4) << bundle.bundleName;
  }
  EXPECT_GE(levels, 400);
}
