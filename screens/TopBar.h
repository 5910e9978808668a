#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"

namespace Tovrek::Tessary {

class BundleInfo;

// The bar above every screen: a header naming where the player is and a back button that is
// only seen away from the home screen. It must start before the screen manager, because the
// bundle screen announces its first bundle while the screen manager initialises the screens.
class TopBar : public Engine::ComponentOf<TopBar> {
public:
  static constexpr float BackButtonFadeDuration = 0.35f;
  static constexpr float HeaderSwapDuration = 0.5f;

  Engine::Handle<Engine::FadeGroup> backButton;
  Engine::Handle<Engine::TextLabel> headerText;
  BundleInfo* selectedBundleInfo = nullptr;

  void Start() override;
  void OnDestroy() override;

private:
  void OnBundleSelected(const std::string& eventId, const std::vector<std::any>& data);
  void OnLevelStarted(const std::string& eventId, const std::vector<std::any>& data);
  void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
  void UpdateHeaderText(const std::string& toScreenId);

  Engine::Action<const std::string&, const std::string&>::Token switchingToken = 0;
};

}  // namespace Tovrek::Tessary
