#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/PiecePlacer.h"
#include "app/ScriptPointer.h"
#include "engine/Math.h"

namespace Tovrek::Engine {
class SceneObject;
}

namespace Tovrek::Tessary {

class LevelData;
class PackInfo;

// Plays levels by itself through the real UI, as a patient player would: from wherever it is it
// finds its way to the first unfinished level, drags every piece to its solution cell, takes
// "next level", goes back and on to the next pack when a pack ends, and buys a locked pack when
// it has the coins. Every touch is a pointer event at a screen position; the game's state is
// only read, to decide where to touch.
class Autoplayer {
public:
  // A level it cannot get through counts as failed and ends the run: Done either way.
  enum class Status { Running, Done };

  Autoplayer(int levels, int pointerId, std::ostream* out);
  ~Autoplayer();

  // Called once per frame after the frame ran.
  Status Step();
  const std::string& Error() const { return error; }
  int Completed() const { return completed; }
  int FailedLevels() const { return failed; }

private:
  // Each step picks the next touch for what is on screen and says whether it found one; false
  // means nothing to do there yet (a popup on its way, a list still moving).
  bool TryDecide();
  bool TryAnswerPopup(const std::string& popupId);
  bool TryPickPack();
  bool TryPickLevel();
  bool TryPlaceNextPiece();
  bool TryTap(Engine::SceneObject* object);
  bool TryTapNamed(const std::string& name);
  void ScrollList(Engine::SceneObject* scrollView, float units);
  PackInfo* TargetPack();
  void CountLevel(bool ok, const std::string& why);
  void Wait(int frames) { waitFrames = frames; }

  int levels;
  ScriptPointer pointer;
  std::ostream* out;
  int completed = 0;
  int failed = 0;
  int waitFrames = 0;
  int idleFrames = 0;  // frames without anything to do; too many means the game is stuck
  int scrollTries = 0;
  PointerStroke stroke;  // a tap or a scroll in progress, in screen pixels
  int settleAfterStroke = 0;
  std::unique_ptr<PiecePlacer> placer;
  PackInfo* preferredPack = nullptr;  // the pack on screen when autoplay began
  bool looked = false;
  std::string countedLevelId;  // the level whose completion was counted last
  std::string playingLevelId;
  bool finished = false;
  int placements = 0;  // drags made on the level being played
  bool givenUp = false;
  std::string error;
};

}  // namespace Tovrek::Tessary
