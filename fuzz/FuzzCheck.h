#pragma once

#include <cstdlib>

namespace Tovrek::Fuzz {

// A broken promise ends the run at once, so that the fuzzer keeps the input as a crash.
inline void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace Tovrek::Fuzz
