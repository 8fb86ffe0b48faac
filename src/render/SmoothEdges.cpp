#include "render/SmoothEdges.h"

#include <algorithm>
#include <cstdio>

namespace quillrow {
namespace {

constexpr const char* FilterVertex = R"(
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";

// Along the edge, not across it: four filtered reads between the pixel and its
// diagonal neighbours give the brightness around it, whose slope is the edge's
// direction; the pixel becomes the average of the picture read along that line
// (two reads close by, or four out to a few pixels, whichever stays within the
// brightness around it). A stair-step is thus blended with the steps beside it,
// and a flat area reads the same pixel everywhere. Only edges of clear contrast
// in brightness are touched.
constexpr const char* FilterFragment = R"(
uniform sampler2D uScene;
uniform ivec2 uOrigin;
uniform vec2 uTexel;
out vec4 fragColor;
float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
	vec2 uv = (vec2(ivec2(gl_FragCoord.xy) - uOrigin) + 0.5) * uTexel;
	float nw = Brightness(texture(uScene, uv + vec2(-0.5, 0.5) * uTexel).rgb);
	float ne = Brightness(texture(uScene, uv + vec2(0.5, 0.5) * uTexel).rgb);
	float sw = Brightness(texture(uScene, uv + vec2(-0.5, -0.5) * uTexel).rgb);
	float se = Brightness(texture(uScene, uv + vec2(0.5, -0.5) * uTexel).rgb);
	vec3 m = texture(uScene, uv).rgb;
	float lm = Brightness(m);
	float lo = min(lm, min(min(nw, ne), min(sw, se)));
	float hi = max(lm, max(max(nw, ne), max(sw, se)));
	vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
	float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
	float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
	dir = clamp(dir * scale, vec2(-4.0), vec2(4.0)) * uTexel;
	vec3 near = 0.5 * (texture(uScene, uv - dir / 6.0).rgb + texture(uScene, uv + dir / 6.0).rgb);
	vec3 far = near * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
	float lf = Brightness(far);
	vec3 smoothed = (lf < lo || lf > hi) ? near : far;
	// Where the brightness barely changes there is no stair-step to see, and small
	// details (a passenger's colour) stay sharp.
	fragColor = vec4(hi - lo < max(0.12, hi * 0.3) ? m : smoothed, 1.0);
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

std::vector<ScreenRect> SmoothEdges::Uncovered(const std::vector<ScreenRect>& covered) {
	// Cut the viewport into bands at every covered rectangle's top and bottom; in
	// each band, what lies between the rectangles crossing it.
	std::vector<float> cuts = {-1, 1};
	for (const ScreenRect& r : covered)
		for (const float y : {r.min.y, r.max.y})
			if (y > -1 && y < 1)
				cuts.push_back(y);
	std::sort(cuts.begin(), cuts.end());
	cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
	std::vector<ScreenRect> out;
	std::vector<std::pair<float, float>> spans;
	for (size_t i = 0; i + 1 < cuts.size(); ++i) {
		const float lo = cuts[i], hi = cuts[i + 1];
		spans.clear();
		for (const ScreenRect& r : covered)
			if (r.min.y <= lo && r.max.y >= hi && r.max.x > r.min.x)
				spans.push_back({std::max(-1.0f, r.min.x), std::min(1.0f, r.max.x)});
		std::sort(spans.begin(), spans.end());
		float x = -1;
		for (const auto& [from, to] : spans) {
			if (from > x)
				out.push_back({{x, lo}, {from, hi}});
			x = std::max(x, to);
		}
		if (x < 1)
			out.push_back({{x, lo}, {1, hi}});
	}
	return out;
}

bool SmoothEdges::Begin(glm::ivec2 size) {
	if (_refused || !_filter.Ok())
		return false;
	if (size != _size) {
		_color = GlTexture::Make();
		glBindTexture(GL_TEXTURE_2D, _color.Get());
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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

void SmoothEdges::End(glm::ivec4 viewport, const std::vector<ScreenRect>& covered) {
	// The scene as drawn, copied aside: the filter reads it and writes the screen.
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, _color.Get());
	glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport.x, viewport.y, viewport.z, viewport.w);
	glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
	glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
	glEnable(GL_SCISSOR_TEST);
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_BLEND);
	glDisable(GL_CULL_FACE);
	_filter.Use();
	glUniform1i(_filter.Uniform("uScene"), 0);
	glUniform2i(_filter.Uniform("uOrigin"), viewport.x, viewport.y);
	glUniform2f(_filter.Uniform("uTexel"), 1.0f / static_cast<float>(_size.x), 1.0f / static_cast<float>(_size.y));
	_corners.clear();
	for (const ScreenRect& r : Uncovered(covered))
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
