/*
 * Loads libcurl at run time and looks up its functions by name, with the file names to try chosen
 * per platform.
 */
#include "engine/net/CurlLibrary.h"

namespace Tovrek::Engine {

std::unique_ptr<CurlLibrary> CurlLibrary::Open(std::initializer_list<const char*> files, std::string& error) {
  auto curl = std::make_unique<CurlLibrary>();
  curl->library = SharedLibrary::Open(files, error);
  const SharedLibrary* lib = curl->library.get();
  // The chain stops at the first function that is not found, and the partly filled object is
  // dropped. Whoever receives a CurlLibrary from here can therefore call its pointers without
  // testing them for null.
  if (lib == nullptr || !lib->Find("curl_global_init", curl->GlobalInit, error) ||
      !lib->Find("curl_easy_init", curl->EasyInit, error) || !lib->Find("curl_easy_setopt", curl->EasySetOpt, error) ||
      !lib->Find("curl_easy_perform", curl->EasyPerform, error) ||
      !lib->Find("curl_easy_getinfo", curl->EasyGetInfo, error) ||
      !lib->Find("curl_easy_cleanup", curl->EasyCleanup, error) ||
      !lib->Find("curl_easy_strerror", curl->EasyStrError, error)) {
    return nullptr;
  }
  return curl;
}

const CurlLibrary* CurlLibrary::Installed(std::string& error) {
  return OpenOnce<CurlLibrary>(
      {
#if defined(_WIN32)
        "libcurl.dll", "libcurl-4.dll",
#elif defined(__APPLE__)
        "libcurl.4.dylib", "libcurl.dylib",
#else
        "libcurl.so.4", "libcurl.so",
#endif
      },
      "[Web] No web library, every request fails: ", error);
}

}  // namespace Tovrek::Engine
