#pragma once
// GameManager: decides what the player sees — which of the three screens is
// shown, which popups are open and in which order, the short toasts, the back
// key and when the player is asked to rate the game. It also holds the scene
// references other parts reach through it. The prices are in facts/GameFacts.h.
//
// Screens and popups never open one another directly: they call Show_Screen,
// Show_Popup, HidePopUp and HideAllPopUp here. Popups are made fresh from their
// templates when they open and destroyed when they close.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Singleton.h"
#include "progress/GeneralDataManager.h"

namespace quillrow {

class GameManager : public SingletonComponent<GameManager> {
public:
	using Screens = GeneralDataManager::Screens;
	using Popup = GeneralDataManager::Popup;

	// The coin flight's choreography.
	static constexpr int CoinFlightMinCoins = 8;
	static constexpr int CoinFlightMaxCoins = 11;
	static constexpr double CoinFlightGap = 0.05;  // between two coins leaving
	static constexpr double CoinFlightTime = 1.0;  // of one coin's flight
	static constexpr double CoinAddDelay = 0.8;    // from the last coin leaving to the amount added
	// Each coin's arc: its middle lies this share of the way's length off the
	// straight way, more or less by the coin's place in the table (so the coins fan out).
	static constexpr float CoinArcBow = 0.28f;
	static constexpr float CoinArcBowSpread = 0.12f;
	static constexpr std::array<float, 11> CoinArcSpread = {0, 0.8f, -0.6f, 0.4f, -1, 1, -0.3f, 0.6f, -0.8f, 0.2f, -0.5f};

	// The app is quitting (GeneralDataManager holds the flag).
	static bool IsQuittingGame();
	static void SetIsQuittingGame(bool value);
	static const std::string& ToastMsg();
	// The quit popup's yes: asks the front end (window or sim) to quit the app, which
	// then runs the app's quit handling (GeneralDataManager::OnAppQuit).
	static void QuitApp();
	static bool IsQuitRequested();

	// Common.
	Ref<Node> mainCam;        // has a Camera component
	Ref<Node> canvasRt;       // the full-screen interface root; toasts go here
	Ref<Node> animParent;     // flying coins are made here
	Ref<Node> adLoaderPanel;  // blocks input while a rewarded ad is fetched
	Ref<Node> noClickPanel;   // blocks input while an undo walks back or a win leads to its popup
	Ref<Node> coinPanel;
	Ref<Node> mainBg;
	Ref<Node> homeHarbour;  // the scenery behind the home screen
	Template coinObj;
	// Screens.
	Ref<Node> gamePlayScreen;
	Ref<Node> homeScreen;
	Ref<Node> launchScreen;
	Ref<Node> gamePlayUI;
	// Popups: the container, the toast and one template per popup kind.
	Ref<Node> popupsParent;
	Template toastTemplate;
	std::array<Template, PopupKindCount> popupTemplates;

	void Show_Screen(Screens activeScreen);
	void Show_Popup(Popup activePopup, bool isPreviousPopUpHide);
	void HidePopUp();
	void HideAllPopUp();
	// Closes this one popup if it is still open, wherever it is in the stack (a
	// coin flight closing the popup that started it); a popup gone already is left
	// alone, and nothing else closes.
	void ClosePopUp(const Ref<Node>& popup);
	void Show_Toast(const std::string& toastMessage);
	void Show_Rate_Popup();
	// The coin flight: after `delay`, 8 to 11 coins leave `startPos` (a point on the
	// interface canvas, origin bottom left) 0.05 s apart and fly in arcs
	// (CoinFlightPath) onto the coin panel's waypoints, 1 s each, each ticking as it
	// lands; "CoinCollect" plays as the last leaves, and 0.8 s later `coinToAdd` is
	// added and `onComplete` runs. The counter counts the amount up coin by coin as
	// they land. The caller starts it on the GameManager, so it outlives the popup
	// that asked for it; several may run at once, each adding its own amount.
	Routine CoinAnim(glm::vec2 startPos, int coinToAdd, float delay, std::function<void()> onComplete,
		bool isCredited = false);
	// The way of the flight's coin number `coin` (0 first): from `start` up over an
	// arc onto the first waypoint, then on through the others, as points for a
	// Catmull-Rom curve. Fixed by the coin's number, so it draws nothing at random.
	static std::vector<glm::vec3> CoinFlightPath(glm::vec2 start, const std::vector<glm::vec2>& waypoints, int coin);
	// One coin of a flight, made from coinObj inside `container` at `at` (canvas
	// units, origin bottom left); none without a coin template.
	Ref<Node> MakeFlyingCoin(Node& container, glm::vec2 at);
	// Flies `coin` from where it is in the arc of coin number `number` onto the
	// waypoints (CoinFlightTime); as it lands it ticks, `onLand` runs and the coin
	// goes. A coin destroyed on the way simply never lands.
	void FlyCoinHome(const Ref<Node>& coin, const std::vector<glm::vec2>& waypoints, int number,
		std::function<void()> onLand);
	// Starts CoinAnim on the manager from the centre of `from` on the canvas (the
	// origin when it has gone): what the popups that pay by coin flight call.
	// With `isCredited` the coins were credited already (CreditCoins) and the
	// flight's landing only shows them on the counter.
	void StartCoinAnimFrom(const Ref<Node>& from, int coinToAdd, float delay, std::function<void()> onComplete,
		bool isCredited = false);
	// A reward paid the moment it is granted, so that leaving the app while its coins
	// fly loses none: `coins` go to the store now and are held back from the counter
	// until a credited flight of them lands. Returns what the store took (it stops
	// at the largest balance).
	static int CreditCoins(int coins);
	static bool Is_Internet_Available();
	// Opens the game's page in the Android store; with a network present the player
	// counts as having rated, and the rating offer never comes again.
	static void Rate_Link_Open();
	// The toast on screen; none when it has gone.
	Ref<Node> CurrentToast() const;

	// Is `node` (or an ancestor of it) shown? Null reads as hidden.
	static bool IsShown(const Ref<Node>& node);

protected:
	void Update() override;  // the back key

private:
	// Closes the top popup without a sound (Show_Popup replacing it); true when one
	// was open.
	bool HideTopPopUp();
	int _ratePopUpLevel = 0;
	Ref<Node> _toast;
};

}  // namespace quillrow
