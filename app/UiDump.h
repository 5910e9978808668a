#pragma once

#include <nlohmann/json.hpp>

namespace Tovrek::Engine {
class SceneObject;
}

namespace Tovrek::Tessary {

// The active UI tree as JSON, for automation: every active object with its name, path, label text,
// rectangle in reference units (origin top-left, y downwards, as script coordinates), effective
// alpha and whether it takes input. Reading it changes nothing.
class UiDump {
public:
  static nlohmann::ordered_json Build(const Engine::SceneObject& root);
  // The rectangle of an object in script coordinates: x, y of the top-left corner, width, height.
  static nlohmann::ordered_json ScriptRect(const Engine::SceneObject& object);
};

}  // namespace Tovrek::Tessary
