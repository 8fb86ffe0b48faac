/*
 * Runs the second ad network's banner, interstitial and rewarded video and turns its reports into
 * state the rest of the game can read. Awake creates the listener objects, Start picks the ids for
 * the platform and initialises the network, and a successful initialisation requests a first load
 * of all three ads. The two full-screen ads load and show through LoadPlacement and ShowPlacement,
 * which hand the network a weak reference to the listener; its callbacks then update the ready
 * flags, the Showing text and AdsManager. Update has to keep calling DeliverReports on the network
 * every frame.
 */
#include "ads/FallbackAdsManager.h"

#include <iostream>

#include "ads/AdsManager.h"
#include "engine/World.h"
#include "facts/Toast.h"
#include "platform/links.h"

namespace quillrow {
namespace {

// The two flags AdsManager reads, one pair per World.
struct FallbackState {
	bool IsFallbackInterstitialLoad = false;
	bool IsFallbackRewardVideoLoad = false;
};

// The flags belong to the World running at the moment of the call, not to a manager object, so the
// static accessors work without a FallbackAdsManager instance.
FallbackState& State() { return World::Running().Storage<FallbackState>(); }

// May be null when the platform offers no second network, so callers test the result before using
// it.
SecondAds* NetworkOf(World& world) { return world.GetPlatform().secondAds; }

void SetShowing(const char* kind) {
	if (FallbackAdsManager* manager = FallbackAdsManager::Inst())
		manager->SetShowing(kind);
}

}  // namespace

// The manager hears the initialisation through this small listener, which the
// network holds weakly and which outlives nothing of the manager's.
class FallbackAdsManager::InitReports final : public SecondAdsInitListener {
public:
	explicit InitReports(FallbackAdsManager& manager) : _manager(&manager) {}
	void OnInitializationComplete() override {
		// The manager is looked up again for every report, and a report that arrives when it is
		// gone is dropped.
		if (FallbackAdsManager* m = _manager.Get())
			m->OnInitializationComplete();
	}
	void OnInitializationFailed(SecondAdsInitError error, const std::string& message) override {
		if (FallbackAdsManager* m = _manager.Get())
			m->OnInitializationFailed(error, message);
	}

private:
	Ref<FallbackAdsManager> _manager;
};

bool FallbackAdsManager::IsFallbackInterstitialLoad() { return State().IsFallbackInterstitialLoad; }
void FallbackAdsManager::SetIsFallbackInterstitialLoad(bool value) { State().IsFallbackInterstitialLoad = value; }
bool FallbackAdsManager::IsFallbackRewardVideoLoad() { return State().IsFallbackRewardVideoLoad; }
void FallbackAdsManager::SetIsFallbackRewardVideoLoad(bool value) { State().IsFallbackRewardVideoLoad = value; }

SecondAds* FallbackAdsManager::Network() const { return NetworkOf(GetWorld()); }

void FallbackAdsManager::Awake() {
	RegisterSingleton();
	// The listeners must be owned by a shared_ptr: they pass weak_from_this() to the network,
	// which would be empty for an object held any other way. They are made here so that they exist
	// before Start begins the initialisation that leads to the first loads.
	_interstitialAd = std::make_shared<FallbackInterstitialAd>();
	_rewardVideoAd = std::make_shared<FallbackRewardedAd>();
	_initReports = std::make_shared<InitReports>(*this);
}

void FallbackAdsManager::Start() {
	const Links* links = GetWorld().GetPlatform().links;
	// Without a links service the platform counts as not iOS, and the Android ids are used.
	const bool ios = links && links->PlatformName() == "IPhonePlayer";
	_appID = ios ? IOSAppID : AndroidAppID;
	_bannerID = ios ? IOSBannerID : AndroidBannerID;
	InterstitialID = ios ? IOSInterstitialID : AndroidInterstitialID;
	RewardVideoID = ios ? IOSRewardVideoID : AndroidRewardVideoID;
	const AdsManager* ads = AdsManager::Inst();
	// The ids are chosen before this call because the loads that follow a successful
	// initialisation read them. Without an AdsManager the test flag is passed as false.
	if (SecondAds* network = Network())
		network->Initialize(_appID, ads && ads->useTestId, _initReports);
}

void FallbackAdsManager::Update() {
	if (SecondAds* network = Network())
		network->DeliverReports();
}

void FallbackAdsManager::OnInitializationComplete() {
	Load_Banner_Ad();
	Load_Interstitial_Ad();
	Load_Reward_Ad();
}

void FallbackAdsManager::OnInitializationFailed(SecondAdsInitError error, const std::string& message) {
	std::cerr << InitFailedPrefix << SecondAdsInitErrorName(error) << " - " << message << "\n";
}

// --- Banner ----------------------------------------------------------------------------

void FallbackAdsManager::Load_Banner_Ad() {
	SecondAds* network = Network();
	if (!network)
		return;
	network->SetBannerPosition(false);
	// Both callbacks are empty because the outcome is not recorded here; ShowBannerAd asks the
	// network itself through IsBannerLoaded.
	network->LoadBanner(_bannerID, [] {}, [](const std::string&) {});
}

void FallbackAdsManager::ShowBannerAd() {
	SecondAds* network = Network();
	if (!network)
		return;
	// A banner that is not ready is only requested, not shown later by itself: the caller has to
	// call ShowBannerAd again once it has loaded.
	if (!network->IsBannerLoaded()) {
		Load_Banner_Ad();
		return;
	}
	// The primary network's banner is removed first, so that the two do not share the screen.
	if (AdsManager* ads = AdsManager::Inst())
		ads->DestroyBannerView();
	network->ShowBanner(_bannerID);
	_bannerShown = true;
}

void FallbackAdsManager::HideBannerAd() {
	// Being static, this can be called when no World exists, and World::Running() needs one.
	if (!World::HasRunning())
		return;
	if (SecondAds* network = NetworkOf(World::Running()))
		network->HideBanner();
	if (FallbackAdsManager* manager = Inst())
		manager->_bannerShown = false;
}

// The placement is a pointer to a member, so the id is read from the manager at the time of the
// call and is the one Start chose. Without a manager or a network the request is silently dropped
// and no listener callback follows.
void FallbackAdsManager::LoadPlacement(
	const std::string FallbackAdsManager::*placement, std::weak_ptr<SecondAdsLoadListener> listener) {
	FallbackAdsManager* manager = FallbackAdsManager::Inst();
	if (SecondAds* network = manager ? manager->Network() : nullptr)
		network->Load(manager->*placement, std::move(listener));
}

void FallbackAdsManager::ShowPlacement(const std::string FallbackAdsManager::*placement, const char* kind,
	std::weak_ptr<SecondAdsShowListener> listener) {
	FallbackAdsManager* manager = FallbackAdsManager::Inst();
	if (SecondAds* network = manager ? manager->Network() : nullptr) {
		// Set before Show, so that a report that clears the text again cannot be overwritten by a
		// late assignment.
		manager->SetShowing(kind);
		network->Show(manager->*placement, std::move(listener));
	}
}

// --- Interstitial ------------------------------------------------------------------------

void FallbackAdsManager::Load_Interstitial_Ad() { _interstitialAd->Load_Ad(); }

void FallbackAdsManager::Show_Interstitial_Ad() {
	_interstitialAd->Show_Ad();
	// The show is attempted whatever the flag says. When the flag is false afterwards, a load is
	// requested so that a later attempt can find an ad.
	if (!IsFallbackInterstitialLoad())
		Load_Interstitial_Ad();
}

void FallbackInterstitialAd::Load_Ad() {
	FallbackAdsManager::LoadPlacement(&FallbackAdsManager::InterstitialID, weak_from_this());
}

void FallbackInterstitialAd::Show_Ad() {
	FallbackAdsManager::ShowPlacement(&FallbackAdsManager::InterstitialID, "interstitial", weak_from_this());
}

void FallbackInterstitialAd::OnAdLoaded(const std::string&) { FallbackAdsManager::SetIsFallbackInterstitialLoad(true); }

// Nothing is retried here; the next load comes from a later Show_Interstitial_Ad or an outside
// call.
void FallbackInterstitialAd::OnAdFailedToLoad(const std::string&, const std::string&) {
	FallbackAdsManager::SetIsFallbackInterstitialLoad(false);
}

void FallbackInterstitialAd::OnShowFailure(const std::string&, const std::string&) {
	// No continuation runs: the button that asked does nothing this time.
	SetShowing("");
	FallbackAdsManager::SetIsFallbackInterstitialLoad(false);
}

void FallbackInterstitialAd::OnShowStart(const std::string&) {}
void FallbackInterstitialAd::OnShowClick(const std::string&) {}

void FallbackInterstitialAd::OnShowComplete(const std::string&, SecondAdsShowState) {
	SetShowing("");
	// Cleared first: the continuation may ask for the next interstitial at once.
	FallbackAdsManager::SetIsFallbackInterstitialLoad(false);
	// The game's continuation runs for every finish state, skipped ones included, since the state
	// is not looked at. The next ad is requested after it.
	if (AdsManager* ads = AdsManager::Inst())
		ads->Interstitial_Close();
	Load_Ad();
}

// --- Rewarded video ------------------------------------------------------------------------

void FallbackAdsManager::Load_Reward_Ad() { _rewardVideoAd->Load_Ad(); }

void FallbackAdsManager::Show_Reward_Ad() { _rewardVideoAd->Show_Ad(); }

void FallbackRewardedAd::Load_Ad() {
	FallbackAdsManager::LoadPlacement(&FallbackAdsManager::RewardVideoID, weak_from_this());
}

void FallbackRewardedAd::Show_Ad() {
	FallbackAdsManager::ShowPlacement(&FallbackAdsManager::RewardVideoID, "rewarded", weak_from_this());
}

void FallbackRewardedAd::OnAdLoaded(const std::string&) { FallbackAdsManager::SetIsFallbackRewardVideoLoad(true); }

void FallbackRewardedAd::OnAdFailedToLoad(const std::string&, const std::string&) {
	FallbackAdsManager::SetIsFallbackRewardVideoLoad(false);
}

void FallbackRewardedAd::OnShowFailure(const std::string&, const std::string&) {
	SetShowing("");
	FallbackAdsManager::SetIsFallbackRewardVideoLoad(false);
	// The toast appears only if the loader panel is still up, that is, while the player is visibly
	// waiting. It is tested before HideLoaderPanel, which would otherwise make the answer false.
	if (AdsManager::IsLoaderPanelUp())
		ShowToast("Ad Not Available!");
	AdsManager::HideLoaderPanel();
}

void FallbackRewardedAd::OnShowStart(const std::string&) {}
void FallbackRewardedAd::OnShowClick(const std::string&) {}

void FallbackRewardedAd::OnShowComplete(const std::string& placement, SecondAdsShowState state) {
	SetShowing("");
	FallbackAdsManager::SetIsFallbackRewardVideoLoad(false);
	const FallbackAdsManager* manager = FallbackAdsManager::Inst();
	// The flag and the Showing text are already cleared by now, so a report for another placement
	// still resets them but grants nothing.
	if (!manager || placement != manager->RewardVideoID)
		return;
	// Skipped or unknown: no reward, no new load; the panel stays until it hides itself.
	if (state != SecondAdsShowState::Completed)
		return;
	// The panel goes before the reward is given, and the next video is requested last.
	AdsManager::HideLoaderPanel();
	if (AdsManager* ads = AdsManager::Inst())
		ads->Give_Reward();
	Load_Ad();
}

}  // namespace quillrow
