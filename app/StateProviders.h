#pragma once

namespace Tovrek::Tessary {

// Fills the keys of the `state` line from the managers of the running game. Every provider
// reads only; a manager that is missing leaves its key null.
class StateProviders {
public:
  static void Install();
};

}  // namespace Tovrek::Tessary
