/*
 * Runs each HTTP GET on a thread of its own, so the game loop does not wait for the network. Get
 * fills a shared State and starts the thread, Perform makes the transfer through libcurl, and the
 * response is stored under the mutex together with the done flag. IsDone, Result, Wait and Block
 * all go by that flag. Destroying the request cancels the transfer and joins the thread.
 */
#include "engine/net/WebRequest.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/net/CurlLibrary.h"

namespace Tovrek::Engine {

// The url and options are set before the thread starts and only read afterwards. The mutex guards
// done and response; cancelled is atomic because the progress callback polls it without the lock.
struct WebRequest::State {
  std::string url;
  Options options;
  std::atomic<bool> cancelled{false};
  mutable std::mutex mutex;
  mutable std::condition_variable finished;
  bool done = false;
  WebResponse response;
  std::thread thread;
};

namespace {

std::once_flag globalInitFlag;

// Lives on the stack of Perform and reaches both callbacks through their user pointer.
struct Transfer {
  std::string body;
  std::size_t limit = 0;
  bool oversized = false;
  const std::atomic<bool>* cancelled = nullptr;
};

// The size is tested before anything is appended, so the body cannot grow past the limit: with a
// limit of 10 and 8 bytes held, 2 more fit and 3 are refused.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->limit) {
    transfer->oversized = true;
    return 0;  // a short count makes the library stop the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// A non-zero result makes libcurl abort. It also calls this while no data moves, so a stalled
// transfer can be cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* transfer = static_cast<Transfer*>(user);
  return transfer->cancelled->load() ? 1 : 0;
}

WebResponse Perform(const CurlLibrary& lib, const WebRequest::State& state) {
  WebResponse response;
  CURL* curl = lib.EasyInit();
  if (curl == nullptr) {
    response.error = "could not start a web request";
    return response;
  }
  Transfer transfer;
  transfer.limit = state.options.maxBodyBytes;
  transfer.cancelled = &state.cancelled;
  // Zeroed because libcurl may fail without writing a message; the empty buffer then selects
  // EasyStrError below.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  lib.EasySetOpt(curl, CURLOPT_URL, state.url.c_str());
  // The option call is variadic and reads a long here, so the L suffix is required.
  lib.EasySetOpt(curl, CURLOPT_HTTPGET, 1L);
  lib.EasySetOpt(curl, CURLOPT_NOSIGNAL, 1L);  // signals would reach the whole game, not this thread
  // This limit covers the whole transfer, connecting included.
  lib.EasySetOpt(curl, CURLOPT_TIMEOUT_MS, state.options.timeoutMs);
  lib.EasySetOpt(curl, CURLOPT_CONNECTTIMEOUT_MS, state.options.timeoutMs);
  lib.EasySetOpt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.EasySetOpt(curl, CURLOPT_MAXREDIRS, 5L);
  lib.EasySetOpt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.EasySetOpt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.EasySetOpt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  lib.EasySetOpt(curl, CURLOPT_WRITEDATA, &transfer);
  lib.EasySetOpt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  lib.EasySetOpt(curl, CURLOPT_XFERINFODATA, &transfer);
  // Without this libcurl does not call OnProgress, and cancelling would have no effect.
  lib.EasySetOpt(curl, CURLOPT_NOPROGRESS, 0L);
  lib.EasySetOpt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

  const CURLcode code = lib.EasyPerform(curl);
  // The status has to be read before the cleanup frees the handle; it is 0 when no reply came.
  lib.EasyGetInfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  lib.EasyCleanup(curl);

  // Both an oversized reply and a cancel also surface as libcurl errors, so they are tested first
  // to report the real reason. A cancel that comes after a complete reply still counts as
  // cancelled.
  if (transfer.oversized) {
    response.error = "the reply is larger than " + std::to_string(transfer.limit) + " bytes";
  } else if (state.cancelled.load()) {
    response.error = "the request was cancelled";
  } else if (code != CURLE_OK) {
    response.error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(lib.EasyStrError(code));
    if (code == CURLE_OPERATION_TIMEDOUT) {
      response.error = "timed out: " + response.error;
    }
  } else if (response.status < 200 || response.status >= 300) {
    // The body is kept on a failing status such as 404, so the caller can read what the server
    // said.
    response.body = std::move(transfer.body);
    response.error = "HTTP status " + std::to_string(response.status);
  } else {
    response.body = std::move(transfer.body);
    response.ok = true;
  }
  return response;
}

// Holding the state by value keeps it alive even if the request is destroyed while the routine
// waits. The lock ends before each co_await; held across frames, it would keep the thread from
// storing its response.
FrameRoutine WaitUntilDone(std::shared_ptr<WebRequest::State> state) {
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

// Concurrent first requests wait in call_once until the library is initialised, so no transfer
// starts before that.
void WebRequest::GlobalInit() {
  std::call_once(globalInitFlag, [] {
    std::string error;
    if (const CurlLibrary* lib = CurlLibrary::Installed(error)) {
      lib->GlobalInit(CURL_GLOBAL_DEFAULT);
    }
  });
}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) { return Get(std::move(url), Options{}); }

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, Options options) {
  GlobalInit();
  auto state = std::make_shared<State>();
  state->url = std::move(url);
  state->options = options;
  std::string error;
  const CurlLibrary* lib = CurlLibrary::Installed(error);
  if (lib == nullptr) {
    // Fails at once, as a request with no connection would: the caller's error path runs.
    state->response.error = "no web library: " + error;
    state->done = true;
    return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
  }
  State* raw = state.get();
  // The thread only touches the state, which the request joins before letting go of it.
  state->thread = std::thread([lib, raw] {
    // The transfer runs without the lock, so IsDone does not wait for the network.
    WebResponse response = Perform(*lib, *raw);
    std::lock_guard lock(raw->mutex);
    raw->response = std::move(response);
    raw->done = true;
    raw->finished.notify_all();
  });
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
}

WebRequest::WebRequest(std::shared_ptr<State> s) : state(std::move(s)) {}

WebRequest::~WebRequest() {
  // Set before the join, which would otherwise last until the transfer ends or times out. There is
  // no thread to join when the library could not be opened.
  state->cancelled = true;
  if (state->thread.joinable()) {
    state->thread.join();
  }
}

bool WebRequest::IsDone() const {
  std::lock_guard lock(state->mutex);
  return state->done;
}

// Gives a default response until the request is done, and a copy of the stored one afterwards.
WebResponse WebRequest::Result() const {
  std::lock_guard lock(state->mutex);
  return state->done ? state->response : WebResponse{};
}

FrameRoutine WebRequest::Wait() const { return WaitUntilDone(state); }

void WebRequest::Block() const {
  std::unique_lock lock(state->mutex);
  // The predicate covers a request that finished before this call as well as spurious wake-ups.
  state->finished.wait(lock, [this] { return state->done; });
}

}  // namespace Tovrek::Engine
