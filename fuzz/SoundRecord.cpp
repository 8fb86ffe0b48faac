/*
 * Feeds arbitrary bytes to the sound manager as the only record under its AudioInfo label, steps a
 * world for three frames, then checks whatever was loaded and plays it.
 */
#include <string>

#include "Harnesses.h"
#include "audio/SoundManager.h"
#include "engine/World.h"
#include "platform/fake/FakePlatform.h"

namespace quillrow::fuzz {

int SoundRecord(const std::uint8_t* data, std::size_t size) {
	FakePlatform fake;
	fake.audio.SetClip("Audio/Click", 0.2);
	fake.resources.SetText("AudioInfo/Fuzzed.json", std::string(reinterpret_cast<const char*>(data), size));
	fake.resources.SetLabel("AudioInfo", {"AudioInfo/Fuzzed.json"});
	World world(fake.GetPlatform());
	SoundManager& manager = world.CreateNode("SoundManager").AddComponent<SoundManager>();
	for (int frame = 0; frame < 3; ++frame)
		world.Step(1.0 / 60);
	for (const SoundManager::SoundInfo& info : manager.soundInfos()) {
		if (info.id.empty())
			Broken("a sound record without an id was loaded");
		// Written as a negated range so that a NaN volume, which fails both comparisons, is
		// reported as well.
		if (!(info.clipVolume >= 0 && info.clipVolume <= 1))
			Broken("a sound record with a volume outside 0 to 1 was loaded");
		manager.Play(info.id, false, 0);
	}
	if (manager.soundInfos().size() > 1)
		Broken("one record loaded as several sounds");
	return 0;
}

}  // namespace quillrow::fuzz
