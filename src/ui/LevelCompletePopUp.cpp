#include "ui/LevelCompletePopUp.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "board/GamePlay3D.h"
#include "engine/Interface.h"
#include "engine/Random.h"
#include "engine/UiBuilders.h"
#include "facts/GameFacts.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/LevelEndCommon.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

// The prize is revealed after the popup opens: the picture over it twinkles in
// first, then the coin comes up with its chord, each with its sound.
constexpr float EmojiRevealSeconds = 0.25f;
constexpr float RewardRevealSeconds = 0.5f;
constexpr float RewardTextRevealSeconds = 0.6f;
// Once "+N" has come up and settled, the reward's coins leave it for the counter,
// a fixed number (the win's flight draws nothing at random, so the game's later
// draws stay as they were), in the arcs of every coin flight. They are the popup's
// own: drawn over the counter, and gone with the popup.
constexpr double RewardFlightSeconds = 0.9;
constexpr int RewardFlightCoins = 10;
constexpr int RewardCoinsLayer = CoinPanel::InFrontOfPopupsLayer + 1;

// The reward table: 14 for the first level, then the level number plus 13 up to
// 32, a flat 28 from 20 on, a little more from 50 and from 100.
constexpr int FirstLevelReward = 14;
constexpr int EarlyLevelBonus = 13;
constexpr int FlatReward = 28;
constexpr int SeniorReward = 32;

// The ad button breathes until the reward has been doubled.
constexpr double PulseSeconds = 1.1;
constexpr float PulseScale = 0.07f;

class AdButtonPulse final : public Component {
public:
	void Stop() {
		SetEnabled(false);
		// Update no longer runs once disabled, so without this the button would stay at whatever
		// size the last frame gave it.
		GetNode().SetLocalScale({1, 1, 1});
	}

protected:
	void Update() override {
		const double phase = GetWorld().Time() / PulseSeconds * 2 * std::numbers::pi;
		const float s = 1.0f + PulseScale * static_cast<float>(std::sin(phase));
		GetNode().SetLocalScale({s, s, 1});
	}
};

const std::vector<std::string> EmojiPictures = {"UI/Star", "UI/Heart", "UI/Gift"};
const std::vector<std::string> RewardCoinPictures = {"UI/Coin"};

int PickPicture(size_t count, Random& random) {
	return count == 0 ? -1 : random.Range(0, static_cast<int>(count));
}

std::string PictureAt(const std::vector<std::string>& pictures, int index) {
	return index >= 0 && static_cast<size_t>(index) < pictures.size() ? pictures[static_cast<size_t>(index)]
	                                                                   : std::string();
}

// What one showing of the popup draws, in the order it draws it: the two
// pictures, then the reward for the advanced "LoadingLevel".
struct WinDraw {
	int emoji = -1;
	int coin = -1;
	int reward = 0;
};

WinDraw DrawWin(Random& random) {
	WinDraw draw;
	draw.emoji = PickPicture(EmojiPictures.size(), random);
	draw.coin = PickPicture(RewardCoinPictures.size(), random);
	draw.reward = LevelCompletePopUp::LevelReward(GeneralDataManager::LoadingLevel(), random);
	return draw;
}

// The win recorded and paid, waiting for its popup.
struct RecordedWin {
	std::optional<WinDraw> draw;
	int number = 0;  // wins recorded in this World
	int held = 0;    // of its reward, held back from the counter until its popup takes it
};

// The counter shows `coins` it held back.
void ShowOnCounter(const int coins) {
	if (coins > 0)
		if (CoinPanel* panel = CoinPanel::Inst())
			panel->Release(coins);
}

}  // namespace

void LevelCompletePopUp::RecordWin() {
	ShowWaitingWin();
	RecordedWin& recorded = World::Running().Storage<RecordedWin>();
	int paid = 0;
	{
		const PrefsStep step = GeneralDataManager::Step();
		GeneralDataManager::SetCurrentLevel(GeneralDataManager::AddClamped(GeneralDataManager::CurrentLevel(), 1, 1));
		GeneralDataManager::SetLoadingLevel(GeneralDataManager::LoadingLevel() + 1);
		const WinDraw draw = DrawWin(World::Running().GetRandom());
		const int before = GeneralDataManager::CoinCount();
		GeneralDataManager::UpdateCoins(draw.reward);
		paid = GeneralDataManager::CoinCount() - before;
		recorded.draw = draw;
		++recorded.number;
	}
	GeneralDataManager::TidyStore();
	// The store has the reward; the counter shows it only as its coins fly in from
	// the popup, once the popup has revealed it.
	if (CoinPanel* panel = CoinPanel::Inst(); panel && paid > 0) {
		panel->HoldBack(paid);
		recorded.held = paid;
	}
}

void LevelCompletePopUp::ShowWaitingWin() {
	ShowOnCounter(std::exchange(World::Running().Storage<RecordedWin>().held, 0));
}

std::optional<LevelCompletePopUp::Win> LevelCompletePopUp::WaitingWin() {
	const RecordedWin& recorded = World::Running().Storage<RecordedWin>();
	if (!recorded.draw)
		return std::nullopt;
	return Win{recorded.number, recorded.draw->reward};
}

// Takes the level number after the win has advanced it, so 2 means the first level was won. The
// tests run upwards and each relies on those before it: 3 pays 16, 19 pays 32, and 20 falls back
// to 28.
int LevelCompletePopUp::LevelReward(int loadingLevel, Random& random) {
	if (loadingLevel <= 2)
		return FirstLevelReward;
	if (loadingLevel < 20)
		return loadingLevel + EarlyLevelBonus;
	if (loadingLevel < 50)
		return FlatReward;
	// With Range's upper bound left out this pays 29 or 30, and the last case pays 33 to 36.
	if (loadingLevel < 100)
		return FlatReward + random.Range(1, 3);
	return SeniorReward + random.Range(1, 5);
}

int LevelCompletePopUp::LevelWon() {
	// The board knows the level it recorded as won; that number stays right where
	// the counter could not move on (at the largest level number). Opened with no
	// win recorded, the popup names the level before the current one.
	const GamePlay3D* board = GamePlay3D::Inst();
	if (board && board->WonLevel() > 0 && GeneralDataManager::ActiveScreen() == Screens::GamePlay)
		return board->WonLevel();
	return GeneralDataManager::CurrentLevel() - 1;
}

void LevelCompletePopUp::Build(Node& root) {
	Node& panel = MakePopupFrame(root, "Level Complete!", {900, 1240});
	LevelCompletePopUp& popup = root.AddComponent<LevelCompletePopUp>();
	popup.levelNum = Ref<Node>(&MakeText(panel, "levelNum", "", {0, 400}, {840, 110}, 64, palette::Body));
	popup.emojiImg = Ref<Node>(&MakePanel(panel, "emojiImg", {0, 190}, {240, 240}, palette::White, 0));
	popup.emojiImg.Get()->image->catchesTaps = false;
	popup.rewardCoinImg = Ref<Node>(&MakePanel(panel, "rewardCoinImg", {-110, -20}, {120, 120}, palette::White, 0));
	popup.rewardCoinImg.Get()->image->catchesTaps = false;
	popup.coinObj = popup.rewardCoinImg;
	popup.rewardTxt = Ref<Node>(&MakeText(panel, "rewardTxt", "", {70, -20}, {260, 130}, 96, palette::Title));
	popup.emojiSp = EmojiPictures;
	popup.rewardCoinSp = RewardCoinPictures;
	// The prize is revealed after the popup: first the gift, then what it holds.
	popup.emojiImg.Get()->revealDelay = EmojiRevealSeconds;
	popup.rewardCoinImg.Get()->revealDelay = RewardRevealSeconds;
	popup.rewardTxt.Get()->revealDelay = RewardTextRevealSeconds;
	// The reward's coins fly from here, in front of the counter.
	Node& flight = MakeFullRect(root, "rewardCoins");
	flight.layer = RewardCoinsLayer;
	popup.rewardCoins = Ref<Node>(&flight);

	Node& ad = level_end::MakeIconButton(panel, "LevelCompletePopUp.Ad_Btn_Click", "   Claim x2", "Ad",
		{0, -175}, {600, 150}, palette::Warn, BindHandler(popup, &LevelCompletePopUp::Ad_Btn_Click));
	ad.AddComponent<AdButtonPulse>();
	popup.adBtn = Ref<Node>(&ad);
	level_end::MakeIconButton(panel, "LevelCompletePopUp.Next_Btn_Click", "   Next", "Next", {0, -340},
		{600, 150}, palette::Go, BindHandler(popup, &LevelCompletePopUp::Next_Btn_Click));
	// Well inside the panel, its foot too.
	Node& home = MakeButton(panel, "LevelCompletePopUp.Home_Btn_Click", "", {0, -495}, {130, 130}, palette::Calm,
		BindHandler(popup, &LevelCompletePopUp::Home_Btn_Click));
	MakeIcon(home, "icon", "Home", {0, 0}, {90, 90});
}

void LevelCompletePopUp::Awake() {
	level_end::RequestInterstitialForLevel(GeneralDataManager::CurrentLevel());
	level_end::SetCoinPanelOrder(CoinPanel::InFrontOfPopupsLayer);
	if (Node* text = levelNum.Get(); text && text->text)
		text->text->text = "Level " + std::to_string(LevelWon());
	// The win already paid its reward (held back from the counter); without one the
	// popup pays now, and holds it back the same way.
	RecordedWin& recorded = GetWorld().Storage<RecordedWin>();
	const bool paid = recorded.draw.has_value();
	const WinDraw draw = paid ? *recorded.draw : DrawWin(GetWorld().GetRandom());
	_winNumber = paid ? recorded.number : 0;
	_heldOnCounter = paid ? std::exchange(recorded.held, 0) : 0;
	recorded.draw.reset();
	if (Node* img = emojiImg.Get(); img && img->image)
		img->image->picture = PictureAt(emojiSp, draw.emoji);
	if (Node* img = rewardCoinImg.Get(); img && img->image)
		img->image->picture = PictureAt(rewardCoinSp, draw.coin);
	_levelReward = draw.reward;
	if (Node* text = rewardTxt.Get(); text && text->text)
		text->text->text = "+" + std::to_string(_levelReward);
	if (!paid)
		_heldOnCounter = GameManager::CreditCoins(_levelReward);
	// The prize is revealed as its pictures come up (their own delays above).
	if (SoundManager* sound = SoundManager::Inst()) {
		sound->Play("Star", false, EmojiRevealSeconds);
		sound->Play("RewardReveal", false, RewardRevealSeconds);
	}
}

void LevelCompletePopUp::Start() { StartRoutine(FlyTheReward()); }

Routine LevelCompletePopUp::FlyTheReward() {
	co_await Seconds(RewardFlightSeconds);
	GameManager* manager = GameManager::Inst();
	const CoinPanel* panel = CoinPanel::Inst();
	Node* container = rewardCoins.Get();
	const Node* from = coinObj.Get();
	if (!manager || !panel || !container || !from) {
		ShowOnCounter(std::exchange(_heldOnCounter, 0));
		co_return;
	}
	const std::vector<glm::vec2> waypoints = panel->GetCoinPos();
	const glm::vec2 start = LayoutRect(GetWorld(), *from).Center();
	// Each coin that lands shows its share of the reward on the counter; the last
	// shows what is left, so the counter ends on the balance.
	for (int i = 0; i < RewardFlightCoins; ++i) {
		const Ref<Node> coin = manager->MakeFlyingCoin(*container, start);
		co_await Seconds(GameManager::CoinFlightGap);
		if (!coin) {
			ShowOnCounter(std::exchange(_heldOnCounter, 0));
			co_return;
		}
		const int coinsLeft = RewardFlightCoins - i;
		const Ref<Node> self(&GetNode());
		manager->FlyCoinHome(coin, waypoints, i, [self, coinsLeft] {
			LevelCompletePopUp* popup = self ? self->GetComponent<LevelCompletePopUp>() : nullptr;
			if (!popup)
				return;
			const int share = popup->_heldOnCounter / coinsLeft;
			popup->_heldOnCounter -= share;
			ShowOnCounter(share);
		});
	}
}

// Closed before its coins have all landed (or before they left): the counter
// shows the whole balance at once, and the coins go with the popup.
void LevelCompletePopUp::OnDestroy() { ShowOnCounter(std::exchange(_heldOnCounter, 0)); }

void LevelCompletePopUp::Ad_Btn_Click() {
	if (AdsManager* ads = AdsManager::Inst())
		ads->RequestAndLoadRewardedAd(RewardType::DoubleRewardOnAd);
}

void LevelCompletePopUp::OnDoubleReward() {
	// Doubled once: a second ad, asked for in the moment before the first one's grant
	// turned the button off, grants nothing.
	if (_isDoubled)
		return;
	_isDoubled = true;
	// Only the text doubles; the flight adds one more _levelReward, as Awake has paid the first. A
	// reward of 14 reads "+28", with 14 paid on opening and 14 by the flight.
	if (Node* text = rewardTxt.Get(); text && text->text)
		text->text->text = "+" + std::to_string(2 * _levelReward);
	// Started on the manager: the coins still land if the popup closes first.
	if (GameManager* manager = GameManager::Inst())
		manager->StartCoinAnimFrom(coinObj, _levelReward, 0, {});
	if (Node* button = adBtn.Get()) {
		if (button->button)
			button->button->interactable = false;
		if (AdButtonPulse* pulse = button->GetComponent<AdButtonPulse>())
			pulse->Stop();
	}
}

void LevelCompletePopUp::Next_Btn_Click() {
	AdsManager::AfterInterstitial(*this, "LevelComp", level_end::BuildBoardAndClose);
}

void LevelCompletePopUp::Home_Btn_Click() {
	AdsManager::AfterInterstitial(*this, "LevelComp", [] {
		if (GameManager* manager = GameManager::Inst()) {
			manager->Show_Screen(Screens::Home);
			manager->HidePopUp();
		}
	});
}

}  // namespace quillrow
