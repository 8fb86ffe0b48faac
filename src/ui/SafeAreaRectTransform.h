#pragma once
// SafeAreaRectTransform: keeps its panel over exactly the screen's safe area, the
// part no notch or rounded corner covers, by setting the panel's anchors to the
// safe area as fractions of the screen. It looks again every frame, so the panel
// follows a rotation or any change of the area or the screen, and does nothing
// while both stay the same. On the desktop the screen is the letterboxed picture,
// safe all over.

#include <utility>

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace quillrow {

class SafeAreaRectTransform : public Component {
public:
	// The anchors (lower-left, upper-right) that cover `safeArea` (x, y, width,
	// height in pixels) of a screen of `screenSize` pixels.
	static std::pair<glm::vec2, glm::vec2> AnchorsFor(glm::vec4 safeArea, glm::vec2 screenSize);

protected:
	void Awake() override;
	void Update() override;

private:
	void Refresh();

	glm::vec4 _lastSafeArea{0, 0, 0, 0};
	glm::vec2 _lastScreen{0, 0};
};

}  // namespace quillrow
