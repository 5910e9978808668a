#pragma once

// Running one of the real programs as a user does, with what it wrote to standard output and to
// standard error kept apart (a --json document must stand alone on standard output).

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempFolder.h"

namespace Tovrek::Testing {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Apart: errors in `errors`; Together: both in `output`, in the order they were written.
enum class Streams { Apart, Together };

inline ProgramRun RunProgram(const std::string& binary, const std::string& arguments,
                             Streams streams = Streams::Apart) {
  const TempFolder scratch("tool-run");
  const std::filesystem::path errorFile = scratch.Path() / "stderr.txt";
  ProgramRun run;
  const std::string errorsTo = streams == Streams::Together ? "&1" : errorFile.string();
  FILE* pipe = popen((binary + " " + arguments + " 2>" + errorsTo).c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    run.output += buffer.data();
  }
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(errorFile);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return run;
}

}  // namespace Tovrek::Testing
