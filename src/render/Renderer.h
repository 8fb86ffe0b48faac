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
// What the picture does not show costs nothing: a model whose box falls outside
// the picture, or wholly under an opaque interface panel, is not drawn, and the
// scene is not shaded under those panels at all (they are laid into the depth
// buffer first). A model seen small is drawn from its coarser level of detail.
//
// Everything is drawn inside the letterboxed picture; the bars around it are a
// plain dark colour. The scene's edges are smoothed (SmoothEdges) before the
// interface is drawn over it. A renderer needs a current OpenGL 3.3 or OpenGL ES 3 context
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
#include "render/SceneModel.h"
#include "render/SmoothEdges.h"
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

	// Whether the scene's edges are smoothed (render/SmoothEdges); on until turned
	// off. The app decides where it is afforded.
	void SetSmoothEdges(bool on) { _smoothing = on; }

	// What the last Draw cost: draw calls in all, those of the 3-D scene, and the
	// copies of models they drew. The scene's calls depend on the kinds of model
	// and picture on screen, not on how many passengers stand on the board.
	struct FrameStats {
		int drawCalls = 0;
		int sceneDrawCalls = 0;
		int instances = 0;
		int triangles = 0;  // of the 3-D scene, before the hidden sides are dropped
		int culled = 0;     // models left out: outside the picture or under the interface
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

private:
	struct SceneItem {
		const Node* node = nullptr;
		const SceneModel* model3d = nullptr;
		const GpuMesh* mesh = nullptr;  // the level drawn
		GLuint texture = 0;
		glm::mat4 model{1};
		float depth = 0;  // distance from the camera, for drawing see-through looks back to front
		float pixels = 0;  // the bounding sphere's height on screen
	};
	// A run of instances drawn by one call.
	struct Batch {
		const GpuMesh* mesh = nullptr;
		GLuint texture = 0;
		GLsizei first = 0;
		GLsizei count = 0;
		float extent = 0;  // the largest copy's height on screen, in pixels
	};
	void DrawScene(const World& world, float aspect);
	void CollectScene(const Node& node, const glm::mat4& view, double now);
	// The size of a tile, passenger or tunnel that has just come into view, as it
	// pops up (0 to a little over 1, then 1).
	float AppearScale(const Node& node, double now);
	// Whether a copy of `model` placed by `placement` (grown by `grow` scene units)
	// shows: inside the picture and not wholly under an opaque interface panel.
	// Its box on screen goes to _modelBoxes when it does, for the edge filter.
	bool Shows(const SceneModel& model, const glm::mat4& placement, float grow = 0);
	void AddInstance(const glm::mat4& model, glm::vec4 tint);
	// Puts the instance just added into the last batch when it continues it, else a new one.
	void AddToBatches(std::vector<Batch>& batches, const GpuMesh* mesh, GLuint texture, float extent = 0);
	// Makes the scene program of `pass` current, with the frame's camera and time.
	void UseScenePass(int pass, float push);
	// `pass` is the pass's program; in the lit passes the sea uses its own.
	void DrawBatches(const std::vector<Batch>& batches, int pass);
	// Lays the opaque interface panels into the depth buffer nearer than anything
	// of the scene, so that nothing under them is shaded.
	void MaskInterfacePanels();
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
	// Lays out the interface into _uiDraws (and the opaque panels among them into
	// _occluders) before the scene is drawn, so the scene can leave out what they cover.
	void PrepareInterface(const World& world, float pixelsPerUnit);
	void DrawInterface();
	// A rectangle of the interface; `radius` rounds its corners and `softness`
	// (canvas units) blurs its edge into a shadow. Queued, drawn by DrawInterface.
	void DrawPanel(glm::vec2 center, glm::vec2 half, float rotation, GLuint texture, glm::vec4 color, float radius,
		float softness = 0, bool opaquePicture = true);
	void DrawText(const InterfaceItem& item, float pixelsPerUnit);

	std::string _error;
	TextureCache _textures;
	TextCache _texts;
	std::array<GlProgram, 8> _scenePrograms;  // by pass
	SmoothEdges _smoothEdges;
	// The interface's programs: [textured][edge], edge 0 a plain quad, 1 rounded, 2 soft.
	std::array<std::array<GlProgram, 3>, 2> _uiPrograms;
	GlProgram _maskProgram;  // depth only, for MaskInterfacePanels
	std::array<SceneModel, 12> _models;
	std::array<SceneModel, MeshBuilder::BoatModels> _boats;  // one per board theme
	SceneModel _passengerSilhouette;  // what a passenger's outline is drawn from
	SceneModel _square;
	SceneModel _plaque;
	SceneModel _badge;  // the colour's badge on a passenger's head
	// One interface rectangle to draw, as DrawPanel was asked.
	struct UiDraw {
		glm::vec2 center{0};
		glm::vec2 half{0};
		float rotation = 0;
		GLuint texture = 0;
		glm::vec4 color{1};
		float radius = 0;
		float softness = 0;
		bool textured = false;  // a picture rather than the plain white
		bool opaque = false;    // covers every pixel of its inner rectangle with an opaque colour
	};
	std::vector<UiDraw> _uiDraws;
	// The inner rectangles of the opaque panels, in canvas units and in the picture's
	// normalised coordinates.
	std::vector<std::pair<glm::vec2, glm::vec2>> _occluderCanvas;
	std::vector<ScreenRect> _occluders;
	std::vector<ScreenBox> _modelBoxes;  // where this frame's models are drawn
	float _pixelsPerSceneUnit = 1;
	float _sceneTime = 0;    // seconds, for the sea's ripples
	float _outlinePush = 0;  // how far the flat pass pushes surfaces out: the rim's width while outlines are drawn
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
	std::vector<Batch> _harbourShadeBatches, _foamBatches, _wakeBatches;
	glm::vec3 _sky{0};  // the theme's sky, which the far sea fades to
	void AddHarbour(double now);
	FrameStats _stats;
	struct Appearance {
		double since = 0;  // when first drawn; below 0: there from the first frame
		std::uint64_t lastFrame = 0;
	};
	std::unordered_map<std::uint64_t, Appearance> _appearing;
	std::uint64_t _sceneFrames = 0;
	bool _paused = false;
	bool _smoothing = true;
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
