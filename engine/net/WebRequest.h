#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/FrameRoutine.h"

namespace Tovrek::Engine {

// What a finished request brought back. `ok` means the server answered with a 2xx status and a
// body within the size limit; anything else (no connection, timeout, oversized body, an error
// status, no web library installed) has `ok` false and says why in `error`.
struct WebResponse {
  bool ok = false;
  long status = 0;  // the HTTP status; 0 when no answer came
  std::string body;
  std::string error;
};

// A web GET that runs on a thread of its own so the frame loop never waits for the network.
// A frame routine awaits it with `co_await request.Wait()`, or code polls IsDone() each frame.
// Every request has a timeout and a body size limit, so a dead or hostile server costs at most
// the timeout, never a hang. Destroying a request cancels it.
class WebRequest {
public:
  struct Options {
    long timeoutMs = 10000;
    std::size_t maxBodyBytes = 1024 * 1024;
  };

  // Opens and sets up the web library (CurlLibrary); later calls do nothing. Get calls it on the
  // thread that makes the first request, before that request's own thread starts, so a session
  // that makes no request never opens the library.
  static void GlobalInit();

  static std::unique_ptr<WebRequest> Get(std::string url);
  static std::unique_ptr<WebRequest> Get(std::string url, Options options);

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  bool IsDone() const;
  // The result once IsDone is true; an empty response before.
  WebResponse Result() const;
  // A routine that ends on the first frame after the request has finished. It keeps what it
  // needs alive by itself, so it is safe even if the request object goes first.
  FrameRoutine Wait() const;
  // Blocks the calling thread until done; for tools and tests, never the frame loop.
  void Block() const;

  struct State;

private:
  explicit WebRequest(std::shared_ptr<State> state);
  std::shared_ptr<State> state;
};

}  // namespace Tovrek::Engine
