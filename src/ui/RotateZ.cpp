#include "ui/RotateZ.h"

#include <cmath>
#include <utility>

#include "engine/World.h"
#include "ui/Widgets.h"

namespace quillrow {

void RotateZ::Start() {
	_angle = GetNode().LocalEuler();
}

void RotateZ::Update() {
	// Kept within one turn: the same rotation, and a spinner left on for hours
	// keeps turning smoothly instead of in steps as a huge angle loses precision.
	_angle.z = std::fmod(_angle.z + static_cast<float>(GetWorld().DeltaTime()) * speed, 360.0f);
	GetNode().SetLocalEuler(-_angle);
}

Node& MakeSpinner(Node& parent, std::string name, glm::vec2 center, glm::vec2 size) {
	Node& spinner = MakePanel(parent, std::move(name), center, size, palette::White, 0, "UI/Spinner");
	spinner.image->catchesTaps = false;
	spinner.AddComponent<RotateZ>();
	return spinner;
}

}  // namespace quillrow
