#include "progress/CoinPanel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Interface.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

// A digit of the game's bold font is about this share of the font size wide.
constexpr float DigitAdvance = 0.62f;
constexpr float BalanceFontSize = 60;
constexpr glm::vec4 CoinYellow{1, 0.82f, 0.25f, 1};

}  // namespace

CoinPanel& CoinPanel::Build(Node& root) {
	root.layer = BehindPopupsLayer;
	UiRect rect;
	rect.anchorMin = rect.anchorMax = {1, 1};
	rect.pivot = {1, 1};
	rect.size = {560, 120};
	rect.position = {-40, rect.size.y / 2 - CountersMiddleFromTop};
	root.rect = rect;

	// The background grows to the left from the panel's right edge as the balance
	// gets longer; the coin sits on its left end and the button on its right.
	Node& bg = MakePanel(root, "coinBg", {0, 0}, {BgPadding, 96}, palette::Bar, 48);
	bg.rect->anchorMin = bg.rect->anchorMax = {1, 0.5f};
	bg.rect->pivot = {1, 0.5f};
	bg.image->catchesTaps = false;
	Node& icon = MakePanel(bg, "coinIcon", {0, 0}, {96, 96}, CoinYellow, 48, "UI/Coin");
	icon.rect->anchorMin = icon.rect->anchorMax = {0, 0.5f};
	icon.image->catchesTaps = false;
	Node& text = MakeText(bg, "coinTxt", "", {0, 0}, {0, 96}, BalanceFontSize, palette::White);
	text.rect->anchorMin = {0, 0};
	text.rect->anchorMax = {1, 1};
	text.rect->size = {-BgPadding, 0};
	text.rect->position = {-13, 0};  // the coin takes less of the padding than the button


	CoinPanel& coins = root.AddComponent<CoinPanel>();
	coins.coinTxt = Ref<Node>(&text);
	coins.coinBg = Ref<Node>(&bg);
	// The flight's one waypoint is the coin itself: each coin arcs up and over from
	// where it leaves and lands on it (GameManager::CoinFlightPath).
	coins.posObj = {Ref<Node>(&icon)};
	Node& add = MakePlusButton(bg, "CoinPanel.Coin_Btn_Click", {64, 64}, BindHandler(coins, &CoinPanel::Coin_Btn_Click));
	add.rect->anchorMin = add.rect->anchorMax = {1, 0.5f};
	add.rect->position = {-40, 0};
	coins.SetText();
	return coins;
}

void CoinPanel::BuildFlyingCoin(Node& root) {
	UiRect rect;
	rect.size = {90, 90};
	root.rect = rect;
	UiImage coin;
	coin.color = CoinYellow;
	coin.cornerRadius = 45;
	coin.picture = "UI/Coin";
	coin.catchesTaps = false;
	root.image = coin;
}

float CoinPanel::PreferredTextWidth(const size_t length, const float fontSize) {
	return static_cast<float>(length) * DigitAdvance * fontSize;
}

void CoinPanel::SetText() {
	const long long shown = static_cast<long long>(GeneralDataManager::CoinCount()) - _heldBack;
	const std::string balance = std::to_string(std::clamp<long long>(shown, 0, std::numeric_limits<int>::max()));
	Node* label = coinTxt.Get();
	if (label && label->text)
		label->text->text = balance;
	if (Node* bg = coinBg.Get(); bg && bg->rect) {
		const float fontSize = label && label->text ? label->text->fontSize : BalanceFontSize;
		bg->rect->size.x = PreferredTextWidth(balance.size(), fontSize) + BgPadding;
	}
}

void CoinPanel::HoldBack(const int coins) {
	_heldBack += std::max(0, coins);
	SetText();
}

void CoinPanel::Release(const int coins) {
	_heldBack -= std::max(0, coins);
	SetText();
}

std::vector<glm::vec2> CoinPanel::GetCoinPos() const {
	std::vector<glm::vec2> points;
	for (const Ref<Node>& point : posObj)
		if (const Node* node = point.Get())
			points.push_back(LayoutRect(GetWorld(), *node).Center());
	return points;
}

void CoinPanel::Coin_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Popup(GameManager::Popup::FreeCoin, GeneralDataManager::CurrentOpenedPopupList().empty());
}

void CoinPanel::SetCanvasOrder(const int order) { GetNode().layer = order; }

int CoinPanel::CanvasOrder() const { return GetNode().layer.value_or(BehindPopupsLayer); }

// Shown again after a while away (the board, a popup): the balance may have moved.
void CoinPanel::OnEnable() { SetText(); }

// Hidden, the panel goes back behind the popups, so that it does not come back in
// front of them; while the app quits nothing is rearranged.
void CoinPanel::OnDisable() {
	if (GameManager::IsQuittingGame())
		return;
	SetCanvasOrder(BehindPopupsLayer);
}

}  // namespace quillrow
