#include "ui/ThemePopUp.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "engine/HarbourLooks.h"
#include "facts/Toast.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

constexpr const char* NotEnoughCoins = "Not Enough Coins!";
constexpr const char* ThemeAdded = "Theme Added Successfully!";

// The body's width, and the layout of the items measured from its top.
constexpr float BodyWidth = 940;
constexpr float ItemSize = 200;
constexpr float ItemPitch = 230;
constexpr float FirstItemRowY = -300;  // centre of the first row, from the body's top
constexpr int ItemsPerRow = 3;

// How each theme shows in the shop: a swatch in the colours of its boats, and its name.
struct ThemeLook {
	const char* name;
	glm::vec4 swatch;
};
constexpr std::array<ThemeLook, ThemeCount> ThemeLooks = {{
	{"Harbour", {0.26f, 0.55f, 0.88f, 1}},
	{"Lagoon", {0.56f, 0.46f, 0.86f, 1}},
	{"Sunset", {0.95f, 0.62f, 0.28f, 1}},
	{"Reef", {0.25f, 0.72f, 0.58f, 1}},
	{"Coral", {0.92f, 0.42f, 0.45f, 1}},
	{"Arctic", {0.55f, 0.74f, 0.86f, 1}},
}};
constexpr glm::vec4 OutlineColor{1.0f, 0.80f, 0.22f, 1};

bool IsOwned(int theme) {
	const std::vector<int>& owned = GeneralDataManager::PurchaseTheme();
	return std::find(owned.begin(), owned.end(), theme) != owned.end();
}

// Places a rectangle made by a builder at `offset` from the top (or bottom) centre
// of its parent, so that it stays put when the body's height changes.
Node& PinTo(Node& node, float edge, glm::vec2 offset) {
	node.rect->anchorMin = node.rect->anchorMax = {0.5f, edge};
	node.rect->position = offset;
	return node;
}

void BuildItem(Node& itemParent, int theme) {
	const int column = theme % ItemsPerRow;
	const int row = theme / ItemsPerRow;
	const glm::vec2 center{(static_cast<float>(column) - 1) * ItemPitch,
		FirstItemRowY - static_cast<float>(row) * ItemPitch};
	Node& item = PinTo(MakeRect(itemParent, "item" + std::to_string(theme), {0, 0}, {ItemSize, ItemSize}), 1, center);
	ThemeItem& component = item.AddComponent<ThemeItem>();

	// Drawn in this order: the outline behind the swatch, the lock and the mark over it.
	Node& outline = MakePanel(item, "outLine", {0, 0}, {ItemSize + 24, ItemSize + 24}, OutlineColor, 46);
	outline.image->catchesTaps = false;
	Node& button = MakeButton(item, "ThemeItem.Btn_Click", "", {0, 0}, {ItemSize, ItemSize}, ThemeLooks[theme].swatch,
		BindHandler(component, &ThemeItem::Btn_Click));
	// A preview of the theme's harbour on the button: its sky, its water with a boat
	// in the theme's colours, and the wood of its pier under the name.
	const HarbourPalette& looks = HarbourPalettes[theme];
	auto preview = [&button](const char* name, glm::vec2 at, glm::vec2 size, glm::vec3 color, float radius) {
		MakePanel(button, name, at, size, glm::vec4(color, 1), radius).image->catchesTaps = false;
	};
	preview("sky", {0, 54}, {172, 64}, looks.sky, 30);
	preview("water", {0, 2}, {172, 52}, looks.water, 0);
	preview("boat", {0, 8}, {104, 30}, glm::vec3(ThemeLooks[theme].swatch) * 0.62f, 14);
	preview("pier", {0, -56}, {172, 60}, looks.wood, 30);
	MakeText(item, "name", ThemeLooks[theme].name, {0, -62}, {ItemSize, 56}, 38, palette::White);
	Node& lock = MakeIcon(item, "lockObj", "Lock", {0, 15}, {110, 110});
	Node& check = MakeIcon(item, "checkMark", "Star", {80, 80}, {80, 80});
	component.lockObj = Ref<Node>(&lock);
	component.checkMark = Ref<Node>(&check);
	component.outLine = Ref<Node>(&outline);
}

}  // namespace

void ThemePopUp::Build(Node& root) {
	ThemePopUp& popup = root.AddComponent<ThemePopUp>();
	Node& body = MakePopupFrame(root, "Themes", {BodyWidth, HeightWithButton});
	// The band and the title keep to the top while the body's height changes.
	PinTo(*body.Find("band"), 1, {0, -PopupBandHeight / 2});
	PinTo(*body.Find("title"), 1, {0, -PopupBandHeight / 2});
	PinTo(MakeIconButton(body, "ThemePopUp.Close_Btn_Click", "Close", {0, 0}, 110, palette::Warn,
		      BindHandler(popup, &ThemePopUp::Close_Btn_Click)),
		1, {BodyWidth / 2 - 80, -PopupBandHeight / 2});

	Node& items = MakeFullRect(body, "itemParent");
	for (int theme = 0; theme < ThemeCount; ++theme)
		BuildItem(items, theme);

	Node& buy = PinTo(MakeButton(body, "ThemePopUp.Coin_Btn_Click", "", {0, 0}, {420, 120}, palette::Go,
		                  BindHandler(popup, &ThemePopUp::Coin_Btn_Click)),
		0, {0, 75});
	MakeIcon(buy, "coinIcon", "Coin", {-110, 0}, {80, 80});
	Node& price = MakeText(buy, "priceTxt", "", {40, 0}, {220, 100}, 60, palette::White);
	// In the buy button's place once there is nothing left to buy.
	Node& allOwned = PinTo(MakeText(body, "allOwnedTxt", "Every theme is yours!", {0, 0}, {800, 90}, 54,
		                       palette::Title),
		0, {0, 110});
	allOwned.SetShown(false);

	popup.mainBg = Ref<Node>(&body);
	popup.itemParent = Ref<Node>(&items);
	popup.priceTxt = Ref<Node>(&price);
	popup.btn = Ref<Node>(&buy);
}

void ThemePopUp::Awake() {
	SetUp();
}

void ThemePopUp::SetUp() {
	if (Node* items = itemParent.Get())
		for (Node* item : items->Children())
			if (ThemeItem* theme = item->GetComponent<ThemeItem>())
				theme->SetThis();
	const int owned = static_cast<int>(GeneralDataManager::PurchaseTheme().size());
	const bool canBuy = owned < ThemeCount;
	if (Node* button = btn.Get())
		button->SetShown(canBuy);
	if (Node* body = mainBg.Get())
		if (Node* allOwned = body->Find("allOwnedTxt"))
			allOwned->SetShown(!canBuy);
	if (Node* body = mainBg.Get(); body && body->rect)
		body->rect->size.y = canBuy ? HeightWithButton : HeightWithoutButton;
	_price = PriceFor(owned);
	if (Node* text = priceTxt.Get(); text && text->text)
		text->text->text = std::to_string(_price);
}

bool ThemePopUp::BuyTheme(int price) {
	// The owned list only grows from a list holding 0; a stored list that somehow
	// names every theme already leaves nothing to draw, and nothing is charged.
	std::vector<int>& owned = GeneralDataManager::PurchaseTheme();
	bool anyLeft = false;
	for (int theme = 0; theme < ThemeCount; ++theme)
		anyLeft = anyLeft || !IsOwned(theme);
	if (!anyLeft)
		return false;
	Random& random = World::Running().GetRandom();
	int theme = random.Range(0, ThemeCount);
	while (IsOwned(theme))
		theme = random.Range(0, ThemeCount);
	// The coins, the theme and the owned list are one step: a kill never leaves
	// coins paid for a theme the next start does not own.
	const PrefsStep step = GeneralDataManager::Step();
	GeneralDataManager::UpdateCoins(-price);
	GeneralDataManager::SetCurrentTheme(theme);
	owned.push_back(theme);
	GeneralDataManager::SavePurchaseTheme();
	return true;
}

void ThemePopUp::Coin_Btn_Click() {
	if (GeneralDataManager::CoinCount() < _price) {
		ShowToast(NotEnoughCoins);
		PlaySound("Denied");
		return;
	}
	if (!BuyTheme(_price))
		return;
	PlaySound("Purchase");
	ShowToast(ThemeAdded);
	SetUp();
}

void ThemePopUp::Close_Btn_Click() {
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

int ThemeItem::ThemeIndex() const {
	return GetNode().SiblingIndex();
}

void ThemeItem::SetThis() {
	const int theme = ThemeIndex();
	const bool current = GeneralDataManager::CurrentTheme() == theme;
	if (Node* lock = lockObj.Get())
		lock->SetShown(!IsOwned(theme));
	if (Node* check = checkMark.Get())
		check->SetShown(current);
	if (Node* outline = outLine.Get())
		outline->SetShown(current);
}

void ThemeItem::Btn_Click() {
	const int theme = ThemeIndex();
	if (!IsOwned(theme) || GeneralDataManager::CurrentTheme() == theme)
		return;
	GeneralDataManager::SetCurrentTheme(theme);
	for (ThemeItem* item : GetWorld().FindAll<ThemeItem>())
		item->SetThis();
}

}  // namespace quillrow
