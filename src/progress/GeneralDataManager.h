#pragma once
// GeneralDataManager: the one holder of everything the game keeps between runs,
// and of the small app-wide state many parts of the game share (which screen is
// shown, which popups are open, the level being played).
//
// Stored values are never cached: every read goes to the preference store and
// every write goes straight to it. The one exception is the list of owned board
// themes, held in memory and written when the app is paused or quits.
//
// All members are static, so they work before and without the component; the
// "static" state lives in the running World (World::Storage), so each World
// (each test) starts from a clean slate.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Singleton.h"
#include "facts/GameFacts.h"
#include "level/LevelInfo.h"
#include "platform/clock.h"
#include "platform/prefs.h"

namespace quillrow {

class GeneralDataManager : public SingletonComponent<GeneralDataManager> {
public:
	// The screen and popup ids (facts/GameFacts.h), by their old names here.
	using Screens = quillrow::Screens;
	using Popup = quillrow::Popup;
	static const char* ScreenName(Screens s);  // "Launch", "Home", "GamePlay"
	static const char* PopupName(Popup p);     // "Setting", "Quit", ...
	// The other way round, for scripts; nothing for an unknown name.
	static std::optional<Screens> ScreenFromName(std::string_view name);
	static std::optional<Popup> PopupFromName(std::string_view name);

	static constexpr int TotalLevel = 458;
	static constexpr int RepeatLevel = 100;

	// --- Stored values (every call reads or writes the store) --------------------
	// Counters read back repaired to the nearest sound value: "CurrentLevel" at
	// least 1, "LoadingLevel" within 1..TotalLevel (see SetHighestLevelFile),
	// "CoinCount" at least 0 (and
	// "LifeCount" within 0..5, LifePanel). Increments stop at the integer's top.
	static int CurrentLevel();
	static void SetCurrentLevel(int value);
	// Setting a value above TotalLevel first flips IsPlayingMirror, then stores RepeatLevel.
	static int LoadingLevel();
	static void SetLoadingLevel(int value);
	// Test folders of level files number theirs past the catalogue (901, 902, ...);
	// a run on such a folder reads LoadingLevel as sound up to its highest file.
	static void SetHighestLevelFile(int number);
	static bool IsPlayingMirror();
	static void SetIsPlayingMirror(bool value);
	static int CoinCount();
	// Writes the balance as it is; spending and earning go through UpdateCoins.
	static void SetCoinCount(int value);
	static int CurrentTheme();
	static void SetCurrentTheme(int value);
	static int LastRewardDay();
	static void SetLastRewardDay(int value);
	static bool UserGiveRating();
	static void SetUserGiveRating(bool value);
	// The stored date; one day before now when it is absent or damaged (the rating
	// policy writes it before its first read, so that is only a safety net).
	static LocalTime LastRateShowDate();
	// The stored date when there is one that reads back; nothing when absent or damaged.
	static std::optional<LocalTime> StoredLastRateShowDate();
	static void SetLastRateShowDate(LocalTime value);

	// The local day of the year, 1 to 366, as "LastRewardDay" stores it.
	static int DayOfYear(LocalTime time);

	// Adds `amount` (negative to spend) to the stored coins and refreshes the coin
	// displays. Callers check the balance before they spend; the sum is held to
	// 0..INT_MAX all the same.
	static void UpdateCoins(int amount);
	// value + amount, held to lowest..INT_MAX: the counters' increments never wrap.
	static int AddClamped(int value, int amount, int lowest);

	// Loads "LevelInfo/Level_" + LoadingLevel into CurrentLevelData. On a missing or
	// damaged file it says so (stderr and the toast "Error"), leaves CurrentLevelData
	// empty and returns false; nothing stored changes.
	static bool LoadLevel();

	// --- App-wide state ---------------------------------------------------------------
	static std::shared_ptr<const LevelInfo>& CurrentLevelData();
	static std::vector<int>& PurchaseTheme();
	static std::vector<Popup>& CurrentOpenedPopupList();
	static Ref<Node>& ActivePopUpObj();
	static Ref<Node>& ActiveScreenObj();
	static Screens& ActiveScreen();
	static std::string& AndroidLink();
	static std::string& IOSLink();
	// The fields of the text resource "App_Details" (privacy address, support mail,
	// iOS store id), empty where missing.
	static const std::vector<std::string>& AppDetails();

	// One game step of the store for the scope of the returned object: the writes
	// made meanwhile (a won level and its reward, a purchase and what it bought)
	// reach the store together or not at all.
	[[nodiscard]] static PrefsStep Step();
	// Writes "PurchaseTheme" now: a purchase writes it with the coins paid for it.
	static void SavePurchaseTheme();
	// After a level and when the app goes to the background: the store may fold its
	// log back into its file.
	static void TidyStore();

	// What the player is told when the store stops taking the progress, and when it
	// takes it again (each said once per change, on a screen past the launch screen).
	static constexpr const char* NotSavingToast = "Progress is not being saved!";
	static constexpr const char* SavingAgainToast = "Progress is saved again!";

	// App life: writes "PurchaseTheme" (on pause), sets IsQuittingGame first and then
	// writes (on quit). Before the holder has loaded the list there is
	// nothing of the player's to write, and the stored text is left alone.
	static void OnAppPause();
	static void OnAppQuit();
	// Set once the app has begun to quit: what is torn down then skips new work.
	static bool IsQuittingGame();
	static void SetIsQuittingGame(bool value);

protected:
	void Awake() override;
	void Update() override;
	void OnDestroy() override;

private:
	// Whether the player was last told the progress is saved (they assume so at start).
	bool _toldSaving = true;
};

}  // namespace quillrow
