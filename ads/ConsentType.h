#pragma once

#include <string>

namespace Tovrek {

// What the player agreed to for the ads they see; saved with the ads manager's section as its
// integer value, so the numbers must never change.
enum class ConsentType { Unknown = 0, Personalized = 1, NonPersonalized = 2 };

inline std::string ConsentTypeName(ConsentType type) {
  switch (type) {
    case ConsentType::Unknown:
      return "Unknown";
    case ConsentType::Personalized:
      return "Personalized";
    case ConsentType::NonPersonalized:
      return "NonPersonalized";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace Tovrek
