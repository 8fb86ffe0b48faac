/*
 * Fits a fixed-shape canvas into a window once, at construction, and keeps the resulting scale,
 * size and origin. The point conversions, hit test and pixel viewport all read that stored box, so
 * a resized window needs a new object.
 */
#include "render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace quillrow {

Letterbox::Letterbox(glm::vec2 windowSize, glm::vec2 canvasSize)
	: _windowSize(glm::max(windowSize, glm::vec2(0))), _canvasSize(glm::max(canvasSize, glm::vec2(1))) {
	// A minimised window reports a zero size; keep every division below defined.
	_scale = std::min(_windowSize.x / _canvasSize.x, _windowSize.y / _canvasSize.y);
	// The smaller ratio fills one axis: a 1000x1000 window and 900x1600 canvas give scale 0.625,
	// size 562.5x1000 and origin (218.75, 0).
	_size = _canvasSize * _scale;
	_origin = (_windowSize - _size) * 0.5f;
}

bool Letterbox::Contains(glm::vec2 p) const {
	return p.x >= _origin.x && p.y >= _origin.y && p.x <= _origin.x + _size.x && p.y <= _origin.y + _size.y;
}

glm::vec2 Letterbox::WindowToCanvas(glm::vec2 p) const {
	// A collapsed box has no inverse, so every point maps to the canvas origin instead of dividing
	// by zero.
	if (_scale <= 0)
		return {0, 0};
	const glm::vec2 inBox = (p - _origin) / _scale;
	return {inBox.x, _canvasSize.y - inBox.y};
}

glm::vec2 Letterbox::CanvasToWindow(glm::vec2 c) const {
	return {_origin.x + c.x * _scale, _origin.y + (_canvasSize.y - c.y) * _scale};
}

glm::vec2 Letterbox::CanvasToViewport(glm::vec2 c) const { return c / _canvasSize; }

glm::ivec4 Letterbox::PixelViewport(glm::vec2 drawableSize) const {
	if (_windowSize.x <= 0 || _windowSize.y <= 0)
		return {0, 0, 0, 0};
	const glm::vec2 density = drawableSize / _windowSize;
	const int x = static_cast<int>(std::lround(_origin.x * density.x));
	const int w = static_cast<int>(std::lround(_size.x * density.x));
	const int h = static_cast<int>(std::lround(_size.y * density.y));
	// The window's top bar becomes the drawing's bottom bar: y is flipped.
	const int top = static_cast<int>(std::lround(_origin.y * density.y));
	// Subtracting rounded values leaves any odd pixel below: height 1001 with a 500-pixel picture
	// gives top 251, y 250.
	const int y = static_cast<int>(std::lround(drawableSize.y)) - top - h;
	return {x, std::max(y, 0), w, h};
}

}  // namespace quillrow
