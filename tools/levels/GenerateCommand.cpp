#include "GenerateCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "puzzle/generator/LevelOutline.h"
#include "puzzle/generator/PuzzleGenerator.h"

namespace Tovrek::Tessary {
namespace {

int GenerateUsage(const std::string& problem) {
  std::cerr << "tessary-levels: " << problem << "\n"
            << "usage: tessary-levels generate --type square|triangle|hexagon [--orientation vertical|horizontal]\n"
               "           --rows R --cols C --pieces N [--min-size A] [--max-size B] [--blocks K]\n"
               "           [--shape NAME] [--seed S] [--unique] [--tries T] [--out FILE]\n"
               "       outlines:";
  for (const std::string& name : LevelOutline::Names()) {
    std::cerr << " " << name;
  }
  std::cerr << "\n";
  return 2;
}

bool ReadInt(const std::string& text, long min, long max, long& value) {
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= min && value <= max;
}

}  // namespace

int RunGenerateCommand(const std::vector<std::string>& args) {
  PuzzleGenerator::Options options;
  std::string out;
  bool haveType = false;
  bool haveRows = false;
  bool haveCols = false;
  bool havePieces = false;
  std::string orientation;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--unique") {
      options.unique = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      return GenerateUsage("unexpected argument " + arg);
    }
    if (i + 1 >= args.size()) {
      return GenerateUsage(arg + " needs a value");
    }
    const std::string& value = args[++i];
    long number = 0;
    auto number_in = [&](long min, long max) {
      if (!ReadInt(value, min, max, number)) {
        return false;
      }
      return true;
    };
    if (arg == "--type") {
      haveType = true;
      if (value == "square") {
        options.type = LevelData::LevelType::Square;
      } else if (value == "triangle") {
        options.type = LevelData::LevelType::Triangle;
      } else if (value == "hexagon") {
        options.type = LevelData::LevelType::Hexagon;
      } else {
        return GenerateUsage("--type must be square, triangle or hexagon");
      }
    } else if (arg == "--orientation") {
      if (value != "vertical" && value != "horizontal") {
        return GenerateUsage("--orientation must be vertical or horizontal");
      }
      orientation = value;
      options.isVertHexagons = value == "vertical";
    } else if (arg == "--rows" && number_in(1, 64)) {
      options.rows = static_cast<int>(number);
      haveRows = true;
    } else if ((arg == "--cols" || arg == "--columns") && number_in(1, 64)) {
      options.cols = static_cast<int>(number);
      haveCols = true;
    } else if (arg == "--pieces" && number_in(1, 4096)) {
      options.pieces = static_cast<int>(number);
      havePieces = true;
    } else if (arg == "--min-size" && number_in(1, 4096)) {
      options.minSize = static_cast<int>(number);
    } else if (arg == "--max-size" && number_in(1, 4096)) {
      options.maxSize = static_cast<int>(number);
    } else if (arg == "--blocks" && number_in(0, 4096)) {
      options.blocks = static_cast<int>(number);
    } else if (arg == "--seed" && number_in(0, 4294967295L)) {
      options.seed = static_cast<std::uint32_t>(number);
    } else if (arg == "--tries" && number_in(1, 1000000)) {
      options.maxTries = static_cast<int>(number);
    } else if (arg == "--shape") {
      if (!LevelOutline::IsKnown(value)) {
        return GenerateUsage("unknown outline " + value);
      }
      options.shape = value;
    } else if (arg == "--out") {
      out = value;
    } else {
      return GenerateUsage("bad option " + arg + " " + value);
    }
  }
  if (!haveType || !haveRows || !haveCols || !havePieces) {
    return GenerateUsage("generate needs --type, --rows, --cols and --pieces");
  }
  if (!orientation.empty() && options.type != LevelData::LevelType::Hexagon) {
    return GenerateUsage("--orientation only applies to hexagon levels");
  }
  const auto start = std::chrono::steady_clock::now();
  const PuzzleGenerator::Result result = PuzzleGenerator::Generate(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string name = out.empty() ? "level" : out;
  if (!result.ok) {
    std::cerr << "tessary-levels: " << name << ": " << result.error << "\n";
    return 1;
  }
  if (out.empty()) {
    std::cout << result.text;
  } else {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << result.text;
    if (!file.flush()) {
      std::cerr << "tessary-levels: cannot write " << out << "\n";
      return 1;
    }
  }
  char timing[32];
  std::snprintf(timing, sizeof timing, "%.3f s", seconds);
  const std::string count = std::to_string(result.solve.solutions) + (result.solve.complete ? "" : "+");
  std::cerr << name << ": " << result.solve.pieces << " pieces on " << result.solve.openCells
            << " cells, count = " << count << " as the player sees it, " << result.tries
            << (result.tries == 1 ? " try, " : " tries, ") << result.solve.nodes << " nodes, " << timing << "\n";
  return 0;
}

}  // namespace Tovrek::Tessary
