#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Tovrek {

class SaveValue;

// A list of plain values in a save section.
struct SaveList {
  std::vector<SaveValue> items;
};

// A list whose items are produced while the file text is written, straight into it: a section
// with thousands of entries (every level the player touched) builds no tree of its own first. The
// producer runs inside the save that holds it, so it may refer to the state it writes.
class SaveListStream {
public:
  class Items {
  public:
    virtual void Add(const SaveValue& item) = 0;

  protected:
    ~Items() = default;
  };
  using Producer = std::function<void(Items&)>;

  explicit SaveListStream(Producer producer) : produce(std::move(producer)) {}
  void Produce(Items& items) const { produce(items); }

private:
  Producer produce;
};

// A map from text keys to plain values that keeps the order in which entries were added, which
// is the order the save file's writer uses.
class SaveMap {
public:
  using Entry = std::pair<std::string, SaveValue>;

  // Adds an entry; returns false (and adds nothing) when the key is already there.
  bool Add(std::string key, SaveValue value);
  // Adds or replaces.
  void Set(std::string key, SaveValue value);
  bool Contains(std::string_view key) const;
  const SaveValue* Find(std::string_view key) const;
  const std::vector<Entry>& Entries() const { return entries; }
  // Defined below SaveValue: clang needs the entry type complete to size the vector.
  std::size_t Count() const;
  bool Empty() const;

private:
  std::vector<Entry> entries;
};

// One value of a save section tree: a text, a single character, a boolean, a 32-bit integer, a
// double, a list or a map. There is no null: a saveable says "absent" in its own way.
class SaveValue {
public:
  using Variant = std::variant<std::string, char, bool, int, double, SaveList, SaveMap, SaveListStream>;

  SaveValue() : value(std::string()) {}
  SaveValue(std::string text) : value(std::move(text)) {}
  SaveValue(const char* text) : value(std::string(text)) {}  // never let a literal become a bool
  SaveValue(char character) : value(character) {}
  SaveValue(bool flag) : value(flag) {}
  SaveValue(int number) : value(number) {}
  SaveValue(double number) : value(number) {}
  SaveValue(SaveList list) : value(std::move(list)) {}
  SaveValue(SaveMap map) : value(std::move(map)) {}
  SaveValue(SaveListStream stream) : value(std::move(stream)) {}

  const Variant& Get() const { return value; }
  template <class T>
  const T* As() const {
    return std::get_if<T>(&value);
  }

private:
  Variant value;
};

inline bool SaveMap::Contains(std::string_view key) const { return Find(key) != nullptr; }

inline std::size_t SaveMap::Count() const { return entries.size(); }

inline bool SaveMap::Empty() const { return entries.empty(); }

inline const SaveValue* SaveMap::Find(std::string_view key) const {
  for (const auto& entry : entries) {
    if (entry.first == key) {
      return &entry.second;
    }
  }
  return nullptr;
}

inline bool SaveMap::Add(std::string key, SaveValue value) {
  if (Contains(key)) {
    return false;
  }
  entries.emplace_back(std::move(key), std::move(value));
  return true;
}

inline void SaveMap::Set(std::string key, SaveValue value) {
  for (auto& entry : entries) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  }
  entries.emplace_back(std::move(key), std::move(value));
}

}  // namespace Tovrek
