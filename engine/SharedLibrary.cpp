/*
 * Wraps dlopen, dlsym and dlclose: candidates are tried in order and the first handle that opens
 * passes to the returned object. Its destructor closes the handle, so pointers looked up through
 * it must not be used after that.
 */
#include "engine/SharedLibrary.h"

#include <dlfcn.h>

namespace Tovrek::Engine {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(std::initializer_list<const char*> files, std::string& error) {
  std::string reasons;
  for (const char* file : files) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    // dlerror returns the latest failure and clears it, so it is read before any other loader call
    // can replace the text.
    const char* loaderError = dlerror();
    if (handle != nullptr) {
      return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, file));
    }
    std::string reason = std::string("Failed loading ") + file + ": " + (loaderError != nullptr ? loaderError : "");
    if (reason.find(file) == std::string::npos) {
      reason = std::string(file) + ": " + reason;
    }
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  error = files.size() == 0 ? std::string("no library file was named") : reasons;
  return nullptr;
}

SharedLibrary::~SharedLibrary() {
  if (handle != nullptr) {
    dlclose(handle);
  }
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    // Some loaders still name C functions with a leading underscore.
    symbol = dlsym(handle, (std::string("_") + name).c_str());
  }
  // Reached with null only when both spellings failed; otherwise error keeps what the caller had
  // in it.
  if (symbol == nullptr) {
    error = file + " has no " + name + " (an older version than the game needs?)";
  }
  return symbol;
}

}  // namespace Tovrek::Engine
