#include "board/BoardScript.h"

#include "board/BoardApi.h"
#include "engine/ScriptTable.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"

namespace quillrow {
namespace {

GameManager& Manager(ScriptDriver& driver) { return ScriptInstance<GameManager>(driver, "GameManager"); }

}  // namespace

void RegisterBoardScript(ScriptTable& table) {
	table.AddCommand("board", "", [](ScriptDriver& driver, const ScriptArgs& args) {
		args.Need(0, "");
		GameManager& manager = Manager(driver);
		if (GeneralDataManager::ActiveScreen() == GeneralDataManager::Screens::GamePlay)
			RestartLevel();
		else
			manager.Show_Screen(GeneralDataManager::Screens::GamePlay);
	});
	table.AddCommand("tap", "X Y", [](ScriptDriver& driver, const ScriptArgs& args) {
		args.Need(2, "X Y");
		Manager(driver);
		const std::optional<int> x = ParseScriptInt(args[0]);
		const std::optional<int> y = ParseScriptInt(args[1]);
		if (!x || !y)
			throw ScriptError{"tap needs two whole numbers, the cell's x and y"};
		// In a script a tap that hits no passenger is a wrong cell, not a move: it is
		// said, and like every failed line it takes no time.
		if (!TapPassengerAt(*x, *y))
			throw ScriptError{"no passenger stands on (" + std::to_string(*x) + ", " + std::to_string(*y) + ")"};
		driver.Frame();
	});
	table.AddDumpField("board", [](ScriptDriver&) -> nlohmann::ordered_json { return DumpBoard(); });
}

}  // namespace quillrow
