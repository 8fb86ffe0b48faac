/*
 * Gives scripts commands to plant stored values, calls that change lives and coins by the game's
 * own rules, and dump fields to read the results. The commands write straight to the preference
 * store and so skip range checks and redraws, while the calls need a started game. Dump fields
 * about scene objects give null when the object is not there, so a dump can be taken at any stage.
 */
#include "progress/ProgressScript.h"

#include "engine/ScriptTable.h"
#include "engine/World.h"
#include "platform/prefs.h"
#include "progress/AddLifePopUp.h"
#include "progress/CoinPanel.h"
#include "progress/GeneralDataManager.h"
#include "progress/LifePanel.h"
#include "ui/GameManager.h"

namespace quillrow {

void RegisterProgressScript(ScriptTable& table) {
	// Useful for damaged values: "set LifeCount 9" shows 9 under "prefs" but 5 under "lives".
	table.AddCommand("set", "KEY INT", [](ScriptDriver& driver, const ScriptArgs& args) {
		args.Need(2, "KEY INT");
		driver.GetWorld().GetPlatform().prefs->SetInt(args[0], args.Int(1));
	});
	table.AddCommand("settext", "KEY TEXT", [](ScriptDriver& driver, const ScriptArgs& args) {
		// Only the key is required. The text is the rest of the line, so it may hold spaces, as a
		// date and time does.
		args.NeedAtLeast(1, "KEY TEXT");
		driver.GetWorld().GetPlatform().prefs->SetString(args[0], args.Rest(1));
	});
	table.AddDumpField("prefs", [](ScriptDriver& driver) {
		nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
		for (const auto& [key, value] : driver.GetWorld().GetPlatform().prefs->All()) {
			if (const int* number = std::get_if<int>(&value))
				prefs[key] = *number;
			else
				prefs[key] = std::get<std::string>(value);
		}
		return prefs;
	});
	table.AddDumpField("coins", [](ScriptDriver&) -> nlohmann::ordered_json { return GeneralDataManager::CoinCount(); });
	table.AddDumpField("coinPanelOrder", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		const CoinPanel* panel = driver.IsStarted() ? CoinPanel::Inst() : nullptr;
		if (!panel)
			return nullptr;
		return panel->CanvasOrder();
	});
	table.AddDumpField("lives", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		const LifePanel* panel = driver.IsStarted() ? LifePanel::Inst() : nullptr;
		// The count comes from the store even before the start; only the timer needs the panel.
		return {{"count", LifePanel::LifeCount()},
			{"timer", panel ? nlohmann::ordered_json(panel->TimerText()) : nlohmann::ordered_json(nullptr)}};
	});
	table.AddDumpField("addLife", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		const AddLifePopUp* popup = driver.IsStarted() ? AddLifePopUp::Open() : nullptr;
		if (!popup)
			return nullptr;
		const auto shownText = [](const Ref<Node>& node) -> nlohmann::ordered_json {
			const Node* n = node.Get();
			// Text hidden by itself or by a parent counts as absent, so null means the player
			// cannot see it.
			if (!n || !n->IsShownInTree() || !n->text)
				return nullptr;
			return n->text->text;
		};
		const Node* body = popup->mainBg.Get();
		return {{"height", body && body->rect ? body->rect->size.y : 0.0f}, {"message", shownText(popup->messageTxt)},
			{"refill", shownText(popup->refillTxt)}, {"time", shownText(popup->timeTxt)}};
	});
	// Unlike "set", this holds N to 0..5, keeps the refill time in order and redraws the panel.
	table.AddCall("LifePanel.SetLifeCount", "N", [](ScriptDriver& driver, const ScriptArgs& args) {
		driver.NeedStarted();
		args.Need(1, "N");
		LifePanel::SetLifeCount(args.Int(0));
	});
	table.AddCall("GameManager.CoinAnim", "X Y AMOUNT DELAY", [](ScriptDriver& driver, const ScriptArgs& args) {
		GameManager& manager = ScriptInstance<GameManager>(driver, "GameManager");
		args.Need(4, "X Y AMOUNT DELAY");
		const glm::vec2 from(static_cast<float>(args.Int(0)), static_cast<float>(args.Int(1)));
		// The routine runs on the manager after this call returns; a script follows it through
		// "flyingCoins".
		manager.StartRoutine(manager.CoinAnim(from, args.Int(2), static_cast<float>(args.Seconds(3)), nullptr));
	});
	table.AddDumpField("flyingCoins", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		const GameManager* manager = driver.IsStarted() ? GameManager::Inst() : nullptr;
		const Node* parent = manager ? manager->animParent.Get() : nullptr;
		// Null means there is no parent node; 0 means it is there with no coins in flight.
		if (!parent)
			return nullptr;
		return parent->ChildCount();
	});
	table.AddCall("GeneralDataManager.UpdateCoins", "N", [](ScriptDriver& driver, const ScriptArgs& args) {
		driver.NeedStarted();
		args.Need(1, "N");
		// A negative N spends: with 30 coins, -50 leaves 0.
		GeneralDataManager::UpdateCoins(args.Int(0));
	});
}

}  // namespace quillrow
