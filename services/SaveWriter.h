#pragma once

#include <string>
#include <string_view>

#include "services/SaveValue.h"

namespace Tovrek {

// Writes a save section tree as the save file's JSON text, appending to a buffer the caller owns
// (the save manager keeps one sized from the last save, so a save allocates nothing as it grows).
// Lists given as a SaveListStream are written item by item as they are produced.
class SaveWriter {
public:
  // `quote` is what a text is enclosed in: `"`, or `\"` for JSON meant to sit inside a JSON text.
  explicit SaveWriter(std::string& buffer, std::string_view textQuote = "\"") : out(buffer), quote(textQuote) {}

  void Write(const SaveValue& value);
  void WriteText(std::string_view text);
  void WriteKey(std::string_view key) {
    WriteText(key);
    out += ':';
  }
  std::string& Out() { return out; }

private:
  void WriteInt(int number);
  void WriteDouble(double number);
  void WriteList(const SaveList& list);
  void WriteMap(const SaveMap& map);
  void WriteStream(const SaveListStream& stream);

  std::string& out;
  std::string_view quote;
};

}  // namespace Tovrek
