/*
 * Simulates both ad networks with nodes drawn in the running World. A request does not answer
 * inside the call: it queues a report with a due time in a DesktopAdReports, and DeliverReports
 * runs those that are due. Full-screen ads share one card, whose callbacks queue further reports
 * when the player closes it; banners share one strip. With ads off, rewarded ads still load and
 * complete at once, while interstitials and banners report no fill. Cards, ads and banners can
 * outlive their network, so they reach it through weak pointers.
 */
#include "platform/desktop/DesktopAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Node.h"
#include "engine/World.h"

namespace quillrow {
namespace {

// How the simulated networks answer and how long their ads run.
constexpr double LoadSeconds = 0.6;
constexpr double InterstitialSeconds = 3.0;
constexpr double RewardedSeconds = 5.0;
// Drawn over everything the game draws.
constexpr int CardLayer = 1000;
// One below the card, so that a full-screen ad also covers the banner.
constexpr int BannerLayer = 999;
// Slimmer than a phone's banner, so that it fits under the board's bottom bar and
// hides none of the game's controls.
constexpr int BannerPixels = 36;

constexpr glm::vec4 CardBackdrop{0.05f, 0.05f, 0.07f, 0.96f};
constexpr glm::vec4 CardPanel{0.93f, 0.93f, 0.95f, 1};
constexpr glm::vec4 LabelBand{0.95f, 0.78f, 0.15f, 1};
constexpr glm::vec4 DarkText{0.12f, 0.12f, 0.16f, 1};
constexpr glm::vec4 LightText{1, 1, 1, 1};
constexpr glm::vec4 CloseColor{0.35f, 0.35f, 0.40f, 1};
constexpr glm::vec4 BannerColor{0.20f, 0.20f, 0.26f, 0.92f};

Node& Rect(Node& parent, const char* name, glm::vec2 center, glm::vec2 size) {
	Node& node = parent.GetWorld().CreateNode(name, &parent);
	UiRect rect;
	rect.position = center;
	rect.size = size;
	node.rect = rect;
	return node;
}

Node& Panel(Node& parent, const char* name, glm::vec2 center, glm::vec2 size, glm::vec4 color, float radius) {
	Node& node = Rect(parent, name, center, size);
	UiImage image;
	image.color = color;
	image.cornerRadius = radius;
	node.image = image;
	return node;
}

Node& Text(Node& parent, const char* name, std::string text, glm::vec2 center, glm::vec2 size, float fontSize,
	glm::vec4 color) {
	Node& node = Rect(parent, name, center, size);
	UiText label;
	label.text = std::move(text);
	label.fontSize = fontSize;
	label.color = color;
	node.text = label;
	return node;
}

// With the anchors in opposite corners, a size of zero means no difference from the parent's size,
// so the node fills it.
void Stretch(Node& node) {
	UiRect rect;
	rect.anchorMin = {0, 0};
	rect.anchorMax = {1, 1};
	rect.size = {0, 0};
	node.rect = rect;
}

// One full-screen simulated ad. Its owner hears `closed` when the player closes
// it, and just before that `earned` when a rewarded ad had run to its end: the
// reward is granted once the card is gone, so the player sees what it brings
// (coins flying into the counter, a booster at work) instead of it happening
// behind the card.
class SimulatedAdCard final : public Component {
public:
	bool rewarded = false;
	double seconds = 0;
	std::function<void()> earned;
	std::function<void()> closed;
	Ref<Node> countdownTxt;
	Ref<Node> closeBtn;

	void Close_Btn_Click() {
		// A second press must not report the reward or the closing again; the flag is set before
		// the callbacks run, so it also holds if one of them leads back here.
		if (_closing)
			return;
		_closing = true;
		// The reward comes before the closing because the owners rely on that order: the primary
		// network queues the two reports in it, and the second network must know the ad was
		// watched when it reports the end.
		if (rewarded && _watched && earned)
			earned();
		if (closed)
			closed();
		// Has to stay last: it destroys the node that carries this component, so no member may be
		// touched afterwards.
		GetWorld().DestroyNow(GetNode());
	}

protected:
	// Fills in the countdown text, which ShowCard leaves empty, before the first Update.
	void Start() override { Refresh(); }
	void Update() override {
		_elapsed += GetWorld().DeltaTime();
		Refresh();
	}

private:
	void Refresh() {
		const double left = std::max(0.0, seconds - _elapsed);
		// Rounds up, so 2.1 seconds left reads "3 s" and the count does not show 0 while time
		// remains.
		const int whole = static_cast<int>(std::ceil(left));
		std::string text;
		if (left > 0)
			text = rewarded ? "Reward in " + std::to_string(whole) + " s - closing now forfeits it"
			                : "You can close this in " + std::to_string(whole) + " s";
		else
			text = rewarded ? "Reward earned - close to go on" : "Close to go on";
		if (Node* t = countdownTxt.Get(); t && t->text)
			t->text->text = text;
		// A rewarded ad can be closed from the start, at the price of the reward; an interstitial
		// offers its button only once the time is up.
		if (Node* b = closeBtn.Get())
			b->SetShown(rewarded || left <= 0);
		// Close_Btn_Click pays the reward by this flag, which is set in the same refresh that
		// shows "Reward earned", so the text and the outcome agree.
		if (left <= 0)
			_watched = true;
	}

	double _elapsed = 0;
	bool _watched = false;
	bool _closing = false;
};

// Builds the card above everything in the running World.
void ShowCard(const std::string& network, bool rewarded, std::function<void()> earned, std::function<void()> closed) {
	if (!World::HasRunning())
		return;
	World& world = World::Running();
	Node& root = world.CreateNode("SimulatedAdCard");
	Stretch(root);
	root.layer = CardLayer;
	UiImage backdrop;
	backdrop.color = CardBackdrop;
	root.image = backdrop;

	Node& band = Panel(root, "label", {0, 760}, {1000, 200}, LabelBand, 40);
	Text(band, "title", "SIMULATED ADVERTISEMENT", {0, 30}, {960, 100}, 64, DarkText);
	Text(band, "note", "No ad network is reached on the desktop", {0, -50}, {960, 60}, 36, DarkText);

	Node& panel = Panel(root, "panel", {0, 40}, {900, 1000}, CardPanel, 50);
	Text(panel, "network", "Stand-in for the " + network, {0, 380}, {860, 80}, 46, DarkText);
	Text(panel, "kind", rewarded ? "Rewarded video" : "Interstitial", {0, 260}, {860, 120}, 84, DarkText);
	Node& logo = Rect(panel, "logo", {0, -60}, {420, 420});
	UiImage picture;
	picture.picture = "UI/Logo";
	// The logo is decoration and leaves taps alone.
	picture.catchesTaps = false;
	logo.image = picture;
	Node& countdown = Text(panel, "countdown", "", {0, -380}, {860, 90}, 44, DarkText);

	Node& close = Panel(root, "SimulatedAdCard.Close_Btn_Click", {0, -700}, {520, 150}, CloseColor, 45);
	close.button = UiButton{};
	Text(close, "label", "Close", {0, 0}, {500, 140}, 64, LightText).text->bold = true;

	SimulatedAdCard& card = root.AddComponent<SimulatedAdCard>();
	card.rewarded = rewarded;
	card.seconds = rewarded ? RewardedSeconds : InterstitialSeconds;
	card.earned = std::move(earned);
	card.closed = std::move(closed);
	card.countdownTxt = Ref<Node>(&countdown);
	card.closeBtn = Ref<Node>(&close);
	// The handler holds a Ref instead of a pointer, so a press that arrives after the card has
	// gone finds nothing and does nothing.
	const Ref<SimulatedAdCard> self(&card);
	close.button->onPress.push_back([self] {
		if (SimulatedAdCard* c = self.Get())
			c->Close_Btn_Click();
	});
}

// A labelled strip along the bottom edge; it takes no taps.
Ref<Node> ShowBannerStrip(const std::string& network) {
	if (!World::HasRunning())
		return {};
	World& world = World::Running();
	Node& strip = world.CreateNode("SimulatedBanner");
	UiRect rect;
	rect.anchorMin = {0, 0};
	rect.anchorMax = {1, 0};
	// The pivot on the lower edge makes the strip stand on the bottom of the screen and grow
	// upwards by its height.
	rect.pivot = {0.5f, 0};
	rect.size = {0, static_cast<float>(BannerPixels)};
	strip.rect = rect;
	strip.layer = BannerLayer;
	UiImage image;
	image.color = BannerColor;
	image.catchesTaps = false;
	strip.image = image;
	Node& text = Text(strip, "label", "Simulated banner ad - " + network, {0, 0}, {1000, 34}, 24, LightText);
	UiRect centred;
	centred.anchorMin = centred.anchorMax = {0.5f, 0.5f};
	centred.size = {1000, 34};
	text.rect = centred;
	return Ref<Node>(&strip);
}

// Clears the ref even when no World is running, so calling it again, or from a destructor after
// the World has ended, does nothing.
void RemoveNode(Ref<Node>& node) {
	if (World::HasRunning())
		if (Node* n = node.Get())
			World::Running().DestroyNow(*n);
	node = {};
}

constexpr const char* PrimaryName = "primary network";
constexpr const char* SecondName = "second network";

}  // namespace

// --- Reports -----------------------------------------------------------------------

namespace {
// The game's own time: the countdowns and waits keep pace with the frames drawn.
double GameSeconds() { return World::HasRunning() ? World::Running().Time() : 0.0; }
}  // namespace

// Due times are in game time: at 10.0 a wait of 0.6 is due at 10.6 and runs in the first Deliver
// at or after that. A wait of 0 still leaves the report for Deliver, which keeps the promise that
// no request answers inside its own call.
void DesktopAdReports::After(double seconds, std::function<void()> report) {
	_reports.push_back({GameSeconds() + seconds, std::move(report)});
}

void DesktopAdReports::Deliver() {
	const double now = GameSeconds();
	std::vector<Report> due;
	// Gathers the reports not yet due at the front. The partition is stable, so reports due in the
	// same call run in the order they were queued, which keeps a reward ahead of its closing.
	auto notDue = std::stable_partition(_reports.begin(), _reports.end(), [now](const Report& r) { return r.due > now; });
	// Due reports leave the list before any of them runs, because a report may call After and
	// change the list. What it adds waits for the next Deliver, even with no delay.
	std::move(notDue, _reports.end(), std::back_inserter(due));
	_reports.erase(notDue, _reports.end());
	for (const Report& report : due)
		report.run();
}

// --- The primary network ----------------------------------------------------------------

struct DesktopPrimaryAds::State {
	DesktopAdsMode mode = DesktopAdsMode::Simulated;
	DesktopAdReports reports;
};

namespace {

// A loaded ad that can be shown once. Each outcome is queued in the network's reports, so the game
// hears it from DeliverReports and not from inside Show or the button press.
class DesktopFullScreenAd final : public FullScreenAd {
public:
	DesktopFullScreenAd(std::weak_ptr<DesktopPrimaryAds::State> state, AdKind kind)
		: _state(std::move(state)), _kind(kind) {}

	bool CanShowAd() const override { return !_shown; }

	void Show(std::function<void()> earned, std::function<void()> closed,
		std::function<void(std::string)> failed) override {
		const std::shared_ptr<DesktopPrimaryAds::State> state = _state.lock();
		if (!state)
			return;
		if (_shown) {
			state->reports.After(0, [failed = std::move(failed)] {
				if (failed)
					failed("The ad has been shown already");
			});
			return;
		}
		// Set as soon as the show is accepted, so CanShowAd turns false while the card is still
		// up.
		_shown = true;
		const bool rewarded = _kind == AdKind::Rewarded;
		if (state->mode == DesktopAdsMode::Off) {
			// Nothing to watch: the reward is earned at once.
			state->reports.After(0, [earned = std::move(earned), closed = std::move(closed)] {
				if (earned)
					earned();
				if (closed)
					closed();
			});
			return;
		}
		// The card may still be on screen when the network is destroyed; its callbacks then find
		// no state and report nothing.
		const std::weak_ptr<DesktopPrimaryAds::State> weak = state;
		ShowCard(
			PrimaryName, rewarded,
			[weak, earned = std::move(earned)] {
				if (const auto s = weak.lock())
					s->reports.After(0, earned);
			},
			[weak, closed = std::move(closed)] {
				if (const auto s = weak.lock())
					s->reports.After(0, closed);
			});
	}

private:
	std::weak_ptr<DesktopPrimaryAds::State> _state;
	AdKind _kind;
	bool _shown = false;
};

class DesktopBanner final : public BannerView {
public:
	explicit DesktopBanner(std::weak_ptr<DesktopPrimaryAds::State> state) : _state(std::move(state)) {}
	// Takes the strip off the screen with the view.
	~DesktopBanner() override { RemoveNode(_strip); }

	void Load(std::string_view, std::function<void()> loaded, std::function<void(std::string)> failed) override {
		const std::shared_ptr<DesktopPrimaryAds::State> state = _state.lock();
		if (!state)
			return;
		if (state->mode == DesktopAdsMode::Off) {
			state->reports.After(0, [failed = std::move(failed)] {
				if (failed)
					failed("No fill (ads are off)");
			});
			return;
		}
		// The report below captures `this`, but the banner can be destroyed during the 0.6 seconds
		// of loading. The token belongs to the banner and expires with it, and the report checks
		// it before touching any member.
		const std::weak_ptr<bool> alive = _alive;
		state->reports.After(LoadSeconds, [this, alive, loaded = std::move(loaded)] {
			if (alive.expired())
				return;  // destroyed before it loaded
			// This network shows its banner as soon as it has loaded; there is no separate call to
			// show it.
			_strip = ShowBannerStrip(PrimaryName);
			if (loaded)
				loaded();
		});
	}

private:
	std::weak_ptr<DesktopPrimaryAds::State> _state;
	std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
	Ref<Node> _strip;
};

}  // namespace

DesktopPrimaryAds::DesktopPrimaryAds(DesktopAdsMode mode) : _state(std::make_shared<State>()) { _state->mode = mode; }

DesktopPrimaryAds::~DesktopPrimaryAds() = default;

void DesktopPrimaryAds::Initialize(std::function<void()> done) {
	_state->reports.After(0, [done = std::move(done)] {
		if (done)
			done();
	});
}

int DesktopPrimaryAds::AdaptiveBannerHeight() const { return BannerPixels; }

// Unit id, height and position are ignored: the strip has a fixed height and sits at the bottom.
std::unique_ptr<BannerView> DesktopPrimaryAds::CreateBanner(std::string_view, int, bool) {
	return std::make_unique<DesktopBanner>(_state);
}

void DesktopPrimaryAds::Load(AdKind kind, std::string_view, std::string_view,
	std::function<void(std::unique_ptr<FullScreenAd>, std::string)> done) {
	// Rewarded ads fill even with ads off, so what the player gets through them stays within
	// reach.
	const bool fills = _state->mode == DesktopAdsMode::Simulated || kind == AdKind::Rewarded;
	if (!fills) {
		_state->reports.After(0, [done = std::move(done)] { done(nullptr, "No fill (ads are off)"); });
		return;
	}
	const double wait = _state->mode == DesktopAdsMode::Off ? 0.0 : LoadSeconds;
	// The report is stored inside the state, so a shared pointer here would make the state hold
	// itself alive until the report had run.
	const std::weak_ptr<State> weak = _state;
	_state->reports.After(wait, [weak, kind, done = std::move(done)] {
		done(std::make_unique<DesktopFullScreenAd>(weak, kind), std::string());
	});
}

void DesktopPrimaryAds::DeliverReports() { _state->reports.Deliver(); }

// --- The second network -----------------------------------------------------------------

DesktopSecondAds::DesktopSecondAds(DesktopAdsMode mode) : _mode(mode) {}

DesktopSecondAds::~DesktopSecondAds() { *_alive = false; }

void DesktopSecondAds::Initialize(std::string_view, bool, std::weak_ptr<SecondAdsInitListener> listener) {
	_reports.After(0, [listener = std::move(listener)] {
		if (const auto l = listener.lock())
			l->OnInitializationComplete();
	});
}

void DesktopSecondAds::LoadBanner(std::string_view, std::function<void()> loaded, std::function<void(std::string)> failed) {
	if (_mode == DesktopAdsMode::Off) {
		_reports.After(0, [failed = std::move(failed)] {
			if (failed)
				failed("No fill (ads are off)");
		});
		return;
	}
	// Loading only marks the banner as ready; the strip appears with ShowBanner.
	_reports.After(LoadSeconds, [this, loaded = std::move(loaded)] {
		_bannerLoaded = true;
		if (loaded)
			loaded();
	});
}

void DesktopSecondAds::ShowBanner(std::string_view) {
	if (!_bannerLoaded)
		return;
	// Removes a strip that is already up, so repeated calls leave one on screen. Hiding does not
	// clear `_bannerLoaded`, so the banner can be shown again without another load.
	HideBanner();
	_banner = ShowBannerStrip(SecondName);
}

void DesktopSecondAds::HideBanner() { RemoveNode(_banner); }

void DesktopSecondAds::Load(std::string_view placement, std::weak_ptr<SecondAdsLoadListener> listener) {
	// The kind is read from the placement name, case-sensitively, and Show applies the same test.
	// With ads off, "Rewarded_Video" therefore fills and "Interstitial_Video" does not.
	const bool rewarded = placement.find("Reward") != std::string_view::npos;
	const bool fills = _mode == DesktopAdsMode::Simulated || rewarded;
	_reports.After(fills && _mode == DesktopAdsMode::Simulated ? LoadSeconds : 0,
		[this, fills, name = std::string(placement), listener = std::move(listener)] {
			// The placement counts as loaded only from this moment; a Show before the report is
			// delivered fails as not ready.
			if (fills)
				_loaded.insert(name);
			if (const auto l = listener.lock()) {
				if (fills)
					l->OnAdLoaded(name);
				else
					l->OnAdFailedToLoad(name, "No fill (ads are off)");
			}
		});
}

void DesktopSecondAds::Show(std::string_view placement, std::weak_ptr<SecondAdsShowListener> listener) {
	const std::string name(placement);
	const auto loaded = _loaded.find(placement);
	if (loaded == _loaded.end()) {
		_reports.After(0, [name, listener = std::move(listener)] {
			if (const auto l = listener.lock())
				l->OnShowFailure(name, "The placement is not ready");
		});
		return;
	}
	// One load allows one show; the next needs a new Load.
	_loaded.erase(loaded);
	const bool rewarded = name.find("Reward") != std::string::npos;
	// With ads off the show completes without a card and without a start report.
	if (_mode == DesktopAdsMode::Off) {
		_reports.After(0, [name, listener = std::move(listener)] {
			if (const auto l = listener.lock())
				l->OnShowComplete(name, SecondAdsShowState::Completed);
		});
		return;
	}
	// The listener is copied here, not moved, because the card's closing callback needs it as
	// well.
	_reports.After(0, [name, listener] {
		if (const auto l = listener.lock())
			l->OnShowStart(name);
	});
	// The card says how far it was watched when it closes: to the end (an
	// interstitial always is, since it cannot be closed before), or skipped.
	auto watched = std::make_shared<bool>(!rewarded);
	// The closing callback uses `_reports` of this object, which may be gone while the card is
	// still up; the expired token then stops it.
	const std::weak_ptr<bool> alive = _alive;
	// A rewarded card closed after 2 of its 5 seconds never calls the first callback, so `watched`
	// stays false and the show ends as Skipped; closed after the full 5 it ends as Completed.
	ShowCard(
		SecondName, rewarded, [watched] { *watched = true; },
		[this, alive, watched, name, listener] {
			if (alive.expired())
				return;
			_reports.After(0, [name, listener, watched] {
				if (const auto l = listener.lock())
					l->OnShowComplete(name, *watched ? SecondAdsShowState::Completed : SecondAdsShowState::Skipped);
			});
		});
}

}  // namespace quillrow
