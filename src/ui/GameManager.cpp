#include "ui/GameManager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "ads/AdsManager.h"
#include "engine/Interface.h"
#include "facts/Toast.h"
#include "links/SettingPopUp.h"
#include "platform/clock.h"
#include "platform/links.h"
#include "audio/SoundManager.h"
#include "progress/CoinPanel.h"
#include "ui/FeatureCards.h"

namespace quillrow {
namespace {

// The manager's static fields, one set per World.
struct ManagerState {
	bool IsQuitRequested = false;
	std::string ToastMsg;
};

ManagerState& State() { return World::Running().Storage<ManagerState>(); }

// The offer waits for this many level starts in a run, and this many days between offers.
constexpr int RateOfferFirstCall = 3;
constexpr long long RateOfferDays = 3;

}  // namespace

bool GameManager::IsQuittingGame() { return GeneralDataManager::IsQuittingGame(); }
void GameManager::SetIsQuittingGame(bool value) { GeneralDataManager::SetIsQuittingGame(value); }
const std::string& GameManager::ToastMsg() { return State().ToastMsg; }

void GameManager::QuitApp() { State().IsQuitRequested = true; }
bool GameManager::IsQuitRequested() { return State().IsQuitRequested; }

bool GameManager::IsShown(const Ref<Node>& node) {
	const Node* n = node.Get();
	return n && n->IsShownInTree();
}

void GameManager::Show_Screen(Screens activeScreen) {
	Screens& current = GeneralDataManager::ActiveScreen();
	if (activeScreen == current)
		return;
	Ref<Node>& screenObj = GeneralDataManager::ActiveScreenObj();
	if (Node* shown = screenObj.Get())
		shown->SetShown(false);
	// Moving between screens passes with a soft whoosh; the launch screen comes up
	// with the game, in silence.
	if (activeScreen != Screens::Launch)
		PlaySound("Swoosh");
	current = activeScreen;
	// Home stands in the harbour; only the launch screen has the plain sky behind it.
	if (Node* bg = mainBg.Get())
		bg->SetShown(activeScreen == Screens::Launch);
	if (Node* harbour = homeHarbour.Get())
		harbour->SetShown(activeScreen != Screens::GamePlay);

	Ref<Node> root;
	switch (activeScreen) {
		case Screens::Launch: root = launchScreen; break;
		case Screens::Home: root = homeScreen; break;
		case Screens::GamePlay: root = gamePlayScreen; break;
	}
	screenObj = root;
	// Showing a root starts that screen's own activation (the home screen's daily
	// check, the board's level build).
	if (Node* n = root.Get())
		n->SetShown(true);
	// The home screen is live beneath the launch screen while the latter fades.
	if (activeScreen == Screens::Launch)
		if (Node* home = homeScreen.Get())
			home->SetShown(true);
	if (Node* ui = gamePlayUI.Get())
		ui->SetShown(current == Screens::GamePlay);
}

void GameManager::Show_Popup(Popup activePopup, bool isPreviousPopUpHide) {
	std::vector<Popup>& list = GeneralDataManager::CurrentOpenedPopupList();
	if (std::find(list.begin(), list.end(), activePopup) != list.end())
		return;
	if (isPreviousPopUpHide)
		HideTopPopUp();
	Node* container = popupsParent.Get();
	if (!container)
		return;  // a scene without popups (a test of something else)
	list.push_back(activePopup);
	// The level-end popups open on a moment that has its own sound, or none: the
	// win's fanfare has just played, and a lost level is met in silence.
	if (activePopup != Popup::LevelComplete && activePopup != Popup::GameOver)
		PlaySound("PopupOpen");
	// The popup's set-up runs during this step; the list already ends with it while
	// ActivePopUpObj still names the popup below.
	const Template& made = popupTemplates[static_cast<size_t>(activePopup)];
	Node& instance = GetWorld().Instantiate(made, container, GeneralDataManager::PopupName(activePopup));
	GeneralDataManager::ActivePopUpObj() = Ref<Node>(&instance);
}

void GameManager::HidePopUp() {
	if (HideTopPopUp())
		PlaySound("PopupClose");
}

bool GameManager::HideTopPopUp() {
	std::vector<Popup>& list = GeneralDataManager::CurrentOpenedPopupList();
	Ref<Node>& active = GeneralDataManager::ActivePopUpObj();
	Node* top = active.Get();
	if (!top) {
		// Brings the list back in step with the container when nothing is open.
		list.clear();
		return false;
	}
	GetWorld().DestroyNow(*top);
	Node* container = popupsParent.Get();
	active = container && container->ChildCount() > 0 ? Ref<Node>(container->Child(container->ChildCount() - 1))
	                                                  : Ref<Node>();
	if (!list.empty())
		list.pop_back();
	return true;
}

void GameManager::ClosePopUp(const Ref<Node>& popup) {
	Node* node = popup.Get();
	if (!node || !GetWorld().IsAlive(*node))
		return;
	if (node == GeneralDataManager::ActivePopUpObj().Get()) {
		HidePopUp();
		return;
	}
	// Below the top: the list and the container's children go in the same order.
	Node* container = popupsParent.Get();
	if (!container || node->Parent() != container)
		return;
	std::vector<Popup>& list = GeneralDataManager::CurrentOpenedPopupList();
	for (int i = 0; i < container->ChildCount(); ++i)
		if (container->Child(i) == node) {
			if (static_cast<size_t>(i) < list.size())
				list.erase(list.begin() + i);
			break;
		}
	GetWorld().DestroyNow(*node);
}

void GameManager::HideAllPopUp() {
	Node* container = popupsParent.Get();
	if (!container || container->ChildCount() == 0)
		return;
	PlaySound("PopupClose");
	while (container->ChildCount() > 0)
		GetWorld().DestroyNow(*container->Child(container->ChildCount() - 1));
	GeneralDataManager::CurrentOpenedPopupList().clear();
	// ActivePopUpObj names a destroyed instance now and reads as none.
}

std::vector<glm::vec3> GameManager::CoinFlightPath(
	const glm::vec2 start, const std::vector<glm::vec2>& waypoints, const int coin) {
	std::vector<glm::vec3> path{glm::vec3(start, 0)};
	if (waypoints.empty())
		return path;
	// The arc bows to the side of the straight way that faces up (to the left when
	// the way runs straight up), as a coin tossed towards the counter would.
	const glm::vec2 target = waypoints.front();
	const glm::vec2 way = target - start;
	const float length = glm::length(way);
	if (length > 1) {
		glm::vec2 side = glm::vec2(-way.y, way.x) / length;
		if (side.y < 0 || (side.y == 0 && side.x > 0))
			side = -side;
		// Each coin of a flight takes its own arc, so the coins spread into a fan and
		// meet again on the counter.
		const float spread = CoinArcSpread[static_cast<size_t>(coin) % CoinArcSpread.size()];
		const float bow = length * (CoinArcBow + CoinArcBowSpread * spread);
		// A quadratic curve whose middle lies `bow` off the straight way, sampled at
		// its quarters: the curve through these points is the arc.
		const glm::vec2 control = start + 0.5f * way + 2.0f * bow * side;
		for (const float t : {0.25f, 0.5f, 0.75f}) {
			const float u = 1 - t;
			path.emplace_back(u * u * start + 2 * u * t * control + t * t * target, 0);
		}
	}
	for (const glm::vec2& point : waypoints)
		path.emplace_back(point, 0);
	return path;
}

namespace {

// What a flight has shown on the counter of the amount it brings: each coin that
// lands there shows its share, so the counter counts up coin by coin.
struct FlightLanding {
	int amount = 0;   // what the flight brings (only a positive amount counts up)
	int coins = 0;    // coins launched; 0 while the launch goes on
	int landed = 0;   // coins on the counter, or counted there
	int nodeless = 0; // coins that could not be made (no container): counted at the payment
	int shown = 0;    // of `amount`, shown on the counter so far
};

// Shows on the counter what the landed coins bring and it does not show yet.
void ShowLanded(FlightLanding& flight) {
	if (flight.coins == 0 || flight.amount <= 0)
		return;
	const int landed = std::min(flight.landed, flight.coins);
	const int due = static_cast<int>(static_cast<long long>(flight.amount) * landed / flight.coins);
	if (due <= flight.shown)
		return;
	if (CoinPanel* panel = CoinPanel::Inst())
		panel->Release(due - flight.shown);
	flight.shown = due;
}

}  // namespace

Ref<Node> GameManager::MakeFlyingCoin(Node& container, const glm::vec2 at) {
	if (!coinObj)
		return {};
	Node& made = GetWorld().Instantiate(coinObj, &container, "coin");
	if (!made.rect)
		made.rect = UiRect{};
	made.rect->anchorMin = made.rect->anchorMax = {0, 0};
	made.rect->position = at;
	return Ref<Node>(&made);
}

void GameManager::FlyCoinHome(
	const Ref<Node>& coin, const std::vector<glm::vec2>& waypoints, const int number, std::function<void()> onLand) {
	Node* flying = coin.Get();
	if (!flying)
		return;
	const std::vector<glm::vec3> path = CoinFlightPath(flying->rect->position, waypoints, number);
	GetWorld()
		.Value(*flying, 0, 1, CoinFlightTime,
			[coin, path](float t) {
				if (Node* c = coin.Get())
					c->rect->position = glm::vec2(PointOnPath(path, PathMode::CatmullRom, t));
			})
		.OnComplete([coin, onLand = std::move(onLand)] {
			// Each coin ticks as it reaches the counter.
			PlaySound("CoinTick");
			if (onLand)
				onLand();
			if (Node* c = coin.Get())
				c->GetWorld().DestroyNow(*c);
		});
}

Routine GameManager::CoinAnim(
	glm::vec2 startPos, int coinToAdd, float delay, std::function<void()> onComplete, bool isCredited) {
	// The waypoints are read once, before the delay.
	const CoinPanel* panel = CoinPanel::Inst();
	const std::vector<glm::vec2> waypoints = panel ? panel->GetCoinPos() : std::vector<glm::vec2>{};
	if (delay > 0)
		co_await Seconds(delay);
	const auto landing = std::make_shared<FlightLanding>();
	landing->amount = coinToAdd;
	// The bound is drawn again at every test: 8 to 11 coins, 8 the likeliest.
	Random& random = GetWorld().GetRandom();
	int launched = 0;
	for (int i = 0; i < random.Range(CoinFlightMinCoins, CoinFlightMaxCoins + 1); ++i) {
		Node* parent = animParent.Get();
		const Ref<Node> coin = parent ? MakeFlyingCoin(*parent, startPos) : Ref<Node>();
		co_await Seconds(CoinFlightGap);
		++launched;
		if (coin) {
			FlyCoinHome(coin, waypoints, i, [landing] {
				// The counter takes this coin's share.
				++landing->landed;
				ShowLanded(*landing);
			});
		} else {
			++landing->nodeless;
		}
	}
	landing->coins = launched;
	ShowLanded(*landing);
	if (SoundManager* sound = SoundManager::Inst())
		sound->Play("CoinCollect");
	co_await Seconds(CoinAddDelay);
	CoinPanel* coins = CoinPanel::Inst();
	if (!isCredited) {
		GeneralDataManager::UpdateCoins(coinToAdd);
		// Paid now, shown as the coins land: what has not landed yet is held back.
		if (coins && coinToAdd > 0)
			coins->HoldBack(coinToAdd);
	}
	// Coins that were never made land with the payment.
	landing->landed += std::exchange(landing->nodeless, 0);
	ShowLanded(*landing);
	if (onComplete)
		onComplete();
}

void GameManager::StartCoinAnimFrom(
	const Ref<Node>& from, int coinToAdd, float delay, std::function<void()> onComplete, bool isCredited) {
	const Node* node = from.Get();
	const glm::vec2 start = node ? LayoutRect(GetWorld(), *node).Center() : glm::vec2(0);
	StartRoutine(CoinAnim(start, coinToAdd, delay, std::move(onComplete), isCredited));
}

int GameManager::CreditCoins(const int coins) {
	const int before = GeneralDataManager::CoinCount();
	GeneralDataManager::UpdateCoins(coins);
	const int credited = GeneralDataManager::CoinCount() - before;
	if (CoinPanel* panel = CoinPanel::Inst())
		panel->HoldBack(credited);
	return credited;
}

void GameManager::Show_Toast(const std::string& toastMessage) {
	if (Node* old = _toast.Get())
		GetWorld().DestroyAtEndOfFrame(*old);
	State().ToastMsg = toastMessage;
	Node* parent = canvasRt.Get();
	if (!parent || !toastTemplate) {
		_toast = {};
		return;
	}
	_toast = Ref<Node>(&GetWorld().Instantiate(toastTemplate, parent, "toast"));
}

Ref<Node> GameManager::CurrentToast() const { return _toast; }

bool ShowToast(const std::string& message) {
	GameManager* manager = GameManager::Inst();
	if (manager)
		manager->Show_Toast(message);
	return manager != nullptr;
}

void GameManager::Show_Rate_Popup() {
	++_ratePopUpLevel;
	if (GeneralDataManager::UserGiveRating() || !Is_Internet_Available())
		return;
	const Clock* clock = GetWorld().GetPlatform().clock;
	if (!clock)
		return;  // no clock to measure the days by: no offer
	const LocalTime now = clock->Now();
	// Absent on a fresh install; a damaged date is treated the same way, so the
	// offer still comes instead of the policy reading garbage. Read once: nothing
	// writes it between here and the count of days.
	std::optional<LocalTime> lastShown = GeneralDataManager::StoredLastRateShowDate();
	if (!lastShown) {
		lastShown = now - std::chrono::days(1);
		GeneralDataManager::SetLastRateShowDate(*lastShown);
	}
	if (_ratePopUpLevel < RateOfferFirstCall)
		return;
	const long long days = std::chrono::duration_cast<std::chrono::days>(now - *lastShown).count();
	if (std::llabs(days) < RateOfferDays)
		return;
	GeneralDataManager::SetLastRateShowDate(now);
	Show_Popup(Popup::RateUs, false);
}

bool GameManager::Is_Internet_Available() {
	const Links* links = World::HasRunning() ? World::Running().GetPlatform().links : nullptr;
	return !links || links->IsNetworkReachable();
}

void GameManager::Rate_Link_Open() {
	SettingPopUp::OpenWebPage(GeneralDataManager::AndroidLink(), "The store page");
	// Without a network the page may not load: the rating is not taken as given.
	if (Is_Internet_Available())
		GeneralDataManager::SetUserGiveRating(true);
}

void GameManager::Update() {
	World& world = GetWorld();
	if (!world.IsBackKeyDown())
		return;
	// A full-screen ad takes the key as the blocking panels do: nothing under it
	// opens or closes.
	if (IsShown(noClickPanel) || IsShown(adLoaderPanel) || AdsManager::IsFullScreenAdUp())
		return;
	// A feature's card is over everything: the back key closes it first.
	if (FeatureCards* cards = FeatureCards::Inst(); cards && cards->Open()) {
		cards->Close_Btn_Click();
		return;
	}
	const Screens screen = GeneralDataManager::ActiveScreen();
	if (!GeneralDataManager::ActivePopUpObj()) {
		Show_Popup(screen == Screens::Home ? Popup::Quit : Popup::Pause, true);
		return;
	}
	const std::vector<Popup>& list = GeneralDataManager::CurrentOpenedPopupList();
	if (!list.empty()) {
		const Popup top = list.back();
		// These four are closed only by their own buttons.
		if (top == Popup::RateUs || top == Popup::LevelComplete || top == Popup::GameOver ||
			top == Popup::DailyReward)
			return;
	}
	if (screen == Screens::Home && list.size() == 1)
		if (Node* panel = coinPanel.Get())
			panel->layer = CoinPanel::BehindPopupsLayer;
	HidePopUp();
}

}  // namespace quillrow
