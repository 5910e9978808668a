// tessary-save: reads and writes the game's save file for support and testing.
//   tessary-save decode FILE          prints the JSON text of a save file
//   tessary-save encode JSONFILE OUT  writes a save file from JSON text
// Both use the key of the game's save settings (assets/settings/SaveSettings.json), or --key.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/io/FileStorage.h"
#include "engine/io/Json.h"
#include "engine/io/PackagedData.h"
#include "services/SaveManager.h"
#include "services/SaveSettings.h"
#include "services/Utilities.h"
#include "tools/common/CommandLine.h"

using namespace Tovrek;

namespace {

constexpr const char* Description =
    "Reads and writes the game's save file.\n"
    "  decode FILE           prints the JSON text of a save file\n"
    "  encode JSONFILE OUT   writes a save file from JSON text (the root must be an object)";

// Writes to standard error, so that standard output carries nothing but the decoded JSON, and
// returns 1 so that callers can report and exit in one statement.
int Fail(const std::string& why) {
  std::cerr << "tessary-save: " << why << "\n";
  return 1;
}

// Accepts signed and unsigned spellings of the same 32 bits: -1, 4294967295 and 0xFFFFFFFF all
// give key -1. On failure key keeps its old value.
bool ParseKey(const std::string& text, int& key) {
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  // Base 0 lets the prefix choose: 0x10 is 16, and a leading 0 alone means octal, so 010 is 8.
  const long long value = std::strtoll(text.c_str(), &end, 0);
  // The parse must end at the string's full length, which rejects 12x. A number too large for long
  // long comes back clamped to its limit and so fails the range test as well.
  if (end != text.c_str() + text.size() || value < -2147483648LL || value > 4294967295LL) {
    return false;
  }
  // Going through unsigned keeps the low 32 bits, which folds the upper half of the range onto the
  // negative keys.
  key = static_cast<int>(static_cast<unsigned int>(value));
  return true;
}

int Decode(const std::string& path, int key) {
  const SaveManager::FileRead read = SaveManager::ReadFile(path, key);
  // Every state but Ok returns from inside the switch, so the text is printed only after a
  // successful read.
  switch (read.state) {
    case SaveManager::FileState::Missing:
      return Fail("no save file at " + path);
    case SaveManager::FileState::Empty:
      return Fail(path + " is empty");
    case SaveManager::FileState::Unreadable:
      return Fail(read.error);
    // Text decoded with the wrong key will hardly parse as a JSON object, so both states point to
    // the key and the message shows which one was used.
    case SaveManager::FileState::NotJson:
    case SaveManager::FileState::NotObject:
      return Fail(path + " is not a save file written with key " + std::to_string(key) + " (" + read.error + ")");
    case SaveManager::FileState::Ok:
      break;
  }
  std::cout << read.text << "\n";
  return std::cout.good() ? 0 : Fail("could not write the output");
}

int Encode(const std::string& jsonPath, const std::string& outPath, int key) {
  const Engine::FileText text = Engine::FileStorage::ReadAll(jsonPath);
  if (!text.ok) {
    return Fail(text.error);
  }
  // The parse is only a check: the original text is what gets written, so its spacing and key
  // order survive. It comes before WriteAll so that refused input leaves the output file
  // untouched.
  const Engine::JsonParseResult parsed = Engine::JsonNode::Parse(text.text);
  if (!parsed.ok) {
    return Fail(jsonPath + " is not JSON: " + parsed.error);
  }
  if (!parsed.root.IsObject()) {
    return Fail(jsonPath + " does not hold a JSON object; a save file has one section per key");
  }
  const Engine::FileResult written = Engine::FileStorage::WriteAll(outPath, Utilities::EncryptDecrypt(text.text, key));
  if (!written.ok) {
    return Fail(written.error);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Engine::Log::SetEchoLevel(Engine::LogLevel::Warning);
  std::vector<std::string> positional;
  std::string assets;
  std::string keyText;
  CLI::App app(Description, "tessary-save");
  Tools::CommandLine::Prepare(app);
  app.add_option("arguments", positional, "decode FILE, or encode JSONFILE OUT")->type_name("COMMAND FILE...");
  app.add_option("--assets", assets, "the game's assets folder, for the save key in settings/SaveSettings.json")
      ->type_name("DIR");
  app.add_option("--key", keyText, "the save key itself (decimal or 0x hexadecimal)")->type_name("N");
  if (const auto status = Tools::CommandLine::TryParse(app, std::vector<std::string>(argv + 1, argv + argc))) {
    return *status;
  }
  if (positional.empty()) {
    return Tools::CommandLine::Refuse(app, "no command");
  }
  const std::string& command = positional[0];
  if (command != "decode" && command != "encode") {
    return Tools::CommandLine::Refuse(app, "unknown command " + command);
  }
  // Counts the command word too: decode and one file make 2, encode and two files make 3. The test
  // below also guarantees that the positional entries used at the end exist.
  const std::size_t wanted = command == "decode" ? 2 : 3;
  if (positional.size() != wanted) {
    return Tools::CommandLine::Refuse(
        app, command + " takes " + std::to_string(wanted - 1) + " file name" + (wanted > 2 ? "s" : ""));
  }

  int key = 0;
  // A given --key wins, and the assets folder is then not used. An empty value counts as not
  // given.
  if (!keyText.empty()) {
    if (!ParseKey(keyText, key)) {
      return Tools::CommandLine::Refuse(app, "--key wants a 32-bit number, not " + keyText);
    }
  } else {
    // The folder has to be set before the settings are asked for, because the key comes from the
    // assets folder chosen here.
    Engine::PackagedData::SetFolder(assets.empty() ? Engine::PackagedData::DefaultFolder() : assets);
    key = SaveSettings::Instance().key;
  }
  return command == "decode" ? Decode(positional[1], key) : Encode(positional[1], positional[2], key);
}
