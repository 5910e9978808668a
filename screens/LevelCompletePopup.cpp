/*
 * Turns the seven values of a finished level into buttons, a progress bar and, for an earned gift,
 * a timed celebration. OnShowing clears what an earlier showing left, sets the buttons and bar,
 * then holds the coins back from the counters and starts PlayGiftAwardedAnimation. That routine
 * lends the gift box to the overlay, runs the box's own opening and returns it. The coins appear
 * when the box reports its contents, or at the latest when the popup hides. The routine ids and
 * revealToken use 0 for none.
 */
#include "screens/LevelCompletePopup.h"

#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "puzzle/GameManager.h"
#include "services/CurrencyText.h"
#include "services/SoundManager.h"
#include "ui/LocalizedText.h"
#include "ui/UIAnimation.h"

namespace Tovrek::Tessary {

using Engine::NextFrame;
using Engine::WaitForSeconds;

namespace {
template <class T>
bool Read(const Popup::Values& data, std::size_t index, T& out) {
  if (index >= data.size()) {
    return false;
  }
  // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches the
  // exact type: an int where a bool is due fails.
  const T* value = std::any_cast<T>(&data[index]);
  if (value == nullptr) {
    return false;
  }
  out = *value;
  return true;
}

void ShowCounter(Engine::TextLabel& label, int count, int every) {
  LocalizedText::Set(label, "common.progress", {{"done", std::to_string(count)}, {"total", std::to_string(every)}});
}
}  // namespace

bool LevelCompletePopup::ReadValues(const Popup::Values& inData, Values& values) {
  Values read;
  if (!Read(inData, 0, read.isLast) || !Read(inData, 1, read.isFirst) || !Read(inData, 2, read.gift) ||
      !Read(inData, 3, read.before) || !Read(inData, 4, read.number) || !Read(inData, 5, read.every) ||
      !Read(inData, 6, read.coins)) {
    return false;
  }
  values = read;
  return true;
}

void LevelCompletePopup::OnShowing(const Popup::Values& inData) {
  Popup::OnShowing(inData);
  Values values;
  // After a failed read the defaults stand: the popup still opens, as a replay with an empty bar
  // and the next button active.
  if (!ReadValues(inData, values)) {
    Engine::Log::Error(
        "[LevelCompletePopup] The popup needs seven values: isLast, isFirst, gift, before, number, "
        "every and coins");
  }
  shown = values;
  // Has to come before HoldBackGiftCoins, since it releases held-back coins and would undo the new
  // hold.
  ResetUI();
  if (auto* next = nextLevelButton.Get()) {
    next->SetActive(!values.isLast);
  }
  if (auto* back = backToMenuButton.Get()) {
    back->SetActive(values.isLast);
  }
  const int every = values.every;
  // With no gift size the bar has nothing to count towards; it stays empty instead of dividing by 0.
  const int start = every != 0 ? values.before % every : values.before;
  const auto fraction = [every](int count) {
    return every != 0 ? static_cast<float>(count) / static_cast<float>(every) : 0.0f;
  };
  ProgressBar* bar = giftProgressBar.Get();
  Engine::TextLabel* counter = giftProgressText.Get();
  if (!values.isFirst) {
    // A replay changes nothing on the way to the gift.
    if (counter != nullptr) {
      ShowCounter(*counter, start, every);
    }
    if (bar != nullptr) {
      bar->SetProgress(fraction(start));
    }
    return;
  }
  // With every at 5, going from 6 to 7 moves the bar from 1/5 to 2/5. On a gift, 4 to 5 must end
  // at 5/5; 5 % 5 would give 0 and run the bar backwards.
  const int target = values.gift ? every : (every != 0 ? values.number % every : values.number);
  if (counter != nullptr) {
    ShowCounter(*counter, target, every);
  }
  const float delay = animDuration + 0.25f;
  if (bar != nullptr) {
    bar->SetProgressAnimated(fraction(start), fraction(target), GiftProgressAnimDuration, delay);
  }
  if (values.gift) {
    if (auto* amount = giftAmountText.Get()) {
      LocalizedText::Set(*amount, "complete.gift_amount", {{"coins", std::to_string(values.coins)}});
    }
    HoldBackGiftCoins(values.coins);
    // The bar starts after delay and runs 0.5 seconds; a further 0.25 makes the celebration start
    // animDuration + 1 second after the showing.
    giveGiftAnimRoutine = StartRoutine(PlayGiftAwardedAnimation(delay + GiftProgressAnimDuration + 0.25f));
  }
}

void LevelCompletePopup::OnHiding(bool cancelled) {
  // However the popup goes, the counters end up showing the whole balance.
  ReleaseGiftCoins();
  Popup::OnHiding(cancelled);
}

void LevelCompletePopup::HoldBackGiftCoins(int coins) {
  if (Engine::Scene* scene = Engine::Scene::Current()) {
    for (CurrencyText* text : scene->FindAll<CurrencyText>()) {
      if (text->currencyId == GameManager::CoinsCurrencyId) {
        text->HoldBack(coins);
      }
    }
  }
  GiftBox* box = giftBox.Get();
  // The token keeps this to one subscription at a time, and the handle lets the callback do
  // nothing once the popup is gone.
  if (box != nullptr && revealToken == 0) {
    Engine::Handle<LevelCompletePopup> self(this);
    revealToken = box->OnContentsRevealed().Add([self] {
      if (LevelCompletePopup* popup = self.Get()) {
        popup->ReleaseGiftCoins();
      }
    });
  }
}

// Reached from the box's reveal, from hiding and from ResetUI. A repeated call finds the token at
// 0 and skips the removal.
void LevelCompletePopup::ReleaseGiftCoins() {
  if (Engine::Scene* scene = Engine::Scene::Current()) {
    for (CurrencyText* text : scene->FindAll<CurrencyText>()) {
      if (text->currencyId == GameManager::CoinsCurrencyId) {
        text->ReleaseHeldBack();
      }
    }
  }
  if (GiftBox* box = giftBox.Get(); box != nullptr && revealToken != 0) {
    box->OnContentsRevealed().Remove(revealToken);
  }
  revealToken = 0;
}

void LevelCompletePopup::ResetUI() {
  // Both routines stop before the tweens are destroyed. PlayOpenAnimation takes a missing tween
  // for a finished one, so if it were still running it would go on to its next stage on a box just
  // reset. The box started that routine, so the box has to stop it.
  if (giveGiftAnimRoutine != 0) {
    StopRoutine(giveGiftAnimRoutine);
  }
  GiftBox* box = giftBox.Get();
  if (giftBoxAnimRoutine != 0 && box != nullptr) {
    box->StopRoutine(giftBoxAnimRoutine);
  }
  giveGiftAnimRoutine = 0;
  giftBoxAnimRoutine = 0;
  ReleaseGiftCoins();
  if (box != nullptr) {
    box->ResetUI();
  }
  if (auto* background = giftAnimBkgFade.Get()) {
    UIAnimation::DestroyAllAnimations(background->Owner());
  }
  if (auto* overlay = giftAnimContainer.Get()) {
    UIAnimation::DestroyAllAnimations(overlay->Owner());
    overlay->Owner()->SetActive(false);
    overlay->alpha = 1;
  }
}

Engine::FrameRoutine LevelCompletePopup::PlayGiftAwardedAnimation(float startDelay) {
  co_await WaitForSeconds{startDelay};
  if (SoundManager* sounds = SoundManager::Instance()) {
    sounds->Play("gift-awarded");
  }
  Engine::FadeGroup* overlay = giftAnimContainer.Get();
  GiftBox* box = giftBox.Get();
  // Without an overlay or a box the celebration ends at the sound, and the coins show when the
  // popup hides.
  if (overlay == nullptr || box == nullptr) {
    giveGiftAnimRoutine = 0;
    co_return;
  }
  box->Owner()->SetParent(overlay->Owner(), true);
  overlay->Owner()->SetActive(true);
  if (auto* background = giftAnimBkgFade.Get()) {
    UIAnimation* darken = UIAnimation::Alpha(*background, 0, 1, 0.5f);
    darken->startOnFirstFrame = true;
    darken->Play();
  }
  giftBoxAnimRoutine = box->StartRoutine(box->PlayOpenAnimation());
  while (box->IsOpening()) {
    co_await NextFrame{};
  }
  giftBoxAnimRoutine = 0;
  co_await WaitForSeconds{1.0f};
  UIAnimation* fadeOut = UIAnimation::Alpha(*overlay, 1, 0, 0.5f);
  fadeOut->startOnFirstFrame = true;
  fadeOut->Play();
  const Engine::Handle<UIAnimation> fading(fadeOut);
  while (fading.Get() != nullptr && fading->IsPlaying()) {
    co_await NextFrame{};
  }
  overlay->Owner()->SetActive(false);
  overlay->alpha = 1;
  // The box goes back to its place beside the bar, closed, for the gift after this one.
  box = giftBox.Get();
  if (box != nullptr) {
    // Takes the box out of the overlay, which is inactive by now and would hide the fade back in.
    box->ResetUI();
    UIAnimation* comeBack = UIAnimation::Alpha(*box->CG(), 0, 1, GiftReturnDuration);
    comeBack->startOnFirstFrame = true;
    comeBack->Play();
  }
  giveGiftAnimRoutine = 0;
}

}  // namespace Tovrek::Tessary
