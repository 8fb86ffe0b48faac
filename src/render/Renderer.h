#pragma once
// Draws one World: the 3-D board through its camera, then the interface on top.
//
// The renderer only reads the scene tree; it never changes it. Each frame it
// walks every node shown in the tree and draws the ones with a 3-D look (the
// node's world matrix times the look's own size, lit, textured and tinted, with
// a bright rim where the look asks for an outline, a soft shadow under standing
// passengers and a burst of confetti where an effect was played), then the
// interface rectangles in the engine's drawing order, with their pictures,
// rounded colour panels and texts.
//
// Everything is drawn inside the letterboxed picture; the bars around it are a
// plain dark colour. A renderer needs a current OpenGL 3.3 or OpenGL ES 3 context
// for its whole life.

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/GlProgram.h"
#include "render/GpuMesh.h"
#include "render/HarbourScene.h"
#include "render/Letterbox.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"

namespace quillrow {

class Node;
class World;
struct InterfaceItem;

class Renderer {
public:
	// `dataDir` is the folder holding Texture/, UI/ and Fonts/.
	Renderer(GlDialect dialect, std::string dataDir);
	Renderer(const Renderer&) = delete;
	Renderer& operator=(const Renderer&) = delete;

	// False when the shaders could not be built; Error() then says why.
	bool Ok() const { return _error.empty(); }
	const std::string& Error() const { return _error; }

	// Draws the World into the current framebuffer of `drawableSize` pixels, its
	// picture placed by `box` (which is in window units).
	void Draw(const World& world, const Letterbox& box, glm::ivec2 drawableSize);

	// Where the pointer is over the picture (canvas units), or nothing when it is
	// elsewhere, and whether its button is held: the button under it lights up and
	// dips when pressed. Only the look changes; clicks are the app's business.
	void SetPointer(std::optional<glm::vec2> canvasPoint, bool pressed);

	// While the window is away the picture stands still; with this set, it is drawn
	// dimmed under the word "Paused", so that it does not look frozen.
	void SetPaused(bool paused) { _paused = paused; }

	// What the last Draw cost: draw calls in all, those of the 3-D scene, and the
	// copies of models they drew. The scene's calls depend on the kinds of model
	// and picture on screen, not on how many passengers stand on the board.
	struct FrameStats {
		int drawCalls = 0;
		int sceneDrawCalls = 0;
		int instances = 0;
	};
	const FrameStats& LastFrameStats() const { return _stats; }

	// The pixels of the framebuffer just drawn, RGBA, top row first.
	static std::vector<std::uint8_t> ReadFrame(glm::ivec2 size);

	static constexpr glm::vec4 BarColor{0.05f, 0.06f, 0.09f, 1};
	static constexpr glm::vec4 OutlineColor{1.0f, 1.0f, 1.0f, 1};
	static constexpr glm::vec4 ShadowColor{0.04f, 0.05f, 0.16f, 0.34f};
	static constexpr float HoverScale = 1.04f;
	static constexpr float PressScale = 0.94f;
	static constexpr double PopInSeconds = 0.24;  // a new popup grows and fades in over this time
	static constexpr float PopInFrom = 0.82f;     // ... starting at this size
	static constexpr double RevealSeconds = 0.35;  // a part revealed after its popup pops in over this time
	static constexpr double RollSeconds = 0.6;     // a changed number rolls to its new value over this time
	static constexpr double AppearSeconds = 0.32;  // a new tile or passenger pops up over this time
	static constexpr float OutlineWidth = 0.07f;  // scene units the rim stands out from the figure
	// A passenger drawn fewer pixels tall than this is drawn from the coarser model.
	static constexpr float DistantPassengerPixels = 44;

private:
	struct SceneItem {
		const Node* node = nullptr;
		const GpuMesh* mesh = nullptr;
		GLuint texture = 0;
		glm::mat4 model{1};
		float depth = 0;  // distance from the camera, for drawing see-through looks back to front
	};
	// A run of instances drawn by one call.
	struct Batch {
		const GpuMesh* mesh = nullptr;
		GLuint texture = 0;
		GLsizei first = 0;
		GLsizei count = 0;
	};
	void DrawScene(const World& world, float aspect);
	void CollectScene(const Node& node, const glm::mat4& view, double now);
	// The size of a tile, passenger or tunnel that has just come into view, as it
	// pops up (0 to a little over 1, then 1).
	float AppearScale(const Node& node, double now);
	void AddInstance(const glm::mat4& model, glm::vec4 tint);
	// Puts the instance just added into the last batch when it continues it, else a new one.
	void AddToBatches(std::vector<Batch>& batches, const GpuMesh* mesh, GLuint texture);
	// `mode` is the pass's shader mode; in the lit passes the sea picks its own.
	void DrawBatches(const std::vector<Batch>& batches, int mode);
	// How an interface node is moved by the looks alone: a pressed or hovered
	// button, a popup that has just opened.
	struct Motion {
		float scale = 1;
		glm::vec2 pivot{0};
		float popScale = 1;
		float opacity = 1;
		float revealScale = 1;  // a part of a popup revealed after it, about its own middle
	};
	Motion MotionOf(const Node& node, double now);
	// Sets the state every flat interface drawing starts from (blending on, no depth).
	void BeginInterfacePass();
	void DrawInterface(const World& world, float pixelsPerUnit);
	// A rectangle of the interface; `radius` rounds its corners and `softness`
	// (canvas units) blurs its edge into a shadow.
	void DrawPanel(glm::vec2 center, glm::vec2 half, float rotation, GLuint texture, glm::vec4 color, float radius,
		float softness = 0);
	void DrawText(const InterfaceItem& item, float pixelsPerUnit);

	std::string _error;
	TextureCache _textures;
	TextCache _texts;
	GlProgram _sceneProgram;
	GlProgram _uiProgram;
	std::array<GpuMesh, 12> _meshes;
	std::array<GpuMesh, MeshBuilder::BoatModels> _boats;  // one per board theme
	GpuMesh _distantPassenger;     // a passenger seen small
	GpuMesh _passengerSilhouette;  // what a passenger's outline is drawn from
	GpuMesh _square;
	GpuMesh _plaque;
	GpuMesh _badge;  // the colour's badge on a passenger's head
	GlVertexArray _uiQuad;
	GlBuffer _uiQuadVertices;
	GlBuffer _instanceBuffer;
	GLsizeiptr _instanceCapacity = 0;
	// Kept from frame to frame so that a frame allocates nothing once the board is up.
	std::vector<SceneItem> _opaque, _seeThrough;
	std::vector<const Node*> _effects;
	std::vector<MeshInstance> _instances;
	std::vector<Batch> _litBatches, _outlineBatches, _shadowBatches, _clearBatches, _confettiBatches;
	// The pier, quay, foam and wakes around the board, and their passes over the water.
	HarbourScene _harbour;
	std::vector<Batch> _harbourShadeBatches, _seaBatches, _foamBatches, _wakeBatches;
	void AddHarbour(double now);
	FrameStats _stats;
	struct Appearance {
		double since = 0;  // when first drawn; below 0: there from the first frame
		std::uint64_t lastFrame = 0;
	};
	std::unordered_map<std::uint64_t, Appearance> _appearing;
	std::uint64_t _sceneFrames = 0;
	bool _paused = false;
	// A whole number on screen that changes rolls up (or down) to its new value.
	struct Rolling {
		long long from = 0, to = 0;
		double since = 0;
		std::uint64_t lastFrame = 0;
	};
	std::unordered_map<std::uint64_t, Rolling> _rolling;
	std::uint64_t _interfaceFrames = 0;
	double _now = 0;  // the World's time in the frame being drawn
	std::string RollingText(const Node& node, const std::string& text, double now);
	void DrawPausedNotice(float pixelsPerUnit);
	std::optional<glm::vec2> _pointer;
	bool _pointerDown = false;
	const Node* _hovered = nullptr;
	glm::vec2 _hoveredCenter{0};
	// The container whose children are popups, and when each popup was first drawn.
	std::string _popupsParent = "popupsParent";
	std::unordered_map<std::uint64_t, double> _appeared;
	std::vector<std::uint64_t> _seenPopups;
	glm::mat4 _viewProj{1};
	float _pictureHeight = 1;  // pixels
	glm::vec2 _canvas{1080, 1920};
};

}  // namespace quillrow
