#include <gtest/gtest.h>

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
  ASSERT_EQ(commands->size(), 10u);
  EXPECT_EQ((*commands)[0].kind, Kind::Wait);
  EXPECT_FLOAT_EQ((*commands)[0].numbers[0], 0.5f);
  EXPECT_EQ((*commands)[0].line, 2);
  EXPECT_EQ((*commands)[2].numbers, (std::vector<float>{100, 200, 300, 400, 8}));
  EXPECT_EQ((*commands)[3].numbers.size(), 4u);
  EXPECT_EQ((*commands)[5].text, "PLAY #1") << "tap-text keeps the whole rest of the line";
  EXPECT_EQ((*commands)[6].text, "escape");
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
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "for " << c.source << " got: " << error;
  }
}

TEST(LaunchOptions, ReadsEveryOptionAndRejectsBadOnes) {
  std::string error;
  auto options = LaunchOptions::Parse({"--headless", "--data-dir", "/tmp/d", "--assets", "/a", "--window", "720x1280",
                                       "--fixed-dt", "0.02", "--seed", "42", "--script", "s.txt"},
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

  const std::vector<std::vector<std::string>> bad{{"--frobnicate"},    {"--window", "720"},  {"--window", "10x10"},
                                                  {"--fixed-dt", "0"}, {"--seed", "-3"},     {"--script"},
                                                  {"--autoplay", "0"}, {"--fixed-dt", "inf"}};
  for (const auto& args : bad) {
    error.clear();
    EXPECT_FALSE(LaunchOptions::Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(LaunchOptions, LogLevelIsWarningInAWindowInfoHeadlessOrAsAsked) {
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
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--log-level"},
                                              {"--log-level", "loud"},
                                              {"--log-level", "exception"},
                                              {"--log-level", "INFO"}}) {
    std::string error;
    EXPECT_FALSE(LaunchOptions::Parse(bad, error)) << ::testing::PrintToString(bad);
    EXPECT_FALSE(error.empty());
  }
}
