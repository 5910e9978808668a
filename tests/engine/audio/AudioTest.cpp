/*
 * Checks audio timing and clip loading: the silent device, the player component, the deferred
 * device that hands its voices to a sound card, and the SDL mixer device. A voice is started with
 * Play and followed by its id through IsPlaying, Position and ActiveVoices. Most tests move the
 * static game clock by hand, so they take no real waiting and must reset it first; a device drops
 * its ended voices in Update. The mixer tests also wait in real time and are skipped where no
 * sound device opens.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/sdl/DeferredAudioDevice.h"
#include "engine/sdl/MixerAudioDevice.h"

using namespace Tovrek::Engine;

namespace {

// Makes a mono clip of constant samples. The count is cut to a whole number: 0.05 s at 22050 Hz is
// 1102.5, so the clip gets 1102 samples.
std::shared_ptr<AudioClip> Clip(float seconds, int rate = 1000) {
  return AudioClip::FromFloatSamples(
      "tone", std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.25f), rate);
}

class SilentAudio : public ::testing::Test {
protected:
  void SetUp() override { Time::Reset(); }
  // Moves only the clock. The device reads the time when asked, so a test calls device.Update
  // itself when ended voices should be dropped.
  void Advance(float seconds) { Time::Advance(seconds); }
  SilentAudioDevice device;
};

}  // namespace

TEST_F(SilentAudio, AClipPlaysForItsLengthInGameTime) {
  const VoiceId voice = device.Play(Clip(1.0f), false, 1, 0, 0);
  EXPECT_TRUE(device.IsPlaying(voice));
  Advance(0.5f);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_NEAR(device.Position(voice), 0.5f, 1e-4f);
  // This makes 0.99 s, just short of the end; the next step reaches 1.01 s.
  Advance(0.49f);
  EXPECT_TRUE(device.IsPlaying(voice));
  Advance(0.02f);
  EXPECT_FALSE(device.IsPlaying(voice));
  // The voice has ended by time alone, and after this call it is no longer counted.
  device.Update();
  EXPECT_EQ(device.ActiveVoices(), 0u);
}

TEST_F(SilentAudio, ALoopNeverEndsUntilStopped) {
  const VoiceId voice = device.Play(Clip(1.0f), true, 1, 0, 0);
  Advance(10.25f);
  device.Update();
  EXPECT_TRUE(device.IsPlaying(voice));
  // Position wraps at the clip length: 10.25 s into a 1 s loop is 0.25 s.
  EXPECT_NEAR(device.Position(voice), 0.25f, 1e-3f);
  device.Stop(voice);
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(SilentAudio, ADelayedClipCountsAsPlayingAndEndsItsLengthAfterTheDelay) {
  // The fourth argument is the delay. The clip sounds from 2.0 s to 3.0 s, so the checks fall at
  // 1.5 s (position 0), 2.5 s (position 0.5) and 3.1 s (over).
  const VoiceId voice = device.Play(Clip(1.0f), false, 1, 2.0f, 0);
  EXPECT_TRUE(device.IsPlaying(voice));
  Advance(1.5f);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_FLOAT_EQ(device.Position(voice), 0);
  Advance(1.0f);
  EXPECT_NEAR(device.Position(voice), 0.5f, 1e-4f);
  Advance(0.6f);
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(SilentAudio, PausingFreezesTheClipAndItsDelay) {
  const VoiceId playing = device.Play(Clip(1.0f), false, 1, 0, 0);
  const VoiceId delayed = device.Play(Clip(1.0f), false, 1, 1.0f, 0);
  // Leaves the first clip half played and the second with 0.5 s of its delay to run; the 5 s that
  // pass while they are paused must change neither.
  Advance(0.5f);
  device.SetPaused(playing, true);
  device.SetPaused(delayed, true);
  Advance(5);
  EXPECT_FALSE(device.IsPlaying(playing)) << "a paused voice is not playing";
  EXPECT_TRUE(device.IsPaused(playing));
  device.Update();
  EXPECT_EQ(device.ActiveVoices(), 2u) << "but it is not over either";
  device.SetPaused(playing, false);
  device.SetPaused(delayed, false);
  EXPECT_NEAR(device.Position(playing), 0.5f, 1e-4f);
  // The first clip would now be at 1.1 s and is over; the second uses up its last 0.5 s of delay
  // and plays for 0.1 s.
  Advance(0.6f);
  EXPECT_FALSE(device.IsPlaying(playing));
  EXPECT_NEAR(device.Position(delayed), 0.1f, 1e-4f) << "half a second of its delay was left";
  EXPECT_TRUE(device.IsPlaying(delayed));
}

TEST_F(SilentAudio, AStartOffsetShortensWhatIsLeft) {
  // The fifth argument is the start offset. From 0.75 s only 0.25 s is left, so the voice still
  // plays after 0.2 s and is over after 0.3 s.
  const VoiceId voice = device.Play(Clip(1.0f), false, 1, 0, 0.75f);
  Advance(0.2f);
  EXPECT_TRUE(device.IsPlaying(voice));
  Advance(0.1f);
  EXPECT_FALSE(device.IsPlaying(voice));
  EXPECT_FALSE(device.IsPlaying(0)) << "an unknown voice";
  // Zero is the id for no voice, which is why asking about it above gives false.
  EXPECT_EQ(device.Play(nullptr, false, 1, 0, 0), 0u) << "no clip, no voice";
}

TEST(AudioPlayer, PlaysOnTheCurrentDeviceAndStopsWhenItsObjectIsDisabled) {
  Time::Reset();
  SilentAudioDevice device;
  // The current device is a static pointer to a local object, so it is set before the player needs
  // it and cleared at the end, before the device goes out of scope.
  AudioDevice::SetCurrent(&device);
  Scene scene;
  SceneObject* object = SceneObject::Create("sound");
  auto* player = object->AddComponent<AudioPlayer>();
  player->clip = Clip(1.0f);
  EXPECT_FALSE(player->IsPlaying());
  player->PlayDelayed(0.5f);
  EXPECT_TRUE(player->IsPlaying());
  // The delay takes 0.5 s of this, which leaves the clip at 0.9 s; the next 0.2 s carries it past
  // its end.
  Time::Advance(1.4f);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_NEAR(player->TimePosition(), 0.9f, 1e-4f);
  Time::Advance(0.2f);
  EXPECT_FALSE(player->IsPlaying());

  // A position set while nothing plays is where the next Play starts.
  player->SetTimePosition(0.5f);
  player->Play();
  Time::Advance(0.4f);
  EXPECT_TRUE(player->IsPlaying());
  player->Pause();
  EXPECT_TRUE(player->IsPaused());
  // Time spent paused must not count, or the clip would be over before UnPause.
  Time::Advance(3);
  player->UnPause();
  EXPECT_TRUE(player->IsPlaying());
  Time::Advance(0.2f);
  EXPECT_FALSE(player->IsPlaying()) << "0.5 + 0.4 + 0.2 is past the end";

  player->loop = true;
  player->Play();
  // The two earlier plays have ended and must not be counted here, although the test never calls
  // device.Update.
  EXPECT_EQ(device.ActiveVoices(), 1u);
  // Disabling the object stops the voice and does not just pause it, so the device holds none at
  // once.
  object->SetActive(false);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(device.ActiveVoices(), 0u);
  scene.Shutdown();
  AudioDevice::SetCurrent(nullptr);
}

TEST(AudioClip, SamplesAndWavFilesGiveTheirLength) {
  EXPECT_NEAR(Clip(0.25f, 8000)->Length(), 0.25f, 1e-4f);
  // A sample rate of zero gives no length, so no clip is made.
  EXPECT_EQ(AudioClip::FromSamples("bad", {1, 2}, 0), nullptr);
  EXPECT_EQ(AudioClip::FromSamples("stereo", {1, 2, 3}, 100, 2)->Frames(), 1u) << "a partial frame is dropped";

  // A 16-bit stereo WAV of 0.5 s at 8000 Hz.
  const TempFolder scratch("clip");
  const std::string path = (scratch / "clip.wav").string();
  {
    const std::uint32_t frames = 4000;
    // Two channels of 2 bytes make 4 bytes a frame, 16000 bytes in all.
    const std::uint32_t dataBytes = frames * 4;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size field leaves out the first 8 bytes of the file; 36 is what lies between it and the
    // samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // The format fields follow in order: PCM, 2 channels, 8000 frames a second, 32000 bytes a
    // second, 4 bytes a frame, 16 bits a sample.
    u16(1);
    u16(2);
    u32(8000);
    u32(8000 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < frames * 2; ++i) {
      u16(static_cast<std::uint16_t>(i));
    }
  }
  // The stream was closed with the block above, so the whole file is on disk before it is loaded.
  const std::shared_ptr<AudioClip> loaded = AudioClip::Load(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Channels(), 2);
  EXPECT_EQ(loaded->SampleRate(), 8000);
  EXPECT_NEAR(loaded->Length(), 0.5f, 1e-4f);
  EXPECT_EQ(loaded->Samples().size(), loaded->Frames() * 2);
  // What a silent device keeps: the same format and length, no samples.
  const std::shared_ptr<AudioClip> lengthOnly = AudioClip::Load(path, AudioClip::Contents::LengthOnly);
  ASSERT_NE(lengthOnly, nullptr);
  EXPECT_EQ(lengthOnly->Channels(), 2);
  EXPECT_EQ(lengthOnly->SampleRate(), 8000);
  EXPECT_EQ(lengthOnly->Frames(), loaded->Frames());
  EXPECT_TRUE(lengthOnly->Samples().empty());
  std::remove(path.c_str());
  EXPECT_EQ(AudioClip::Load(path), nullptr) << "a missing file";
  EXPECT_EQ(AudioClip::Load(path, AudioClip::Contents::LengthOnly), nullptr) << "a missing file";
}

TEST(AudioClip, ALengthOnlyLoadCountsTheFramesTheFileHolds) {
  // Long files, whose samples a length-only load never reads, and files cut short of the length
  // their header claims: either way a silent device must count what a playing one would play.
  struct Case {
    std::uint32_t frames;  // the header's claim, 16-bit mono
    // The samples really put in the file; fewer than claimed makes a file cut short.
    std::uint32_t written;
  };
  // A short and a long complete file, a long one cut off partway, and a header with no samples,
  // which must still load as a clip of 0 frames.
  const Case cases[] = {{100, 100}, {300000, 300000}, {300000, 123457}, {5000, 0}};
  const TempFolder scratch("lengths");
  const std::string path = (scratch / "long.wav").string();
  for (const Case& c : cases) {
    {
      // The path is shared by all the cases, so each one has to replace the file before it.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
      auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
      out.write("RIFF", 4);
      // Both size fields come from the claimed count, while the data below comes from the written
      // count.
      u32(36 + c.frames * 2);
      out.write("WAVEfmt ", 8);
      u32(16);
      u16(1);
      u16(1);
      u32(22050);
      u32(22050 * 2);
      u16(2);
      u16(16);
      out.write("data", 4);
      u32(c.frames * 2);
      const std::vector<std::int16_t> samples(c.written, 7);
      out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    }
    const std::shared_ptr<AudioClip> full = AudioClip::Load(path);
    const std::shared_ptr<AudioClip> lengthOnly = AudioClip::Load(path, AudioClip::Contents::LengthOnly);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(lengthOnly, nullptr);
    EXPECT_EQ(full->Frames(), c.written);
    // For the third case both loads must give 123457 frames, not the 300000 in the header.
    EXPECT_EQ(lengthOnly->Frames(), full->Frames()) << c.frames << " frames claimed, " << c.written << " written";
    EXPECT_EQ(lengthOnly->SampleRate(), 22050);
    EXPECT_TRUE(lengthOnly->Samples().empty());
  }
}

TEST_F(SilentAudio, ASoundCardOpenedLateTakesOverTheVoicesStillSoundingFromWhereTheyAre) {
  SilentAudioDevice* card = nullptr;  // stands in for the sound card: it keeps time the same way
  struct Case {
    const char* what;
    bool opens;
  };
  for (const Case& c : {Case{"a card", true}, Case{"no card", false}}) {
    Time::Reset();
    // The factory passes ownership of the device to its caller; the raw pointer kept in card is
    // only for looking inside.
    DeferredAudioDevice audio([&card, &c](std::string& error) -> std::unique_ptr<AudioDevice> {
      if (!c.opens) {
        error = "none here";
        return nullptr;
      }
      auto made = std::make_unique<SilentAudioDevice>();
      card = made.get();
      return made;
    });
    EXPECT_FALSE(audio.IsSilent()) << c.what << ": clips load their samples while the card may open";
    const VoiceId music = audio.Play(Clip(10.0f), true, 0.5f, 0, 0);
    const VoiceId click = audio.Play(Clip(0.1f), false, 1, 0, 0);
    const VoiceId paused = audio.Play(Clip(5.0f), false, 1, 0, 0);
    audio.SetPaused(paused, true);
    // By now the 0.1 s click is long over, the music is at 1.5 s and the paused voice is still at
    // its start.
    Advance(1.5f);
    audio.Update();
    EXPECT_FALSE(audio.IsPlaying(click)) << c.what;
    // The ids handed out before this call must stay valid after it, whether the voices move to the
    // card or stay on the silent device.
    audio.Open();
    EXPECT_EQ(audio.IsOpen(), c.opens) << c.what;
    EXPECT_EQ(audio.IsSilent(), !c.opens) << c.what;
    EXPECT_TRUE(audio.IsPlaying(music)) << c.what;
    EXPECT_NEAR(audio.Position(music), 1.5f, 1e-3f) << c.what << ": the music goes on from where it was";
    EXPECT_TRUE(audio.IsPaused(paused)) << c.what;
    if (c.opens) {
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->ActiveVoices(), 2u) << "the music and the paused voice, not the click that ended";
    }
    Advance(1.0f);
    EXPECT_NEAR(audio.Position(music), 2.5f, 1e-3f) << c.what;
    audio.Stop(music);
    EXPECT_FALSE(audio.IsPlaying(music)) << c.what;
    const VoiceId later = audio.Play(Clip(1.0f), false, 1, 0, 0);
    EXPECT_TRUE(audio.IsPlaying(later)) << c.what;
    if (c.opens) {
      EXPECT_TRUE(card->IsPlaying(later)) << "a sound after the opening goes to the card";
      EXPECT_EQ(card->ActiveVoices(), 2u) << "the paused voice and the new one";
    }
    // The device it points to belongs to this round's audio object, so the pointer must not be
    // carried into the next round.
    card = nullptr;
  }
}

TEST(MixerAudioDevice, PlaysAndStopsOnARealDevice) {
  Time::Reset();
  std::string error;
  std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open(error);
  if (device == nullptr) {
    GTEST_SKIP() << "no sound device here: " << error;
  }
  const VoiceId looping = device->Play(Clip(0.2f, 22050), true, 0.5f, 0, 0);
  const VoiceId shortOne = device->Play(Clip(0.05f, 22050), false, 0.5f, 0, 0);
  EXPECT_TRUE(device->IsPlaying(looping));
  EXPECT_TRUE(device->IsPlaying(shortOne));
  // The chunk ends when the device has played it; the dummy driver plays in real time.
  for (int i = 0; i < 200 && device->IsPlaying(shortOne); ++i) {
    // At most 200 waits of 10 ms, so a voice that does not end fails the check after about 2 s
    // instead of hanging the test.
    SDL_Delay(10);
    device->Update();
  }
  EXPECT_FALSE(device->IsPlaying(shortOne));
  EXPECT_TRUE(device->IsPlaying(looping));
  device->Stop(looping);
  EXPECT_FALSE(device->IsPlaying(looping));

  // The delay is measured in game time but the sound itself in real time, so the clock can be
  // moved past the delay while the loop below has to wait for the sound.
  const VoiceId delayed = device->Play(Clip(0.05f, 22050), false, 1, 1.0f, 0);
  device->Update();
  EXPECT_TRUE(device->IsPlaying(delayed)) << "waiting for its delay";
  Time::Advance(1.5f);
  // The voice starts in Update, so without this call the passed delay would have no effect yet.
  device->Update();
  for (int i = 0; i < 200 && device->IsPlaying(delayed); ++i) {
    SDL_Delay(10);
    device->Update();
  }
  EXPECT_FALSE(device->IsPlaying(delayed)) << "it started once its delay had passed, and ended";
  device->StopAll();
  EXPECT_EQ(device->ActiveVoices(), 0u);
}

TEST(MixerAudioDevice, ALongClipInAnotherRateStartsOnceConvertedAndCanBeAbandoned) {
  // Resampling a long clip runs beside the game; the voice counts as playing while it waits and
  // starts (its position moves with game time) once the samples are ready.
  Time::Reset();
  std::string error;
  std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open(error);
  if (device == nullptr) {
    GTEST_SKIP() << "no sound device here: " << error;
  }
  const VoiceId music = device->Play(Clip(3.0f, 22050), true, 0.5f, 0, 0);
  EXPECT_TRUE(device->IsPlaying(music));
  for (int i = 0; i < 500 && device->Position(music) == 0; ++i) {
    SDL_Delay(10);
    // Update comes before the clock moves: once it has started the voice, the next 10 ms of game
    // time make the position differ from 0 and end the loop.
    device->Update();
    Time::Advance(0.01f);
  }
  // Shows that the loop ended because the voice started and not because its 500 rounds, about 5 s,
  // ran out.
  EXPECT_GT(device->Position(music), 0) << "it started";
  EXPECT_TRUE(device->IsPlaying(music));
  device->Stop(music);
  EXPECT_FALSE(device->IsPlaying(music));

  // Closed while the conversion is still running: the device waits for it to give up.
  device->Play(Clip(30.0f, 11025), false, 1, 0, 0);
  // A voice whose samples are still being converted already counts as active.
  EXPECT_EQ(device->ActiveVoices(), 1u);
  device.reset();
}
