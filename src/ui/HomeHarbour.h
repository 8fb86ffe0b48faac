#pragma once
// HomeHarbour: the harbour behind the home screen. A quay with two boats of the
// current theme moored at it and a small pier where a few passengers wait, in
// place of an empty field behind the home screen's card.
//
// It is scenery only: the figures have looks and idle animations but no
// controllers, and nothing in it takes a tap. While it is shown the camera
// frames it; the board frames the camera again when it is built.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

class Node;
class World;

class HomeHarbour : public Component {
public:
	// The scenery, hidden, under the 3-D scene's root `scene`; `camera` is the
	// node the home screen frames it with.
	static Node& Build(World& world, Node& scene, Node& camera);

	Ref<Node> mainCam;

protected:
	void OnEnable() override;  // frames the camera, dresses the boats in the current theme
};

}  // namespace quillrow
