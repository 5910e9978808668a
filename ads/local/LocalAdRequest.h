#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tovrek {

// What the game asks the local ad network for with every load: the test devices, the extras
// (such as "npa" for non-personalised ads) and whether the app is directed at children.
struct LocalAdRequest {
  std::vector<std::string> testDevices;
  std::map<std::string, std::string> extras;
  bool tagForChildDirectedTreatment = false;

  bool HasExtra(const std::string& key) const { return extras.count(key) != 0; }

  class Builder;
};

class LocalAdRequest::Builder {
public:
  Builder& AddTestDevice(std::string deviceId) {
    request.testDevices.push_back(std::move(deviceId));
    return *this;
  }
  Builder& AddExtra(std::string key, std::string value) {
    request.extras[std::move(key)] = std::move(value);
    return *this;
  }
  Builder& TagForChildDirectedTreatment(bool childDirected) {
    request.tagForChildDirectedTreatment = childDirected;
    return *this;
  }
  LocalAdRequest Build() const { return request; }

private:
  LocalAdRequest request;
};

}  // namespace Tovrek
