/*
 * Registers a dump field that reads the live controls, giving null before the driver starts or
 * while no GamePlayUI exists.
 */
#include "boosters/BoostersScript.h"

#include "boosters/GamePlayUI.h"
#include "engine/ScriptTable.h"

namespace quillrow {

void RegisterBoostersScript(ScriptTable& table) {
	table.AddDumpField("hud", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		const GamePlayUI* ui = driver.IsStarted() ? GamePlayUI::Inst() : nullptr;
		if (!ui)
			return nullptr;
		const Node* caption = ui->levelNum.Get();
		// The level is the caption's text, such as "LEVEL 12", or empty without a caption.
		return {{"level", caption && caption->text ? caption->text->text : std::string()},
			{"undo", GamePlayUI::Badge(ui->undoLock, ui->undoCoin)},
			{"add", GamePlayUI::Badge(ui->addLock, ui->addCoin)},
			{"move", GamePlayUI::Badge(ui->moveLock, ui->moveCoin)}};
	});
}

}  // namespace quillrow
