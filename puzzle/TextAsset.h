#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Tovrek::Tessary {

// A text file that ships with the game (a level file). The catalogue only names it; its text is
// read when a level is first played, so that loading hundreds of levels costs nothing up front.
// Tests and tools can also make one straight from a string.
class TextAsset {
public:
  // `name` is how errors and logs refer to the asset (its path below the assets folder).
  static std::shared_ptr<TextAsset> FromFile(std::string name, std::string path);
  static std::shared_ptr<TextAsset> FromText(std::string name, std::string text);

  const std::string& Name() const { return name; }
  const std::string& Path() const { return path; }
  // The whole text, or nothing when the file cannot be read.
  std::optional<std::string> ReadAll() const;

private:
  std::string name;
  std::string path;
  std::optional<std::string> text;
};

}  // namespace Tovrek::Tessary
