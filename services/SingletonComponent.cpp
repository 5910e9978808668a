#include "services/SingletonComponent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tovrek {

// The class's full name with its namespaces ("Tovrek::Tessary::GameManager"), as log lines show it.
std::string TypeDisplayName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace Tovrek
