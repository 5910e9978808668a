// Any reply body of the region check, read the way the ads manager reads it: the JSON reader
// never crashes, and the answer is "in the EEA", "not in the EEA" or "could not tell" (which the
// manager treats as needing consent).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/io/Json.h"

using namespace Tovrek;

namespace {

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

enum class Answer { InEEA, NotInEEA, Unknown };

// The same reading as MobileAdsManager::CheckIsInEEA's, which has it inline in its coroutine.
Answer ReadReply(std::string_view body) {
  const Engine::JsonParseResult parsed = Engine::JsonNode::Parse(body);
  const Engine::JsonNode answer = parsed.ok ? parsed.root["is_request_in_eea_or_unknown"] : Engine::JsonNode{};
  if (parsed.ok && parsed.root.IsObject() && answer.IsBool()) {
    return answer.AsBool() ? Answer::InEEA : Answer::NotInEEA;
  }
  return Answer::Unknown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const Answer answer = ReadReply(body);
  // Reading is a pure function of the body.
  Check(ReadReply(body) == answer);
  if (answer != Answer::Unknown) {
    Check(body.find("is_request_in_eea_or_unknown") != std::string_view::npos ||
          body.find('\\') != std::string_view::npos);
  }
  return 0;
}
