#pragma once

#include <functional>
#include <optional>
#include <string>

#include "puzzle/CellPos.h"
#include "puzzle/LevelData.h"

namespace Tovrek::Tessary {

class GameEventManager;

// Everything the board tells the rest of the game, and where it hears that the level is done.
// The game's board talks to the scene's managers; the level tools and tests put their own
// listeners here. An unset entry is simply not told.
struct BoardLinks {
  // Every release of a picked piece, with the cell under its anchor or none for the tray, and
  // every piece of a saved state that did not fit and went back to the tray.
  std::function<void(const LevelData::Shape&, std::optional<CellPos>)> shapePlaced;
  // The sounds of picking and dropping.
  std::function<void(const std::string&)> playSound;
  // Whether the board may take this frame's keys (no dialog over it); unset: always.
  std::function<bool()> takesKeys;
  // Whether the player asked for patterns on the piece colours; asked every frame.
  std::function<bool()> colorBlindPatterns;
  // The event bus the board hears the level's completion on, asked once when it starts.
  std::function<GameEventManager*()> events;

  // The level play, the sound manager and the event bus of the running scene, looked up at each
  // use; a board without them (the level tools) tells nobody, and that is no fault.
  static BoardLinks SceneManagers();
};

}  // namespace Tovrek::Tessary
