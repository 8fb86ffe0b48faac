#pragma once
// FeatureCards: one short card the first time each thing a board can hold turns up
// (tunnels, ropes, "?" passengers, reserved seats) and the first time each booster
// is unlocked, saying what it does.
//
// A card is not a popup: it stands apart from the popup stack, over everything on
// the board, so the popups, their order and their rules are untouched by it. While
// it is up it takes every tap and the back key; its button or the back key closes
// it. Each feature has a stored flag ("CardSeen<Feature>"), written when its card
// opens, so a card shows once, across restarts too.
//
// The cards run only in a game told to teach: the window and the browser are, the
// headless game is not unless a script says `teach on`. So the scripted scenarios,
// the soak and the level replays play exactly as before, and a script that teaches
// runs the very same code the window does.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace quillrow {

class GamePlay3D;
class Node;

class FeatureCards : public SingletonComponent<FeatureCards> {
public:
	enum class Feature { Tunnel, Rope, Secret, Reserved, Undo, AddPlace, Move };
	static constexpr int FeatureCount = 7;
	static const char* FeatureName(Feature f);  // "Tunnel", "Rope", ...
	static std::optional<Feature> FeatureFromName(std::string_view name);
	// The stored flag's key: "CardSeenTunnel", ...
	static std::string SeenKey(Feature f);
	static const char* Title(Feature f);
	static const char* Text(Feature f);
	// Drawn over the popups (5) and the coin panel (4 or 6), under the toast.
	static constexpr int CardLayer = 7;

	// The card, hidden, under the interface's root `canvas`.
	static void Build(Node& canvas);

	void SetTeaching(bool teach) { _teaching = teach; }
	bool IsTeaching() const { return _teaching; }
	// The card on screen, if any.
	std::optional<Feature> Open() const { return _open; }
	// Is a card up in the running World? (A tap on the board waits for it.)
	static bool IsCardOpen();

	void Close_Btn_Click();
	// Shows the feature's card now and marks it seen (what the board does the first
	// time the feature is on it).
	void Show(Feature f);

	Ref<Node> cardRoot;
	Ref<Node> titleTxt;
	Ref<Node> bodyTxt;

protected:
	void Update() override;  // opens the first unseen feature on the board

private:
	// Is the feature on this board (or, for a booster, unlocked at this level)?
	static bool IsPresent(Feature f, const GamePlay3D& board);
	bool IsSeen(Feature f);

	bool _teaching = false;
	std::optional<Feature> _open;
	unsigned _seen = 0;  // features known seen this run (the store is read once for each)
};

}  // namespace quillrow
