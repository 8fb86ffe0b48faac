#include <string>

#include "Harnesses.h"
#include "engine/World.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/fake/FakePlatform.h"
#include "progress/GeneralDataManager.h"

namespace quillrow::fuzz {

int AppDetails(const std::uint8_t* data, std::size_t size) {
	FakePlatform fake;
	fake.resources.SetText("App_Details", std::string(reinterpret_cast<const char*>(data), size));
	World world(fake.GetPlatform());
	world.CreateNode("GeneralDataManager").AddComponent<GeneralDataManager>();
	world.Step(1.0 / 60);
	const std::vector<std::string>& fields = GeneralDataManager::AppDetails();
	if (fields.size() < 3)
		Broken("fewer than three app details fields after loading");
	for (const std::string& field : fields)
		if (field.find('$') != std::string::npos)
			Broken("a field holds the separator");
	// The iOS link is made only of a store id that is a number, and ends in it.
	const std::string& ios = GeneralDataManager::IOSLink();
	const std::string& id = fields[2];
	const bool isNumber =
		!id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
	if (isNumber != !ios.empty())
		Broken("an iOS link made of a store id that is not a number, or none of one that is");
	if (!ios.empty() && (ios.size() < id.size() || ios.compare(ios.size() - id.size(), std::string::npos, id) != 0))
		Broken("the iOS link does not end in the store id field");
	// The privacy page and the support mail are opened from these fields: the
	// opener's rule must hold whatever they say.
	DesktopLinks::IsOpenableUrl(fields[0]);
	DesktopLinks::IsOpenableUrl("mailto:" + fields[1]);
	return 0;
}

}  // namespace quillrow::fuzz
