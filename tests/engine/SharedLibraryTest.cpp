/*
 * Checks loading shared libraries at run time: opening the first file of a list that loads,
 * finding functions in it by name, and reporting failures in an error string. The tests use one
 * name that opens and one that does not, first on SharedLibrary itself and then on the wrappers
 * for SDL_mixer, SDL_image and libcurl. The error string is cleared between steps so that an old
 * message cannot satisfy a later check.
 */
#include "engine/SharedLibrary.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "engine/sdl/MixerLibrary.h"
#include "engine/net/CurlLibrary.h"
#include "engine/sdl/ImageLibrary.h"

using namespace Tovrek::Engine;

namespace {

// SDL itself is always loaded (the game links it), so it stands in for a library that opens.
constexpr const char* Present = "libSDL2-2.0.so.0";
// Must not name an installed library, since the failure checks depend on it not opening.
constexpr const char* Missing = "libtessary-not-installed.so.0";

}  // namespace

TEST(SharedLibrary, OpensTheFirstFileThatLoadsAndNamesEveryOneThatDidNot) {
  std::string error;
  EXPECT_EQ(SharedLibrary::Open({Missing}, error), nullptr);
  EXPECT_NE(error.find(Missing), std::string::npos) << error;

  error.clear();
  const std::unique_ptr<SharedLibrary> library = SharedLibrary::Open({Missing, Present}, error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_EQ(library->File(), Present) << "the second name, once the first failed";

  error.clear();
  // With no names to try there is no loader message to pass on, yet the caller must still get a
  // reason.
  EXPECT_EQ(SharedLibrary::Open({}, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(SharedLibrary, FindsFunctionsByNameAndSaysWhichOneIsMissing) {
  std::string error;
  const std::unique_ptr<SharedLibrary> library = SharedLibrary::Open({Present}, error);
  ASSERT_NE(library, nullptr) << error;

  // Taking the type from the SDL declaration gives the pointer the right signature for the call
  // below.
  decltype(&SDL_GetVersion) getVersion = nullptr;
  ASSERT_TRUE(library->Find("SDL_GetVersion", getVersion, error)) << error;
  SDL_version version{};
  getVersion(&version);
  EXPECT_EQ(version.major, 2) << "the pointer calls the real function";

  void (*nothing)() = nullptr;
  // A failed lookup leaves the pointer null, and its message names both the function and the file
  // searched.
  EXPECT_FALSE(library->Find("Tessary_NoSuchFunction", nothing, error));
  EXPECT_EQ(nothing, nullptr);
  EXPECT_NE(error.find("Tessary_NoSuchFunction"), std::string::npos) << error;
  EXPECT_NE(error.find(Present), std::string::npos) << error;
}

// Each library the game opens on first use: it is installed where the game was built, a file
// that is not it is refused with the first function it lacks, and a missing file says so.
TEST(SharedLibrary, EveryLibraryOpenedOnFirstUseFindsAllItsFunctions) {
  struct Case {
    std::string name;
    // The wrappers are separate classes, so each row hides its static calls behind the same two
    // function types.
    std::function<bool(std::string&)> installed;
    std::function<bool(const char*, std::string&)> open;
    // Must be the function the wrapper looks up first, because that is the one named when the
    // wrong library is opened.
    std::string firstFunction;
  };
  const Case cases[] = {
      {"SDL_mixer", [](std::string& e) { return MixerLibrary::Installed(e) != nullptr; },
       [](const char* f, std::string& e) { return MixerLibrary::Open({f}, e) != nullptr; }, "Mix_OpenAudio"},
      {"SDL_image", [](std::string& e) { return ImageLibrary::Installed(e) != nullptr; },
       [](const char* f, std::string& e) { return ImageLibrary::Open({f}, e) != nullptr; }, "IMG_LoadTexture"},
      {"libcurl", [](std::string& e) { return CurlLibrary::Installed(e) != nullptr; },
       [](const char* f, std::string& e) { return CurlLibrary::Open({f}, e) != nullptr; }, "curl_global_init"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_TRUE(c.installed(error)) << error;

    error.clear();
    // This file does load, so the refusal has to come from the function lookup and not from
    // opening it.
    EXPECT_FALSE(c.open(Present, error)) << "SDL is not " << c.name;
    EXPECT_NE(error.find(c.firstFunction), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(c.open(Missing, error));
    EXPECT_NE(error.find(Missing), std::string::npos) << error;
  }
}
