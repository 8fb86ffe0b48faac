/*
 * Adds two fields to the script dump, each a lambda that finds its popup in the world at dump time
 * and reads what its nodes show. Nothing is kept between dumps and nothing in the game is changed.
 * A popup that isn't found gives null, which differs from one that is open with its parts hidden.
 */
#include "ui/HomeScript.h"

#include "engine/ScriptTable.h"
#include "engine/World.h"
#include "ui/DailyRewardPopUp.h"
#include "ui/PausePopUp.h"

namespace quillrow {
namespace {

bool IsShown(const Ref<Node>& node) {
	const Node* n = node.Get();
	return n && n->IsShown();
}

}  // namespace

void RegisterHomeScript(ScriptTable& table) {
	table.AddDumpField("dailyReward", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		// The world is asked for only once the driver has started; before that the field is null.
		const DailyRewardPopUp* popup = driver.IsStarted() ? driver.GetWorld().FindFirst<DailyRewardPopUp>() : nullptr;
		if (!popup)
			return nullptr;
		const Node* text = popup->coinTxt.Get();
		const Node* ad = popup->adBtn.Get();
		return {
			{"reward", popup->Reward()},
			{"coinTxt", text && text->text ? text->text->text : ""},
			{"closeBtn", IsShown(popup->closeBtn)},
			{"adBtn", ad && ad->button && ad->button->interactable},
		};
	});
	table.AddDumpField("pause", [](ScriptDriver& driver) -> nlohmann::ordered_json {
		const PausePopUp* popup = driver.IsStarted() ? driver.GetWorld().FindFirst<PausePopUp>() : nullptr;
		if (!popup)
			return nullptr;
		// A switch reads "on" while it shows the on look.
		auto state = [popup](const Ref<Node>& image) -> nlohmann::ordered_json {
			const Node* track = image.Get();
			if (!track || !track->image)
				return nullptr;
			// Colours are compared exactly, so a track in a colour other than onSp.trackColor
			// reads "off"; one without an image reads null.
			return track->image->color == popup->onSp.trackColor ? "on" : "off";
		};
		const Node* icon = popup->homeIconRt.Get();
		return {
			{"sound", state(popup->soundImg)},
			{"vibration", state(popup->vibrationImg)},
			{"homeHeart", popup->IsHomeHeartShown()},
			{"homeIconX", icon && icon->rect ? icon->rect->position.x : 0.0f},
		};
	});
}

}  // namespace quillrow
