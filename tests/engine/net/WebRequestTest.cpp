/*
 * Tests the HTTP client against a small server running on threads inside the test process. The
 * server accepts connections on one thread and answers each on its own worker, choosing the reply
 * by path. Requests are awaited from a routine while frames run, waited for with Block, or
 * destroyed midway. Time limits on the client side turn a stuck request into a failed check.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/net/WebRequest.h"

using namespace Tovrek::Engine;
using namespace std::chrono_literals;

namespace {

// A throwaway HTTP server on the loopback address, answering by path. Every loop in it is
// bounded by a deadline so that a broken client can never hang the test run.
class LoopbackServer {
public:
  // Binding to port 0 lets the kernel pick a free port, which getsockname then reads back for Url.
  // The thread starts last because AcceptLoop uses the listening socket; from listen onwards,
  // early connections wait in the backlog.
  LoopbackServer() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    ::listen(listener, 8);
    acceptor = std::thread([this] { AcceptLoop(); });
  }
  // The order matters. The flag ends the loops, and the acceptor is joined before the workers are
  // walked because it is the thread that appends to them. The listener closes once no thread polls
  // it.
  ~LoopbackServer() {
    stopping = true;
    acceptor.join();
    for (auto& worker : workers) {
      worker.join();
    }
    ::close(listener);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

private:
  void AcceptLoop() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!stopping && std::chrono::steady_clock::now() < deadline) {
      pollfd waiting{listener, POLLIN, 0};
      // The short wait lets the loop notice stopping within about 50 ms even when no client
      // connects.
      if (::poll(&waiting, 1, 50) <= 0) {
        continue;
      }
      const int client = ::accept(listener, nullptr, nullptr);
      if (client >= 0) {
        workers.emplace_back([this, client] { Serve(client); });
      }
    }
  }
  void Serve(int client) {
    std::string request;
    char buffer[1024];
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Reads until the blank line that ends the headers. One recv may return only part of them, so
    // the pieces are collected.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192 &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd waiting{client, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) {
        continue;
      }
      const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
      if (count <= 0) {
        break;
      }
      request.append(buffer, static_cast<std::size_t>(count));
    }
    // Skips the four characters of "GET ". For "GET /hello HTTP/1.1" the next space is at index
    // 10, so 10 - 4 = 6 characters remain: "/hello".
    const std::string path = request.substr(4, request.find(' ', 4) - 4);
    std::string status = "200 OK";
    std::string body;
    if (path == "/hello") {
      body = "hello";
    } else if (path == "/big") {
      body = std::string(64 * 1024, 'b');
    } else if (path == "/slow") {
      // Holds the reply back far longer than the client's timeout.
      for (int i = 0; i < 100 && !stopping; ++i) {
        // Up to 100 sleeps of 20 ms make about 2 s. Checking stopping between them keeps the
        // destructor's join short.
        std::this_thread::sleep_for(20ms);
      }
      body = "late";
    } else {
      status = "404 Not Found";
      body = "no";
    }
    // Content-Length tells the client where the body ends. MSG_NOSIGNAL matters for clients that
    // have already timed out or been cancelled: sending to a closed connection would otherwise
    // raise SIGPIPE and end the test process.
    const std::string reply = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
    ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(client);
  }

  int listener = -1;
  int port = 0;
  // Atomic because the destructor's thread writes it while the acceptor and workers read it.
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  std::vector<std::thread> workers;
};

// A port on the loopback address that nothing listens on.
int ClosedPort() {
  // The bind reserves a free port just long enough to learn its number. The socket never listens,
  // and closing it gives the port up.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return ntohs(address.sin_port);
}

class Host : public ComponentOf<Host> {};

// The coroutine keeps references, so the request, out and finished must live until it ends.
// finished is set last, so whoever sees it true finds the response already stored.
FrameRoutine Fetch(const WebRequest& request, WebResponse& out, bool& finished) {
  co_await request.Wait();
  out = request.Result();
  finished = true;
}

// Plays the part of the game loop: the routine advances only through RunFrame, and the 2 ms sleep
// gives the transfer real time to progress. After 10 s the loop gives up and the check below
// fails.
WebResponse RunInFrames(Scene& scene, const WebRequest& request, int& frames) {
  Host* host = SceneObject::Create("host")->AddComponent<Host>();
  WebResponse response;
  bool finished = false;
  host->StartRoutine(Fetch(request, response, finished));
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    scene.RunFrame(0.016f);
    ++frames;
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(finished) << "the request never finished";
  return response;
}

}  // namespace

TEST(WebRequest, ARoutineAwaitsTheReplyWhileFramesGoOn) {
  LoopbackServer server;
  Scene scene;
  Time::Reset();
  auto request = WebRequest::Get(server.Url("/hello"));
  int frames = 0;
  const WebResponse response = RunInFrames(scene, *request, frames);
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello");
  EXPECT_GE(frames, 1);
}

TEST(WebRequest, FailuresAreErrorResultsNotHangs) {
  LoopbackServer server;
  WebRequest::Options tight;
  tight.timeoutMs = 300;
  tight.maxBodyBytes = 1024;
  // A failure can still carry a status: the 65536-byte body breaks the 1024-byte limit only after
  // the 200 has arrived. Status 0 means no reply was received, as with /slow, held for about 2 s
  // against a 300 ms timeout.
  const struct {
    const char* name;
    std::string url;
    long status;
    const char* errorPart;
  } cases[] = {
      {"error status", server.Url("/missing"), 404, "404"},
      {"oversized body", server.Url("/big"), 200, "larger than 1024"},
      {"timeout", server.Url("/slow"), 0, "timed out"},
      {"nobody listening", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 0, ""},
      {"not a web address", "notaprotocol://127.0.0.1/", 0, ""},
  };
  for (const auto& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    auto request = WebRequest::Get(c.url, tight);
    // No scene runs frames here, so the test thread waits directly.
    request->Block();
    const WebResponse response = request->Result();
    EXPECT_FALSE(response.ok) << c.name;
    EXPECT_EQ(response.status, c.status) << c.name;
    EXPECT_FALSE(response.error.empty()) << c.name;
    EXPECT_NE(response.error.find(c.errorPart), std::string::npos) << c.name << ": " << response.error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << c.name;
  }
}

TEST(WebRequest, DestroyingARequestInFlightCancelsItPromptly) {
  LoopbackServer server;
  const auto started = std::chrono::steady_clock::now();
  {
    auto request = WebRequest::Get(server.Url("/slow"));
    // Gives the request time to get under way before the closing brace destroys it. The full reply
    // takes about 2 s, so finishing under 1500 ms shows that the destructor did not wait for it.
    // The server's own shutdown comes after the check and is not measured.
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
}
