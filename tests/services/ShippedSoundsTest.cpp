#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/audio/SilentAudioDevice.h"
#include "engine/io/PackagedData.h"
#include "services/SoundTable.h"
#include "services/TestLog.h"

using namespace Tovrek;
using Engine::LogLevel;

namespace {

// A device that counts as heard, so that the table keeps the clips' samples (for a silent one it
// keeps their lengths only).
class HeardDevice : public Engine::SilentAudioDevice {
public:
  bool IsSilent() const override { return false; }
};

// The tables and clips as the game ships them in assets/.
class ShippedSoundsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Engine::PackagedData::SetFolder(TESSARY_SOURCE_ASSETS);
    Engine::AudioDevice::SetCurrent(&device);
    SoundTable::Reset();
  }
  void TearDown() override {
    SoundTable::Reset();
    Engine::AudioDevice::SetCurrent(nullptr);
    Engine::PackagedData::SetFolder("");
  }

  HeardDevice device;

  static int Peak(const Engine::AudioClip& clip) {
    int peak = 0;
    for (std::int16_t sample : clip.Samples()) {
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
  }

  TestLog log;
};

TEST_F(ShippedSoundsTest, TableHasEverySoundTheGamePlaysWithAPlayableClip) {
  const auto& table = SoundTable::Instance().soundInfos;
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << "every clip loads";
  std::set<std::string> effects;
  int music = 0;
  for (const SoundInfo& info : table) {
    SCOPED_TRACE(info.id);
    ASSERT_NE(info.audioClip, nullptr);
    EXPECT_GT(info.clipVolume, 0.0f);
    // Full scale would mean clipping; the effects are mixed to about -6 dBFS, the music lower.
    EXPECT_LT(Peak(*info.audioClip), 32767 * 0.71) << "peaks stay below -3 dBFS";
    EXPECT_GT(Peak(*info.audioClip), 32767 * 0.2) << "audible";
    if (info.type == SoundType::Music) {
      ++music;
      EXPECT_TRUE(info.playAndLoopOnStart);
      EXPECT_GE(info.audioClip->Length(), 20.0f);
      EXPECT_LE(info.audioClip->Length(), 40.0f);
    } else {
      effects.insert(info.id);
      EXPECT_FALSE(info.playAndLoopOnStart);
      EXPECT_LT(info.audioClip->Length(), 1.0f);
      EXPECT_EQ(info.audioClip->Samples().back(), 0) << "an effect ends in silence, not in a click";
    }
  }
  EXPECT_EQ(music, 1);
  for (const char* id : {"shape-selected", "shape-placed", "level-completed", "gift-awarded", "button-click"}) {
    EXPECT_TRUE(effects.count(id)) << id;
  }
}

TEST_F(ShippedSoundsTest, MusicLoopsWithoutAJump) {
  for (const SoundInfo& info : SoundTable::Instance().soundInfos) {
    if (info.type != SoundType::Music) {
      continue;
    }
    const auto& samples = info.audioClip->Samples();
    ASSERT_EQ(info.audioClip->Channels(), 1);
    ASSERT_GT(samples.size(), 2u);
    // The step from the last sample back to the first must look like any other step of the
    // music; a seam would stand out as a jump far larger than the usual ones.
    long largest = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      largest = std::max(largest, std::labs(static_cast<long>(samples[i]) - samples[i - 1]));
    }
    const long seam = std::labs(static_cast<long>(samples.front()) - samples.back());
    EXPECT_LE(seam, largest / 2) << "largest step " << largest;
  }
}

}  // namespace

TEST_F(ShippedSoundsTest, ASilentDeviceKeepsTheLengthsWithoutTheSamples) {
  Engine::SilentAudioDevice silent;
  Engine::AudioDevice::SetCurrent(&silent);
  SoundTable::Reset();
  for (const SoundInfo& info : SoundTable::Instance().soundInfos) {
    SCOPED_TRACE(info.id);
    ASSERT_NE(info.audioClip, nullptr);
    EXPECT_TRUE(info.audioClip->Samples().empty());
    EXPECT_GT(info.audioClip->Length(), 0.05f) << "a silent voice still ends when the sound would";
  }
  SoundTable::Reset();
  Engine::AudioDevice::SetCurrent(&device);
}
