#pragma once
// Where the game's portrait picture sits inside a window of any shape.
//
// The game is drawn for a fixed 9:16 canvas; a window that is wider or taller
// than that shows the picture as large as it fits, centred, with bars on the two
// free sides. The same box turns a mouse position into a canvas point, so a
// click lands on what the player sees under the pointer.
//
// Window coordinates have their origin at the top-left corner with y down (as
// the windowing system reports them); canvas coordinates have their origin at the
// bottom-left corner with y up.

#include <glm/glm.hpp>

namespace quillrow {

class Letterbox {
public:
	// The picture box for a window of `windowSize` showing a canvas of `canvasSize`.
	Letterbox(glm::vec2 windowSize, glm::vec2 canvasSize);

	// The picture's top-left corner and size, in window units.
	glm::vec2 Origin() const { return _origin; }
	glm::vec2 Size() const { return _size; }
	// Window units per canvas unit (the same along both axes).
	float Scale() const { return _scale; }

	bool Contains(glm::vec2 windowPoint) const;
	glm::vec2 WindowToCanvas(glm::vec2 windowPoint) const;
	glm::vec2 CanvasToWindow(glm::vec2 canvasPoint) const;
	// A canvas point as a fraction of the picture (0, 0 bottom-left; 1, 1 top-right).
	glm::vec2 CanvasToViewport(glm::vec2 canvasPoint) const;

	// The box in the drawing's own pixels (origin bottom-left, y up), for a drawable
	// of `drawableSize` pixels behind this window (larger on high-density screens).
	// Whole pixels, so that the picture's edges stay sharp.
	glm::ivec4 PixelViewport(glm::vec2 drawableSize) const;

private:
	glm::vec2 _windowSize;
	glm::vec2 _canvasSize;
	glm::vec2 _origin{0, 0};
	glm::vec2 _size{0, 0};
	float _scale = 1;
};

}  // namespace quillrow
