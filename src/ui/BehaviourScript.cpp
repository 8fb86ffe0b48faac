/*
 * Gives scripts one command that sets the world's screen size and safe area, and one dump field
 * that reads both back together with the anchors of the safe-area panels.
 */
#include "ui/BehaviourScript.h"

#include <cmath>

#include "engine/ScriptTable.h"
#include "engine/World.h"
#include "ui/SafeAreaRectTransform.h"

namespace quillrow {
namespace {

using Json = nlohmann::ordered_json;

// Fractions printed to six places, so that 60/2340 reads the same everywhere.
double Round6(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

}  // namespace

void RegisterBehaviourScript(ScriptTable& table) {
	constexpr const char* Usage = "WIDTH HEIGHT SAFE_X SAFE_Y SAFE_WIDTH SAFE_HEIGHT";
	table.AddCommand("screen", Usage, [](ScriptDriver& driver, const ScriptArgs& args) {
		args.Need(6, Usage);
		int v[6] = {};
		for (size_t i = 0; i < 6; ++i)
			v[i] = args.Int(i);
		if (v[0] <= 0 || v[1] <= 0)
			throw ScriptError{"a screen has at least one pixel each way"};
		driver.GetWorld().SetScreen({v[0], v[1]}, {v[2], v[3], v[4], v[5]});
	});
	table.AddDumpField("safeArea", [](ScriptDriver& driver) -> Json {
		World& world = driver.GetWorld();
		const glm::vec2 screen = world.ScreenSize();
		const glm::vec4 area = world.SafeArea();
		Json panels = Json::object();
		// Entries are keyed by node name, so of two panels sharing a name only the later one is
		// kept; a panel whose node has no rect is left out.
		for (const SafeAreaRectTransform* panel : world.FindAll<SafeAreaRectTransform>()) {
			const Node& node = panel->GetNode();
			if (!node.rect)
				continue;
			// Both pairs begin with numbers, so this becomes nested arrays, [[minX, minY], [maxX,
			// maxY]]; an anchor of 60/2340 is written 0.025641.
			panels[node.Name()] = {{Round6(node.rect->anchorMin.x), Round6(node.rect->anchorMin.y)},
				{Round6(node.rect->anchorMax.x), Round6(node.rect->anchorMax.y)}};
		}
		return {{"screen", {screen.x, screen.y}}, {"area", {area.x, area.y, area.z, area.w}}, {"panels", panels}};
	},
		false);
}

}  // namespace quillrow
