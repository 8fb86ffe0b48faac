/*
 * Fills a script table with named entries through which a script reads and drives the interface.
 * Dump fields turn the current screen, popups, toast and feature card into JSON, while the calls
 * check their arguments and hand over to GameManager. Nothing is captured at registration: each
 * handler looks up its objects and state when it runs, so the table can be filled before the game
 * has started.
 */
#include "ui/UiScript.h"

#include "engine/ScriptTable.h"
#include "progress/GeneralDataManager.h"
#include "ui/FeatureCards.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {


GameManager& Manager(ScriptDriver& driver) { return ScriptInstance<GameManager>(driver, "GameManager"); }

}  // namespace

void RegisterUiScript(ScriptTable& table) {
	// The feature cards: off in the headless game until a script turns them on.
	table.AddCommand("teach", "on|off", [](ScriptDriver& driver, const ScriptArgs& args) {
		// The count is checked before argument 0 is read; OneOf then limits the word, so anything
		// accepted that isn't "on" means off.
		args.Need(1, "on|off");
		const bool on = args.OneOf(0, {"on", "off"}) == "on";
		ScriptInstance<FeatureCards>(driver, "FeatureCards").SetTeaching(on);
	});
	table.AddDumpField(
		"cards",
		[](ScriptDriver& driver) -> nlohmann::ordered_json {
			// Inst is asked for only once the driver has started; before that, or without an
			// instance, the whole field is null.
			const FeatureCards* cards = driver.IsStarted() ? FeatureCards::Inst() : nullptr;
			if (!cards)
				return nullptr;
			// With no card open, both "open" and "title" are null while "teaching" is still
			// reported: {"teaching":true,"open":null,"title":null}.
			const auto open = cards->Open();
			return {{"teaching", cards->IsTeaching()},
				{"open", open ? nlohmann::ordered_json(FeatureCards::FeatureName(*open)) : nlohmann::ordered_json(nullptr)},
				{"title", open ? nlohmann::ordered_json(FeatureCards::Title(*open)) : nlohmann::ordered_json(nullptr)}};
		},
		false);
	table.AddDumpField("screen", [](ScriptDriver&) -> nlohmann::ordered_json {
		return GeneralDataManager::ScreenName(GeneralDataManager::ActiveScreen());
	});
	table.AddDumpField("popups", [](ScriptDriver&) {
		// Made as an array explicitly, so that no open popups dump as [] and not as null.
		nlohmann::ordered_json popups = nlohmann::ordered_json::array();
		for (const Popup popup : GeneralDataManager::CurrentOpenedPopupList())
			popups.push_back(GeneralDataManager::PopupName(popup));
		return popups;
	});
	table.AddDumpField("toast", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		const GameManager* manager = driver.IsStarted() ? GameManager::Inst() : nullptr;
		// The message is static and says nothing about whether a toast is up, so it is reported
		// only while the manager has a current toast.
		if (manager && manager->CurrentToast())
			return GameManager::ToastMsg();
		return nullptr;
	});

	table.AddCall("GameManager.Show_Screen", "Launch|Home|GamePlay", [](ScriptDriver& driver, const ScriptArgs& args) {
		GameManager& manager = Manager(driver);
		args.Need(1, "Launch|Home|GamePlay");
		// An unknown name throws before Show_Screen is reached, so a misspelt script line leaves
		// the screen as it was.
		const std::optional<Screens> screen = GeneralDataManager::ScreenFromName(args[0]);
		if (!screen)
			throw ScriptError{"no screen named '" + std::string(args[0]) + "'"};
		manager.Show_Screen(*screen);
	});
	table.AddCall("GameManager.Show_Popup", "POPUP true|false", [](ScriptDriver& driver, const ScriptArgs& args) {
		GameManager& manager = Manager(driver);
		args.Need(2, "POPUP true|false");
		const std::optional<Popup> popup = GeneralDataManager::PopupFromName(args[0]);
		if (!popup)
			throw ScriptError{"no popup named '" + std::string(args[0]) + "'"};
		// The flag is read after the name has been resolved, so a line with both wrong reports the
		// popup name.
		manager.Show_Popup(*popup, args.Bool(1));
	});
	table.AddCall("GameManager.HidePopUp", "", [](ScriptDriver& driver, const ScriptArgs& args) {
		GameManager& manager = Manager(driver);
		args.Need(0, "");
		manager.HidePopUp();
	});
	table.AddCall("GameManager.HideAllPopUp", "", [](ScriptDriver& driver, const ScriptArgs& args) {
		GameManager& manager = Manager(driver);
		args.Need(0, "");
		manager.HideAllPopUp();
	});
	table.AddCall("GameManager.Show_Toast", "TEXT...", [](ScriptDriver& driver, const ScriptArgs& args) {
		GameManager& manager = Manager(driver);
		args.NeedAtLeast(1, "TEXT...");
		manager.Show_Toast(args.Rest(0));
	});
	table.AddCall("GameManager.Show_Rate_Popup", "", [](ScriptDriver& driver, const ScriptArgs& args) {
		GameManager& manager = Manager(driver);
		args.Need(0, "");
		manager.Show_Rate_Popup();
	});
	table.AddCall("GameManager.Rate_Link_Open", "", [](ScriptDriver& driver, const ScriptArgs& args) {
		args.Need(0, "");
		// Rate_Link_Open is static and no manager is fetched here, so the started check is made
		// explicitly.
		driver.NeedStarted();
		GameManager::Rate_Link_Open();
	});
}

}  // namespace quillrow
