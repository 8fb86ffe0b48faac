#include "render/SmoothEdges.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillrow {
namespace {

constexpr const char* FilterVertex = R"(
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";

// Five pixels: the one drawn and its four neighbours, read as they are (a
// software renderer pays dearly for filtered reads). Across a horizontal edge the
// pixels above and below differ most, across a vertical one those on either
// side; where that contrast in brightness is clear, the pixel takes a share of
// the neighbour across the edge on its steeper side, so that each stair-step
// fades into the next instead of jumping. Flat areas and small details of low
// contrast (a passenger's colour on a tile) keep their pixel.
constexpr const char* FilterFragment = R"(
uniform sampler2D uScene;
uniform ivec2 uOrigin;
out vec4 fragColor;
float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
	ivec2 p = ivec2(gl_FragCoord.xy) - uOrigin;
	ivec2 last = textureSize(uScene, 0) - 1;
	vec3 m = texelFetch(uScene, p, 0).rgb;
	vec3 n = texelFetch(uScene, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb;
	vec3 s = texelFetch(uScene, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
	vec3 e = texelFetch(uScene, ivec2(min(p.x + 1, last.x), p.y), 0).rgb;
	vec3 w = texelFetch(uScene, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
	float lm = Brightness(m), ln = Brightness(n), ls = Brightness(s), le = Brightness(e), lw = Brightness(w);
	float vertical = abs(ln - lm) + abs(ls - lm);
	float sideways = abs(le - lm) + abs(lw - lm);
	bool across = vertical >= sideways;  // true: the edge runs sideways, its other side is above or below
	vec3 a = across ? n : e;
	vec3 b = across ? s : w;
	float da = abs((across ? ln : le) - lm);
	float db = abs((across ? ls : lw) - lm);
	vec3 other = da >= db ? a : b;
	float contrast = max(da, db);
	float hi = max(lm, max(max(ln, ls), max(le, lw)));
	float share = 0.3 * smoothstep(max(0.16, hi * 0.35), max(0.3, hi * 0.6), contrast);
	fragColor = vec4(mix(m, other, share), 1.0);
}
)";

}  // namespace

SmoothEdges::SmoothEdges(GlDialect dialect) : _filter(dialect, FilterVertex, FilterFragment) {
	if (!_filter.Ok())
		_error = "the edge smoothing shader cannot be built: " + _filter.Error();
	_rects = GlVertexArray::Make();
	_rectCorners = GlBuffer::Make();
	glBindVertexArray(_rects.Get());
	glBindBuffer(GL_ARRAY_BUFFER, _rectCorners.Get());
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
	glBindVertexArray(0);
}

std::vector<ScreenRect> SmoothEdges::EdgeRegions(const std::vector<ScreenBox>& models,
	const std::vector<ScreenRect>& covered, glm::ivec2 size) {
	std::vector<ScreenRect> out;
	if (size.x <= 0 || size.y <= 0)
		return out;
	const int columns = (size.x + CellPixels - 1) / CellPixels;
	const int rows = (size.y + CellPixels - 1) / CellPixels;
	std::vector<char> marked(static_cast<size_t>(columns * rows), 0);
	const glm::vec2 pixels(size);
	// Normalised coordinates to cells; a margin of two pixels catches the edge itself.
	const auto cellOf = [&](glm::vec2 ndc, float margin) {
		const glm::vec2 p = (ndc * 0.5f + 0.5f) * pixels + margin;
		return glm::ivec2(glm::clamp(glm::floor(p / static_cast<float>(CellPixels)), glm::vec2(0),
			glm::vec2(columns - 1, rows - 1)));
	};
	for (const ScreenBox& box : models) {
		const glm::vec2 lo = glm::max(box.min, glm::vec2(-1)), hi = glm::min(box.max, glm::vec2(1));
		if (lo.x >= hi.x || lo.y >= hi.y || (hi.x - lo.x) * (hi.y - lo.y) >= 2.0f)
			continue;
		const glm::ivec2 a = cellOf(lo, -2), b = cellOf(hi, 2);
		for (int y = a.y; y <= b.y; ++y)
			for (int x = a.x; x <= b.x; ++x)
				marked[static_cast<size_t>(y * columns + x)] = 1;
	}
	// A cell wholly under a panel shows nothing of the scene.
	for (const ScreenRect& r : covered) {
		const glm::vec2 lo = (r.min * 0.5f + 0.5f) * pixels, hi = (r.max * 0.5f + 0.5f) * pixels;
		const int x0 = static_cast<int>(std::ceil(lo.x / CellPixels)), y0 = static_cast<int>(std::ceil(lo.y / CellPixels));
		const int x1 = static_cast<int>(std::floor(hi.x / CellPixels)), y1 = static_cast<int>(std::floor(hi.y / CellPixels));
		for (int y = std::max(0, y0); y < std::min(rows, y1); ++y)
			for (int x = std::max(0, x0); x < std::min(columns, x1); ++x)
				marked[static_cast<size_t>(y * columns + x)] = 0;
	}
	// Runs of marked cells along each row, one rectangle a run.
	const auto ndcX = [&](int cell) { return std::min(1.0f, static_cast<float>(cell * CellPixels) / pixels.x * 2 - 1); };
	const auto ndcY = [&](int cell) { return std::min(1.0f, static_cast<float>(cell * CellPixels) / pixels.y * 2 - 1); };
	for (int y = 0; y < rows; ++y)
		for (int x = 0; x < columns;) {
			if (!marked[static_cast<size_t>(y * columns + x)]) {
				++x;
				continue;
			}
			int end = x;
			while (end < columns && marked[static_cast<size_t>(y * columns + end)])
				++end;
			out.push_back({{ndcX(x), ndcY(y)}, {ndcX(end), ndcY(y + 1)}});
			x = end;
		}
	return out;
}

bool SmoothEdges::IsSoftwareRenderer(const std::string& driver) {
	for (const char* name : {"llvmpipe", "softpipe", "SWR"})
		if (driver.find(name) != std::string::npos)
			return true;
	return false;
}

bool SmoothEdges::Afforded(bool softwareRenderer, bool screenshot, glm::ivec2 picture) {
	if (!softwareRenderer && !screenshot)
		return true;
	return picture.x > 0 && picture.y > 0 && static_cast<long>(picture.x) * picture.y <= SoftwarePixels;
}

bool SmoothEdges::Begin(glm::ivec2 size) {
	if (_refused || !_filter.Ok())
		return false;
	if (size != _size) {
		_color = GlTexture::Make();
		glBindTexture(GL_TEXTURE_2D, _color.Get());
		// Colour only: the filter reads no alpha, and a picture without any (WebGL's,
		// made without alpha) can be copied only into a texture without it.
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size.x, size.y, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		_size = size;
		if (glGetError() != GL_NO_ERROR) {
			std::fprintf(stderr, "quillrow: this driver cannot keep a copy of the %d x %d picture; the scene's edges "
			                     "are left unsmoothed\n", size.x, size.y);
			_refused = true;
			_color.Reset();
			return false;
		}
	}
	return true;
}

void SmoothEdges::End(glm::ivec4 viewport, const std::vector<ScreenRect>& regions) {
	if (regions.empty())
		return;
	// The scene as drawn around the regions, copied aside: the filter reads it
	// (a few pixels beyond them too) and writes the screen.
	glm::vec2 lo(1), hi(-1);
	for (const ScreenRect& r : regions) {
		lo = glm::min(lo, r.min);
		hi = glm::max(hi, r.max);
	}
	const glm::ivec2 size(viewport.z, viewport.w);
	const glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor((lo * 0.5f + 0.5f) * glm::vec2(size))) - 6, glm::ivec2(0), size);
	const glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil((hi * 0.5f + 0.5f) * glm::vec2(size))) + 6, glm::ivec2(0), size);
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, _color.Get());
	glCopyTexSubImage2D(GL_TEXTURE_2D, 0, from.x, from.y, viewport.x + from.x, viewport.y + from.y, to.x - from.x,
		to.y - from.y);
	glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
	glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
	glEnable(GL_SCISSOR_TEST);
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_BLEND);
	glDisable(GL_CULL_FACE);
	_filter.Use();
	glUniform1i(_filter.Uniform("uScene"), 0);
	glUniform2i(_filter.Uniform("uOrigin"), viewport.x, viewport.y);
	_corners.clear();
	for (const ScreenRect& r : regions)
		for (const glm::vec2 p : {r.min, glm::vec2(r.max.x, r.min.y), r.max, r.min, r.max, glm::vec2(r.min.x, r.max.y)})
			_corners.push_back(p);
	glBindVertexArray(_rects.Get());
	glBindBuffer(GL_ARRAY_BUFFER, _rectCorners.Get());
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_corners.size() * sizeof(glm::vec2)), _corners.data(),
		GL_STREAM_DRAW);
	glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_corners.size()));
	glBindVertexArray(0);
}

}  // namespace quillrow
