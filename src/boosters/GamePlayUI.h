#pragma once
// GamePlayUI: the in-game controls over the board (level number, back button,
// the booster buttons with their locks and prices).

#include "engine/Singleton.h"

namespace quillrow {

class GamePlayUI : public SingletonComponent<GamePlayUI> {
public:
	// Refreshes the level text, the locks, the coin and ad badges.
	void SetUIText();
};

}  // namespace quillrow
