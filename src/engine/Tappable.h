#pragma once
// A 3-D object that answers taps. The front end casts a ray from the pointer and
// hits the box (centre and half extents in the node's own space) of the nearest
// Tappable; the World then calls OnTapped in the input phase of the next frame.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace quillrow {

class Tappable : public Component {
public:
	glm::vec3 hitCenter{0, 0.5f, 0};
	glm::vec3 hitHalfExtents{0.5f, 0.5f, 0.5f};

	virtual void OnTapped() = 0;
};

}  // namespace quillrow
