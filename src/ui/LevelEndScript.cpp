/*
 * Adds a dump callback that looks up the live popup on each dump and turns its nodes into JSON, or
 * null when the driver has not started or neither popup exists.
 */
#include "ui/LevelEndScript.h"

#include "engine/ScriptTable.h"
#include "engine/World.h"
#include "ui/GameOverPopUp.h"
#include "ui/LevelCompletePopUp.h"

namespace quillrow {
namespace {

nlohmann::ordered_json TextOf(const Ref<Node>& node) {
	const Node* n = node.Get();
	// A missing node or text becomes JSON null, so the key stays in the dump.
	if (!n || !n->text)
		return nullptr;
	return n->text->text;
}

}  // namespace

void RegisterLevelEndScript(ScriptTable& table) {
	table.AddDumpField("levelEnd", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		if (!driver.IsStarted())
			return nullptr;
		World& world = driver.GetWorld();
		// Checked first, so this popup is the one reported if both exist.
		if (const LevelCompletePopUp* popup = world.FindFirst<LevelCompletePopUp>()) {
			const Node* ad = popup->adBtn.Get();
			// A missing ad node or button reads as false.
			return {{"popup", "LevelComplete"}, {"level", TextOf(popup->levelNum)},
				{"reward", TextOf(popup->rewardTxt)}, {"canDouble", ad && ad->button && ad->button->interactable}};
		}
		if (const GameOverPopUp* popup = world.FindFirst<GameOverPopUp>()) {
			const Node* offer = popup->continueBtnObj.Get();
			return {{"popup", "GameOver"}, {"level", TextOf(popup->levelNum)},
				{"continue", offer && offer->IsShown()}};
		}
		return nullptr;
	});
}

}  // namespace quillrow
