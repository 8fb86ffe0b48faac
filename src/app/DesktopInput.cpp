#include "app/DesktopInput.h"

#include "engine/Camera.h"
#include "engine/Interface.h"
#include "engine/World.h"

namespace quillrow {

const Node* DesktopInput::Click(World& world, glm::vec2 canvasPoint) {
	const glm::vec2 canvas = world.CanvasSize();
	if (canvasPoint.x < 0 || canvasPoint.y < 0 || canvasPoint.x > canvas.x || canvasPoint.y > canvas.y)
		return nullptr;  // on a bar beside the picture
	// The interface takes the tap even off its buttons: a popup's backdrop may
	// close on it, and nothing below (the board) hears it.
	if (const Node* hit = PickInterface(world, canvasPoint)) {
		world.QueueTap(hit->Id());
		return hit;
	}
	for (const Camera* camera : world.FindAll<Camera>()) {
		if (!camera->IsActiveAndEnabled())
			continue;
		const Ray ray = ViewportRay(*camera, canvas.x / canvas.y, canvasPoint / canvas);
		Node* figure = PickWorld(world, ray);
		if (figure)
			world.QueueTap(figure->Id());
		return figure;
	}
	return nullptr;
}

}  // namespace quillrow
