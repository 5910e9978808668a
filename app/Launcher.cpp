#include "app/Launcher.h"

#include <cstdio>

namespace Tovrek::Tessary {

int Launcher::Run(int /*argc*/, char** /*argv*/) {
  std::puts("Tessary");
  return 0;
}

}  // namespace Tovrek::Tessary
