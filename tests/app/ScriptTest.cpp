/*
 * Checks the two text parsers that stand before a run: one turns a script into a list of commands,
 * the other turns program arguments into launch options. Both give back a value that tests false
 * on failure and put the reason into an error string passed by reference. No command is carried
 * out and no game is started here. Most tests walk a table of inputs, and the expected messages in
 * them are part of what the parsers promise, so a change of wording has to be made in both places.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/LaunchOptions.h"
#include "app/Script.h"

using namespace Tovrek::Tessary;
using Kind = ScriptCommand::Kind;
using Tovrek::Engine::LogLevel;

TEST(Script, ParsesEveryCommandWithCommentsAndBlankLines) {
  const std::string source =
      "# a comment\n"
      "wait 0.5\n"
      "frames 3   # trailing comment\n"
      "\n"
      "drag 100 200 300 400 8\n"
      "drag 1 2 3 4\n"
      "pointer 2\n"
      "tap-text PLAY #1\n"
      "key escape\n"
      "screenshot /tmp/shot one.png\n"
      "state\n"
      "quit\n";
  std::string error;
  auto commands = Script::Parse(source, error);
  ASSERT_TRUE(commands) << error;
  // Twelve lines less the comment and the blank one.
  ASSERT_EQ(commands->size(), 10u);
  EXPECT_EQ((*commands)[0].kind, Kind::Wait);
  EXPECT_FLOAT_EQ((*commands)[0].numbers[0], 0.5f);
  EXPECT_EQ((*commands)[0].line, 2);
  EXPECT_EQ((*commands)[2].numbers, (std::vector<float>{100, 200, 300, 400, 8}));
  // The step count of a drag may be left out, and the parser then adds no default: the command
  // simply holds four numbers instead of five.
  EXPECT_EQ((*commands)[3].numbers.size(), 4u);
  // A "#" after the text belongs to the text here, unlike in the frames line, where it starts a
  // comment.
  EXPECT_EQ((*commands)[5].text, "PLAY #1") << "tap-text keeps the whole rest of the line";
  EXPECT_EQ((*commands)[6].text, "escape");
  // A file name is the rest of the line as well, so it may contain spaces.
  EXPECT_EQ((*commands)[7].text, "/tmp/shot one.png");
  EXPECT_EQ((*commands)[8].kind, Kind::State);
  EXPECT_EQ((*commands)[9].kind, Kind::Quit);
}

TEST(Script, ErrorsNameTheLine) {
  struct Case {
    const char* source;
    const char* expected;
  } cases[] = {
      {"wait 1\nfly 3\n", "script line 2: unknown command 'fly'"},
      {"tap 10\n", "script line 1: expected tap X Y"},
      {"tap 10 abc\n", "script line 1: 'abc' is not a number"},
      {"\n\ndrag 1 2 3 4 0\n", "script line 3: bad value"},
      {"frames 2.5\n", "script line 1: bad value"},
      {"wait -1\n", "script line 1: bad value"},
      {"tap-text\n", "script line 1: expected tap-text TEXT"},
      {"screenshot   \n", "script line 1: expected screenshot FILE"},
      {"tap 1 nan\n", "script line 1: 'nan' is not a number"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.source, error)) << c.source;
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "for " << c.source << " got: " << error;
  }
}

TEST(LaunchOptions, ReadsEveryOptionAndRejectsBadOnes) {
  std::string error;
  auto options =
      LaunchOptions::Parse({"--headless", "--data-dir", "/tmp/d", "--assets", "/a", "--window", "720x1280",
                            "--fixed-dt", "0.02", "--seed", "42", "--script", "s.txt", "--date", "2027-03-01"},
                           error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->dataDir, "/tmp/d");
  EXPECT_EQ(options->assetsDir, "/a");
  EXPECT_EQ(options->windowWidth, 720);
  EXPECT_EQ(options->windowHeight, 1280);
  EXPECT_FLOAT_EQ(*options->fixedDt, 0.02f);
  EXPECT_EQ(*options->seed, 42u);
  EXPECT_EQ(options->scriptPath, "s.txt");
  // 57 years of 365 days are 20805, the 14 leap days from 1972 to 2024 make 20819 for 1 January
  // 2027, and January and February add 59.
  EXPECT_EQ(options->date, 20878) << "days since 1970-01-01";

  // Besides missing and malformed values, these hold well-formed ones that are out of range, such
  // as a 10x10 window, a zero or infinite time step and zero levels to play. 2027-02-29 has the
  // right form but 2027 is no leap year, and a year needs four digits.
  const std::vector<std::vector<std::string>> bad{
      {"--frobnicate"},      {"--window", "720"}, {"--window", "10x10"}, {"--fixed-dt", "0"}, {"--seed", "-3"},
      {"--script"},          {"--autoplay", "0"}, {"--fixed-dt", "inf"}, {"--date"},          {"--date", "2027-02-29"},
      {"--date", "27-03-01"}};
  for (const auto& args : bad) {
    // The string is reused from one row to the next; without clearing it, an old message would
    // satisfy the check below even if this row had set none.
    error.clear();
    EXPECT_FALSE(LaunchOptions::Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

// A value follows its option after a space or after "=", the two read alike; a missing value, an
// empty number and an unknown option are refused with the option's name.
TEST(LaunchOptions, ValuesFollowAfterASpaceOrAnEqualsSign) {
  // When an option is repeated the last one counts, so 720 gives way to 800. Only the first "="
  // separates name from value, which keeps "/tmp/a=b" whole. The last two rows have the same width
  // of 540, once asked for and once by default, and only the flag tells them apart.
  const struct {
    std::vector<std::string> args;
    std::string dataDir;
    int windowWidth;
    std::optional<int> autoplay;
    bool windowSizeGiven = true;  // a remembered window size gives way only to --window
  } good[] = {
      {{"--data-dir", "/tmp/d", "--window", "720x1280", "--autoplay", "3"}, "/tmp/d", 720, 3},
      {{"--data-dir=/tmp/d", "--window=720x1280", "--autoplay=3"}, "/tmp/d", 720, 3},
      {{"--window=720x1280", "--window", "800x1280"}, "", 800, std::nullopt},
      {{"--window=540x960"}, "", 540, std::nullopt},
      {{"--data-dir=/tmp/a=b"}, "/tmp/a=b", 540, std::nullopt, false},
  };
  for (const auto& c : good) {
    std::string error;
    const auto options = LaunchOptions::Parse(c.args, error);
    ASSERT_TRUE(options) << ::testing::PrintToString(c.args) << ": " << error;
    EXPECT_EQ(options->dataDir, c.dataDir) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options->windowWidth, c.windowWidth) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options->autoplayLevels, c.autoplay) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options->windowSizeGiven, c.windowSizeGiven) << ::testing::PrintToString(c.args);
  }
  // An empty value after "=" is as bad as a missing one, a word that belongs to no option is
  // refused by itself, and "72x" lacks its height.
  const struct {
    std::vector<std::string> args;
    const char* named;
  } bad[] = {
      {{"--autoplay"}, "--autoplay"},       {{"--data-dir"}, "--data-dir"},     {{"--seed="}, "--seed"},
      {{"--frobnicate=1"}, "--frobnicate"}, {{"--headless", "stray"}, "stray"}, {{"--window=72x"}, "--window"},
  };
  for (const auto& c : bad) {
    std::string error;
    EXPECT_FALSE(LaunchOptions::Parse(c.args, error)) << ::testing::PrintToString(c.args);
    // The name may stand anywhere in the message; the rest of the wording is left open here.
    EXPECT_NE(error.find(c.named), std::string::npos) << ::testing::PrintToString(c.args) << ": " << error;
  }
}

// --language names one of the languages the game ships; anything else is refused by name.
TEST(LaunchOptions, LanguageIsOneTheGameShips) {
  // Without the option the language stays unset rather than becoming English, so that code reading
  // it can tell a request from no request.
  const std::pair<std::vector<std::string>, std::optional<std::string>> good[] = {
      {{"--language", "de"}, "de"}, {{"--language=en"}, "en"}, {{"--headless"}, std::nullopt}};
  for (const auto& [args, language] : good) {
    std::string error;
    const auto options = LaunchOptions::Parse(args, error);
    ASSERT_TRUE(options) << ::testing::PrintToString(args) << ": " << error;
    EXPECT_EQ(options->language, language) << ::testing::PrintToString(args);
  }
  // The match is exact, so "DE" is refused although "de" is taken.
  const std::vector<std::string> bad[] = {{"--language", "fr"}, {"--language="}, {"--language", "DE"}, {"--language"}};
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(LaunchOptions::Parse(args, error)) << ::testing::PrintToString(args);
    EXPECT_NE(error.find("--language"), std::string::npos) << ::testing::PrintToString(args) << ": " << error;
  }
}

TEST(LaunchOptions, LogLevelIsWarningInAWindowInfoHeadlessOrAsAsked) {
  // The echo level is worked out from two options: an explicit level wins, in a window or
  // headless, and only without one does the mode decide. Headless with "warning" therefore gives
  // Warning, not Info.
  const struct {
    std::vector<std::string> args;
    LogLevel expected;
  } cases[] = {
      {{}, LogLevel::Warning},
      {{"--headless"}, LogLevel::Info},
      {{"--log-level", "error"}, LogLevel::Error},
      {{"--headless", "--log-level", "warning"}, LogLevel::Warning},
      {{"--log-level", "info"}, LogLevel::Info},
      {{"--headless", "--log-level", "debug"}, LogLevel::Debug},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto options = LaunchOptions::Parse(c.args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->EchoLevel(), c.expected) << ::testing::PrintToString(c.args);
  }
  // The first row spells out its type because the loop deduces the element type from it; bare
  // braces alone would not compile. Level names are matched in lower case only.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--log-level"},
                                              {"--log-level", "loud"},
                                              {"--log-level", "exception"},
                                              {"--log-level", "INFO"}}) {
    std::string error;
    EXPECT_FALSE(LaunchOptions::Parse(bad, error)) << ::testing::PrintToString(bad);
    EXPECT_FALSE(error.empty());
  }
}

// Every number has a range that the driver can turn into a count, an index or a pixel; one
// outside it is refused with the line, quoted as written.
TEST(Script, NumbersOutsideTheirRangeAreRefused) {
  // Some expected texts stop before the range, since only the start is compared. The value has to
  // be checked before it is narrowed to a float: 100.0000001 would become exactly 100 and pass as
  // whole, and 2147483647 would be quoted as 2147483648. An amount with stray letters, "12x", is
  // reported as a bad value, not with the "is not a number" message that tap gives.
  struct Case {
    const char* source;
    const char* expected;
  } cases[] = {
      {"drag 0 0 10 10 2000000000\n",
       "script line 1: bad value: STEPS is 2000000000, not a whole number from 1 to 1000"},
      {"place 0 2147483647 0\n", "script line 1: bad value: COL is 2147483647, not a whole number from 0 to 999"},
      {"place 1000 0 0\n", "script line 1: bad value: INDEX is 1000"},
      {"place 0 0 -1\n", "script line 1: bad value: ROW is -1"},
      {"autoplay 1e30\n", "script line 1: bad value: N is 1e30, not a whole number from 1 to 10000"},
      {"autoplay 10001\n", "script line 1: bad value: N is 10001"},
      {"frames 1e30\n", "script line 1: bad value: N is 1e30, not a whole number from 0 to 1000000"},
      {"frames 100.0000001\n", "script line 1: bad value: N is 100.0000001"},
      {"wait 3601\n", "script line 1: bad value: SECONDS is 3601, not a number from 0 to 3600"},
      {"tap 10001 5\n", "script line 1: bad value: X is 10001, not a number from -10000 to 10000"},
      {"move 5 -1e7\n", "script line 1: bad value: Y is -1e7"},
      {"drag 0 0 0 20000\n", "script line 1: bad value: Y2 is 20000"},
      {"pointer -2\n", "script line 1: bad value: ID is -2, not a whole number from -1 to 99"},
      {"pointer 1e30\n", "script line 1: bad value: ID is 1e30"},
      {"give coins 1000000001\n",
       "script line 1: bad value: AMOUNT is 1000000001, not a whole number from -1000000000"},
      {"give coins -99999999999999999999\n", "script line 1: bad value: AMOUNT is -99999999999999999999"},
      {"give coins 12x\n", "script line 1: bad value: AMOUNT is 12x"},
      {"window 63 900\n", "script line 1: bad value: WIDTH is 63, not a whole number from 64 to 16384"},
      {"window 1600 16385\n", "script line 1: bad value: HEIGHT is 16385"},
      {"window 1600.5 900\n", "script line 1: bad value: WIDTH is 1600.5"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Script::Parse(c.source, error)) << c.source;
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "for " << c.source << " got: " << error;
  }
}

// Both ends of a range belong to it; together with the refusals one step outside, such as 1000 for
// INDEX and 10001 for N, this pins the limits exactly.
TEST(Script, NumbersAtTheEndsOfTheirRangeAreTaken) {
  struct Case {
    const char* source;
    std::vector<float> numbers;
  } cases[] = {
      {"wait 3600\n", {3600}},
      {"frames 1000000\n", {1000000}},
      {"drag -10000 10000 0 0 1000\n", {-10000, 10000, 0, 0, 1000}},
      {"pointer -1\n", {-1}},
      {"pointer 99\n", {99}},
      {"place 999 999 999\n", {999, 999, 999}},
      {"autoplay 10000\n", {10000}},
      {"window 64 16384\n", {64, 16384}},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto commands = Script::Parse(c.source, error);
    ASSERT_TRUE(commands) << c.source << ": " << error;
    // Exact comparison of floats works here because these are whole numbers far below 16777216, up
    // to which a float holds each whole number.
    EXPECT_EQ(commands->at(0).numbers, c.numbers) << c.source;
  }
  std::string error;
  const auto give = Script::Parse("give coins -1000000000\n", error);
  ASSERT_TRUE(give) << error;
  // The amount is read from its own field, not from the floats: near a billion, neighbouring
  // floats are 64 apart, so most amounts of that size would be changed by storing them there.
  EXPECT_EQ(give->at(0).amount, -1000000000);
}

// A huge word comes back cut short, however it is wrong.
TEST(Script, ErrorsQuoteAHugeWordCutShort) {
  // Ten megabytes of digits, tried as a number out of range, as a word that is no number, as an
  // unknown command and as an amount, since each of these builds its message differently.
  const std::string huge(10 * 1024 * 1024, '7');
  for (const std::string& source :
       {"tap 1 " + huge + "\n", "tap 1 x" + huge + "\n", "x" + huge + " 1\n", "give coins " + huge + "\n"}) {
    std::string error;
    // The source is not printed on failure, and the messages below show only 80 characters, so
    // that a failing test does not write megabytes into its log.
    EXPECT_FALSE(Script::Parse(source, error));
    EXPECT_EQ(error.rfind("script line 1: ", 0), 0u) << error.substr(0, 80);
    // The limit covers the whole message, including the line number and any range text around the
    // shortened word.
    EXPECT_LT(error.size(), 200u) << error.substr(0, 80);
    EXPECT_NE(error.find("..."), std::string::npos) << error.substr(0, 80);
  }
}
