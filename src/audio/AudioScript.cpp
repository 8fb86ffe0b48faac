/*
 * Lets a sim script read which sounds were started and start one itself, both through the
 * SoundManager.
 */
#include "audio/AudioScript.h"

#include "audio/SoundManager.h"
#include "engine/ScriptTable.h"

namespace quillrow {

void RegisterAudioScript(ScriptTable& table) {
	table.AddDumpField("sounds", [](ScriptDriver& driver) {
		nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
		// Before the start, or without a manager, the field is still printed, as an empty array.
		if (SoundManager* manager = driver.IsStarted() ? SoundManager::Inst() : nullptr)
			for (const std::string& id : manager->TakeStartedIds())
				sounds.push_back(id);
		return sounds;
	});
	table.AddCall("SoundManager.Play", "ID true|false DELAY", [](ScriptDriver& driver, const ScriptArgs& args) {
		driver.NeedStarted();
		args.Need(3, "ID true|false DELAY");
		const std::optional<bool> loop = ParseScriptBool(args[1]);
		const std::optional<double> delay = ParseScriptSeconds(args[2]);
		// Tests whether the words were parsed, not their values: `false` is a valid loop and
		// passes.
		if (!loop || !delay)
			throw ScriptError{"usage: call SoundManager.Play ID true|false DELAY"};
		if (SoundManager* sounds = SoundManager::Inst())
			sounds->Play(std::string(args[0]), *loop, static_cast<float>(*delay));
	});
}

}  // namespace quillrow
