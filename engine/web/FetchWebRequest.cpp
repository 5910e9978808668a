// The web request in the browser: the page's own fetch (emscripten_fetch), asynchronous on the
// main thread, so no thread waits on the network and the same-origin and CORS rules of the page
// apply. It keeps the promises of engine/net/WebRequest.h: a timeout, a body size limit,
// cancellation when the request goes away.
#include <emscripten/fetch.h>

#include <cstring>
#include <mutex>

#include "engine/Log.h"
#include "engine/net/WebRequest.h"

namespace Tovrek::Engine {

struct WebRequest::State {
  std::string url;
  Options options;
  mutable std::mutex mutex;
  bool done = false;
  bool cancelled = false;
  emscripten_fetch_t* fetch = nullptr;
  WebResponse response;
};

namespace {

using StatePtr = std::shared_ptr<WebRequest::State>;

// The fetch's user data holds the state alive until its last callback, even when the request
// object is gone by then.
StatePtr* Owner(emscripten_fetch_t* fetch) { return static_cast<StatePtr*>(fetch->userData); }

void Finish(emscripten_fetch_t* fetch, bool succeeded) {
  StatePtr* owner = Owner(fetch);
  WebRequest::State& state = **owner;
  {
    std::lock_guard lock(state.mutex);
    if (!state.cancelled) {
      WebResponse& response = state.response;
      response.status = fetch->status;
      const std::size_t bytes = static_cast<std::size_t>(fetch->numBytes);
      if (bytes > state.options.maxBodyBytes) {
        response.error = "the reply is larger than " + std::to_string(state.options.maxBodyBytes) + " bytes";
      } else if (!succeeded && fetch->status == 0) {
        response.error = std::string("no answer from the server (") + fetch->statusText + ")";
      } else {
        if (fetch->data != nullptr) {
          response.body.assign(fetch->data, bytes);
        }
        if (fetch->status < 200 || fetch->status >= 300) {
          response.error = "HTTP status " + std::to_string(fetch->status);
        } else {
          response.ok = true;
        }
      }
      state.done = true;
      state.fetch = nullptr;
      emscripten_fetch_close(fetch);
    }
  }
  delete owner;
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

FrameRoutine WaitUntilDone(StatePtr state) {
  while (true) {
    {
      std::lock_guard lock(state->mutex);
      if (state->done) {
        break;
      }
    }
    co_await NextFrame{};
  }
}

}  // namespace

void WebRequest::GlobalInit() {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) { return Get(std::move(url), Options{}); }

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
  auto state = std::make_shared<State>();
  state->url = std::move(url);
  state->options = options;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutMs > 0 ? options.timeoutMs : 0);
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  attr.userData = new StatePtr(state);
  std::lock_guard lock(state->mutex);
  state->fetch = emscripten_fetch(&attr, state->url.c_str());
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
}

WebRequest::WebRequest(std::shared_ptr<State> s) : state(std::move(s)) {}

WebRequest::~WebRequest() {
  std::lock_guard lock(state->mutex);
  if (!state->done && state->fetch != nullptr) {
    // Aborts the transfer; the callbacks that may still come only let go of the state.
    state->cancelled = true;
    emscripten_fetch_close(state->fetch);
    state->fetch = nullptr;
  }
}

bool WebRequest::IsDone() const {
  std::lock_guard lock(state->mutex);
  return state->done;
}

WebResponse WebRequest::Result() const {
  std::lock_guard lock(state->mutex);
  return state->done ? state->response : WebResponse{};
}

FrameRoutine WebRequest::Wait() const { return WaitUntilDone(state); }

void WebRequest::Block() const {
  // The page's only thread that may fetch is the one that draws: waiting here would stop the
  // very callbacks that end the wait. Nothing in the game blocks; tools do not run in a page.
  if (!IsDone()) {
    Log::Warning("[Web] A web request cannot be waited for in the page; poll IsDone instead");
  }
}

}  // namespace Tovrek::Engine
