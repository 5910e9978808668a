#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/Log.h"

namespace Tovrek::Engine {

// A library opened while the game runs rather than when it starts. Sound, pictures and the web
// request bring dozens of libraries with them; the first frame needs none of them, so they are
// opened on first use and the functions the game calls are looked up by name.
class SharedLibrary {
public:
  // The first of `files` that opens (a platform may name the same library differently). Null
  // when none does, with every file tried and the loader's reason in `error`.
  static std::unique_ptr<SharedLibrary> Open(std::initializer_list<const char*> files, std::string& error);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The file that was opened.
  const std::string& File() const { return file; }

  // Points `function` at the library's function of that name; false, with the name in `error`,
  // when the library has none (an older version than the game was built for).
  template <class Function>
  bool Find(const char* name, Function& function, std::string& error) const {
    function = reinterpret_cast<Function>(Symbol(name, error));
    return function != nullptr;
  }

private:
  SharedLibrary(void* handle_, std::string file_) : handle(handle_), file(std::move(file_)) {}

  void* Symbol(const char* name, std::string& error) const;

  void* handle;
  std::string file;
};

// The function table `Table::Open(files, error)` makes from the first of `files` that opens,
// made on the first call and kept until the process ends: a thread of the library may still be
// inside it while the game quits. Null when it cannot be made, with the reason in `error`; the
// reason is logged once, after `failure`.
template <class Table>
const Table* OpenOnce(std::initializer_list<const char*> files, const char* failure, std::string& error) {
  static std::string openError;
  static const Table* const installed = [&] {
    std::unique_ptr<Table> table = Table::Open(files, openError);
    if (table == nullptr) {
      Log::Error(failure + openError);
    }
    return table.release();
  }();
  if (installed == nullptr) {
    error = openError;
  }
  return installed;
}

}  // namespace Tovrek::Engine
