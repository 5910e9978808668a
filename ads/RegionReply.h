#pragma once

#include <string_view>

namespace Tovrek {

// What the region check's server said, read from the body of its reply: a JSON object whose
// boolean "is_request_in_eea_or_unknown" tells whether the player may be in the EEA. Anything
// else (not JSON, bytes after the object, an object that names a key twice, the answer missing or
// not a boolean) is unreadable, which the ads manager treats as not knowing where the player is.
enum class RegionReply { InEEA, NotInEEA, Unreadable };

RegionReply ReadRegionReply(std::string_view body);

}  // namespace Tovrek
