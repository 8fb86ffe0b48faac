#include "ads/AdsManager.h"

#include <string_view>
#include <utility>

#include "ads/FallbackAdsManager.h"
#include "board/GamePlay3D.h"
#include "boosters/GamePlayUI.h"
#include "engine/World.h"
#include "facts/GameFacts.h"
#include "facts/Toast.h"
#include "platform/links.h"
#include "platform/prefs.h"
#include "progress/AddLifePopUp.h"
#include "progress/GeneralDataManager.h"
#include "ui/DailyRewardPopUp.h"
#include "ui/FreeCoinPopUp.h"
#include "ui/GameOverPopUp.h"
#include "ui/GameManager.h"
#include "ui/LaunchScreen.h"
#include "ui/LevelCompletePopUp.h"

namespace quillrow {
namespace {


constexpr std::string_view SplashCountKey = "SplashInterstitialShowCount";
constexpr int SplashCountShown = 1;
constexpr int SplashCountDue = 2;

Prefs* Store() { return World::HasRunning() ? World::Running().GetPlatform().prefs : nullptr; }

bool IsOnLaunchScreen() { return GeneralDataManager::ActiveScreen() == Screens::Launch; }

bool IsIOS(World& world) {
	const Links* links = world.GetPlatform().links;
	return links && links->PlatformName() == "IPhonePlayer";
}

}  // namespace

int AdsManager::SplashInterstitialShowCount() {
	const Prefs* prefs = Store();
	return prefs ? prefs->GetInt(SplashCountKey, SplashCountShown) : SplashCountShown;
}

void AdsManager::SetSplashInterstitialShowCount(int value) {
	if (Prefs* prefs = Store())
		prefs->SetInt(SplashCountKey, value);
}

bool AdsManager::IsFullScreenAdUp() {
	const AdsManager* primary = Inst();
	const FallbackAdsManager* second = FallbackAdsManager::Inst();
	return (primary && primary->Showing()) || (second && !second->Showing().empty());
}

PrimaryAds* AdsManager::Network() const { return GetWorld().GetPlatform().ads; }

bool AdsManager::IsLoaderPanelUp() {
	const GameManager* manager = GameManager::Inst();
	return manager && GameManager::IsShown(manager->adLoaderPanel);
}

void AdsManager::HideLoaderPanel() {
	if (GameManager* manager = GameManager::Inst())
		if (Node* panel = manager->adLoaderPanel.Get())
			panel->SetShown(false);
}

void AdsManager::Start() {
	// The frame rate and the single finger are the front end's own on the desktop:
	// it draws at the display's rate and has one pointer, so TargetFrameRate and
	// the single-touch setting have nothing to set there.
	World& world = GetWorld();
	const bool ios = IsIOS(world);
	if (useTestId) {
		_bannerID = _testBannerID;
		_rewardVideoID = _testRewardVideoID;
		_interstitialID = _testInterstitialID;
		_splashInterstitialID = _testInterstitialID;
	} else {
		_bannerID = ios ? _iosBannerID : _androidBannerID;
		_rewardVideoID = ios ? _iosRewardVideoID : _androidRewardVideoID;
		_interstitialID = ios ? _iosInterstitialID : _androidInterstitialID;
		_splashInterstitialID = ios ? _splashIOSInterstitialID : _splashAndroidInterstitialID;
	}
	if (PrimaryAds* network = Network()) {
		if (ios)
			network->SetAppPauseWhileShowing(true);
		network->Initialize({});
	}

	// The launch interstitial comes on every other start: a start that reads 2
	// asks for one, and only its closing brings the count back to 1.
	const int count = SplashInterstitialShowCount();
	SetSplashInterstitialShowCount(SplashCountDue);
	if (count == SplashCountDue)
		Invoke(SplashRequestDelay, [this] { RequestAndLoadInterstitialAd(true); });
}

void AdsManager::Update() {
	if (PrimaryAds* network = Network())
		network->DeliverReports();
}

void AdsManager::OnDestroy() {
	_rewardAd.reset();
	FallbackAdsManager::HideBannerAd();
	DestroyBannerView();
	_interstitialAd.reset();
}

// --- Banner --------------------------------------------------------------------------

void AdsManager::RequestBannerAd() {
	PrimaryAds* network = Network();
	if (!network)
		return;
	DestroyBannerView();
	_bannerView = network->CreateBanner(_bannerID, network->AdaptiveBannerHeight(), false);
	const int request = ++_bannerRequest;
	const Ref<AdsManager> self(this);
	_bannerView->Load(
		requestKeyword,
		[self, request] {
			if (AdsManager* me = self.Get(); me && me->_bannerRequest == request)
				me->_bannerLoaded = true;
		},
		[self, request](const std::string&) {
			AdsManager* me = self.Get();
			if (!me || me->_bannerRequest != request)
				return;
			if (FallbackAdsManager* fallback = FallbackAdsManager::Inst())
				fallback->ShowBannerAd();
		});
}

void AdsManager::DestroyBannerView() {
	_bannerView.reset();
	_bannerLoaded = false;
	++_bannerRequest;
}

// --- Interstitials -------------------------------------------------------------------

void AdsManager::RequestAndLoadInterstitialAd(bool isSplash) {
	if (_interstitialAd && _interstitialAd->CanShowAd())
		return;
	PrimaryAds* network = Network();
	if (!network)
		return;
	_isRequestSend = true;
	const Ref<AdsManager> self(this);
	network->Load(AdKind::Interstitial, isSplash ? _splashInterstitialID : _interstitialID, requestKeyword,
		[self](std::unique_ptr<FullScreenAd> ad, const std::string&) {
			AdsManager* me = self.Get();
			if (!me)
				return;
			if (!ad) {
				// On the launch screen the second network's interstitial is tried.
				if (IsOnLaunchScreen())
					me->ShowInterstitialAd("Splash", {});
				return;
			}
			me->_interstitialAd = std::move(ad);
			me->Invoke(MainLoopDelay, [me] {
				if (IsOnLaunchScreen())
					me->ShowInterstitialAd("Splash", {});
			});
		});
}

void AdsManager::ShowInterstitialAd(const std::string& type, std::function<void()> callBack) {
	_interstitialType = type;
	if (_interstitialAd && _interstitialAd->CanShowAd()) {
		_isRequestSend = false;
		_interstitialCallBack = std::move(callBack);
		_showing = AdKind::Interstitial;
		const Ref<AdsManager> self(this);
		_interstitialAd->Show(
			{},
			[self] {
				if (AdsManager* me = self.Get())
					me->Interstitial_OnAdClosed();
			},
			[self](const std::string&) {
				// A failed showing runs no continuation: the button that asked does
				// nothing this time and finds no ad ready the next.
				if (AdsManager* me = self.Get())
					me->_showing.reset();
			});
		return;
	}
	FallbackAdsManager* fallback = FallbackAdsManager::Inst();
	if (fallback && !FallbackAdsManager::IsFallbackInterstitialLoad())
		fallback->Load_Interstitial_Ad();
	// Only an interstitial that is due (asked for and not shown since) comes from
	// the second network, and only one it has loaded already.
	if (fallback && FallbackAdsManager::IsFallbackInterstitialLoad() && _isRequestSend) {
		_isRequestSend = false;
		_interstitialCallBack = std::move(callBack);
		fallback->Show_Interstitial_Ad();
		return;
	}
	if (callBack)
		callBack();
}

void AdsManager::AfterInterstitial(const std::string& type, std::function<void()> then) {
	if (AdsManager* ads = Inst())
		ads->ShowInterstitialAd(type, std::move(then));
	else if (then)
		then();
}

void AdsManager::AfterInterstitial(const Component& owner, const std::string& type, std::function<void()> then) {
	const Ref<Node> open(&owner.GetNode());
	AfterInterstitial(type, [open, then = std::move(then)] {
		if (open && then)
			then();
	});
}

void AdsManager::Interstitial_OnAdClosed() {
	_showing.reset();
	Invoke(MainLoopDelay, [this] { Interstitial_Close(); });
}

void AdsManager::Interstitial_Close() {
	if (_interstitialType == "Splash") {
		SetSplashInterstitialShowCount(SplashCountShown);
		GameManager* manager = GameManager::Inst();
		if (manager && IsOnLaunchScreen() && GameManager::IsShown(manager->launchScreen))
			if (LaunchScreen* launch = manager->launchScreen.Get()->GetComponent<LaunchScreen>())
				launch->LoadNextScreen();
	}
	// Taken before it runs: a continuation runs once, whatever it starts.
	if (std::function<void()> callBack = std::exchange(_interstitialCallBack, nullptr))
		callBack();
}

// --- Rewarded videos -------------------------------------------------------------------

void AdsManager::RequestAndLoadRewardedAd(std::string_view type) {
	_rewardType = std::string(type);
	GameManager* manager = GameManager::Inst();
	if (manager)
		if (Node* panel = manager->adLoaderPanel.Get())
			panel->SetShown(true);
	const bool inHand = _rewardAd && _rewardAd->CanShowAd();
	if (!GameManager::Is_Internet_Available() && !inHand) {
		Invoke(OfflinePanelSeconds, [this] { HandleRewardedAdClosed(); });
		ShowToast("Check Network Connection!");
		return;
	}
	if (inHand) {
		ShowRewardedAd();
		return;
	}
	// A load in flight shows its ad when it comes, if the panel is still up; it
	// grants the type of the latest request.
	if (_isRewardRequestAlreadySend)
		return;
	PrimaryAds* network = Network();
	if (!network) {
		HideLoaderPanel();
		return;
	}
	_isRewardRequestAlreadySend = true;
	const int request = ++_rewardLoadRequest;
	_pendingRewardLoad = request;
	// Unanswered in time: no fill. An answer that comes later is not waited for.
	Invoke(RewardedLoadTimeout, [this, request] {
		if (_pendingRewardLoad != request)
			return;
		_pendingRewardLoad = 0;
		HandleRewardAdFailedToLoad();
	});
	const Ref<AdsManager> self(this);
	network->Load(AdKind::Rewarded, _rewardVideoID, requestKeyword,
		[self, request](std::unique_ptr<FullScreenAd> ad, const std::string&) {
			AdsManager* me = self.Get();
			if (!me || me->_pendingRewardLoad != request)
				return;
			me->_pendingRewardLoad = 0;
			if (!ad) {
				me->Invoke(MainLoopDelay, [me] { me->HandleRewardAdFailedToLoad(); });
				return;
			}
			me->_rewardAd = std::move(ad);
			// Loaded after the panel went (12 s): the ad waits for the next request.
			if (IsLoaderPanelUp())
				me->ShowRewardedAd();
		});
}

void AdsManager::ShowRewardedAd() {
	if (!_rewardAd || !_rewardAd->CanShowAd()) {
		ShowToast("Rewarded ad is not ready yet.");
		HideLoaderPanel();
		return;
	}
	_showing = AdKind::Rewarded;
	const Ref<AdsManager> self(this);
	_rewardAd->Show(
		[self] {
			if (AdsManager* me = self.Get())
				me->Invoke(MainLoopDelay, [me] { me->Give_Reward(); });
		},
		[self] {
			if (AdsManager* me = self.Get())
				me->HandleRewardedAdClosed();
		},
		[self](const std::string&) {
			if (AdsManager* me = self.Get())
				me->HandleRewardedAdShowFailed();
		});
}

void AdsManager::HandleRewardedAdClosed() {
	_showing.reset();
	_isRewardRequestAlreadySend = false;
	HideLoaderPanel();
}

// A rewarded ad that could not be shown ends the request as the second network's
// does: the player hears why, the panel goes, and the next request loads afresh
// (otherwise the request would count as in flight for the rest of the run).
void AdsManager::HandleRewardedAdShowFailed() {
	_showing.reset();
	_isRewardRequestAlreadySend = false;
	if (IsLoaderPanelUp())
		ShowToast("Ad Not Available!");
	HideLoaderPanel();
}

void AdsManager::HandleRewardAdFailedToLoad() {
	_isRewardRequestAlreadySend = false;
	if (IsLoaderPanelUp()) {
		FallbackAdsManager* fallback = FallbackAdsManager::Inst();
		if (fallback && FallbackAdsManager::IsFallbackRewardVideoLoad()) {
			// The panel stays up; the second network hides it when its ad completes.
			fallback->Show_Reward_Ad();
			return;
		}
		if (fallback)
			fallback->Load_Reward_Ad();
		ShowToast("Ad Not Available!");
	}
	HideLoaderPanel();
}

// --- Rewards -------------------------------------------------------------------------

namespace {

// The board's in-game controls, when they are up: a booster bought by an ad is
// used only on the board it was bought for.
GamePlayUI* ControlsOnBoard() {
	GamePlayUI* controls = GamePlayUI::Inst();
	return controls && controls->IsActiveAndEnabled() ? controls : nullptr;
}

void AddWaitingPlace() {
	if (GamePlay3D* board = GamePlay3D::Inst())
		board->AddWaitingArea();
}

// Every reward type the game asks for, and the one call that grants it. For every
// type the target is the instance that is open now; when it has closed meanwhile,
// nothing is granted.
struct RewardGrant {
	std::string_view type;
	void (*grant)(World& world);
};

constexpr RewardGrant RewardGrants[] = {
	{RewardType::UndoOnAd, [](World&) {
		 if (GamePlayUI* controls = ControlsOnBoard())
			 controls->DoUndo();
	 }},
	{RewardType::MoveOnAd, [](World&) {
		 if (GamePlayUI* controls = ControlsOnBoard())
			 controls->DoMove(false);
	 }},
	{RewardType::AddPlaceOnAd, [](World&) {
		 if (ControlsOnBoard())
			 AddWaitingPlace();
	 }},
	{RewardType::FreeLifeOnAd, [](World&) {
		 if (AddLifePopUp* popup = AddLifePopUp::Open())
			 popup->GiveOneLife();
	 }},
	{RewardType::DoubleRewardOnAd, [](World& world) {
		 if (LevelCompletePopUp* popup = world.FindFirst<LevelCompletePopUp>())
			 popup->OnDoubleReward();
	 }},
	{RewardType::DoubleDailyRewardOnAd, [](World& world) {
		 if (DailyRewardPopUp* popup = world.FindFirst<DailyRewardPopUp>())
			 popup->GetDoubleReward();
	 }},
	{RewardType::FreeCoinsOnAd, [](World& world) {
		 if (FreeCoinPopUp* popup = world.FindFirst<FreeCoinPopUp>())
			 popup->OnAdClose();
	 }},
	// The continue, granted once by the open game-over popup: the coin panel goes
	// back behind the popups, the board gets its extra place and the popup closes.
	{RewardType::ContinueOnGameOver, [](World& world) {
		 if (GameOverPopUp* popup = world.FindFirst<GameOverPopUp>())
			 popup->ContinueOnAd();
	 }},
};

}  // namespace

void AdsManager::Give_Reward() {
	// A type with no grant (only a script can ask for one) pays nothing.
	for (const RewardGrant& reward : RewardGrants)
		if (reward.type == _rewardType) {
			reward.grant(GetWorld());
			return;
		}
}

}  // namespace quillrow
