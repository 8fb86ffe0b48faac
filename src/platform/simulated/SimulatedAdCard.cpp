/*
 * Builds both simulated ads out of engine nodes: the card carries a component that keeps its own
 * time, while the banner strip has no behaviour and stays until it is removed. Once the card's
 * nodes are made, its component receives the length, the two callbacks and handles to the
 * countdown and the close button. Each update then adds the frame time and redraws from it, and
 * that same pass records whether the ad ran out. A press on the button reads that record, reports
 * to the owner and destroys the card.
 */
#include "platform/simulated/SimulatedAdCard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Node.h"
#include "engine/UiBuilders.h"
#include "engine/World.h"

namespace quillrow {
namespace {

// How long the ads run.
constexpr double InterstitialSeconds = 3.0;
constexpr double RewardedSeconds = 5.0;
// Drawn over everything the game draws.
constexpr int CardLayer = 1000;
// One below the card's layer, so a full-screen ad also covers a banner that is still up.
constexpr int BannerLayer = 999;

constexpr glm::vec4 CardBackdrop{0.05f, 0.05f, 0.07f, 0.96f};
constexpr glm::vec4 CardPanel{0.93f, 0.93f, 0.95f, 1};
constexpr glm::vec4 LabelBand{0.95f, 0.78f, 0.15f, 1};
constexpr glm::vec4 DarkText{0.12f, 0.12f, 0.16f, 1};
constexpr glm::vec4 LightText{1, 1, 1, 1};
constexpr glm::vec4 CloseColor{0.35f, 0.35f, 0.40f, 1};
constexpr glm::vec4 BannerColor{0.20f, 0.20f, 0.26f, 0.92f};

// One full-screen simulated ad. Its owner hears `closed` when the player closes
// it, and just before that `earned` when a rewarded ad had run to its end.
class SimulatedAdCard final : public Component {
public:
	bool rewarded = false;
	double seconds = 0;
	std::function<void()> earned;
	std::function<void()> closed;
	Ref<Node> countdownTxt;
	Ref<Node> closeBtn;

	// Both callbacks run while the card's node still exists. Destroying the node stays last, since
	// it takes this component with it.
	void Close_Btn_Click() {
		// A second press, or a callback that leads back here, stops at this flag, so each callback
		// runs at most once per card.
		if (_closing)
			return;
		_closing = true;
		if (rewarded && _watched && earned)
			earned();
		if (closed)
			closed();
		GetWorld().DestroyNow(GetNode());
	}

protected:
	// Until the first refresh the countdown is empty and an interstitial's close button has not
	// been hidden.
	void Start() override { Refresh(); }
	void Update() override {
		_elapsed += GetWorld().DeltaTime();
		Refresh();
	}

private:
	void Refresh() {
		const double left = std::max(0.0, seconds - _elapsed);
		// Rounded up so that the text never says 0 s while time remains: 0.4 s into an
		// interstitial 2.6 s are left and it shows 3; with 0.9 s left it shows 1.
		const int whole = static_cast<int>(std::ceil(left));
		std::string text;
		if (left > 0)
			text = rewarded ? "Reward in " + std::to_string(whole) + " s - closing now forfeits it"
			                : "You can close this in " + std::to_string(whole) + " s";
		else
			text = rewarded ? "Reward earned - close to go on" : "Close to go on";
		if (Node* t = countdownTxt.Get(); t && t->text)
			t->text->text = text;
		if (Node* b = closeBtn.Get())
			b->SetShown(rewarded || left <= 0);
		// Set in the same pass that writes the "Reward earned" text, so what the player reads and
		// what closing grants agree.
		if (left <= 0)
			_watched = true;
	}

	double _elapsed = 0;
	bool _watched = false;
	bool _closing = false;
};

}  // namespace

// With no World running neither callback is ever called, so a caller must not count on `closed` in
// that case.
void ShowSimulatedAdCard(const std::string& network, bool rewarded, std::function<void()> earned,
	std::function<void()> closed) {
	if (!World::HasRunning())
		return;
	World& world = World::Running();
	Node& root = world.CreateNode("SimulatedAdCard");
	root.rect = StretchedRect();
	root.layer = CardLayer;
	UiImage backdrop;
	backdrop.color = CardBackdrop;
	root.image = backdrop;

	Node& band = MakePanel(root, "label", {0, 760}, {1000, 200}, LabelBand, 40);
	MakeText(band, "title", "SIMULATED ADVERTISEMENT", {0, 30}, {960, 100}, 64, DarkText);
	MakeText(band, "note", "No ad network is reached: this ad is simulated", {0, -50}, {960, 60}, 36, DarkText);

	Node& panel = MakePanel(root, "panel", {0, 40}, {900, 1000}, CardPanel, 50);
	MakeText(panel, "network", "Stand-in for the " + network, {0, 380}, {860, 80}, 46, DarkText);
	MakeText(panel, "kind", rewarded ? "Rewarded video" : "Interstitial", {0, 260}, {860, 120}, 84, DarkText);
	Node& logo = MakeRect(panel, "logo", {0, -60}, {420, 420});
	UiImage picture;
	picture.picture = "UI/Logo";
	picture.catchesTaps = false;
	logo.image = picture;
	Node& countdown = MakeText(panel, "countdown", "", {0, -380}, {860, 90}, 44, DarkText);

	Node& close = MakePanel(root, "SimulatedAdCard.Close_Btn_Click", {0, -700}, {520, 150}, CloseColor, 45);
	close.button = UiButton{};
	MakeText(close, "label", "Close", {0, 0}, {500, 140}, 64, LightText).text->bold = true;

	SimulatedAdCard& card = root.AddComponent<SimulatedAdCard>();
	card.rewarded = rewarded;
	// Needed before the first refresh: with the default of 0 no time would be left, and a rewarded
	// card would count as watched at once.
	card.seconds = rewarded ? RewardedSeconds : InterstitialSeconds;
	card.earned = std::move(earned);
	card.closed = std::move(closed);
	card.countdownTxt = Ref<Node>(&countdown);
	card.closeBtn = Ref<Node>(&close);
	// The button holds a handle instead of a pointer, so a press that finds the card gone does
	// nothing.
	const Ref<SimulatedAdCard> self(&card);
	close.button->onPress.push_back([self] {
		if (SimulatedAdCard* c = self.Get())
			c->Close_Btn_Click();
	});
}

Ref<Node> ShowSimulatedBanner(const std::string& network) {
	if (!World::HasRunning())
		return {};
	World& world = World::Running();
	Node& strip = world.CreateNode("SimulatedBanner");
	UiRect rect;
	rect.anchorMin = {0, 0};
	rect.anchorMax = {1, 0};
	rect.pivot = {0.5f, 0};
	// The anchors span the parent's width, so a width of 0 adds nothing to it; the pivot at the
	// bottom lets the height grow upwards.
	rect.size = {0, static_cast<float>(SimulatedBannerPixels)};
	strip.rect = rect;
	strip.layer = BannerLayer;
	UiImage image;
	image.color = BannerColor;
	image.catchesTaps = false;
	strip.image = image;
	Node& text = MakeText(strip, "label", "Simulated banner ad - " + network, {0, 0}, {1000, 34}, 24, LightText);
	UiRect centred;
	centred.anchorMin = centred.anchorMax = {0.5f, 0.5f};
	centred.size = {1000, 34};
	text.rect = centred;
	return Ref<Node>(&strip);
}

void RemoveSimulatedAdNode(Ref<Node>& node) {
	if (World::HasRunning())
		if (Node* n = node.Get())
			World::Running().DestroyNow(*n);
	// Emptied even when no World runs or the node had already gone, so calling again with the same
	// handle is harmless.
	node = {};
}

}  // namespace quillrow
