#pragma once
// What the two level-end popups share: the coin counter's drawing order and the
// pieces of their look.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Node.h"

namespace quillrow::level_end {

// The coin counter in front of (6) or behind (4) the popups.
void SetCoinPanelOrder(int order);
// Asks the ad layer for an interstitial to show on the way out, on odd levels and
// from level 7 on.
void RequestInterstitialForLevel(int currentLevel);
// Runs `then` after an interstitial of `type` (at once when none is shown).
void AfterInterstitial(const std::string& type, std::function<void()> then);

// The dimmed backdrop and the panel of a popup; returns the panel.
Node& MakePopupPanel(Node& root, const std::string& title, float height);
// A button with a picture on it beside its label (the picture catches no taps).
Node& MakeIconButton(Node& parent, std::string name, std::string label, std::string picture, glm::vec2 center,
	glm::vec2 size, glm::vec4 color, std::function<void()> onPress);

}  // namespace quillrow::level_end
