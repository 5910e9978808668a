// The web request on Android, for now: the NDK has no libcurl, so every request ends at once with
// an error, as on a desktop without libcurl installed. The region check then asks for consent,
// which is what the shipped settings do anyway. It keeps the promises of engine/net/WebRequest.h
// (done at once, with a reason; a routine that ends at once) until a request over Java's HTTP
// client takes its place (docs/ANDROID.md, "The region check").
#include "engine/net/WebRequest.h"

namespace Tovrek::Engine {

struct WebRequest::State {
  WebResponse response;
};

void WebRequest::GlobalInit() {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) { return Get(std::move(url), Options{}); }

std::unique_ptr<WebRequest> WebRequest::Get(std::string url, Options) {
  auto state = std::make_shared<State>();
  state->response.error = "no web requests on this build yet (" + url + ")";
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
}

WebRequest::WebRequest(std::shared_ptr<State> s) : state(std::move(s)) {}

WebRequest::~WebRequest() = default;

bool WebRequest::IsDone() const { return true; }

WebResponse WebRequest::Result() const { return state->response; }

FrameRoutine WebRequest::Wait() const { co_return; }

void WebRequest::Block() const {}

}  // namespace Tovrek::Engine
