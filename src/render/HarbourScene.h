#pragma once
// The harbour around the board: the pier the board stands on, the quay along the
// waiting row where the boats moor, the gangway to the docked boat, posts,
// bollards, crates and buoys, foam where the water meets the wood, a wake behind
// a boat under way and soft shadows on the water.
//
// None of it is in the scene tree: it is scenery, laid out afresh every frame
// from what the tree shows. Every floor tile (the hidden walkway and extra slots
// too) says where the wood must be; the boats say which theme is played (each
// theme's boat model is its own) and, from how they moved since the last frame,
// where a wake trails; the sea's node says where the water is. The pier follows
// the board's own footprint, so a small board stands on a small pier in a wide
// harbour rather than floating in an empty sea.
//
// Each theme has its palette: water, sky, wood and stone. The harbour only adds
// copies of a few low-poly models (a dozen draws in all, however large the
// board); the renderer draws them in its passes.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/HarbourLooks.h"
#include "render/SceneModel.h"

namespace quillrow {

class Node;

class HarbourScene {
public:
	// How a piece is drawn: lit like any model, or blended over the water.
	enum class Layer { Solid, Shade, Foam, Wake, Blob };
	struct Piece {
		const SceneModel* shape = nullptr;  // its levels of detail and its box, for culling
		glm::mat4 model{1};
		glm::vec4 tint{1};
		Layer layer = Layer::Solid;
	};

	static constexpr int Themes = HarbourThemes;
	static const HarbourPalette& PaletteOf(int theme);

	// Needs a current OpenGL context: the models go to the card here.
	HarbourScene();

	// One frame: forget the last one's tiles, then note what the tree shows.
	void BeginFrame();
	void NoteTile(const Node& tile);
	void NoteBoat(const Node& boat, double now);
	void NoteWater(const Node& water);
	// The pieces of this frame, from what was noted. There is a harbour only where
	// there is a sea: a frame without a sea node gets none (and the camera's own
	// sky); a sea without tiles gets the quay alone.
	const std::vector<Piece>& Lay(double now);
	bool HasSea() const { return _sawWater; }

	// The theme of the boats last seen (the home screen keeps the board's).
	const HarbourPalette& Palette() const { return PaletteOf(_theme); }
	// What the sea's own colour is multiplied by to take the theme's water.
	glm::vec4 WaterTint() const;

private:
	void LayPier(glm::vec2 min, glm::vec2 max);
	void LayQuay(float pierMinX, float pierMaxX, bool hasPier);
	void LayWakes();
	void AddSolid(const SceneModel& shape, glm::vec3 at, glm::vec3 size, glm::vec3 color, float turnY = 0);
	// A band on the water along the edge from `a` to `b`, reaching `width` out on
	// the side `outward` points to.
	void AddEdgeBand(glm::vec2 a, glm::vec2 b, glm::vec2 outward, float width, Layer layer, glm::vec4 tint);

	// Small round pieces have a coarse level for when they are seen small.
	SceneModel _block;  // a unit box whose top is at y = 0
	SceneModel _post;   // a round post, one unit tall and wide, top at y = 0
	SceneModel _band;   // a unit strip on the water, its edge at z = 0 reaching to z = -1
	SceneModel _square;  // a unit square on the water, for round soft shadows
	SceneModel _buoy;
	SceneModel _barrel;

	std::vector<glm::vec3> _tiles;
	float _waterY = -0.5f;
	int _theme = 0;
	bool _sawBoat = false;
	bool _sawWater = false;
	struct Motion {
		glm::vec3 position{0};
		glm::vec3 velocity{0};
		double at = 0;
		std::uint64_t frame = 0;
	};
	std::unordered_map<std::uint64_t, Motion> _boats;
	std::uint64_t _frame = 0;
	std::vector<Piece> _pieces;
};

}  // namespace quillrow
