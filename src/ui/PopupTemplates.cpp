/*
 * Maps a popup kind to the static Build function that makes it. Nothing is built here: the caller
 * gets the function and runs it later on a root node.
 */
#include "ui/PopupTemplates.h"

#include "links/SettingPopUp.h"
#include "progress/AddLifePopUp.h"
#include "ui/DailyRewardPopUp.h"
#include "ui/FreeCoinPopUp.h"
#include "ui/GameOverPopUp.h"
#include "ui/LevelCompletePopUp.h"
#include "ui/PausePopUp.h"
#include "ui/QuitPopUp.h"
#include "ui/RateUsPopUp.h"
#include "ui/ThemePopUp.h"

namespace quillrow {

Template PopupTemplate(GeneralDataManager::Popup kind) {
	using Popup = GeneralDataManager::Popup;
	// There is no default case, so compilers that check enum switches can warn when a new kind
	// lacks its entry.
	switch (kind) {
		case Popup::Setting: return SettingPopUp::Build;
		case Popup::Quit: return QuitPopUp::Build;
		case Popup::RateUs: return RateUsPopUp::Build;
		case Popup::LevelComplete: return LevelCompletePopUp::Build;
		case Popup::GameOver: return GameOverPopUp::Build;
		case Popup::Pause: return PausePopUp::Build;
		case Popup::FreeCoin: return FreeCoinPopUp::Build;
		case Popup::AddLife: return AddLifePopUp::Build;
		case Popup::Theme: return ThemePopUp::Build;
		case Popup::DailyReward: return DailyRewardPopUp::Build;
	}
	// Reached only by a value outside the cases above; the result is an empty Template.
	return {};
}

}  // namespace quillrow
