#pragma once

#include <curl/curl.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/SharedLibrary.h"

namespace Tovrek::Engine {

// The libcurl functions a web request calls, from the library opened when the first request is
// made: most sessions make none (the region check runs only when an address is set), and libcurl
// brings some thirty libraries with it.
struct CurlLibrary {
  decltype(&curl_global_init) GlobalInit = nullptr;
  decltype(&curl_easy_init) EasyInit = nullptr;
  decltype(&curl_easy_setopt) EasySetOpt = nullptr;
  decltype(&curl_easy_perform) EasyPerform = nullptr;
  decltype(&curl_easy_getinfo) EasyGetInfo = nullptr;
  decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
  decltype(&curl_easy_strerror) EasyStrError = nullptr;

  // The first of `files` that opens, with every function found; null with the reason otherwise.
  static std::unique_ptr<CurlLibrary> Open(std::initializer_list<const char*> files, std::string& error);
  // The installed libcurl, opened on the first call and kept for the game's life. Null when it
  // is missing, with the reason in `error` (logged once, on the first call).
  static const CurlLibrary* Installed(std::string& error);

  std::unique_ptr<SharedLibrary> library;
};

}  // namespace Tovrek::Engine
