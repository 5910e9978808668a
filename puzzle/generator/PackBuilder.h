#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tovrek::Tessary {

// Builds whole packs of generated levels from a short JSON description and writes the level
// files and a catalogue for them. Every level is generated with exactly one solution; the
// levels of a pack are ordered by measured difficulty.
//
//   { "assets": "DIR", "catalogue": "FILE", "seed": 1,
//     "bundles": [ { "name": "...", "packListItem": "...",
//       "packs": [ { "id": "...", "name": "...", "description": "...", "unlock": "none"|"coins",
//                    "price": 0, "type": "square"|"triangle"|"hexagon",
//                    "orientation": "vertical"|"horizontal", "levels": 30, "seed": 7,
//                    "shapes": ["rect", ...],
//                    "from": { "rows": 3, "cols": 3, "pieces": 2, "minSize": 2, "maxSize": 5, "blocks": 0 },
//                    "to":   { ... the same keys, for the last level ... },
//                    "ease": 1, "target": [LOW, HIGH], "candidates": 1,
//                    "handmade": [ { "level": 1, "file": "FILE" } ] } ] } ] }
//
// "ease" bends the ramp from "from" to "to" (below 1: sizes grow fast early, then level off);
// with "target", each level is the draw nearest its place on the difficulty ramp from LOW to
// HIGH (bent alike) out of "candidates" draws. A handmade level's file is copied as it is to
// its place in the pack (counted from 1); the generated levels, easiest first, fill the rest.
//
// Level files go to <assets>/levels/<pack id>/NN.txt; the catalogue names them relative to the
// assets folder, as the game reads it.
class PackBuilder {
public:
  struct Settings {
    std::string configPath;
    std::string assetsOverride;                        // replaces the config's "assets" when not empty
    std::string catalogueOverride;                     // replaces the config's "catalogue" when not empty
    int jobs = 0;                                      // worker threads; 0: one per processor
    std::function<void(const std::string&)> progress;  // one line per finished level
  };

  // Difficulty (LevelDifficulty's score) by level, in the pack's order.
  struct PackCurve {
    std::string id;
    std::vector<double> scores;
  };

  struct Report {
    bool ok = false;
    std::string error;  // first error; the others are in `problems`
    std::vector<std::string> problems;
    int bundles = 0;
    int packs = 0;
    int levels = 0;
    int tries = 0;
    double seconds = 0;
    std::string cataloguePath;
    std::vector<PackCurve> curves;
  };

  static Report Build(const Settings& settings);
};

}  // namespace Tovrek::Tessary
