/*
 * Lets a script watch and steer the fake links service through the script table. Two dump fields
 * drain its growing lists through TakeNew, whose cursors make a dump show just the entries added
 * since the one before. A third reads the live popup's switches, and the command feeds in what the
 * platform reports of the app.
 */
#include "links/LinksScript.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/ScriptTable.h"
#include "engine/World.h"
#include "links/SettingPopUp.h"
#include "platform/fake/FakeLinks.h"

namespace quillrow {
namespace {

using Json = nlohmann::ordered_json;

// The entries of `all` after the first `seen`, and `seen` moved past them.
Json TakeNew(const std::vector<std::string>& all, size_t& seen) {
	// With three entries and `seen` at 1, this returns the last two and leaves `seen` at 3; with
	// nothing new it returns an empty array.
	Json out = Json::array();
	for (size_t i = seen; i < all.size(); ++i)
		out.push_back(all[i]);
	seen = all.size();
	return out;
}

}  // namespace

void RegisterLinksScript(ScriptTable& table, FakeLinks& links) {
	// How much of each list earlier dumps have shown.
	auto seen = std::make_shared<std::pair<size_t, size_t>>(0, 0);
	// The lambdas keep the cursors alive but hold `links` by reference, so it must outlive their
	// use by the table.
	table.AddDumpField("opened", [&links, seen](ScriptDriver&) { return TakeNew(links.OpenedUrls(), seen->first); });
	table.AddDumpField("shared", [&links, seen](ScriptDriver&) { return TakeNew(links.SharedTexts(), seen->second); });

	// The open settings popup's switches as drawn, "on" or "off"; null when closed.
	table.AddDumpField(
		"settings",
		[](ScriptDriver& driver) -> Json {
			const SettingPopUp* popup = driver.IsStarted() ? driver.GetWorld().FindFirst<SettingPopUp>() : nullptr;
			if (!popup)
				return nullptr;
			auto state = [](const Ref<Node>& image, const std::string& onPicture) -> Json {
				const Node* node = image.Get();
				if (!node || !node->image)
					return nullptr;
				return node->image->picture == onPicture ? "on" : "off";
			};
			return {{"sound", state(popup->soundImg, popup->soundOnSp)},
				{"vibration", state(popup->vibrationImg, popup->vibrationOnSp)}};
		},
		false);

	constexpr const char* Usage = "product|version|platform TEXT...";
	table.AddCommand("appinfo", Usage, [&links](ScriptDriver&, const ScriptArgs& args) {
		args.NeedAtLeast(2, Usage);
		const std::string_view what = args.OneOf(0, {"product", "version", "platform"});
		std::string text = args.Rest(1);
		if (what == "product")
			links.SetProductName(std::move(text));
		else if (what == "version")
			links.SetVersion(std::move(text));
		else
			links.SetPlatformName(std::move(text));
	});
}

}  // namespace quillrow
