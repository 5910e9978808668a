#include "engine/SharedLibrary.h"

#include <SDL.h>

namespace Tovrek::Engine {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(std::initializer_list<const char*> files, std::string& error) {
  std::string reasons;
  for (const char* file : files) {
    if (void* handle = SDL_LoadObject(file)) {
      return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, file));
    }
    std::string reason = SDL_GetError();
    if (reason.find(file) == std::string::npos) {
      reason = std::string(file) + ": " + reason;
    }
    reasons += (reasons.empty() ? "" : "; ") + reason;
  }
  error = files.size() == 0 ? std::string("no library file was named") : reasons;
  return nullptr;
}

SharedLibrary::~SharedLibrary() { SDL_UnloadObject(handle); }

void* SharedLibrary::Symbol(const char* name, std::string& error) const {
  void* symbol = SDL_LoadFunction(handle, name);
  if (symbol == nullptr) {
    error = file + " has no " + name + " (an older version than the game needs?)";
  }
  return symbol;
}

}  // namespace Tovrek::Engine
