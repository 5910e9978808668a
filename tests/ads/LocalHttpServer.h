#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

// A one-answer HTTP server on 127.0.0.1 for the region check: it listens on a port the system
// picks, answers every request with the same status and body, and stops when it goes. Its loop
// is bounded, so a test that forgets it cannot hang the run.
class LocalHttpServer {
public:
  LocalHttpServer(int status_, std::string body_) : status(status_), body(std::move(body_)) {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 4) != 0) {
      return;
    }
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    stopping = true;
    if (thread.joinable()) {
      thread.join();
    }
    if (listener >= 0) {
      ::close(listener);
    }
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool Ok() const { return port != 0; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/getconfig/sdkconfig"; }
  int Requests() const { return requests.load(); }

  // A port on 127.0.0.1 that nothing listens on: taken from the system, then let go.
  static int ClosedPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
  }

private:
  void Serve() {
    // At most 30 s of polling in 50 ms steps.
    for (int round = 0; round < 600 && !stopping; ++round) {
      pollfd waiting{listener, POLLIN, 0};
      if (::poll(&waiting, 1, 50) <= 0) {
        continue;
      }
      const int client = ::accept(listener, nullptr, nullptr);
      if (client < 0) {
        continue;
      }
      ReadRequest(client);
      ++requests;
      const std::string reply = "HTTP/1.1 " + std::to_string(status) + " Reply\r\nContent-Type: application/json\r\n" +
                                "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                body;
      std::size_t sent = 0;
      while (sent < reply.size()) {
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
          break;
        }
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }
  static void ReadRequest(int client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      pollfd waiting{client, POLLIN, 0};
      if (::poll(&waiting, 1, 2000) <= 0) {
        return;
      }
      const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0) {
        return;
      }
      request.append(buffer, static_cast<std::size_t>(n));
    }
  }

  int status;
  std::string body;
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  std::atomic<int> requests{0};
  std::thread thread;
};
