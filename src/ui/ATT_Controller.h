#pragma once
// ATT_Controller: the first-scene starter. When the scene's objects start it
// opens the launch screen, with the home screen live beneath it. (On a platform
// that asks the player's consent to tracking, this is where it would be asked.)

#include "engine/Component.h"

namespace quillrow {

class ATT_Controller : public Component {
public:
	void RequestAuthorizationTracking();

protected:
	void Start() override;
};

}  // namespace quillrow
