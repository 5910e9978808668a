#pragma once

#include "engine/io/Json.h"
#include "services/SingletonSettingsAsset.h"

namespace Tovrek::Tessary {

// The authored tuning of the level flow (assets/settings/GameSettings.json): gifts, hint price,
// interstitial pacing and the developer switches. The defaults here are what the game manager has
// when nothing is authored; the asset holds the values the game ships with.
class GameSettings : public SingletonSettingsAsset<GameSettings> {
public:
  int numLevelsForGift = 25;
  int numCoinsPerGift = 50;
  int hintCoinCost = 50;
  int numLevelsBetweenAds = 0;
  int minTimeBetweenAds = 0;  // seconds
  bool freeHints = false;
  bool unlockAllPacks = false;
  bool unlockAllLevels = false;

  void FromJson(const Engine::JsonNode& node) {
    node.ReadInto("numLevelsForGift", numLevelsForGift);
    node.ReadInto("numCoinsPerGift", numCoinsPerGift);
    node.ReadInto("hintCoinCost", hintCoinCost);
    node.ReadInto("numLevelsBetweenAds", numLevelsBetweenAds);
    node.ReadInto("minTimeBetweenAds", minTimeBetweenAds);
    node.ReadInto("freeHints", freeHints);
    node.ReadInto("unlockAllPacks", unlockAllPacks);
    node.ReadInto("unlockAllLevels", unlockAllLevels);
  }
};

}  // namespace Tovrek::Tessary
