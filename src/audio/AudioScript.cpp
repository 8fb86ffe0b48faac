#include "audio/AudioScript.h"

#include <set>
#include <string>

#include "audio/SoundManager.h"
#include "engine/ScriptTable.h"

namespace quillrow {

namespace {

// The game's first sounds: the button click, the tap, the docking bell, the win's
// jingle, the coin sparkle and the music. `sounds` reports these alone, as it
// always has, so a scenario written before the feedback effects came reads the
// same; every other id (the seats, the boats' horn, the popups, the boosters...)
// goes to `effects`.
bool IsFirstSound(const std::string& id) {
	static const std::set<std::string, std::less<>> first{
		"Click", "Move", "BoatArrive", "LevelComplete", "CoinCollect", "Music"};
	return first.contains(id);
}

nlohmann::ordered_json TakeIds(ScriptDriver& driver, bool first) {
	nlohmann::ordered_json ids = nlohmann::ordered_json::array();
	if (SoundManager* manager = driver.IsStarted() ? SoundManager::Inst() : nullptr)
		for (const std::string& id :
			manager->TakeStartedIds([first](const std::string& started) { return IsFirstSound(started) == first; }))
			ids.push_back(id);
	return ids;
}

}  // namespace

void RegisterAudioScript(ScriptTable& table) {
	table.AddDumpField("sounds", [](ScriptDriver& driver) { return TakeIds(driver, true); });
	table.AddDumpField("effects", [](ScriptDriver& driver) { return TakeIds(driver, false); }, false);
	table.AddCall("SoundManager.Play", "ID true|false DELAY", [](ScriptDriver& driver, const ScriptArgs& args) {
		driver.NeedStarted();
		args.Need(3, "ID true|false DELAY");
		const std::optional<bool> loop = ParseScriptBool(args[1]);
		const std::optional<double> delay = ParseScriptSeconds(args[2]);
		if (!loop || !delay)
			throw ScriptError{"usage: call SoundManager.Play ID true|false DELAY"};
		if (SoundManager* sounds = SoundManager::Inst())
			sounds->Play(std::string(args[0]), *loop, static_cast<float>(*delay));
	});
}

}  // namespace quillrow
