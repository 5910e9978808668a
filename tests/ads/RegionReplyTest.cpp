/*
 * Feeds reply bodies to ReadRegionReply and compares the answer with the expected one of three: in
 * the EEA, not in the EEA or unreadable. No server or manager takes part; the function gets a
 * string and returns a value. The cases sit in one table and a single loop runs them, so a new
 * kind of reply needs only a new row.
 */
#include "ads/RegionReply.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Tovrek {
// Failures name the answer instead of its bytes.
void PrintTo(RegionReply reply, std::ostream* out) {
  *out << (reply == RegionReply::InEEA ? "InEEA" : reply == RegionReply::NotInEEA ? "NotInEEA" : "Unreadable");
}
}  // namespace Tovrek

using namespace Tovrek;
using namespace std::string_literals;

namespace {

// One row of the table: the name appears in the failure message, so that the body, which may be
// megabytes long, need not be printed.
struct ReplyCase {
  const char* name;
  std::string body;
  RegionReply expected;
};

// Spaces go in front and newlines behind, so both kinds of white space are covered. The count
// applies to each side: 1 << 20 adds 1,048,576 characters twice, about two megabytes in all.
std::string Padded(const std::string& body, std::size_t spaces) {
  return std::string(spaces, ' ') + body + std::string(spaces, '\n');
}

}  // namespace

// The reply bodies a region-check server (or something in its place) may send back. Only a
// JSON object holding the boolean answer is read; everything else is unreadable, never a guess.
TEST(RegionReplyTest, OnlyAnObjectWithTheBooleanAnswerIsRead) {
  // 1,048,576 letters, used as the value of a key that has nothing to do with the answer.
  const std::string bigOther(1 << 20, 'x');
  const std::vector<ReplyCase> cases = {
      {"yes", R"({"is_request_in_eea_or_unknown": true})", RegionReply::InEEA},
      {"no", R"({"is_request_in_eea_or_unknown": false})", RegionReply::NotInEEA},
      {"no, among other keys", R"({"country":"CH","is_request_in_eea_or_unknown":false,"ttl":60})",
       RegionReply::NotInEEA},
      {"key written with escapes", R"({"\u0069s_request_in_eea_or_unknown": false})", RegionReply::NotInEEA},
      {"empty", "", RegionReply::Unreadable},
      {"only spaces", "   \n", RegionReply::Unreadable},
      {"empty object", "{}", RegionReply::Unreadable},
      {"not JSON", "<html>hello</html>", RegionReply::Unreadable},
      {"cut short", R"({"is_request_in_eea_or_unknown": fal)", RegionReply::Unreadable},
      {"unclosed object", R"({"is_request_in_eea_or_unknown": false)", RegionReply::Unreadable},
      {"something after the object", R"({"is_request_in_eea_or_unknown": false} {})", RegionReply::Unreadable},
      {"a NUL byte and junk after the object", "{\"is_request_in_eea_or_unknown\": false}\0garbage"s,
       RegionReply::Unreadable},
      {"a NUL byte right after the object", "{\"is_request_in_eea_or_unknown\": false}\0"s, RegionReply::Unreadable},
      {"the answer twice, both ways",
       R"({"is_request_in_eea_or_unknown": false, "is_request_in_eea_or_unknown": true})", RegionReply::Unreadable},
      {"the answer twice, the same way",
       R"({"is_request_in_eea_or_unknown": false, "is_request_in_eea_or_unknown": false})", RegionReply::Unreadable},
      {"the answer twice, once written with escapes",
       R"({"is_request_in_eea_or_unknown": true, "\u0069s_request_in_eea_or_unknown": false})",
       RegionReply::Unreadable},
      {"another key twice", R"({"ttl": 1, "ttl": 2, "is_request_in_eea_or_unknown": false})", RegionReply::Unreadable},
      {"answer as text", R"({"is_request_in_eea_or_unknown": "false"})", RegionReply::Unreadable},
      {"answer as number", R"({"is_request_in_eea_or_unknown": 0})", RegionReply::Unreadable},
      {"answer null", R"({"is_request_in_eea_or_unknown": null})", RegionReply::Unreadable},
      {"answer in an array", R"({"is_request_in_eea_or_unknown": [false]})", RegionReply::Unreadable},
      {"key in another case", R"({"IS_REQUEST_IN_EEA_OR_UNKNOWN": false})", RegionReply::Unreadable},
      {"answer one level down", R"({"reply": {"is_request_in_eea_or_unknown": false}})", RegionReply::Unreadable},
      {"an array, not an object", R"([false])", RegionReply::Unreadable},
      {"a bare boolean", "false", RegionReply::Unreadable},
      {"a text holding the object", R"("{\"is_request_in_eea_or_unknown\": false}")", RegionReply::Unreadable},
      {"huge: a megabyte of spaces around the answer", Padded(R"({"is_request_in_eea_or_unknown": true})", 1 << 20),
       RegionReply::InEEA},
      {"huge: a megabyte-long other value", R"({"note":")" + bigOther + R"(","is_request_in_eea_or_unknown":false})",
       RegionReply::NotInEEA},
      {"huge: nested far deeper than any reply", std::string(100000, '[') + std::string(100000, ']'),
       RegionReply::Unreadable},
      {"huge: the answer under deep nesting",
       R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"is_request_in_eea_or_unknown":false})",
       RegionReply::Unreadable},
  };
  for (const ReplyCase& c : cases) {
    // The trace lasts for one pass of the loop, so a failure names its own row and the remaining
    // rows still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadRegionReply(c.body), c.expected);
  }
}
