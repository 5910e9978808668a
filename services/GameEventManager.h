#pragma once

#include "services/EventManager.h"

namespace Tovrek::Tessary {

class BundleInfo;
class PackInfo;

// The game's event bus. Payloads are pointers to the catalogue's own objects, which live for the
// whole run: "BundleSelected" carries one BundleInfo*, "PackSelected" one PackInfo*, the other
// two nothing.
class GameEventManager : public Engine::ComponentOf<GameEventManager, EventManager<GameEventManager>> {
public:
  static constexpr const char* BundleSelectedEventId = "BundleSelected";
  static constexpr const char* PackSelectedEventId = "PackSelected";
  static constexpr const char* ActiveLevelCompletedEventId = "ActiveLevelCompleted";
  static constexpr const char* LevelStartedEventId = "LevelStarted";

  const EventDataTypes& GetEventDataTypes() const override;
};

}  // namespace Tovrek::Tessary
