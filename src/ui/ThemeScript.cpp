/*
 * Adds one dump field, "themes", that sets the stored theme state beside what is on the screen.
 * The current and owned themes come from GeneralDataManager, while the popup and boat parts are
 * read off live nodes, so a dump shows whether the shop and the board have followed the stored
 * state. Both live parts are null until the driver has started, and also when there is no popup or
 * no boat to read. The helpers only read, so taking a dump changes nothing in the game.
 */
#include "ui/ThemeScript.h"

#include <cmath>
#include <string>

#include "board/BoatController.h"
#include "board/GamePlay3D.h"
#include "engine/ScriptTable.h"
#include "engine/World.h"
#include "progress/GeneralDataManager.h"
#include "ui/ThemePopUp.h"

namespace quillrow {
namespace {

using Json = nlohmann::ordered_json;

// Works in double so that the dump prints short decimals: 0.1f is 0.10000000149 as a double, and
// comes out as 0.1.
double Round3(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

bool Shown(const Ref<Node>& node) { return node && node->IsShown(); }

// What an item shows: "lock", "check", "outline" joined by '+', or "-" for nothing.
std::string ItemState(const ThemeItem& item) {
	std::string state;
	// The '+' goes in only once something precedes it: with the lock hidden and the other two
	// shown, the result is "check+outline".
	auto add = [&](bool shown, const char* what) {
		if (shown)
			state += (state.empty() ? "" : "+") + std::string(what);
	};
	add(Shown(item.lockObj), "lock");
	add(Shown(item.checkMark), "check");
	add(Shown(item.outLine), "outline");
	return state.empty() ? "-" : state;
}

Json DumpPopup(const ThemePopUp& popup) {
	// Entries follow the child order, which is the theme order. Children without a ThemeItem are
	// skipped, and without an item parent the array stays empty.
	Json items = Json::array();
	if (const Node* parent = popup.itemParent.Get())
		for (const Node* node : parent->Children())
			if (const ThemeItem* item = node->GetComponent<ThemeItem>())
				items.push_back(ItemState(*item));
	const Node* body = popup.mainBg.Get();
	const Node* price = popup.priceTxt.Get();
	return {{"price", popup.Price()}, {"priceTxt", price && price->text ? price->text->text : ""},
		{"buy", Shown(popup.btn)}, {"height", body && body->rect ? Round3(body->rect->size.y) : 0.0},
		{"items", items}};
}

// The looks the board gave its first boat, and where its boat line sits.
Json DumpBoatLook() {
	const GamePlay3D* board = GamePlay3D::Inst();
	if (!board || board->Boats().empty() || !board->Boats()[0])
		return nullptr;
	const BoatController& boat = *board->Boats()[0];
	const Node* hull = boat.myRenderer.Get();
	const Node* seat = boat.chairMesh.empty() ? nullptr : boat.chairMesh[0].Get();
	// Stays null when the board has no boat parent, so a missing line can't be mistaken for one at
	// the origin; the tint does the same for a missing hull.
	Json line = nullptr;
	if (const Node* parent = board->boatParent.Get()) {
		const glm::vec3 p = parent->LocalPosition();
		line = {Round3(p.x), Round3(p.y), Round3(p.z)};
	}
	Json tint = nullptr;
	if (hull)
		tint = {Round3(hull->look.color.r), Round3(hull->look.color.g), Round3(hull->look.color.b)};
	return {{"model", hull ? hull->look.model : 0}, {"hull", hull ? hull->look.texture : ""}, {"seat", seat ? seat->look.texture : ""}, {"tint", tint},
		{"line", line}};
}

}  // namespace

void RegisterThemeScript(ScriptTable& table) {
	table.AddDumpField("themes", [](ScriptDriver& driver) -> Json {
		Json out;
		out["current"] = GeneralDataManager::CurrentTheme();
		out["owned"] = GeneralDataManager::PurchaseTheme();
		const ThemePopUp* popup = driver.IsStarted() ? driver.GetWorld().FindFirst<ThemePopUp>() : nullptr;
		out["popup"] = popup ? DumpPopup(*popup) : Json(nullptr);
		out["boat"] = driver.IsStarted() ? DumpBoatLook() : Json(nullptr);
		return out;
	},
		false);
}

}  // namespace quillrow
