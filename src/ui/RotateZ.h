#pragma once
// RotateZ: keeps an object spinning about its z axis (a loading spinner), at
// `speed` degrees a second in the negative direction, from the rotation it had
// when it started.

#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace quillrow {

class Node;

class RotateZ : public Component {
public:
	static constexpr float DefaultSpeed = 400;  // degrees a second

	float speed = DefaultSpeed;

protected:
	void Start() override;
	void Update() override;

private:
	glm::vec3 _angle{0, 0, 0};  // degrees, as Euler angles
};

// A spinning loading picture of `size` centred at `center` in `parent`.
Node& MakeSpinner(Node& parent, std::string name, glm::vec2 center, glm::vec2 size);

}  // namespace quillrow
