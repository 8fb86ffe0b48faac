#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Tappable.h"
#include "engine/World.h"

namespace quillrow {

glm::mat4 CameraView(const Node& camera) {
	const glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.WorldPosition()) *
	                        glm::mat4_cast(camera.WorldRotation());
	return glm::inverse(world);
}

glm::mat4 CameraProjection(const Camera& camera, float aspect) {
	const float h = camera.orthographicSize;
	const float w = h * aspect;
	glm::mat4 p(1.0f);
	p[0][0] = 1.0f / w;
	p[1][1] = 1.0f / h;
	// View z grows away from the camera; nearer fragments get smaller depth.
	p[2][2] = 2.0f / (camera.farClip - camera.nearClip);
	p[3][2] = -(camera.farClip + camera.nearClip) / (camera.farClip - camera.nearClip);
	return p;
}

Ray ViewportRay(const Camera& camera, float aspect, glm::vec2 viewport) {
	const Node& node = camera.GetNode();
	const glm::quat rot = node.WorldRotation();
	const glm::vec3 right = rot * glm::vec3(1, 0, 0);
	const glm::vec3 up = rot * glm::vec3(0, 1, 0);
	const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
	const float h = camera.orthographicSize;
	const glm::vec2 v = viewport * 2.0f - 1.0f;
	Ray ray;
	ray.origin = node.WorldPosition() + right * (v.x * h * aspect) + up * (v.y * h) + forward * camera.nearClip;
	ray.direction = forward;
	return ray;
}

glm::vec2 WorldToViewport(const Camera& camera, float aspect, glm::vec3 world) {
	const glm::vec4 clip = CameraProjection(camera, aspect) * CameraView(camera.GetNode()) * glm::vec4(world, 1.0f);
	return glm::vec2(clip) * 0.5f + 0.5f;
}

Node* PickWorld(const World& world, const Ray& ray) {
	Node* best = nullptr;
	float bestT = std::numeric_limits<float>::max();
	for (Tappable* t : world.FindAll<Tappable>()) {
		if (!t->IsActiveAndEnabled())
			continue;
		Node& node = t->GetNode();
		// A node shrunk to nothing in some direction (a passenger scaled away as it
		// leaves) has no box to hit; inverting its matrix would give a ray of NaNs,
		// and NaNs fail every test of the slab check below, so it would catch every tap.
		const glm::mat4 worldMatrix = node.WorldMatrix();
		if (std::abs(glm::determinant(glm::mat3(worldMatrix))) < 1e-12f)
			continue;
		// Into the node's own space, where the box is axis-aligned.
		const glm::mat4 inv = glm::inverse(worldMatrix);
		const glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f));
		const glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
		const glm::vec3 lo = t->hitCenter - t->hitHalfExtents;
		const glm::vec3 hi = t->hitCenter + t->hitHalfExtents;
		float t0 = -std::numeric_limits<float>::max();
		float t1 = std::numeric_limits<float>::max();
		bool miss = false;
		for (int a = 0; a < 3 && !miss; ++a) {
			if (std::abs(d[a]) < 1e-8f) {
				miss = o[a] < lo[a] || o[a] > hi[a];
				continue;
			}
			float ta = (lo[a] - o[a]) / d[a];
			float tb = (hi[a] - o[a]) / d[a];
			if (ta > tb)
				std::swap(ta, tb);
			t0 = std::max(t0, ta);
			t1 = std::min(t1, tb);
			miss = t0 > t1;
		}
		if (!miss && t1 >= 0 && t0 < bestT) {
			bestT = t0;
			best = &node;
		}
	}
	return best;
}

}  // namespace quillrow
