// Any reply body of the region check, read by the ads layer's own reader: the JSON reader never
// crashes, and the answer is "in the EEA", "not in the EEA" or unreadable (which the ads manager
// treats as needing consent).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ads/RegionReply.h"
#include "fuzz/FuzzCheck.h"

using namespace Tovrek;
using Tovrek::Fuzz::Check;

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const RegionReply answer = ReadRegionReply(body);
  // Reading is a pure function of the body.
  Check(ReadRegionReply(body) == answer);
  if (answer != RegionReply::Unreadable) {
    // The key may be written with escapes, the boolean cannot.
    Check(body.find("is_request_in_eea_or_unknown") != std::string_view::npos ||
          body.find('\\') != std::string_view::npos);
    Check(body.find(answer == RegionReply::InEEA ? "true" : "false") != std::string_view::npos);
  }
  return 0;
}
