#include "ads/RegionReply.h"

#include "engine/io/Json.h"

namespace Tovrek {

RegionReply ReadRegionReply(std::string_view body) {
  // A reply that gives the answer twice (perhaps once true, once false) says nothing for sure.
  const Engine::JsonParseResult parsed =
      Engine::JsonNode::Parse(body, Engine::JsonNode::DefaultMaxDepth, Engine::JsonNode::DuplicateKeys::Refused);
  if (!parsed.ok || !parsed.root.IsObject()) {
    return RegionReply::Unreadable;
  }
  const Engine::JsonNode answer = parsed.root["is_request_in_eea_or_unknown"];
  if (!answer.IsBool()) {
    return RegionReply::Unreadable;
  }
  return answer.AsBool() ? RegionReply::InEEA : RegionReply::NotInEEA;
}

}  // namespace Tovrek
