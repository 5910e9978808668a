/*
 * Turns the arguments of the generate command into generator options, runs the generator once and
 * delivers the resulting level text. Most options are filled in directly during parsing; the cell
 * shape, seed and orientation are converted afterwards, once parsing has accepted them. The level
 * goes to the file or to standard output, while generation failures and the closing statistics go
 * to standard error, so a piped level is not mixed with them.
 */
#include "GenerateCommand.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "puzzle/generator/LevelOutline.h"
#include "puzzle/generator/PuzzleGenerator.h"
#include "tools/common/CommandLine.h"

namespace Tovrek::Tessary {
int RunGenerateCommand(const std::vector<std::string>& args) {
  PuzzleGenerator::Options options;
  std::string out;
  std::string type;
  std::string orientation;
  // Held in 64 bits so that the range check sees the number as typed: 4294967296 is refused
  // instead of wrapping to 0 in the 32-bit option.
  std::int64_t seed = options.seed;
  std::string outlines = "outlines:";
  for (const std::string& name : LevelOutline::Names()) {
    outlines += " " + name;
  }
  CLI::App app("Cuts a grid into random pieces and writes the level file.", "tessary-levels generate");
  Tools::CommandLine::Prepare(app);
  app.footer(outlines);
  app.add_option("--type", type, "the cells' shape")
      ->type_name("square|triangle|hexagon")
      ->required()
      ->check(CLI::IsMember({"square", "triangle", "hexagon"}));
  app.add_option("--orientation", orientation, "hexagon levels only: the honeycomb's offset")
      ->type_name("vertical|horizontal")
      ->check(CLI::IsMember({"vertical", "horizontal"}));
  app.add_option("--rows", options.rows, "grid rows")->type_name("R")->required()->check(CLI::Range(1, 64));
  app.add_option("--cols,--columns", options.cols, "grid columns")
      ->type_name("C")
      ->required()
      ->check(CLI::Range(1, 64));
  app.add_option("--pieces", options.pieces, "number of pieces")
      ->type_name("N")
      ->required()
      ->check(CLI::Range(1, 4096));
  app.add_option("--min-size", options.minSize, "fewest cells of a piece")->type_name("A")->check(CLI::Range(1, 4096));
  app.add_option("--max-size", options.maxSize, "most cells of a piece")->type_name("B")->check(CLI::Range(1, 4096));
  app.add_option("--blocks", options.blocks, "blocked cells")->type_name("K")->check(CLI::Range(0, 4096));
  // A CLI11 validator accepts a value by returning an empty string and refuses it by returning a
  // message, so an unknown outline stops at parsing, before any cutting starts.
  app.add_option("--shape", options.shape, "the grid's outline (see below)")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& name) { return LevelOutline::IsKnown(name) ? std::string() : "unknown outline " + name; },
          "NAME"));
  app.add_option("--seed", seed, "seed of the generator")
      ->type_name("S")
      ->check(CLI::Range(std::int64_t{0}, std::int64_t{4294967295LL}));
  app.add_option("--tries", options.maxTries, "cuts to try before giving up")
      ->type_name("T")
      ->check(CLI::Range(1, 1000000));
  app.add_flag("--unique", options.unique, "keep cutting until the level has exactly one solution");
  app.add_option("--out", out, "the level file to write (default: standard output)")->type_name("FILE");
  if (const auto status = Tools::CommandLine::TryParse(app, args)) {
    return *status;
  }
  // Parsing has let through only the three listed names, so the last branch means hexagon and not
  // an unknown word.
  options.type = type == "square"     ? LevelData::LevelType::Square
                 : type == "triangle" ? LevelData::LevelType::Triangle
                                      : LevelData::LevelType::Hexagon;
  options.seed = static_cast<std::uint32_t>(seed);
  // This rule joins two options, so it has to wait until both are parsed. Without --orientation
  // the default from the options stays.
  if (!orientation.empty()) {
    if (options.type != LevelData::LevelType::Hexagon) {
      return Tools::CommandLine::Refuse(app, "--orientation only applies to hexagon levels");
    }
    options.isVertHexagons = orientation == "vertical";
  }
  const auto start = std::chrono::steady_clock::now();
  const PuzzleGenerator::Result result = PuzzleGenerator::Generate(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string name = out.empty() ? "level" : out;
  // Returns before the output file is opened, so a failed generation leaves an existing file
  // untouched.
  if (!result.ok) {
    std::cerr << "tessary-levels: " << name << ": " << result.error << "\n";
    return 1;
  }
  if (out.empty()) {
    std::cout << result.text;
  } else {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << result.text;
    // One test covers opening, writing and flushing: a stream that failed to open stays failed,
    // the write does nothing and the flush reports it.
    if (!file.flush()) {
      std::cerr << "tessary-levels: cannot write " << out << "\n";
      return 1;
    }
  }
  char timing[32];
  std::snprintf(timing, sizeof timing, "%.3f s", seconds);
  // A plus marks a count that is not complete: 2 solutions from a search that stopped early print
  // as "2+".
  const std::string count = std::to_string(result.solve.solutions) + (result.solve.complete ? "" : "+");
  std::cerr << name << ": " << result.solve.pieces << " pieces on " << result.solve.openCells
            << " cells, count = " << count << " as the player sees it, " << result.tries
            << (result.tries == 1 ? " try, " : " tries, ") << result.solve.nodes << " nodes, " << timing << "\n";
  return 0;
}

}  // namespace Tovrek::Tessary
