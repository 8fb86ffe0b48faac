#pragma once
// The orthographic camera that frames the board, and the ray a tap casts into
// the 3-D scene.
//
// The camera looks along its own +z with +x to the right of the screen and +y up,
// so a camera turned 62 degrees about x looks forward and down onto the board.

#include <optional>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace quillrow {

class Node;
class World;

class Camera : public Component {
public:
	float orthographicSize = 10;  // half the visible height, in scene units
	float nearClip = -200;
	float farClip = 200;
	glm::vec4 background{0.35f, 0.72f, 0.86f, 1};
};

struct Ray {
	glm::vec3 origin{0};
	glm::vec3 direction{0, 0, 1};
};

// World to view space (x right, y up, z away from the camera).
glm::mat4 CameraView(const Node& camera);
// View space to the clip space of the drawing, for width / height = aspect.
glm::mat4 CameraProjection(const Camera& camera, float aspect);
// The ray through a point of the viewport given in 0..1 (0, 0 bottom-left).
Ray ViewportRay(const Camera& camera, float aspect, glm::vec2 viewport);
// The point of the viewport (0..1) where a world position is seen.
glm::vec2 WorldToViewport(const Camera& camera, float aspect, glm::vec3 world);

// The node of the nearest active Tappable whose box the ray hits, or null.
Node* PickWorld(const World& world, const Ray& ray);

}  // namespace quillrow
