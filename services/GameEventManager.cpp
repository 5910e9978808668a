#include "services/GameEventManager.h"

namespace Tovrek::Tessary {

const GameEventManager::EventDataTypes& GameEventManager::GetEventDataTypes() const {
  // Pointers to the catalogue's classes: their type is known here without their definitions.
  static const EventDataTypes table{
      {BundleSelectedEventId, {std::type_index(typeid(BundleInfo*))}},
      {PackSelectedEventId, {std::type_index(typeid(PackInfo*))}},
      {ActiveLevelCompletedEventId, {}},
      {LevelStartedEventId, {}},
  };
  return table;
}

}  // namespace Tovrek::Tessary
