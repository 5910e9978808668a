/*
 * Builds whole packs of puzzle levels from a JSON plan: it reads the plan, draws the generated
 * boards, checks the handmade ones, and writes the level files and the catalogue that lists them.
 * ReadPlan and ReadPack turn each generated level into options with a seed, and worker threads run
 * these through RunJob and DrawLevel. The rest of Build runs on one thread: repeats are redrawn,
 * each pack is sorted by difficulty around its handmade places, and files are written only when
 * every level succeeded. Seeds depend on the plan alone, so thread timing does not change the
 * result.
 */
#include "puzzle/generator/PackBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "puzzle/generator/LevelDifficulty.h"
#include "puzzle/generator/LevelOutline.h"
#include "puzzle/generator/PuzzleGenerator.h"

namespace Tovrek::Tessary {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Thrown by the plan readers at the first wrong value; Build catches it, puts the config path in
// front and hands the text back in the report.
struct Fault {
  std::string message;
};

struct Handmade {
  std::size_t index = 0;  // the level's place in the pack, from 0
  // Opened as written, so a relative path counts from the working directory, not from the config
  // file or the assets folder.
  std::string file;
};

// levels and targets run in parallel: index i in both is the same generated level. Their length
// plus that of handmade equals levelCount, and Build's merge at the end relies on that.
struct PackPlan {
  std::string id, name, description, unlock;
  int price = 0;
  int levelCount = 0;
  std::vector<PuzzleGenerator::Options> levels;  // the generated ones, easiest ramp first
  std::vector<double> targets;                   // per generated level, the score aimed at (-1: none)
  std::vector<Handmade> handmade;
  int candidates = 1;
};

struct BundlePlan {
  std::string name, packListItem;
  std::vector<PackPlan> packs;
};

struct LevelJob {
  std::size_t bundle = 0;
  std::size_t pack = 0;
  // The place among the pack's generated levels, from 0. It is not the final level number, which
  // depends on the sort by difficulty and on the handmade places.
  std::size_t level = 0;
  PuzzleGenerator::Options options;
  double target = -1;  // the score aimed at among the candidates; -1: the first that works
  int candidates = 1;
  // Filled by the worker.
  bool ok = false;
  // Holds the last failed draw's message and is not cleared by a later success, so test ok first.
  std::string error;
  std::string text;
  int tries = 0;
  double seconds = 0;
  LevelDifficulty::Measure difficulty;
};

int IntOr(const Json& object, const char* key, int fallback, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) {
    return fallback;
  }
  if (!it->is_number_integer()) {
    throw Fault{where + ": \"" + key + "\" must be a whole number"};
  }
  return it->get<int>();
}

std::string StringOr(const Json& object, const char* key, const std::string& fallback, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) {
    return fallback;
  }
  if (!it->is_string()) {
    throw Fault{where + ": \"" + key + "\" must be a string"};
  }
  return it->get<std::string>();
}

const Json& ObjectAt(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_object()) {
    throw Fault{where + ": \"" + key + "\" must be an object"};
  }
  return *it;
}

// Makes one seed from two numbers; their order matters, and unsigned arithmetic wraps on overflow
// by definition. Changing a constant or a shift changes the seeds of all generated levels, and
// with them the boards that existing plans produce.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

PackPlan ReadPack(const Json& pack, const std::string& where, std::uint32_t globalSeed) {
  if (!pack.is_object()) {
    throw Fault{where + ": a pack must be an object"};
  }
  PackPlan plan;
  plan.id = StringOr(pack, "id", "", where);
  if (plan.id.empty()) {
    throw Fault{where + ": \"id\" is missing or empty"};
  }
  plan.name = StringOr(pack, "name", plan.id, where);
  plan.description = StringOr(pack, "description", "", where);
  plan.unlock = StringOr(pack, "unlock", "none", where);
  if (plan.unlock != "none" && plan.unlock != "coins") {
    throw Fault{where + ": \"unlock\" must be \"none\" or \"coins\""};
  }
  plan.price = IntOr(pack, "price", 0, where);
  const std::string type = StringOr(pack, "type", "square", where);
  PuzzleGenerator::Options base;
  if (type == "square") {
    base.type = LevelData::LevelType::Square;
  } else if (type == "triangle") {
    base.type = LevelData::LevelType::Triangle;
  } else if (type == "hexagon") {
    base.type = LevelData::LevelType::Hexagon;
  } else {
    throw Fault{where + ": \"type\" must be square, triangle or hexagon"};
  }
  const std::string orientation = StringOr(pack, "orientation", "vertical", where);
  if (orientation != "vertical" && orientation != "horizontal") {
    throw Fault{where + ": \"orientation\" must be vertical or horizontal"};
  }
  base.isVertHexagons = orientation == "vertical";
  base.unique = true;
  base.fitPieceCount = true;
  const int count = IntOr(pack, "levels", 30, where);
  if (count < 1 || count > 999) {
    throw Fault{where + ": \"levels\" must be between 1 and 999"};
  }
  plan.levelCount = count;
  const auto packSeed = static_cast<std::uint32_t>(IntOr(pack, "seed", 0, where));
  // A level author's own boards keep their places and their files exactly; the generated
  // levels fill the rest of the pack.
  if (const auto it = pack.find("handmade"); it != pack.end()) {
    if (!it->is_array()) {
      throw Fault{where + ": \"handmade\" must be a list of { \"level\": N, \"file\": \"FILE\" }"};
    }
    std::set<std::size_t> taken;
    for (const Json& entry : *it) {
      if (!entry.is_object()) {
        throw Fault{where + ": \"handmade\" must be a list of { \"level\": N, \"file\": \"FILE\" }"};
      }
      const int level = IntOr(entry, "level", 0, where + ".handmade");
      const std::string file = StringOr(entry, "file", "", where + ".handmade");
      // A missing level reads as 0 and fails the range test. The insert comes last, so only places
      // in range are recorded, and it reports false when an earlier entry already took the place.
      if (level < 1 || level > count || file.empty() || !taken.insert(static_cast<std::size_t>(level - 1)).second) {
        throw Fault{where + ": a handmade level needs a \"file\" and a free \"level\" from 1 to " +
                    std::to_string(count)};
      }
      plan.handmade.push_back({static_cast<std::size_t>(level - 1), file});
    }
  }
  plan.candidates = IntOr(pack, "candidates", 1, where);
  if (plan.candidates < 1 || plan.candidates > 16) {
    throw Fault{where + ": \"candidates\" must be between 1 and 16"};
  }
  // The exponent for the ramp position below. With five generated levels, an ease of 1 gives 0,
  // 0.25, 0.5, 0.75 and 1, while 0.5 gives 0, 0.5, 0.71, 0.87 and 1; both ends stay put either
  // way.
  double ease = 1.0;
  if (const auto it = pack.find("ease"); it != pack.end()) {
    if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 4) {
      throw Fault{where + ": \"ease\" must be a number above 0 and at most 4"};
    }
    ease = it->get<double>();
  }
  // Negative means no target. The loop tests only targetFrom, so a plan whose lowest value is
  // negative is also built without one.
  double targetFrom = -1;
  double targetTo = -1;
  if (const auto it = pack.find("target"); it != pack.end()) {
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
      throw Fault{where + ": \"target\" must be [lowest, highest] difficulty"};
    }
    targetFrom = (*it)[0].get<double>();
    targetTo = (*it)[1].get<double>();
  }
  std::vector<std::string> shapes{"rect"};
  if (const auto it = pack.find("shapes"); it != pack.end()) {
    if (!it->is_array() || it->empty()) {
      throw Fault{where + ": \"shapes\" must be a list of outline names"};
    }
    shapes.clear();
    for (const Json& shape : *it) {
      if (!shape.is_string() || !LevelOutline::IsKnown(shape.get<std::string>())) {
        throw Fault{where + ": unknown outline in \"shapes\""};
      }
      shapes.push_back(shape.get<std::string>());
    }
  }
  const Json& from = ObjectAt(pack, "from", where);
  const Json& to = pack.contains("to") ? ObjectAt(pack, "to", where) : from;
  auto ramp = [&](const char* key, int fallback, double t) {
    // A value given only at one end holds for the whole ramp.
    const int a = IntOr(from, key, IntOr(to, key, fallback, where + ".to"), where + ".from");
    const int b = IntOr(to, key, a, where + ".to");
    // Rounds to the nearest whole number: rows from 4 to 7 at positions 0, 0.25, 0.5, 0.75 and 1
    // give 4, 5, 6, 6 and 7.
    return static_cast<int>(std::lround(a + (b - a) * t));
  };
  // Not below 0, because handmade places are distinct and lie within count. At 0 the loop is
  // skipped and the pack is all handmade.
  const int generated = count - static_cast<int>(plan.handmade.size());
  for (int i = 0; i < generated; ++i) {
    // With an ease below 1 the ramp climbs fast and then levels off, so that a pack reaches its
    // middle difficulty early and spends its second half among real puzzles.
    const double t = generated > 1 ? std::pow(static_cast<double>(i) / (generated - 1), ease) : 0.0;
    plan.targets.push_back(targetFrom < 0 ? -1 : targetFrom + (targetTo - targetFrom) * t);
    PuzzleGenerator::Options options = base;
    options.rows = ramp("rows", 4, t);
    options.cols = ramp("cols", 4, t);
    options.pieces = ramp("pieces", 3, t);
    options.minSize = ramp("minSize", 1, t);
    options.maxSize = ramp("maxSize", 0, t);
    options.blocks = ramp("blocks", 0, t);
    if (options.maxSize != 0) {
      options.maxSize = std::max(options.maxSize, options.minSize);
    }
    options.shape = shapes[static_cast<std::size_t>(i) % shapes.size()];
    // Only the plan's seed, the pack's seed and the level's index go in. Packs can be reordered
    // without changing their seeds, but two packs with the same "seed" draw from the same
    // sequence, and with equal options they start from the same boards.
    options.seed = Mix(Mix(globalSeed, packSeed), static_cast<std::uint32_t>(i));
    plan.levels.push_back(options);
  }
  return plan;
}

std::vector<BundlePlan> ReadPlan(const Json& root, std::uint32_t seed) {
  std::vector<BundlePlan> bundles;
  const auto list = root.find("bundles");
  if (list == root.end() || !list->is_array()) {
    throw Fault{"\"bundles\" must be a list"};
  }
  for (std::size_t b = 0; b < list->size(); ++b) {
    const Json& bundle = (*list)[b];
    const std::string where = "bundles[" + std::to_string(b) + "]";
    if (!bundle.is_object()) {
      throw Fault{where + ": a bundle must be an object"};
    }
    BundlePlan plan;
    plan.name = StringOr(bundle, "name", "", where);
    plan.packListItem = StringOr(bundle, "packListItem", "", where);
    const auto packs = bundle.find("packs");
    if (packs == bundle.end() || !packs->is_array()) {
      throw Fault{where + ": \"packs\" must be a list"};
    }
    for (std::size_t p = 0; p < packs->size(); ++p) {
      plan.packs.push_back(ReadPack((*packs)[p], where + ".packs[" + std::to_string(p) + "]", seed));
    }
    bundles.push_back(std::move(plan));
  }
  return bundles;
}

// One draw: a level with exactly one solution, from this seed or, failing that, a few more.
bool DrawLevel(LevelJob& job, std::uint32_t seed, std::string& text, LevelDifficulty::Measure& difficulty) {
  PuzzleGenerator::Options options = job.options;
  // A draw that finds no unique cut is tried again from other seeds, then with a plain
  // rectangle in case the outline is what makes it impossible.
  for (int round = 0; round < 6; ++round) {
    // Rounds 0 to 3 keep the outline asked for, 4 and 5 use the rectangle. options is a copy, so
    // the next candidate starts with the asked outline again.
    if (round == 4) {
      options.shape = "rect";
    }
    options.seed = Mix(seed, static_cast<std::uint32_t>(round));
    const PuzzleGenerator::Result result = PuzzleGenerator::Generate(options);
    job.tries += result.tries;
    if (result.ok) {
      text = result.text;
      LevelData level(TextAsset::FromText("generated", result.text), "generated", 0);
      difficulty = LevelDifficulty::FromSolve(level, result.solve);
      return true;
    }
    job.error = result.error;
    // A message that starts with "internal" ends the draw at once instead of trying more seeds.
    // RunJob tests the same prefix to end the whole job, so change both together.
    if (result.error.rfind("internal", 0) == 0) {
      break;
    }
  }
  return false;
}

void RunJob(LevelJob& job) {
  const auto start = std::chrono::steady_clock::now();
  job.ok = false;
  // Boards of the same size can differ a lot in how hard they are; of a few draws the one
  // nearest the pack's curve is kept.
  for (int candidate = 0; candidate < job.candidates; ++candidate) {
    std::string text;
    LevelDifficulty::Measure difficulty;
    // The first candidate uses the level's own seed, so raising "candidates" only adds draws after
    // it. The 5000 keeps these Mix inputs apart from DrawLevel's rounds, 0 to 5, and Build's
    // redraws, 1001 to 1064.
    const std::uint32_t seed =
        candidate == 0 ? job.options.seed : Mix(job.options.seed, 5000u + static_cast<std::uint32_t>(candidate));
    if (!DrawLevel(job, seed, text, difficulty)) {
      if (job.error.rfind("internal", 0) == 0) {
        // Drops even a board kept from an earlier candidate.
        job.ok = false;
        break;
      }
      continue;
    }
    // With a target of 40, a first board of score 31 is 9 away; one of 46 is 6 away and replaces
    // it; one of 34, also 6 away, does not, since a tie keeps the earlier board.
    const bool better =
        !job.ok || std::abs(difficulty.score - job.target) < std::abs(job.difficulty.score - job.target);
    if (better) {
      job.ok = true;
      job.text = text;
      job.difficulty = difficulty;
    }
    // Without a target the first board that works is final; further candidates then serve only
    // when the earlier draws failed.
    if (job.target < 0) {
      break;
    }
  }
  job.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Minutes are not split into hours: 3725.4 seconds becomes "62:05".
std::string FormatSeconds(double seconds) {
  const int total = static_cast<int>(std::lround(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", total / 60, total % 60);
  return text;
}

const char* TypeWord(const PuzzleGenerator::Options& options) {
  switch (options.type) {
    case LevelData::LevelType::Square:
      return "square";
    case LevelData::LevelType::Triangle:
      return "triangle";
    case LevelData::LevelType::Hexagon:
      return options.isVertHexagons ? "hexagon-vertical" : "hexagon-horizontal";
  }
  return "?";
}

bool WriteFile(const fs::path& path, const std::string& text) {
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  // Written beside and renamed, so that an interrupted run never leaves half a level behind.
  const fs::path temporary = path.string() + ".tmp";
  {
    // A folder that could not be made shows up here, as the open fails and the flush test reports
    // it. The inner block closes the file before the rename, which Windows needs.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) {
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  return !error;
}

}  // namespace

PackBuilder::Report PackBuilder::Build(const Settings& settings) {
  Report report;
  const auto start = std::chrono::steady_clock::now();
  std::vector<BundlePlan> plan;
  fs::path assets;
  fs::path cataloguePath;
  try {
    std::ifstream file(settings.configPath, std::ios::binary);
    if (!file) {
      report.error = settings.configPath + ": cannot be read";
      return report;
    }
    std::stringstream text;
    text << file.rdbuf();
    // With exceptions off, broken JSON comes back as a discarded value instead of throwing.
    const Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
      report.error = settings.configPath + ": is not a JSON object";
      return report;
    }
    assets = settings.assetsOverride.empty() ? StringOr(root, "assets", "", "the top level") : settings.assetsOverride;
    cataloguePath = settings.catalogueOverride.empty() ? StringOr(root, "catalogue", "", "the top level")
                                                       : settings.catalogueOverride;
    if (assets.empty() || cataloguePath.empty()) {
      report.error = settings.configPath + ": \"assets\" and \"catalogue\" must name where to write";
      return report;
    }
    plan = ReadPlan(root, static_cast<std::uint32_t>(IntOr(root, "seed", 1, "the top level")));
  } catch (const Fault& fault) {
    report.error = settings.configPath + ": " + fault.message;
    return report;
  }

  // Filled in bundle, pack and level order, which the writing loop counts on when it walks jobs
  // with jobIndex. The vector must not grow once the workers hold references into it.
  std::vector<LevelJob> jobs;
  for (std::size_t b = 0; b < plan.size(); ++b) {
    for (std::size_t p = 0; p < plan[b].packs.size(); ++p) {
      for (std::size_t l = 0; l < plan[b].packs[p].levels.size(); ++l) {
        LevelJob job;
        job.bundle = b;
        job.pack = p;
        job.level = l;
        job.options = plan[b].packs[p].levels[l];
        job.target = plan[b].packs[p].targets[l];
        job.candidates = plan[b].packs[p].candidates;
        jobs.push_back(std::move(job));
      }
    }
  }

  // The hardest levels are generated first so that the slowest ones do not end up alone at the end.
  std::vector<std::size_t> order(jobs.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // Sorts indices rather than the jobs, which keep their plan order. The number of grid cells
  // stands in for the difficulty, which is not measured yet.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return jobs[a].options.rows * jobs[a].options.cols > jobs[b].options.rows * jobs[b].options.cols;
  });
  std::atomic<std::size_t> next{0};
  std::mutex progressLock;
  std::size_t finished = 0;
  const unsigned workers =
      settings.jobs > 0 ? static_cast<unsigned>(settings.jobs) : std::max(1u, std::thread::hardware_concurrency());
  auto work = [&] {
    // The atomic counter gives each index to one worker, so RunJob needs no lock on its job. The
    // lock covers the count and the progress callback: calls to it do not overlap, and a slow one
    // holds up the other workers.
    for (std::size_t i = next++; i < order.size(); i = next++) {
      LevelJob& job = jobs[order[i]];
      RunJob(job);
      std::lock_guard lock(progressLock);
      ++finished;
      if (settings.progress) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The average so far times what remains: 10 of 40 jobs in 60 seconds leaves 30 times 6, or
        // 180 seconds, shown as 3:00. finished is at least 1 here.
        const double left = elapsed / static_cast<double>(finished) * static_cast<double>(jobs.size() - finished);
        const auto& pack = plan[job.bundle].packs[job.pack];
        char line[512];
        std::snprintf(line, sizeof line, "[%4zu/%zu] %s %02zu: %s %dx%d %s, %d pieces, %d tries, %.2f s: %s; left %s",
                      finished, jobs.size(), pack.id.c_str(), job.level + 1, TypeWord(job.options), job.options.rows,
                      job.options.cols, job.options.shape.c_str(), job.options.pieces, job.tries, job.seconds,
                      job.ok ? "ok" : job.error.c_str(), FormatSeconds(left).c_str());
        settings.progress(line);
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < workers; ++t) {
    threads.emplace_back(work);
  }
  for (auto& thread : threads) {
    thread.join();
  }

  // Handmade levels are read and held to the same promise as generated ones: exactly one
  // solution as the player sees it.
  std::map<std::pair<std::size_t, std::size_t>, std::map<std::size_t, LevelJob>> handmade;
  for (std::size_t b = 0; b < plan.size(); ++b) {
    for (std::size_t p = 0; p < plan[b].packs.size(); ++p) {
      for (const Handmade& entry : plan[b].packs[p].handmade) {
        LevelJob job;
        std::ifstream file(entry.file, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        job.text = text.str();
        if (!file) {
          report.problems.push_back(plan[b].packs[p].id + " level " + std::to_string(entry.index + 1) + ": " +
                                    entry.file + " cannot be read");
          continue;
        }
        LevelData level(TextAsset::FromText(entry.file, job.text), "handmade", 0);
        // Two solutions are enough to tell a unique board from the others, so the solver is asked
        // for no more.
        const LevelSolver::Result solve = LevelSolver::Solve(level, {.maxSolutions = 2});
        if (!solve.ok || solve.solutions != 1) {
          report.problems.push_back(plan[b].packs[p].id + " level " + std::to_string(entry.index + 1) + ": " +
                                    entry.file + (solve.ok ? " has not exactly one solution" : ": " + solve.error));
          continue;
        }
        job.ok = true;
        job.difficulty = LevelDifficulty::FromSolve(level, solve);
        handmade[{b, p}][entry.index] = std::move(job);
      }
    }
  }

  // Small grids have few ways to be cut, so two levels of a pack can come out the same; a
  // player would see the same puzzle twice. Draw those again, in order, so that the result
  // stays the same from run to run.
  {
    // Kept per pack, so two packs may share a board. Handmade texts go in first: a generated level
    // that equals one gives way, and the handmade file stays as it is.
    std::map<std::pair<std::size_t, std::size_t>, std::set<std::string>> seen;
    for (const auto& [pack, levels] : handmade) {
      for (const auto& [index, level] : levels) {
        seen[pack].insert(level.text);
      }
    }
    for (LevelJob& job : jobs) {
      auto& texts = seen[{job.bundle, job.pack}];
      // Each redraw mixes its seed from the one before. The walk in job order, not in the order
      // workers finished, decides which of two equal boards stays. A failed redraw leaves ok false
      // and ends the loop; a board that still repeats after 64 redraws is turned into a failure
      // below.
      for (std::uint32_t redraw = 1; job.ok && texts.count(job.text) != 0 && redraw <= 64; ++redraw) {
        job.ok = false;
        job.options.seed = Mix(job.options.seed, 1000 + redraw);
        RunJob(job);
      }
      if (job.ok && texts.count(job.text) != 0) {
        job.ok = false;
        job.error = "every draw repeats an earlier level of the pack";
      }
      if (job.ok) {
        texts.insert(job.text);
      }
    }
  }

  for (const LevelJob& job : jobs) {
    report.tries += job.tries;
    if (!job.ok) {
      report.problems.push_back(plan[job.bundle].packs[job.pack].id + " level " + std::to_string(job.level + 1) + ": " +
                                job.error);
    }
  }
  // Stops before the first write, so a build with a failed level leaves the earlier levels and
  // catalogue as they were.
  if (!report.problems.empty()) {
    report.error = std::to_string(report.problems.size()) + " levels could not be made; nothing was written";
    return report;
  }

  Json catalogue = Json::object();
  catalogue["bundles"] = Json::array();
  std::size_t jobIndex = 0;
  for (std::size_t b = 0; b < plan.size(); ++b) {
    const BundlePlan& bundle = plan[b];
    Json bundleJson = {{"name", bundle.name}, {"packListItem", bundle.packListItem}, {"packs", Json::array()}};
    for (std::size_t p = 0; p < bundle.packs.size(); ++p) {
      const PackPlan& pack = bundle.packs[p];
      std::vector<const LevelJob*> generated;
      for (std::size_t l = 0; l < pack.levels.size(); ++l) {
        generated.push_back(&jobs[jobIndex++]);
      }
      // The measured score, not the ramp position, sets the order of play; ties keep ramp order,
      // so the same boards give the same pack.
      std::stable_sort(generated.begin(), generated.end(),
                       [](const LevelJob* x, const LevelJob* y) { return x->difficulty.score < y->difficulty.score; });
      const auto& own = handmade[{b, p}];
      std::vector<const LevelJob*> levels;
      std::size_t nextGenerated = 0;
      // Handmade levels hold their places and the sorted ones fill the gaps: with five levels and
      // a handmade one at index 2, the generated ones take 0, 1, 3 and 4. A handmade level's score
      // does not move it, so the curve can dip or jump there.
      for (std::size_t k = 0; k < static_cast<std::size_t>(pack.levelCount); ++k) {
        const auto it = own.find(k);
        levels.push_back(it != own.end() ? &it->second : generated[nextGenerated++]);
      }
      Json files = Json::array();
      PackCurve curve;
      curve.id = pack.id;
      // One width for the whole pack, so that names sort in play order: 01.txt to 30.txt for 30
      // levels, 001.txt to 100.txt for 100.
      const int digits = levels.size() > 99 ? 3 : 2;
      for (std::size_t k = 0; k < levels.size(); ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "%0*zu.txt", digits, k + 1);
        const std::string relative = "levels/" + pack.id + "/" + name;
        if (!WriteFile(assets / relative, levels[k]->text)) {
          report.error = (assets / relative).string() + ": cannot be written";
          return report;
        }
        files.push_back(relative);
        curve.scores.push_back(levels[k]->difficulty.score);
        ++report.levels;
      }
      report.curves.push_back(std::move(curve));
      bundleJson["packs"].push_back({{"id", pack.id},
                                     {"name", pack.name},
                                     {"description", pack.description},
                                     {"unlock", pack.unlock},
                                     {"price", pack.price},
                                     {"levels", files}});
      ++report.packs;
    }
    catalogue["bundles"].push_back(bundleJson);
    ++report.bundles;
  }
  // Written last, so that a level file that cannot be written leaves the old catalogue in place;
  // level files written before such a failure stay.
  if (!WriteFile(cataloguePath, catalogue.dump(2) + "\n")) {
    report.error = cataloguePath.string() + ": cannot be written";
    return report;
  }
  report.cataloguePath = cataloguePath.string();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.ok = true;
  return report;
}

}  // namespace Tovrek::Tessary
