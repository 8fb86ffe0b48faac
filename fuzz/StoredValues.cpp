#include <string>

#include <nlohmann/json.hpp>

#include "Harnesses.h"
#include "engine/World.h"
#include "platform/fake/FakePlatform.h"
#include "platform/TimeText.h"
#include "progress/GeneralDataManager.h"
#include "progress/LifePanel.h"

namespace quillrow::fuzz {
namespace {

// The game starting on a store holding `text` under `key`, then pausing.
void StartWith(const char* key, const std::string& text) {
	FakePlatform fake;
	fake.resources.SetText("App_Details", "https://quillrow.example/privacy$help@quillrow.example$1");
	fake.prefs.SetString(key, text);
	fake.prefs.SetInt("LifeCount", 3);
	{
		World world(fake.GetPlatform());
		world.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
		world.CreateNode("LifePanel").AddComponent<LifePanel>();
		for (int frame = 0; frame < 3; ++frame)
			world.Step(1.0 / 60);
		GeneralDataManager::OnAppPause();
	}
	// Whatever it held, the list the game writes back is a list of integers.
	const std::string saved = fake.prefs.GetString("PurchaseTheme");
	const nlohmann::json list = nlohmann::json::parse(saved, nullptr, false);
	if (!list.is_array())
		Broken("the saved theme list is not a JSON array: " + saved);
	for (const nlohmann::json& entry : list)
		if (!entry.is_number_integer())
			Broken("the saved theme list holds a non-integer: " + saved);
}

}  // namespace

int StoredValues(const std::uint8_t* data, std::size_t size) {
	if (size == 0)
		return 0;
	const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
	switch (data[0] % 3) {
	case 0:
		StartWith("PurchaseTheme", text);
		break;
	case 1:
		StartWith("TimeToAddLife", text);
		break;
	default: {
		StartWith("LastRateShowDate", text);
		// A date text that reads is one the writer would write.
		if (const std::optional<LocalTime> time = ParseLocalTime(text)) {
			const std::string written = FormatLocalTime(*time);
			if (written != text)
				Broken("the date '" + text + "' reads, but is written back as '" + written + "'");
		}
		break;
	}
	}
	return 0;
}

}  // namespace quillrow::fuzz
