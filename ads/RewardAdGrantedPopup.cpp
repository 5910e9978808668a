/*
 * Turns the popup's untyped values into text for its two labels, each of which may be absent.
 */
#include "ads/RewardAdGrantedPopup.h"

#include <string>

namespace Tovrek {

namespace {

std::string TextOf(const Popup::Values& values, std::size_t index) {
  if (index >= values.size()) {
    return "";
  }
  // any_cast matches the exact type, and a literal put in a std::any is a const char*, so both
  // forms are tried. Other types and null pointers give empty text.
  if (const auto* text = std::any_cast<std::string>(&values[index])) {
    return *text;
  }
  if (const auto* literal = std::any_cast<const char*>(&values[index]); literal != nullptr && *literal != nullptr) {
    return *literal;
  }
  return "";
}

}  // namespace

void RewardAdGrantedPopup::OnShowing(const Values& inData) { Fill(inData); }

void RewardAdGrantedPopup::Fill(const Values& inData) {
  // Short data leaves the labels empty rather than reading past its end.
  if (Engine::TextLabel* title = titleText.Get()) {
    title->text = TextOf(inData, 0);
  }
  if (Engine::TextLabel* message = messageText.Get()) {
    message->text = TextOf(inData, 1);
  }
}

}  // namespace Tovrek
