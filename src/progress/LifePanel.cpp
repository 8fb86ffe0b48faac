#include "progress/LifePanel.h"

#include <string_view>

#include "engine/World.h"
#include "platform/prefs.h"

namespace quillrow {
namespace {

constexpr std::string_view LifeCountKey = "LifeCount";

Prefs* Store() { return World::HasRunning() ? World::Running().GetPlatform().prefs : nullptr; }

}  // namespace

int LifePanel::LifeCount() {
	const Prefs* prefs = Store();
	return prefs ? prefs->GetInt(LifeCountKey, MaxLife) : MaxLife;
}

void LifePanel::SetLifeCount(int value) {
	if (Prefs* prefs = Store())
		prefs->SetInt(LifeCountKey, value);
}

void LifePanel::AddAnim(int) {}

void LifePanel::DeductAnim() {}

}  // namespace quillrow
