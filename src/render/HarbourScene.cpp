#include "render/HarbourScene.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Node.h"
#include "render/MeshBuilder.h"

namespace quillrow {
namespace {

// The board's cells are this far apart; a tile covers most of one.
constexpr float CellPitch = 1.5f;
// Tiles nearer the boats than this are the waiting rows, which stand on the quay;
// the rest (the walkway row and the level's rows) stand on the pier.
constexpr float QuayBackZ = -2.4f;
constexpr float QuayFrontZ = 0.95f;  // the quay's edge on the boats' side
constexpr float QuayHalfWidth = 30;  // wider than the widest board's picture
constexpr float DeckTopY = -0.12f;   // tiles (top at 0, 0.2 thick) sit into the deck a little
constexpr float PlankDepth = 0.5f;
constexpr float PlankGap = 0.05f;
constexpr float PierMargin = 0.35f;  // wood around the outermost tiles
constexpr float PileSpacing = 2.6f;
constexpr float PileRadius = 0.17f;
// The gangway from the quay to the docked boat's side.
constexpr float GangwayHalfWidth = 0.65f;
constexpr float GangwayEndZ = 2.15f;
// The sea's own colour, which the theme's water replaces.
constexpr glm::vec3 SeaBase{0.3f, 0.68f, 0.86f};
// A boat moving slower than this (scene units a second) leaves no wake.
constexpr float WakeSpeed = 0.6f;
constexpr float BoatHalfLength = 3.1f;

constexpr glm::vec4 ShadeTint{0.02f, 0.06f, 0.16f, 0.32f};
constexpr glm::vec4 FoamTint{1, 1, 1, 0.85f};


// A small spread of whole numbers over 0..1, for the planks' and stones' shades.
float Hash(int i) {
	const std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
	return static_cast<float>((h >> 8) & 0xffff) / 65535.0f;
}

std::uint64_t KeyOf(const Node& node) {
	return (static_cast<std::uint64_t>(node.Id().index) << 32) | node.Id().generation;
}

MeshData BlockModel() {
	MeshData data;
	MeshBuilder b(data);
	b.Box({-0.5f, -1, -0.5f}, {0.5f, 0, 0.5f}, {1, 1, 1, 0});
	return data;
}

// Round pieces drawn fewer pixels tall than this get their coarse model.
constexpr float SmallPiecePixels = 28;

MeshData PostModel(int sides) {
	MeshData data;
	MeshBuilder b(data);
	b.Lathe({{0.5f, -1}, {0.5f, -0.06f}, {0.42f, 0}, {0, 0.02f}}, {0, 0, 0}, sides, {1, 1, 1, 0});
	return data;
}

MeshData BandModel() {
	MeshData data;
	MeshBuilder b(data);
	b.Quad({-0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, -1}, {-0.5f, 0, -1}, {0, 1, 0}, {1, 1, 1, 0}, {0, 0}, {1, 0},
		{1, 1}, {0, 1});
	return data;
}

MeshData BuoyModel(int sides) {
	// A red float with a white band and a little mast (and its lamp, when near).
	MeshData data;
	MeshBuilder b(data);
	const glm::vec4 red{0.9f, 0.22f, 0.2f, 0}, white{0.97f, 0.97f, 0.95f, 0};
	b.Lathe({{0.0f, -0.3f}, {0.42f, -0.2f}, {0.46f, 0.0f}}, {0, 0, 0}, sides, red);
	b.Lathe({{0.46f, 0.0f}, {0.4f, 0.18f}}, {0, 0, 0}, sides, white);
	b.Lathe({{0.4f, 0.18f}, {0.2f, 0.34f}, {0, 0.36f}}, {0, 0, 0}, sides, red);
	b.Box({-0.04f, 0.34f, -0.04f}, {0.04f, 0.8f, 0.04f}, {0.25f, 0.25f, 0.28f, 0});
	if (sides > 6)
		b.Sphere({0, 0.84f, 0}, glm::vec3(0.08f), 6, {1.0f, 0.85f, 0.3f, 0});
	return data;
}

MeshData BarrelModel(int sides) {
	MeshData data;
	MeshBuilder b(data);
	const glm::vec4 wood{0.62f, 0.42f, 0.26f, 0}, hoop{0.32f, 0.3f, 0.3f, 0};
	b.Lathe({{0.3f, 0}, {0.36f, 0.1f}}, {0, 0, 0}, sides, hoop);
	b.Lathe({{0.36f, 0.1f}, {0.4f, 0.35f}, {0.36f, 0.6f}}, {0, 0, 0}, sides, wood);
	b.Lathe({{0.36f, 0.6f}, {0.3f, 0.7f}, {0, 0.7f}}, {0, 0, 0}, sides, hoop);
	return data;
}

SceneModel OneLevel(MeshData data) { return SceneModel({{std::move(data), 0}}); }

// A round piece: `near` sides when seen large, `far` when small.
template <typename Build>
SceneModel RoundPiece(Build build, int near, int far) {
	return SceneModel({{build(near), SmallPiecePixels}, {build(far), 0}});
}

}  // namespace

const HarbourPalette& HarbourScene::PaletteOf(const int theme) {
	return HarbourPalettes[std::clamp(theme, 0, Themes - 1)];
}

HarbourScene::HarbourScene()
	: _block(OneLevel(BlockModel())),
	  _post(RoundPiece(PostModel, 8, 5)),
	  _band(OneLevel(BandModel())),
	  _square(OneLevel(MeshBuilder::FlatSquare())),
	  _buoy(RoundPiece(BuoyModel, 10, 5)),
	  _barrel(RoundPiece(BarrelModel, 10, 5)) {}

glm::vec4 HarbourScene::WaterTint() const { return glm::vec4(Palette().water / SeaBase, 1); }

void HarbourScene::BeginFrame() {
	_tiles.clear();
	_sawBoat = false;
	_sawWater = false;
	++_frame;
}

void HarbourScene::NoteTile(const Node& tile) { _tiles.push_back(tile.WorldPosition()); }

void HarbourScene::NoteWater(const Node& water) {
	_waterY = water.WorldPosition().y;
	_sawWater = true;
}

void HarbourScene::NoteBoat(const Node& boat, const double now) {
	if (!_sawBoat) {
		_theme = std::clamp(boat.look.model, 0, Themes - 1);
		_sawBoat = true;
	}
	const glm::vec3 at = boat.WorldPosition();
	auto [it, added] = _boats.try_emplace(KeyOf(boat), Motion{at, glm::vec3(0), now, _frame});
	Motion& m = it->second;
	const double dt = now - m.at;
	if (!added && dt > 1e-4) {
		// Smoothed over a few frames, so that a frame's jitter does not flicker the wake.
		const glm::vec3 v = (at - m.position) / static_cast<float>(dt);
		const float k = static_cast<float>(std::min(1.0, dt * 8.0));
		m.velocity += (v - m.velocity) * k;
	}
	m.position = at;
	m.at = now;
	m.frame = _frame;
}

void HarbourScene::AddSolid(const SceneModel& shape, glm::vec3 at, glm::vec3 size, glm::vec3 color, float turnY) {
	glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
	if (turnY != 0)
		m = glm::rotate(m, glm::radians(turnY), {0, 1, 0});
	_pieces.push_back({&shape, glm::scale(m, size), glm::vec4(color, 1), Layer::Solid});
}

void HarbourScene::AddEdgeBand(glm::vec2 a, glm::vec2 b, glm::vec2 outward, float width, Layer layer, glm::vec4 tint) {
	// The strip's local -z points outward, its x runs from a to b.
	const glm::vec2 mid = (a + b) * 0.5f;
	const float length = glm::length(b - a);
	if (length < 1e-3f)
		return;
	const glm::vec3 x(glm::normalize(b - a).x, 0, glm::normalize(b - a).y);
	const glm::vec3 z(-outward.x, 0, -outward.y);
	glm::mat4 m(1.0f);
	m[0] = glm::vec4(x * length, 0);
	m[1] = glm::vec4(0, 1, 0, 0);
	m[2] = glm::vec4(z * width, 0);
	m[3] = glm::vec4(mid.x, _waterY + (layer == Layer::Foam ? 0.02f : 0.01f), mid.y, 1);
	_pieces.push_back({&_band, m, tint, layer});
}

void HarbourScene::LayPier(const glm::vec2 min, const glm::vec2 max) {
	const HarbourPalette& p = Palette();
	const float width = max.x - min.x;
	const float midX = (min.x + max.x) * 0.5f;
	// Planks across the pier, from the quay toward the camera.
	int plank = 0;
	for (float z = max.y; z > min.y + 0.01f; z -= PlankDepth, ++plank) {
		const float depth = std::min(PlankDepth, z - min.y) - PlankGap;
		const float shade = 0.9f + 0.14f * Hash(plank);
		AddSolid(_block, {midX, DeckTopY, z - PlankGap * 0.5f - depth * 0.5f}, {width, 0.1f, depth}, p.wood * shade);
	}
	// Under the planks, the frame: dark beams down to the water on the sides the
	// camera sees.
	const glm::vec3 beam = p.wood * 0.55f;
	const float beamHeight = DeckTopY - (_waterY - 0.4f);
	AddSolid(_block, {midX, DeckTopY - 0.06f, min.y + 0.08f}, {width + 0.1f, beamHeight, 0.16f}, beam);
	AddSolid(_block, {min.x + 0.06f, DeckTopY - 0.06f, (min.y + max.y) * 0.5f}, {0.16f, beamHeight, max.y - min.y}, beam);
	AddSolid(_block, {max.x - 0.06f, DeckTopY - 0.06f, (min.y + max.y) * 0.5f}, {0.16f, beamHeight, max.y - min.y}, beam);
	// Piles along the sides and the front, standing a little proud of the deck.
	const glm::vec3 pile = p.wood * 0.7f;
	const float pileTop = DeckTopY + 0.14f;
	const glm::vec3 pileSize{PileRadius * 2, pileTop - _waterY + 0.6f, PileRadius * 2};
	const int alongZ = std::max(1, static_cast<int>(std::round((max.y - min.y) / PileSpacing)));
	for (int i = 0; i <= alongZ; ++i) {
		const float z = min.y + (max.y - min.y) * static_cast<float>(i) / static_cast<float>(alongZ);
		AddSolid(_post, {min.x - 0.02f, pileTop, z}, pileSize, pile);
		AddSolid(_post, {max.x + 0.02f, pileTop, z}, pileSize, pile);
	}
	const int alongX = std::max(1, static_cast<int>(std::round(width / PileSpacing)));
	for (int i = 1; i < alongX; ++i)
		AddSolid(_post, {min.x + width * static_cast<float>(i) / static_cast<float>(alongX), pileTop, min.y - 0.02f},
			pileSize, pile);
	// The water darkens in the pier's shadow and foams where it laps the wood.
	const glm::vec2 a{min.x, min.y}, b{max.x, min.y}, c{max.x, max.y}, d{min.x, max.y};
	for (const Layer layer : {Layer::Shade, Layer::Foam}) {
		const float w = layer == Layer::Shade ? 1.1f : 0.55f;
		const glm::vec4 tint = layer == Layer::Shade ? ShadeTint : FoamTint;
		AddEdgeBand(a, b, {0, -1}, w, layer, tint);
		AddEdgeBand(d, a, {-1, 0}, w, layer, tint);
		AddEdgeBand(b, c, {1, 0}, w, layer, tint);
	}
}

void HarbourScene::LayQuay(const float pierMinX, const float pierMaxX, const bool hasPier) {
	const HarbourPalette& p = Palette();
	const float depth = QuayFrontZ - QuayBackZ;
	const float wallHeight = DeckTopY - (_waterY - 0.5f);
	// Paving: three courses of stones, each course offset by half a stone.
	constexpr float StoneLength = 2.5f;
	constexpr int Courses = 3;
	const float course = depth / Courses;
	for (int r = 0; r < Courses; ++r) {
		const float z = QuayBackZ + course * (static_cast<float>(r) + 0.5f);
		const float offset = r % 2 ? StoneLength * 0.5f : 0;
		int i = 0;
		for (float x = -QuayHalfWidth + offset; x < QuayHalfWidth; x += StoneLength, ++i) {
			const float shade = 0.9f + 0.12f * Hash(i * 7 + r * 131);
			AddSolid(_block, {x + StoneLength * 0.5f, DeckTopY, z}, {StoneLength - 0.06f, 0.12f, course - 0.06f},
				p.stone * shade);
		}
	}
	// The quay wall under the paving, seen where no pier stands in front of it.
	AddSolid(_block, {0, DeckTopY - 0.1f, (QuayBackZ + QuayFrontZ) * 0.5f}, {QuayHalfWidth * 2, wallHeight, depth},
		p.stone * 0.72f);
	// The kerb on the boats' side, and bollards along it, clear of the gangway.
	AddSolid(_block, {0, DeckTopY + 0.06f, QuayFrontZ - 0.14f}, {QuayHalfWidth * 2, 0.14f, 0.28f}, p.stone * 0.8f);
	const glm::vec3 iron{0.2f, 0.22f, 0.26f};
	for (float x = 3.9f; x < QuayHalfWidth; x += 4.2f)
		for (const float side : {-1.0f, 1.0f})
			AddSolid(_post, {side * x, DeckTopY + 0.5f, QuayFrontZ - 0.16f}, {0.34f, 0.42f, 0.34f}, iron);
	// The gangway onto the docked boat, on its own two piles.
	const float gangwayLength = GangwayEndZ - (QuayFrontZ - 0.3f);
	AddSolid(_block, {0, DeckTopY + 0.08f, (GangwayEndZ + QuayFrontZ - 0.3f) * 0.5f},
		{GangwayHalfWidth * 2, 0.1f, gangwayLength}, p.wood);
	for (const float side : {-1.0f, 1.0f}) {
		AddSolid(_block, {side * (GangwayHalfWidth - 0.04f), DeckTopY + 0.2f, (GangwayEndZ + QuayFrontZ - 0.3f) * 0.5f},
			{0.08f, 0.12f, gangwayLength}, p.wood * 0.6f);
		AddSolid(_post, {side * GangwayHalfWidth, DeckTopY, GangwayEndZ - 0.1f}, {0.26f, DeckTopY - _waterY + 0.6f, 0.26f},
			p.wood * 0.7f);
	}
	// Crates and barrels at the ends of the waiting row, where nobody walks.
	const glm::vec3 crate{0.72f, 0.5f, 0.3f};
	for (const float side : {-1.0f, 1.0f}) {
		AddSolid(_block, {side * 6.3f, DeckTopY + 0.75f, -1.55f}, {0.75f, 0.75f, 0.75f}, crate, 8 * side);
		AddSolid(_block, {side * 7.1f, DeckTopY + 0.6f, -1.45f}, {0.6f, 0.6f, 0.6f}, crate * 0.88f, -14 * side);
		AddSolid(_block, {side * 6.4f, DeckTopY + 1.3f, -1.6f}, {0.5f, 0.5f, 0.5f}, crate * 1.08f, 25 * side);
		AddSolid(_barrel, {side * 6.4f, DeckTopY, -0.1f}, glm::vec3(1), glm::vec3(1));
		AddSolid(_barrel, {side * 7.2f, DeckTopY, 0.2f}, glm::vec3(1), glm::vec3(1), 40);
		AddSolid(_barrel, {side * 8.4f, DeckTopY, -1.4f}, glm::vec3(1), glm::vec3(1), 70);
	}
	// Shade and foam along the wall facing the camera (beside the pier) and along
	// the edge the boats moor at.
	for (const Layer layer : {Layer::Shade, Layer::Foam}) {
		const float w = layer == Layer::Shade ? 1.3f : 0.6f;
		const glm::vec4 tint = layer == Layer::Shade ? ShadeTint : FoamTint;
		if (hasPier) {
			AddEdgeBand({-QuayHalfWidth, QuayBackZ}, {pierMinX, QuayBackZ}, {0, -1}, w, layer, tint);
			AddEdgeBand({pierMaxX, QuayBackZ}, {QuayHalfWidth, QuayBackZ}, {0, -1}, w, layer, tint);
		} else {
			AddEdgeBand({-QuayHalfWidth, QuayBackZ}, {QuayHalfWidth, QuayBackZ}, {0, -1}, w, layer, tint);
		}
		if (layer == Layer::Foam)  // the boats' side: mostly under the boats, foam alone
			AddEdgeBand({QuayHalfWidth, QuayFrontZ}, {-QuayHalfWidth, QuayFrontZ}, {0, 1}, w * 0.7f, layer, tint);
	}
}

void HarbourScene::LayWakes() {
	// Forget boats that are gone, then trail a wake behind each one under way.
	std::erase_if(_boats, [this](const auto& entry) { return entry.second.frame != _frame; });
	for (const auto& [key, m] : _boats) {
		const glm::vec2 v{m.velocity.x, m.velocity.z};
		const float speed = glm::length(v);
		// The hull's soft shadow on the water, a little toward the far side.
		_pieces.push_back({&_square,
			glm::scale(glm::translate(glm::mat4(1.0f), {m.position.x, _waterY + 0.012f, m.position.z + 0.35f}),
				{BoatHalfLength * 2.5f, 1, 3.0f}),
			glm::vec4(ShadeTint.r, ShadeTint.g, ShadeTint.b, 0.45f), Layer::Blob});
		if (speed < WakeSpeed)
			continue;
		const glm::vec2 back = -v / speed;
		const glm::vec2 stern = glm::vec2(m.position.x, m.position.z) + back * (BoatHalfLength - 0.4f);
		const float length = std::min(9.0f, 2.0f + speed * 1.4f);
		const float strength = std::min(1.0f, (speed - WakeSpeed) / 2.0f + 0.4f);
		const glm::vec2 side{-back.y, back.x};
		// Its edge at the stern, reaching back `length`; it widens as it goes.
		glm::mat4 w(1.0f);
		w[0] = glm::vec4(side.x * 3.0f, 0, side.y * 3.0f, 0);
		w[1] = glm::vec4(0, 1, 0, 0);
		w[2] = glm::vec4(-back.x * length, 0, -back.y * length, 0);
		w[3] = glm::vec4(stern.x, _waterY + 0.025f, stern.y, 1);
		_pieces.push_back({&_band, w, glm::vec4(1, 1, 1, strength), Layer::Wake});
	}
}

const std::vector<HarbourScene::Piece>& HarbourScene::Lay(const double now) {
	_pieces.clear();
	if (!_sawWater) {
		_boats.clear();
		return _pieces;
	}
	glm::vec2 min{1e9f}, max{-1e9f};
	bool hasPier = false;
	for (const glm::vec3& t : _tiles) {
		if (t.z > QuayBackZ)
			continue;  // a waiting slot, on the quay
		min = glm::min(min, glm::vec2(t.x, t.z));
		max = glm::max(max, glm::vec2(t.x, t.z));
		hasPier = true;
	}
	if (hasPier) {
		min -= glm::vec2(CellPitch * 0.5f + PierMargin);
		max.x += CellPitch * 0.5f + PierMargin;
		max.y = QuayBackZ;
		LayPier(min, max);
	}
	LayQuay(min.x, max.x, hasPier);
	// Buoys out in the water on either side of the pier, rocking gently.
	const float halfWidth = hasPier ? std::max(-min.x, max.x) : 4.0f;
	const float frontZ = hasPier ? min.y : QuayBackZ - 6;
	int n = 0;
	for (float z = QuayBackZ - 2.2f; z > frontZ - 4; z -= 5.5f, ++n)
		for (const float side : {-1.0f, 1.0f}) {
			const float x = side * (halfWidth + 1.5f + 1.0f * Hash(n * 3 + (side > 0)));
			const float bob = 0.06f * static_cast<float>(std::sin(now * 1.7 + n * 1.3 + side));
			AddSolid(_buoy, {x, _waterY + bob, z - 1.5f * Hash(n + 17)}, glm::vec3(1), glm::vec3(1),
				12.0f * static_cast<float>(std::sin(now * 1.1 + n)));
			if (n % 2 == 0)  // and a lone mooring pile
				AddSolid(_post, {x + side * 1.6f, DeckTopY + 0.3f, z + 1.8f},
					{0.34f, DeckTopY + 0.3f - _waterY + 0.6f, 0.34f}, Palette().wood * 0.62f);
		}
	LayWakes();
	// Grouped by pass and model, so that each model costs one draw per pass.
	std::stable_sort(_pieces.begin(), _pieces.end(), [](const Piece& a, const Piece& b) {
		return a.layer != b.layer ? a.layer < b.layer : a.shape < b.shape;
	});
	return _pieces;
}

}  // namespace quillrow
