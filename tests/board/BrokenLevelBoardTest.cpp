/*
 * Sets up a standalone board in a fresh scene for each of two malformed level texts, gathers the
 * error messages logged meanwhile, and expects the last one to be the board's refusal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardTemplates.h"
#include "board/GameArea.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "puzzle/LevelData.h"
#include "puzzle/TextAsset.h"

using namespace Tovrek;
using namespace Tovrek::Engine;
using namespace Tovrek::Tessary;

// A level file the parser refuses (cut short, over a limit) is refused by the board too, with the
// parser's reason, instead of a grid laid out from half a file.
TEST(GameAreaBrokenLevel, AFileTheParserRefusesIsNeverLaidOut) {
  const struct {
    const char* name;
    // The header announces 2 rows of 3 columns, so six cell codes are due, but only 2 and 3
    // follow.
    std::string text;
  } cases[] = {
      {"cut short", "t,0,false,2,3,2,3"},
      {"more pieces than a level may hold",
       [] {
         std::string text = "t,0,false,1," + std::to_string(LevelData::MaxPieces + 1);
         // Codes run from 2 to MaxPieces + 2, all different, so the single row fills its MaxPieces
         // + 1 columns with one-cell pieces, one piece too many.
         for (int i = 0; i <= LevelData::MaxPieces; ++i) {
           text += "," + std::to_string(i + 2);
         }
         return text;
       }()},
  };
  Log::SetEcho(false);
  Device::SetScreen({1080, 1920}, 160);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    const auto token = Log::Subscribe([&errors](LogLevel level, const std::string& message, const std::string&) {
      if (level == LogLevel::Error) {
        errors.push_back(message);
      }
    });
    {
      Scene scene;
      SceneObject* canvas = SceneObject::Create("canvas");
      canvas->AddComponent<Canvas>();
      GameArea* area = BoardTemplates::MakeStandaloneBoard(canvas);
      area->SetupLevel(std::make_shared<LevelData>(TextAsset::FromText("broken", c.text), "broken", 0), {}, {});
      scene.FlushDestroyed();
    }
    // The callback holds a reference to this pass's errors, so it must go before the ASSERT below,
    // which leaves the function on failure.
    Log::Unsubscribe(token);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("[GameArea] SetupLevel | Level broken_0 cannot be laid out"), std::string::npos)
        << errors.back();
  }
  Log::SetEcho(true);
}
