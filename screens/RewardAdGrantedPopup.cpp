/*
 * Copies the two input strings into the labels, with an empty text where a value is missing or is
 * not a std::string, which includes a plain const char*.
 */
#include "screens/RewardAdGrantedPopup.h"

#include <string>

namespace Tovrek::Tessary {

void RewardAdGrantedPopup::OnShowing(const Popup::Values& inData) {
  Popup::OnShowing(inData);
  const auto text = [&inData](std::size_t index) {
    const std::string* value = index < inData.size() ? std::any_cast<std::string>(&inData[index]) : nullptr;
    return value != nullptr ? *value : std::string();
  };
  if (auto* title = titleText.Get()) {
    title->text = text(0);
  }
  if (auto* message = messageText.Get()) {
    message->text = text(1);
  }
}

}  // namespace Tovrek::Tessary
