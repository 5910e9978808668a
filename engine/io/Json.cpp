/*
 * Turns JSON text into one shared, constant tree and gives out light views of the values in it.
 * Parse checks the text, lets the library build the tree and wraps it through FromValue; from
 * there each lookup returns another node that holds the same owner and a pointer to its own value.
 * The loose readers convert what they can and fall back to zero, false or empty text, while the
 * checked ones return nothing on a wrong type. The ReadInto overloads combine a lookup with a
 * checked reader.
 */
#include "engine/io/Json.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

namespace Tovrek::Engine {
namespace {

int ClampToInt(double number) {
  if (std::isnan(number)) {
    return 0;
  }
  const double truncated = std::trunc(number);
  if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(truncated);
}

// The number must reach the end of the text: "12" gives 12, while "12px" and "12 " give nothing
// because strtod stops early. White space in front is skipped by strtod and therefore accepted.
std::optional<double> NumberIn(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

JsonParseResult JsonNode::Parse(std::string_view text, int maxDepth, DuplicateKeys duplicates) {
  JsonParseResult result;
  // The parser takes a NUL byte for the end of the input and would accept `{"a":1}` followed by
  // a NUL and anything at all. A NUL can stand nowhere in a JSON text (inside a string it must be
  // escaped), so one anywhere makes the text malformed.
  if (text.find('\0') != std::string_view::npos) {
    result.error = "not valid JSON: a NUL byte in the text";
    return result;
  }
  bool tooDeep = false;
  bool repeated = false;
  std::string duplicateKey;
  // The keys seen so far in each object that is open, innermost last; kept only when a repeated
  // key is refused.
  std::vector<std::unordered_set<std::string>> openObjects;
  const bool refuseDuplicates = duplicates == DuplicateKeys::Refused;
  // The callback sees the depth of every object and array as it opens; refusing the deep ones
  // there keeps the parser from ever building a tree that later copies or prints would recurse
  // through.
  nlohmann::json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t event,
                                                nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    // The outermost value opens at depth 0, so maxDepth counts the levels allowed: with 2, [[1]]
    // passes and [[[1]]] is refused when its third bracket arrives at depth 2.
    if ((event == Event::object_start || event == Event::array_start) && depth >= maxDepth) {
      tooDeep = true;
      return false;
    }
    // Each open object has its own set, so {"a":1,"b":{"a":2}} passes and {"a":1,"a":2} does not.
    // Only the first repeated key is kept for the message, and parsing goes on to the end.
    if (refuseDuplicates && !tooDeep) {
      if (event == Event::object_start) {
        openObjects.emplace_back();
      } else if (event == Event::object_end && !openObjects.empty()) {
        openObjects.pop_back();
      } else if (event == Event::key && !openObjects.empty() && parsed.is_string() &&
                 !openObjects.back().insert(parsed.get<std::string>()).second && !repeated) {
        repeated = true;
        duplicateKey = parsed.get<std::string>();
      }
    }
    return !tooDeep;
  };
  // The final false turns exceptions off, so malformed text comes back as a discarded value.
  // Refusing a deep level discards the tree as well, which is why tooDeep is tested first;
  // otherwise the error would only say that the JSON is not valid.
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), limit, false);
  if (tooDeep) {
    result.error = "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
    return result;
  }
  if (parsed.is_discarded()) {
    result.error = text.empty() ? "empty JSON text" : "not valid JSON";
    return result;
  }
  if (repeated) {
    result.error = "not valid JSON here: an object names the key \"" + duplicateKey + "\" twice";
    return result;
  }
  result.ok = true;
  result.root = FromValue(std::move(parsed));
  return result;
}

// The raw pointer is taken before the owner is moved into the node, since a moved-from shared_ptr
// is empty. The tree is const from here on, so the addresses that nodes hold into it stay valid.
JsonNode JsonNode::FromValue(nlohmann::json value) {
  auto root = std::make_shared<const nlohmann::json>(std::move(value));
  const nlohmann::json* top = root.get();
  return JsonNode(std::move(root), top);
}

bool JsonNode::Has(std::string_view key) const { return IsObject() && value->find(key) != value->end(); }

// The child shares ownership of the whole tree, so it may outlive the node it came from. Using
// find matters, because the library's own const operator[] requires the key to exist.
JsonNode JsonNode::operator[](std::string_view key) const {
  if (!IsObject()) {
    return {};
  }
  const auto found = value->find(key);
  if (found == value->end()) {
    return {};
  }
  return JsonNode(root, &*found);
}

// The library does not check the index of a const array, so the bound is tested here.
JsonNode JsonNode::operator[](std::size_t index) const {
  if (!IsArray() || index >= value->size()) {
    return {};
  }
  return JsonNode(root, &(*value)[index]);
}

// The type test is needed because the library reports a size of 1 for a string, number or boolean.
std::size_t JsonNode::Count() const { return IsArray() || IsObject() ? value->size() : 0; }

// Keys are copied, but the values are views into the same tree.
std::vector<std::pair<std::string, JsonNode>> JsonNode::Items() const {
  std::vector<std::pair<std::string, JsonNode>> items;
  if (IsObject()) {
    for (auto it = value->begin(); it != value->end(); ++it) {
      items.emplace_back(it.key(), JsonNode(root, &it.value()));
    }
  }
  return items;
}

std::vector<JsonNode> JsonNode::Elements() const {
  std::vector<JsonNode> elements;
  if (IsArray()) {
    for (const auto& element : *value) {
      elements.push_back(JsonNode(root, &element));
    }
  }
  return elements;
}

// A string is returned directly because dump would put quotes around it and escape its contents.
std::string JsonNode::Text() const {
  if (IsString()) {
    return value->get<std::string>();
  }
  if (IsNumber() || IsBool()) {
    return value->dump();
  }
  return {};
}

// Integers are clamped as integers, and everything else goes through AsDouble: 3000000000 gives
// 2147483647, the text "7.9" gives 7, and a boolean gives 0.
int JsonNode::AsInt() const {
  if (value == nullptr) {
    return 0;
  }
  if (value->is_number_integer()) {
    // Values above the signed 64-bit range are held as unsigned; read as signed,
    // 18446744073709551615 would turn into -1 instead of clamping to the largest int.
    if (value->is_number_unsigned()) {
      const auto number = value->get<std::uint64_t>();
      return number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                  : static_cast<int>(number);
    }
    const auto number = value->get<std::int64_t>();
    if (number > std::numeric_limits<int>::max()) {
      return std::numeric_limits<int>::max();
    }
    if (number < std::numeric_limits<int>::min()) {
      return std::numeric_limits<int>::min();
    }
    return static_cast<int>(number);
  }
  return ClampToInt(AsDouble());
}

double JsonNode::AsDouble() const {
  if (IsNumber()) {
    return value->get<double>();
  }
  if (IsString()) {
    return NumberIn(value->get<std::string>()).value_or(0.0);
  }
  return 0.0;
}

// Only the exact text "true" counts, so the text "1" is false although the number 1 is true.
bool JsonNode::AsBool() const {
  if (IsBool()) {
    return value->get<bool>();
  }
  if (IsNumber()) {
    return value->get<double>() != 0.0;
  }
  if (IsString()) {
    return value->get<std::string>() == "true";
  }
  return false;
}

std::optional<std::string> JsonNode::String() const {
  return IsString() ? std::optional<std::string>(value->get<std::string>()) : std::nullopt;
}

// Refuses where AsInt would round or clamp: 3.0 gives 3, but 3.5 and 3000000000 give nothing. Both
// int limits are exact as doubles, so the range test is precise, and AsInt then has nothing left
// to cut off.
std::optional<int> JsonNode::Int() const {
  if (!IsNumber()) {
    return std::nullopt;
  }
  const double number = value->get<double>();
  if (value->is_number_float() && std::trunc(number) != number) {
    return std::nullopt;
  }
  if (number < static_cast<double>(std::numeric_limits<int>::min()) ||
      number > static_cast<double>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  return AsInt();
}

std::optional<double> JsonNode::Number() const {
  return IsNumber() ? std::optional<double>(value->get<double>()) : std::nullopt;
}

std::optional<bool> JsonNode::Bool() const { return IsBool() ? std::optional<bool>(value->get<bool>()) : std::nullopt; }

// On a node that is no object the lookup gives an empty node, so the field stays untouched and the
// result is false. The other overloads behave alike.
bool JsonNode::ReadInto(std::string_view key, std::string& field) const {
  auto read = (*this)[key].String();
  if (read) {
    field = std::move(*read);
  }
  return read.has_value();
}

bool JsonNode::ReadInto(std::string_view key, int& field) const {
  auto read = (*this)[key].Int();
  if (read) {
    field = *read;
  }
  return read.has_value();
}

// Whole numbers are accepted too, so 2 is read as 2.0; the double is then narrowed to float.
bool JsonNode::ReadInto(std::string_view key, float& field) const {
  auto read = (*this)[key].Number();
  if (read) {
    field = static_cast<float>(*read);
  }
  return read.has_value();
}

bool JsonNode::ReadInto(std::string_view key, double& field) const {
  auto read = (*this)[key].Number();
  if (read) {
    field = *read;
  }
  return read.has_value();
}

// Stricter than AsBool: the number 1 or the text "true" leaves the field as it was.
bool JsonNode::ReadInto(std::string_view key, bool& field) const {
  auto read = (*this)[key].Bool();
  if (read) {
    field = *read;
  }
  return read.has_value();
}

}  // namespace Tovrek::Engine
