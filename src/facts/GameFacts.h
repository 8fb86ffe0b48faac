#pragma once
// The game's shared facts and ids: the numbers and names several rooms of the
// game must agree on, each written once. This header stands below every manager
// and includes only the standard library, so a room that needs a price, the seats
// of a boat or a popup's id reads it here instead of including the manager that
// happens to use it.

#include <string_view>

namespace quillrow {

// --- The board -------------------------------------------------------------------
// Every boat seats this many passengers; a level record's passengerCapacity does
// not change it.
inline constexpr int SeatsPerBoat = 3;
// Board rows from the dock up: y = 0 and 1 are the waiting rows, y = 2 the exit row
// the passengers leave by, and the level's first layout row is board row 3.
inline constexpr int ExitRow = 2;
inline constexpr int FirstLevelRow = 3;
// The board's looks, themes 0 to 5; theme 0 is owned from the start.
inline constexpr int ThemeCount = 6;

// --- Prices and fixed rewards, in coins ---------------------------------------------
inline constexpr int FreeCoins = 100;               // the free-coin popup's gift
inline constexpr int GameOverContinuePrice = 500;   // the game-over popup's continue
inline constexpr int UndoPrice = 200;
inline constexpr int AddPlacePrice = 700;           // the extra waiting place
inline constexpr int MovePrice = 500;
inline constexpr int RefillPrice = 100;             // per missing life

// --- Screens and popups ------------------------------------------------------------
enum class Screens { Launch = 0, Home = 1, GamePlay = 2 };
enum class Popup {
	Setting = 0,
	Quit = 1,
	RateUs = 2,
	LevelComplete = 3,
	GameOver = 4,
	Pause = 5,
	FreeCoin = 6,
	AddLife = 7,
	Theme = 8,
	DailyReward = 9,
};
inline constexpr int PopupKindCount = 10;

// --- Reward types --------------------------------------------------------------------
// What a rewarded ad pays for. Every request names one of these, and
// AdsManager::Give_Reward holds the one grant of each.
namespace RewardType {
inline constexpr std::string_view UndoOnAd = "UndoOnAd";
inline constexpr std::string_view MoveOnAd = "MoveOnAd";
inline constexpr std::string_view AddPlaceOnAd = "AddPlaceOnAd";
inline constexpr std::string_view FreeLifeOnAd = "FreeLifeOnAd";
inline constexpr std::string_view DoubleRewardOnAd = "DoubleRewardOnAd";
inline constexpr std::string_view DoubleDailyRewardOnAd = "DoubleDailyRewardOnAd";
inline constexpr std::string_view FreeCoinsOnAd = "FreeCoinsOnAd";
inline constexpr std::string_view ContinueOnGameOver = "ContinueOnGameOver";
}  // namespace RewardType

}  // namespace quillrow
