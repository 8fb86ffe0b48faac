#include "progress/AddLifePopUp.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "facts/Toast.h"
#include "progress/LifePanel.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

constexpr float PanelWidth = 880;
constexpr glm::vec4 Heart{0.93f, 0.30f, 0.36f, 1};

// A plain function, so that Close_Btn_Click can hand it on as a callback.
void Close() {
	if (GameManager* manager = GameManager::Inst())
		manager->HidePopUp();
}

// Pins a rectangle to the top (or bottom) middle of its parent, `offset` along y.
void PinTo(Node& node, float anchorY, float offset) {
	// Equal anchors make a single point, so the node keeps its size when the body's height
	// changes. From the top (1) a negative offset leads down; from the bottom (0) a positive one
	// leads up.
	node.rect->anchorMin = node.rect->anchorMax = {0.5f, anchorY};
	node.rect->position = {node.rect->position.x, offset};
}

}  // namespace

void AddLifePopUp::Build(Node& root) {
	root.rect = StretchedRect();
	UiImage backdrop;
	backdrop.color = palette::Backdrop;
	root.image = backdrop;

	// The body's height follows the offer, so everything is pinned to its top or bottom.
	Node& body = MakePanel(root, "mainBg", {0, 0}, {PanelWidth, RefillHeight}, palette::Panel, 60);
	Node& band = MakePanel(body, "band", {0, 0}, {PanelWidth, 180}, palette::PanelEdge, 60);
	PinTo(band, 1, -90);
	MakeText(band, "title", "Lives", {0, 0}, {600, 150}, 80, palette::White);
	Node& heart = MakePanel(body, "heart", {0, 0}, {150, 150}, Heart, 75, "UI/Heart");
	PinTo(heart, 1, -290);
	Node& message = MakeText(body, "messageTxt", "Need more lives?", {0, 0}, {820, 100}, 60, palette::Title);
	PinTo(message, 1, -430);
	Node& timeGroup = MakeRect(body, "timeGroup", {0, 0}, {820, 90});
	PinTo(timeGroup, 1, -530);
	MakeText(timeGroup, "label", "Next life in", {-150, 0}, {400, 90}, 48, palette::Body);
	Node& time = MakeText(timeGroup, "timeTxt", "", {170, 0}, {260, 90}, 52, palette::Body);

	AddLifePopUp& popup = root.AddComponent<AddLifePopUp>();
	Node& refill =
		MakeButton(body, "AddLifePopUp.Refill_Btn_Click", "", {0, 0}, {600, 150}, palette::Go, BindHandler(popup, &AddLifePopUp::Refill_Btn_Click));
	PinTo(refill, 0, 380);
	Node& ad = MakeButton(body, "AddLifePopUp.Ad_Btn_Click", "+1", {60, 0}, {600, 150}, palette::Calm,
		BindHandler(popup, &AddLifePopUp::Ad_Btn_Click));
	popup.adBtn = Ref<Node>(&ad);
	PinTo(ad, 0, 170);
	MakePanel(ad, "adIcon", {-190, 0}, {110, 64}, palette::White, 0, "UI/Ad").image->catchesTaps = false;
	MakePanel(ad, "heart", {120, 0}, {80, 80}, Heart, 40, "UI/Heart").image->catchesTaps = false;
	Node& close = MakeButton(band, "AddLifePopUp.Close_Btn_Click", "", {0, 0}, {110, 110}, palette::Warn,
		BindHandler(popup, &AddLifePopUp::Close_Btn_Click));
	close.rect->anchorMin = close.rect->anchorMax = {1, 0.5f};
	close.rect->position = {-80, 0};
	MakePanel(close, "icon", {0, 0}, {70, 70}, palette::White, 0, "UI/Close").image->catchesTaps = false;

	popup.refillBtn = Ref<Node>(&refill);
	popup.mainBg = Ref<Node>(&body);
	popup.refillTxt = Ref<Node>(refill.Find("label"));
	popup.timeTxt = Ref<Node>(&time);
	popup.messageTxt = Ref<Node>(&message);
}

AddLifePopUp* AddLifePopUp::Open() {
	if (!World::HasRunning())
		return nullptr;
	return World::Running().FindFirst<AddLifePopUp>();
}

// The set-up, run as the popup is made: the offer follows the lives left now.
void AddLifePopUp::Awake() { ShowOffer(); }

void AddLifePopUp::ShowOffer() {
	const int lives = LifePanel::LifeCount();
	const bool offerRefill = lives < LifePanel::MaxLife;
	if (Node* refill = refillBtn.Get())
		refill->SetShown(offerRefill);
	// A free life for an ad is offered only while one is missing: at five lives the
	// ad would play for nothing.
	if (Node* ad = adBtn.Get())
		ad->SetShown(offerRefill);
	if (Node* body = mainBg.Get(); body && body->rect)
		body->rect->size.y = offerRefill ? RefillHeight : FullHeight;
	if (offerRefill) {
		LifePanel* panel = LifePanel::Inst();
		SetTimeText(panel ? panel->TimerText() : std::string());
		if (panel)
			panel->IsPopUpText = true;
		_price = (LifePanel::MaxLife - lives) * RefillPrice;
		if (Node* text = refillTxt.Get(); text && text->text)
			text->text->text = "REFILL " + std::to_string(_price);
	} else {
		if (Node* message = messageTxt.Get(); message && message->text)
			message->text->text = "FULL";
		if (Node* time = timeTxt.Get(); time && time->Parent())
			time->Parent()->SetShown(false);
	}
}

void AddLifePopUp::SetTimeText(const std::string& text) {
	if (Node* time = timeTxt.Get(); time && time->text)
		time->text->text = text;
}

void AddLifePopUp::Refill_Btn_Click() {
	// The lives may have come in while the popup was open: the offer is read again,
	// and with lives full there is nothing to refill and nothing is charged.
	ShowOffer();
	if (LifePanel::LifeCount() >= LifePanel::MaxLife)
		return;
	if (GeneralDataManager::CoinCount() < _price) {
		ShowToast("Not Enough Coins!");
		PlaySound("Denied");
		return;
	}
	{
		// The coins and the lives they bought are one step of the store.
		const PrefsStep step = GeneralDataManager::Step();
		GeneralDataManager::UpdateCoins(-_price);
		if (LifePanel* panel = LifePanel::Inst())
			panel->AddAnim(LifePanel::MaxLife - LifePanel::LifeCount());
		LifePanel::SetLifeCount(LifePanel::MaxLife);
	}
	Close();
}

void AddLifePopUp::Ad_Btn_Click() {
	if (AdsManager* ads = AdsManager::Inst())
		ads->RequestAndLoadRewardedAd(RewardType::FreeLifeOnAd);
}

void AddLifePopUp::GiveOneLife() {
	if (LifePanel* panel = LifePanel::Inst())
		panel->AddAnim(1);
	// The count is read afresh, not remembered from when the popup opened.
	LifePanel::SetLifeCount(LifePanel::LifeCount() + 1);
	Close();
}

void AddLifePopUp::Close_Btn_Click() {
	// The popup is not closed directly: AdsManager receives Close as the step to run after the
	// interstitial.
	AdsManager::AfterInterstitial(*this, "Loaded", Close);
}

// However it closes (a button, the back key, all popups at once), the panel stops
// writing its timer here; while the app quits nothing is rearranged.
void AddLifePopUp::OnDestroy() {
	if (GameManager::IsQuittingGame())
		return;
	if (LifePanel* panel = LifePanel::Inst())
		panel->IsPopUpText = false;
}

}  // namespace quillrow
