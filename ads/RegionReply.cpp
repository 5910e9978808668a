#include "ads/RegionReply.h"

#include "engine/io/Json.h"

namespace Tovrek {

RegionReply ReadRegionReply(std::string_view body) {
  const Engine::JsonParseResult parsed = Engine::JsonNode::Parse(body);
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
