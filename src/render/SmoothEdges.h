#pragma once
// Smooths the stair-steps along the edges of the 3-D scene.
//
// The scene is drawn onto the screen as ever; around the models on screen it is
// copied aside and drawn back through a small filter: where a pixel's
// brightness differs clearly from its neighbour across an edge, it takes a share
// of that neighbour, so each stair-step fades into the next (SmoothEdges.cpp).
// The open sea and what opaque panels will cover are left alone: a software
// renderer pays for every pixel of the pass. The interface is drawn after,
// straight onto the screen: its rounded panels and texts are smooth already.
//
// Chosen by measurement on Mesa's software renderer (llvmpipe, level 457, frames
// a second at 540 x 960 on one core / four cores, and 1080 x 1920 on four):
//   unsmoothed                             91-96 / 157-159 / 59-65
//   this filter around the models          79    / 136     / 49
//   multisampling, four samples            32    / 85      / 26
// and a filter along the edge in the manner of FXAA, nine filtered reads a pixel
// over the whole picture, 40 on one core. Only this filter keeps 60 frames a
// second on one core and 120 on four at 540 x 960; at 1080 x 1920 nothing does
// (the unsmoothed picture barely makes 60 on four cores), so a software renderer
// smooths pictures up to SoftwarePixels and no larger (Afforded).
//
// A renderer needs the OpenGL 3.3 or ES 3 context current for the object's whole
// life; both promise that these pictures can be drawn into.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/GlObject.h"
#include "render/GlProgram.h"
#include "render/SceneModel.h"

namespace quillrow {

class SmoothEdges {
public:
	explicit SmoothEdges(GlDialect dialect);
	bool Ok() const { return _error.empty(); }
	const std::string& Error() const { return _error; }

	// Makes ready for a scene of `size` pixels (the copy resized as needed). False
	// where the copy cannot be had: the scene is then left unsmoothed (said once
	// on the error stream).
	bool Begin(glm::ivec2 size);
	// Copies the scene just drawn at `viewport` (x, y, width, height in pixels of
	// the current framebuffer) aside and draws it back smoothed over `regions`
	// (rectangles in the viewport's normalised coordinates); the rest stays as drawn.
	void End(glm::ivec4 viewport, const std::vector<ScreenRect>& regions);

	// Where a picture of `size` pixels has edges to smooth: the cells of a coarse
	// grid that the `models`' boxes touch, less those wholly `covered` by opaque
	// panels, as rectangles that do not overlap. A box over half the picture or
	// more (the sea) has its edges outside it and adds nothing.
	static std::vector<ScreenRect> EdgeRegions(const std::vector<ScreenBox>& models,
		const std::vector<ScreenRect>& covered, glm::ivec2 size);
	static constexpr int CellPixels = 32;

	// Whether `driver` (OpenGL's renderer string) draws on the processor: Mesa's
	// llvmpipe, softpipe or SWR.
	static bool IsSoftwareRenderer(const std::string& driver);
	// The largest picture a software renderer smooths (540 x 960 is half a million).
	static constexpr long SoftwarePixels = 1'000'000;
	// Where edges are smoothed: always on a graphics card's window; on a software
	// renderer's window, and in a screenshot on any driver, up to SoftwarePixels of
	// `picture` (a screenshot's window is the one the frame budget is measured in).
	static bool Afforded(bool softwareRenderer, bool screenshot, glm::ivec2 picture);

private:
	std::string _error;
	GlProgram _filter;
	GlTexture _color;  // the scene as drawn, for the filter to read
	GlVertexArray _rects;
	GlBuffer _rectCorners;
	std::vector<glm::vec2> _corners;  // the uncovered rectangles as triangles, kept from frame to frame
	glm::ivec2 _size{0};
	bool _refused = false;  // the scene's picture could not be made: not tried again
};

}  // namespace quillrow
