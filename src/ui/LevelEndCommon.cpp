#include "ui/LevelEndCommon.h"

#include "ads/AdsManager.h"
#include "progress/CoinPanel.h"
#include "ui/GameManager.h"
#include "ui/Widgets.h"

namespace quillrow::level_end {

void SetCoinPanelOrder(int order) {
	if (GameManager* manager = GameManager::Inst())
		if (Node* panel = manager->coinPanel.Get())
			panel->layer = order;
}

void RequestInterstitialForLevel(int currentLevel) {
	if (currentLevel > 6 || currentLevel % 2 != 0)
		if (AdsManager* ads = AdsManager::Inst())
			ads->RequestAndLoadInterstitialAd(false);
}

void AfterInterstitial(const std::string& type, std::function<void()> then) {
	if (AdsManager* ads = AdsManager::Inst())
		ads->ShowInterstitialAd(type, std::move(then));
	else if (then)
		then();
}

Node& MakePopupPanel(Node& root, const std::string& title, float height) {
	// The backdrop dims the game and keeps taps from reaching it.
	root.rect = StretchedRect();
	UiImage backdrop;
	backdrop.color = palette::Backdrop;
	root.image = backdrop;
	Node& panel = MakePanel(root, "panel", {0, 0}, {900, height}, palette::Panel, 60);
	MakePanel(panel, "band", {0, height / 2 - 90}, {900, 180}, palette::PanelEdge, 60);
	MakeText(panel, "title", title, {0, height / 2 - 90}, {840, 150}, 80, palette::White);
	return panel;
}

Node& MakeIconButton(Node& parent, std::string name, std::string label, std::string picture, glm::vec2 center,
	glm::vec2 size, glm::vec4 color, std::function<void()> onPress) {
	Node& button = MakeButton(parent, std::move(name), std::move(label), center, size, color, std::move(onPress));
	const float side = size.y * 0.62f;
	MakePanel(button, "icon", {-size.x / 2 + side * 0.5f + 28, 0}, {side, side}, palette::White, 0, std::move(picture))
		.image->catchesTaps = false;
	return button;
}

}  // namespace quillrow::level_end
