#include "app/AppStart.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/World.h"
#include "progress/GeneralDataManager.h"
#include "ui/GameManager.h"
#include "ui/LaunchScreen.h"

namespace quillrow {

SdlSession::SdlSession() {
	_video = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
	if (!_video)
		_error = SDL_GetError();
	if (_video) {
		IMG_Init(IMG_INIT_PNG);
		_ttf = TTF_Init() == 0;
	}
}

SdlSession::~SdlSession() {
	if (_ttf)
		TTF_Quit();
	if (_video) {
		IMG_Quit();
		SDL_Quit();
	}
}

void ReachHomeScreen(World& world, double frameSeconds) {
	world.Step(frameSeconds);  // the scene starts
	for (int i = 0; i < 240 && GeneralDataManager::ActiveScreen() != GeneralDataManager::Screens::Home; ++i) {
		if (i == 0)
			if (LaunchScreen* launch = world.FindFirst<LaunchScreen>())
				launch->LoadNextScreen();
		world.Step(frameSeconds);
	}
	// One frame on the home screen, as a player has, so that it comes up (the coin
	// panel with it) before the board takes over.
	world.Step(frameSeconds);
}

void OpenLevel(World& world, int level, double frameSeconds) {
	ReachHomeScreen(world, frameSeconds);
	// Both counters, so that the caption, the rewards and the locks agree with the board.
	GeneralDataManager::SetCurrentLevel(level);
	GeneralDataManager::SetLoadingLevel(level);
	if (GameManager* manager = GameManager::Inst())
		manager->Show_Screen(GameManager::Screens::GamePlay);
}

}  // namespace quillrow
