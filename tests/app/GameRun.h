#pragma once

// Running the real game headless, as automation outside the code does, and reading what it
// printed and dumped. Shared by the session tests.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tovrek::Tessary::Testing {

struct GameRun {
  int status = -1;
  std::vector<nlohmann::json> states;  // every `state` line the script printed
  std::vector<std::string> lines;      // everything else it printed
  std::string errors;                  // what it wrote to stderr
};

// Runs the game with these arguments, from `workDir` when one is given (a script's `dump` and
// `screenshot` files land there). A run that hangs is stopped after two minutes (exit status
// 124), so that it fails instead of hanging.
inline GameRun RunGame(const std::filesystem::path& dataDir, const std::string& arguments,
                       const std::filesystem::path& workDir = {}) {
  std::filesystem::create_directories(dataDir);
  const std::filesystem::path errorFile = dataDir / "stderr.txt";
  const std::string command = (workDir.empty() ? std::string() : "cd " + workDir.string() + " && ") + "timeout 120 " +
                              std::string(TESSARY_BINARY) + " --headless --data-dir " + dataDir.string() + " " +
                              arguments + " 2>" + errorFile.string();
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::string line;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    line += buffer.data();
    if (!line.empty() && line.back() == '\n') {
      if (line.front() == '{') {
        run.states.push_back(nlohmann::json::parse(line, nullptr, false));
      } else {
        run.lines.push_back(line.substr(0, line.size() - 1));
      }
      line.clear();
    }
  }
  run.status = pclose(pipe);
  std::ifstream errors(errorFile);
  run.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  return run;
}

// Runs one of the test scripts.
inline GameRun Play(const std::filesystem::path& dataDir, const std::string& script, const std::string& assets = {},
                    const std::filesystem::path& workDir = {}) {
  return RunGame(dataDir,
                 (assets.empty() ? std::string() : "--assets " + assets + " ") + "--script " +
                     std::string(TESSARY_TEST_SCRIPTS) + "/" + script,
                 workDir);
}

inline nlohmann::json ReadDump(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// The first node (depth first, in tree order) whose path is `path`, in a dump (an array of root
// nodes) or below one node; null when there is none.
inline const nlohmann::json* FindPath(const nlohmann::json& nodes, const std::string& path) {
  if (nodes.is_object()) {
    if (nodes.value("path", "") == path) {
      return &nodes;
    }
    return nodes.contains("children") ? FindPath(nodes["children"], path) : nullptr;
  }
  if (!nodes.is_array()) {
    return nullptr;
  }
  for (const nlohmann::json& node : nodes) {
    if (const nlohmann::json* found = FindPath(node, path)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace Tovrek::Tessary::Testing
