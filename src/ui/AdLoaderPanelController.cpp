/*
 * Keeps the handle of the pending hide in _hide, where 0 means nothing to cancel.
 */
#include "ui/AdLoaderPanelController.h"

#include "engine/Node.h"

namespace quillrow {

void AdLoaderPanelController::OnEnable() {
	_hide = Invoke(waitTime, [this] { GetNode().SetShown(false); });
}

void AdLoaderPanelController::OnDisable() {
	if (_hide)
		CancelCall(_hide);
	_hide = 0;
}

}  // namespace quillrow
