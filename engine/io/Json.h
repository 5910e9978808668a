#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tovrek::Engine {

struct JsonParseResult;

// A read-only view of one value in a parsed JSON tree. The tree is shared, so a node stays valid
// as long as any node of it is kept. Reading never throws: a key or index that is missing gives
// an empty node, whose text is empty, whose numbers are 0, whose boolean is false and which has no
// entries. The loose readers (Text, AsInt, AsDouble, AsBool) suit files the game wrote itself;
// the checked ones (String, Int, Number, Bool) say when a value has the wrong type.
class JsonNode {
public:
  // Files from outside (save files, settings, web replies) may be damaged or hostile; deeper
  // nesting than this is refused while parsing, before anything could recurse through it.
  static constexpr int DefaultMaxDepth = 128;

  // What an object that names one key twice means. The game's own files never do, and most
  // readers take the last value; a reply whose answer could be read two ways is better refused.
  enum class DuplicateKeys { LastWins, Refused };

  JsonNode() = default;
  // The whole text must be one value with nothing but white space after it: a NUL byte is not
  // the end of the text, and whatever follows one makes the text malformed.
  static JsonParseResult Parse(std::string_view text, int maxDepth = DefaultMaxDepth,
                               DuplicateKeys duplicates = DuplicateKeys::LastWins);
  static JsonNode FromValue(nlohmann::json value);

  bool IsEmpty() const { return value == nullptr; }  // a missing key or index
  bool IsNull() const { return value != nullptr && value->is_null(); }
  bool IsObject() const { return value != nullptr && value->is_object(); }
  bool IsArray() const { return value != nullptr && value->is_array(); }
  bool IsString() const { return value != nullptr && value->is_string(); }
  bool IsNumber() const { return value != nullptr && value->is_number(); }
  bool IsBool() const { return value != nullptr && value->is_boolean(); }

  bool Has(std::string_view key) const;
  JsonNode operator[](std::string_view key) const;
  JsonNode operator[](std::size_t index) const;
  // Elements of an array or entries of an object; 0 for anything else.
  std::size_t Count() const;
  // An object's entries, sorted by key; empty for anything else.
  std::vector<std::pair<std::string, JsonNode>> Items() const;
  // An array's elements; empty for anything else.
  std::vector<JsonNode> Elements() const;

  // A string's text, a number's or boolean's written form; empty for anything else.
  std::string Text() const;
  // Numbers (and texts holding a number) truncated towards zero, clamped to the 32-bit range.
  int AsInt() const;
  double AsDouble() const;
  // true, a non-zero number or the text "true".
  bool AsBool() const;

  std::optional<std::string> String() const;
  // Only whole numbers inside the 32-bit range.
  std::optional<int> Int() const;
  std::optional<double> Number() const;
  std::optional<bool> Bool() const;

  // Sets the field only when the key holds a value of the field's type, so that a settings or
  // save reader keeps its defaults for what is missing or wrong.
  bool ReadInto(std::string_view key, std::string& field) const;
  bool ReadInto(std::string_view key, int& field) const;
  bool ReadInto(std::string_view key, float& field) const;
  bool ReadInto(std::string_view key, double& field) const;
  bool ReadInto(std::string_view key, bool& field) const;

  const nlohmann::json* Raw() const { return value; }
  // Two nodes are the same when they view the same value of the same tree.
  bool SameAs(const JsonNode& other) const { return value == other.value; }

private:
  JsonNode(std::shared_ptr<const nlohmann::json> root_, const nlohmann::json* value_)
      : root(std::move(root_)), value(value_) {}

  std::shared_ptr<const nlohmann::json> root;
  const nlohmann::json* value = nullptr;
};

struct JsonParseResult {
  bool ok = false;
  JsonNode root;
  std::string error;

  explicit operator bool() const { return ok; }
};

}  // namespace Tovrek::Engine
