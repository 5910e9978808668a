/*
 * Makes assets that hold either a path or the text itself; ReadAll returns held text first and
 * otherwise reads the file again on each call.
 */
#include "puzzle/TextAsset.h"

#include <fstream>
#include <sstream>

namespace Tovrek::Tessary {

std::shared_ptr<TextAsset> TextAsset::FromFile(std::string name, std::string path) {
  auto asset = std::make_shared<TextAsset>();
  asset->name = std::move(name);
  asset->path = std::move(path);
  return asset;
}

std::shared_ptr<TextAsset> TextAsset::FromText(std::string name, std::string text) {
  auto asset = std::make_shared<TextAsset>();
  asset->name = std::move(name);
  asset->text = std::move(text);
  return asset;
}

std::optional<std::string> TextAsset::ReadAll() const {
  if (text) {
    return text;
  }
  // Binary mode keeps the file's line endings as they are on Windows too.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    return std::nullopt;
  }
  return buffer.str();
}

}  // namespace Tovrek::Tessary
