#include "ui/SafeAreaRectTransform.h"

#include "engine/World.h"

namespace quillrow {
namespace {

// A pixel count over the screen's, rounded once to the nearest float.
float Fraction(float pixels, float screen) {
	return static_cast<float>(static_cast<double>(pixels) / static_cast<double>(screen));
}

}  // namespace

std::pair<glm::vec2, glm::vec2> SafeAreaRectTransform::AnchorsFor(glm::vec4 r, glm::vec2 screen) {
	// x, y, width, height: the corners are (x, y) and (x + width, y + height).
	return {{Fraction(r.x, screen.x), Fraction(r.y, screen.y)},
		{Fraction(r.x + r.z, screen.x), Fraction(r.y + r.w, screen.y)}};
}

void SafeAreaRectTransform::Awake() { Refresh(); }

void SafeAreaRectTransform::Update() {
	Refresh();
}

void SafeAreaRectTransform::Refresh() {
	// The anchors are fractions of the screen, so they change with the area or the
	// screen; a screen with no pixels (a window being minimised) has none to take.
	const glm::vec4 area = GetWorld().SafeArea();
	const glm::vec2 screen = GetWorld().ScreenSize();
	if ((area == _lastSafeArea && screen == _lastScreen) || screen.x <= 0 || screen.y <= 0)
		return;
	_lastSafeArea = area;
	_lastScreen = screen;
	Node& panel = GetNode();
	if (!panel.rect)
		panel.rect = UiRect{};
	const auto [anchorMin, anchorMax] = AnchorsFor(area, screen);
	panel.rect->anchorMin = anchorMin;
	panel.rect->anchorMax = anchorMax;
}

}  // namespace quillrow
