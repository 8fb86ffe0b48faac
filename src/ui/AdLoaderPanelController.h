#pragma once
// AdLoaderPanelController: the blocking overlay shown while a rewarded ad is
// fetched. A request that stalls must not lock the player out for good, so the
// panel hides itself after waitTime; every showing starts the wait afresh, and
// hiding it by other means cancels the wait.

#include "engine/Component.h"

namespace quillrow {

class AdLoaderPanelController : public Component {
public:
	const double waitTime = 12.0;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	CallHandle _hide = 0;
};

}  // namespace quillrow
