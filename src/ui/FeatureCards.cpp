/*
 * Teaches each board feature and booster with a one-time card. While teaching is on and no card is
 * up, Update looks on a resting board for the first feature that is present and unseen, and hands
 * it to Show. Show records the feature in the `_seen` bits and in the store, fills in the words
 * and reveals the card. Closing the card clears `_open`, which lets a later Update open the next
 * one. Build has to run first, since it creates the controller and the nodes that Show writes to.
 */
#include "ui/FeatureCards.h"

#include "audio/SoundManager.h"
#include "board/BoatController.h"
#include "board/FloorTileController.h"
#include "board/GamePlay3D.h"
#include "board/PlayerController.h"
#include "boosters/GamePlayUI.h"
#include "engine/World.h"
#include "platform/prefs.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/PopupFrame.h"
#include "ui/Widgets.h"

namespace quillrow {
namespace {

using Feature = FeatureCards::Feature;

constexpr glm::vec2 CardSize{900, 860};

struct CardWords {
	const char* name;
	const char* title;
	const char* text;
};
// Indexed by the Feature value, so the rows must stand in the enum's order and number
// FeatureCount. The first word of a row is also part of its stored key: changing it makes players
// who have seen that card see it again.
constexpr CardWords Words[FeatureCards::FeatureCount] = {
	{"Tunnel", "Tunnels", "A tunnel lets its passengers out one at a time onto the cell it faces. Its number is how many are still inside."},
	{"Rope", "Tied Up", "A passenger in ropes cannot move until two of its neighbours have walked away."},
	{"Secret", "Mystery Passengers", "A \"?\" passenger shows its colour only once a free path opens in front of it."},
	{"Reserved", "Reserved Seats", "A boat with a flag keeps seats for the passengers with a golden band: they board it first, and the others wait."},
	{"Undo", "Undo Unlocked", "Undo sends the last passenger you put in the waiting row back to where it stood."},
	{"AddPlace", "Extra Slots Unlocked", "Opens a second waiting row for this level, when the first is filling up."},
	{"Move", "Move Unlocked", "Pick any passenger and it jumps straight into the docked boat, whatever its colour."},
};

// Null when no World is running or the platform has no prefs; seen flags then live only in
// `_seen`.
Prefs* Store() { return World::HasRunning() ? World::Running().GetPlatform().prefs : nullptr; }

}  // namespace

const char* FeatureCards::FeatureName(const Feature f) { return Words[static_cast<int>(f)].name; }
const char* FeatureCards::Title(const Feature f) { return Words[static_cast<int>(f)].title; }
const char* FeatureCards::Text(const Feature f) { return Words[static_cast<int>(f)].text; }
// The match is exact, including case; an unknown name gives an empty optional.
std::optional<Feature> FeatureCards::FeatureFromName(const std::string_view name) {
	for (int i = 0; i < FeatureCount; ++i)
		if (name == Words[i].name)
			return static_cast<Feature>(i);
	return std::nullopt;
}

std::string FeatureCards::SeenKey(const Feature f) { return std::string("CardSeen") + FeatureName(f); }

void FeatureCards::Build(Node& canvas) {
	World& world = canvas.GetWorld();
	Node& root = world.CreateNode("featureCard", &canvas);
	root.layer = CardLayer;
	Node& panel = MakePopupFrame(root, "", CardSize);
	root.SetShown(false);
	// The controller gets a node of its own beside the card, not on it, so hiding the card leaves
	// the controller's node shown.
	FeatureCards& cards = world.CreateNode("FeatureCards", &canvas).AddComponent<FeatureCards>();
	cards.cardRoot = Ref<Node>(&root);
	cards.titleTxt = Ref<Node>(panel.Find("title"));
	cards.bodyTxt = Ref<Node>(&MakeText(panel, "text", "", {0, 60}, {780, 380}, 56, palette::Body));
	MakeButton(panel, "FeatureCards.Close_Btn_Click", "Got It", {0, -290}, {420, 150}, palette::Go,
		BindHandler(cards, &FeatureCards::Close_Btn_Click));
}

bool FeatureCards::IsCardOpen() {
	const FeatureCards* cards = Inst();
	return cards && cards->_open.has_value();
}

void FeatureCards::Close_Btn_Click() {
	// Closing with no card up does nothing, so a repeated call is harmless.
	if (!_open)
		return;
	_open.reset();
	if (Node* root = cardRoot.Get())
		root->SetShown(false);
}

// The first four features are looked for on the board itself, the boosters only by comparing the
// current level with their unlock level. Refs in the board's lists may be empty, so each is tested
// before use.
bool FeatureCards::IsPresent(const Feature f, const GamePlay3D& board) {
	switch (f) {
		case Feature::Tunnel:
			for (const Ref<FloorTileController>& tile : board.AllFloor)
				if (tile && tile->HasTunnel())
					return true;
			return false;
		case Feature::Rope:
		case Feature::Secret:
			for (const Ref<PlayerController>& p : board.AllPlayers)
				if (p && (f == Feature::Rope ? p->IsChained() : p->IsSecret()))
					return true;
			return false;
		case Feature::Reserved:
			for (const Ref<BoatController>& boat : board.Boats())
				if (boat && boat->MyData.reservedCount > 0)
					return true;
			return false;
		case Feature::Undo: return GeneralDataManager::CurrentLevel() >= GamePlayUI::UndoUnlockLevel;
		case Feature::AddPlace: return GeneralDataManager::CurrentLevel() >= GamePlayUI::AddPlaceUnlockLevel;
		case Feature::Move: return GeneralDataManager::CurrentLevel() >= GamePlayUI::MoveUnlockLevel;
	}
	return false;
}

// A flag found in the store is copied into `_seen`, so later calls answer from the bit. A flag not
// found is not remembered, and the store is asked again next time. Secret, for example, has value
// 2 and so uses bit 4.
bool FeatureCards::IsSeen(const Feature f) {
	const unsigned bit = 1u << static_cast<unsigned>(f);
	if (_seen & bit)
		return true;
	const Prefs* prefs = Store();
	if (prefs && prefs->GetInt(SeenKey(f), 0) == 1)
		_seen |= bit;
	return (_seen & bit) != 0;
}

// Checks neither teaching, nor the seen flag, nor whether a card is already up: called during
// another card, it replaces that card's words and `_open`.
void FeatureCards::Show(const Feature f) {
	_open = f;
	_seen |= 1u << static_cast<unsigned>(f);
	// Marked seen as it opens: leaving the game with the card up does not show it again.
	if (Prefs* prefs = Store())
		prefs->SetInt(SeenKey(f), 1);
	if (Node* title = titleTxt.Get(); title && title->text)
		title->text->text = Title(f);
	if (Node* body = bodyTxt.Get(); body && body->text)
		body->text->text = Text(f);
	if (Node* root = cardRoot.Get())
		root->SetShown(true);
	PlaySound("Unlock");
}

void FeatureCards::Update() {
	// Seven features give 127, all seven low bits set; once `_seen` reaches it, Update stops here
	// for the rest of the run.
	constexpr unsigned All = (1u << FeatureCount) - 1;
	if (!_teaching || _open || _seen == All)
		return;
	// Only on a board at rest from the player's side: no popup, no win on its way.
	if (GeneralDataManager::ActiveScreen() != GeneralDataManager::Screens::GamePlay)
		return;
	if (!GeneralDataManager::CurrentOpenedPopupList().empty())
		return;
	const GameManager* gm = GameManager::Inst();
	if (gm && GameManager::IsShown(gm->noClickPanel))
		return;
	const GamePlay3D* board = GamePlay3D::Inst();
	if (!board || !board->HasBuilt())
		return;
	// Goes in enum order and opens at most one card per call: a board with both tunnels and ropes
	// shows the tunnel card, then the rope card after the first is closed. The cheap bit test
	// comes first and the store last, so the store is read only for features that are present.
	for (int i = 0; i < FeatureCount; ++i) {
		const Feature f = static_cast<Feature>(i);
		if (!(_seen & (1u << i)) && IsPresent(f, *board) && !IsSeen(f)) {
			Show(f);
			return;
		}
	}
}

}  // namespace quillrow
