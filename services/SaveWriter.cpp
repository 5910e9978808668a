#include "services/SaveWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace Tovrek {

namespace {

// Texts are ids, timestamps and lists of digits, written as they are; a quote, a backslash or a
// control character would otherwise end the text early or break the whole file, losing every
// section with it, so those few are escaped.
bool NeedsEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

}  // namespace

void SaveWriter::WriteText(std::string_view text) {
  out.append(quote);
  // The stretches between the characters that need escaping go in whole.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!NeedsEscape(c)) {
      continue;
    }
    out.append(text.substr(start, i - start));
    start = i + 1;
    if (c == '"') {
      out.append("\\\"");
    } else if (c == '\\') {
      out.append("\\\\");
    } else {
      static constexpr char digits[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(c);
      const char escaped[] = {'\\', 'u', '0', '0', digits[byte >> 4], digits[byte & 0x0F]};
      out.append(std::string_view(escaped, sizeof escaped));
    }
  }
  out.append(text.substr(start));
  out.append(quote);
}

void SaveWriter::WriteInt(int number) {
  char buffer[16];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
  out.append(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
}

void SaveWriter::WriteDouble(double number) {
  if (!std::isfinite(number)) {
    // JSON has no word for these; one of them would make the whole file unreadable.
    out += '0';
    return;
  }
  char buffer[64];
#if defined(__cpp_lib_to_chars)
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 15);
  for (char* c = buffer; c != written.ptr; ++c) {
    if (*c == 'e') {
      *c = 'E';
    }
  }
  out.append(std::string_view(buffer, static_cast<std::size_t>(written.ptr - buffer)));
#else
  // A standard library without floating-point to_chars (the browser build's): printf's %G gives
  // the same text in the C locale, the only one the game runs in.
  const int length = std::snprintf(buffer, sizeof buffer, "%.15G", number);
  out.append(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
#endif
}

void SaveWriter::WriteList(const SaveList& list) {
  out += '[';
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (i > 0) {
      out += ',';
    }
    Write(list.items[i]);
  }
  out += ']';
}

void SaveWriter::WriteMap(const SaveMap& map) {
  out += '{';
  bool first = true;
  for (const auto& [key, entry] : map.Entries()) {
    if (!first) {
      out += ',';
    }
    first = false;
    WriteKey(key);
    Write(entry);
  }
  out += '}';
}

void SaveWriter::WriteStream(const SaveListStream& stream) {
  class Items final : public SaveListStream::Items {
  public:
    explicit Items(SaveWriter& to) : writer(to) {}
    void Add(const SaveValue& item) override {
      if (!first) {
        writer.out += ',';
      }
      first = false;
      writer.Write(item);
    }

  private:
    SaveWriter& writer;
    bool first = true;
  };
  out += '[';
  Items items(*this);
  stream.Produce(items);
  out += ']';
}

void SaveWriter::Write(const SaveValue& value) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          WriteText(v);
        } else if constexpr (std::is_same_v<T, char>) {
          WriteText(std::string_view(&v, 1));
        } else if constexpr (std::is_same_v<T, bool>) {
          out.append(v ? std::string_view("true") : std::string_view("false"));
        } else if constexpr (std::is_same_v<T, int>) {
          WriteInt(v);
        } else if constexpr (std::is_same_v<T, double>) {
          WriteDouble(v);
        } else if constexpr (std::is_same_v<T, SaveList>) {
          WriteList(v);
        } else if constexpr (std::is_same_v<T, SaveMap>) {
          WriteMap(v);
        } else if constexpr (std::is_same_v<T, SaveListStream>) {
          WriteStream(v);
        }
      },
      value.Get());
}

}  // namespace Tovrek
