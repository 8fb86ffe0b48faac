#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/Interface.h"
#include "engine/World.h"
#include "render/AnimPose.h"
#include "render/ConfettiBurst.h"
#include "render/DriverResidency.h"

namespace quillrow {
namespace {

// The smallest text drawn, in canvas units (1080 across).
constexpr float MinTextUnits = 24;

// What a disabled button holds (its icon, its label) is drawn at this opacity.
constexpr float DisabledContentOpacity = 0.55f;

// Is the node inside a button that takes no presses (its icon or label, two levels
// down at most, as the interface builders make them)?
bool IsInsideDisabledButton(const Node& node) {
	const Node* parent = node.Parent();
	for (int up = 0; parent && up < 2; ++up, parent = parent->Parent())
		if (parent->button)
			return !parent->button->interactable;
	return false;
}

// The passes of the scene, each drawn by a program of its own: a software
// renderer runs every branch of a shader for every pixel, so one shader that
// chose its look by a uniform paid for the picture, the light and the ripples
// of all of them everywhere.
constexpr int PassLit = 0;
constexpr int PassFlat = 1;   // one colour: outlines, confetti
constexpr int PassBlob = 2;   // a soft round shadow on a flat square
constexpr int PassWater = 3;  // the sea, rippling with time
constexpr int PassFoam = 4;   // foam lapping at the wood (HarbourScene)
constexpr int PassWake = 5;   // the wake behind a boat under way
constexpr int PassShade = 6;  // the water darkened beside the wood
constexpr int PassPlain = 7;  // lit, with no picture to read (the harbour's wood and stone, most boats)

// The interface's waiting spinner: eight dots, turned a dot at a time.
constexpr const char* SpinnerPicture = "UI/Spinner";
constexpr double SpinnerStepsPerSecond = 12;

constexpr const char* SceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aNormal0;
layout(location = 10) in vec4 aNormal1;
layout(location = 11) in vec4 aNormal2;
uniform mat4 uViewProj;
uniform float uPush;
out vec2 vUv;
out vec4 vColor;
out vec4 vTint;
out vec3 vWorld;
out vec3 vLight;
void main() {
	vec3 n = normalize(mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal);
	vec4 world = aModel * vec4(aPosition, 1.0);
	world.xyz += n * uPush;
	vWorld = world.xyz;
	// Sunlight from above and behind the camera, a sky that lights what faces up,
	// and enough ambient light that no side goes black. Lit at the corners: the
	// light has no highlight, so across a flat face it is the same everywhere, and
	// a software renderer spends a pixel's time on each pixel.
	vec3 toSun = normalize(vec3(-0.35, 1.0, -0.55));
	float sun = max(dot(n, toSun), 0.0);
	float sky = 0.5 + 0.5 * n.y;
	vLight = vec3(0.42, 0.42, 0.46) + vec3(0.16, 0.17, 0.2) * sky + vec3(0.62, 0.6, 0.55) * sun;
	vUv = aUv;
	vColor = aColor;
	vTint = aTint;
	gl_Position = uViewProj * world;
}
)";

constexpr const char* SceneFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vTint;
in vec3 vWorld;
in vec3 vLight;
uniform sampler2D uTexture;
uniform float uTime;
uniform vec3 uSky;
out vec4 fragColor;
void main() {
#if PASS == 1
	fragColor = vTint;
#elif PASS == 2
	float d = length(vUv - vec2(0.5)) * 2.0;
	fragColor = vec4(vTint.rgb, vTint.a * (1.0 - smoothstep(0.35, 1.0, d)));
#elif PASS == 3
	// Water: the sea's colour with slow crossing ripples that catch the light
	// (two waves only: the sea fills most of the picture, and every pixel counts).
	// Each wave is a sine drawn as two parabolas (4u(1 - |u|) over half a period,
	// within 0.06 of it): a software renderer's sin() is a long polynomial, and
	// the sea's two of them were a tenth of the whole frame at 1080 x 1920.
	vec2 p = vWorld.xz;
	vec2 phase = vec2(p.x * 0.9 + p.y * 0.35 + uTime * 0.8, p.y * 1.3 - p.x * 0.5 - uTime * 1.1);
	vec2 u = fract(phase * 0.15915494 + 0.5) * 2.0 - 1.0;  // the phase in half turns, -1 to 1
	vec2 wave = 4.0 * u * (1.0 - abs(u));
	float a = wave.x + wave.y;
	float glint = smoothstep(1.45, 1.9, a);
	// Far out, toward the top of the picture, the sea takes on the sky's colour.
	vec3 sea = mix(vColor.rgb * vTint.rgb, uSky, smoothstep(3.0, 14.0, vWorld.z) * 0.6);
	fragColor = vec4(mix(sea, vec3(1.0), glint * 0.22), vTint.a);
#elif PASS == 4
	// Foam: a ragged band along the edge (v = 0) that breathes in and out, and a
	// thinner line drifting further out.
	float n = sin(vWorld.x * 2.7 + vWorld.z * 1.9 + uTime * 1.6);
	float reach = 0.5 + 0.25 * n;
	float band = clamp((reach - vUv.y) / (reach * 0.45), 0.0, 1.0);
	float line = clamp(1.0 - abs(vUv.y - 0.78 + 0.1 * n) * 14.0, 0.0, 1.0);
	fragColor = vec4(vTint.rgb, vTint.a * max(band, line * 0.4));
#elif PASS == 5
	// A wake: two arms spreading from the stern (v = 0) and churned water between
	// them, both fading behind the boat.
	float across = abs(vUv.x - 0.5) * 2.0;
	float spread = 0.1 + 0.8 * vUv.y;
	float arm = 1.0 - smoothstep(0.0, 0.08 + 0.1 * vUv.y, abs(across - spread));
	float churn = (1.0 - smoothstep(0.0, spread * 0.7, across)) * (1.0 - vUv.y);
	float ripple = 0.75 + 0.25 * sin(vUv.y * 28.0 - uTime * 6.0);
	fragColor = vec4(vTint.rgb, vTint.a * max(arm * (1.0 - vUv.y), churn * 0.7) * ripple);
#elif PASS == 6
	float fade = 1.0 - vUv.y;
	fragColor = vec4(vTint.rgb, vTint.a * fade * fade);
#elif PASS == 7
	// The lit look of a model drawn with the blank white picture, without reading it.
	fragColor = vec4(vColor.rgb * vTint.rgb * vLight, vTint.a);
#else
	vec4 tex = texture(uTexture, vUv);
	vec3 albedo = vColor.rgb * mix(vec3(1.0), tex.rgb, vColor.a) * vTint.rgb;
	float alpha = vTint.a * mix(1.0, tex.a, vColor.a);
	fragColor = vec4(albedo * vLight, alpha);
#endif
}
)";

constexpr const char* UiVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec2 uCenter;
uniform vec2 uHalf;
uniform vec2 uTurn;
uniform vec2 uCanvas;
uniform float uDepth;
out vec2 vUv;
out vec2 vLocal;
void main() {
	vec2 local = (aCorner * 2.0 - 1.0) * uHalf;
	vLocal = local;
	vec2 p = uCenter + vec2(local.x * uTurn.x - local.y * uTurn.y, local.x * uTurn.y + local.y * uTurn.x);
	vUv = vec2(aCorner.x, 1.0 - aCorner.y);
	gl_Position = vec4(p / uCanvas * 2.0 - 1.0, uDepth, 1.0);
}
)";

// TEXTURED: the picture times the colour, else the colour alone; EDGE 1: a rounded
// rectangle softened over a pixel, EDGE 2: its edge blurred over uSoftness (a
// shadow), EDGE 0: the whole quad.
constexpr const char* UiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uHalf;
uniform float uRadius;
uniform float uSoftness;
out vec4 fragColor;
void main() {
#if TEXTURED
	vec4 c = texture(uTexture, vUv) * uColor;
#else
	vec4 c = uColor;
#endif
#if EDGE > 0
	// Distance to the rounded rectangle's edge.
	vec2 q = abs(vLocal) - (uHalf - vec2(uRadius));
	float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
#if EDGE == 2
	c.a *= clamp(0.5 - d / uSoftness, 0.0, 1.0);
#else
	c.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
#endif
#endif
	fragColor = c;
}
)";

std::string WithDefines(const char* body, std::initializer_list<std::pair<const char*, int>> defines) {
	std::string text;
	for (const auto& [name, value] : defines)
		text += "#define " + std::string(name) + " " + std::to_string(value) + "\n";
	return text + body;
}

std::uint32_t SeedOf(const Node& node) { return node.Id().index * 7919u + node.Id().generation; }

void SetMatrix(GLint location, const glm::mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }

}  // namespace

Renderer::Renderer(GlDialect dialect, std::string dataDir)
	: _textures(dataDir), _texts(dataDir), _smoothEdges(dialect) {
	DriverResidency::KeepLoaded();
	for (int pass = 0; pass < static_cast<int>(_scenePrograms.size()); ++pass) {
		_scenePrograms[static_cast<size_t>(pass)] =
			GlProgram(dialect, SceneVertex, WithDefines(SceneFragment, {{"PASS", pass}}));
		if (_error.empty() && !_scenePrograms[static_cast<size_t>(pass)].Ok())
			_error = "the 3-D shader cannot be built: " + _scenePrograms[static_cast<size_t>(pass)].Error();
	}
	for (int textured = 0; textured < 2; ++textured)
		for (int edge = 0; edge < 3; ++edge) {
			GlProgram& program = _uiPrograms[static_cast<size_t>(textured)][static_cast<size_t>(edge)];
			program = GlProgram(dialect, UiVertex, WithDefines(UiFragment, {{"TEXTURED", textured}, {"EDGE", edge}}));
			if (_error.empty() && !program.Ok())
				_error = "the interface shader cannot be built: " + program.Error();
		}
	if (_error.empty() && !_smoothEdges.Ok())
		_error = _smoothEdges.Error();
	_maskProgram = GlProgram(dialect, UiVertex, "out vec4 fragColor;\nvoid main() { fragColor = vec4(0.0); }\n");
	if (_error.empty() && !_maskProgram.Ok())
		_error = "the interface shader cannot be built: " + _maskProgram.Error();
	for (size_t i = 0; i < _models.size(); ++i)
		_models[i] = SceneModel(MeshBuilder::Levels(static_cast<Mesh>(i)));
	for (size_t i = 0; i < _boats.size(); ++i)
		_boats[i] = SceneModel(MeshBuilder::Levels(Mesh::Boat, static_cast<int>(i)));
	_passengerSilhouette = SceneModel(MeshBuilder::SilhouetteLevels(Mesh::Passenger));
	_square = SceneModel({{MeshBuilder::FlatSquare(), 0}});
	_plaque = SceneModel({{MeshBuilder::TunnelPlaque(), 0}});
	_badge = SceneModel({{MeshBuilder::HeadBadge(), 0}});
	_instanceBuffer = GlBuffer::Make();

	const float corners[8] = {0, 0, 1, 0, 1, 1, 0, 1};
	_uiQuad = GlVertexArray::Make();
	_uiQuadVertices = GlBuffer::Make();
	glBindVertexArray(_uiQuad.Get());
	glBindBuffer(GL_ARRAY_BUFFER, _uiQuadVertices.Get());
	glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
	glBindVertexArray(0);
}

void Renderer::Draw(const World& world, const Letterbox& box, glm::ivec2 drawableSize) {
	_stats = {};
	_canvas = world.CanvasSize();
	glDisable(GL_SCISSOR_TEST);
	glViewport(0, 0, drawableSize.x, drawableSize.y);
	glClearColor(BarColor.r, BarColor.g, BarColor.b, BarColor.a);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

	const glm::ivec4 vp = box.PixelViewport(glm::vec2(drawableSize));
	if (vp.z <= 0 || vp.w <= 0)
		return;  // minimised: nothing to see
	glViewport(vp.x, vp.y, vp.z, vp.w);
	glScissor(vp.x, vp.y, vp.z, vp.w);
	glEnable(GL_SCISSOR_TEST);
	_pictureHeight = static_cast<float>(vp.w);
	// The interface is laid out first: the scene leaves out what its opaque panels cover.
	PrepareInterface(world, static_cast<float>(vp.z) / _canvas.x);
	if (_paused)
		DrawPausedNotice(static_cast<float>(vp.z) / _canvas.x);
	const bool smoothing = _smoothing && _smoothEdges.Begin({vp.z, vp.w});
	DrawScene(world, _canvas.x / _canvas.y);
	if (smoothing)
		_smoothEdges.End(vp, SmoothEdges::EdgeRegions(_modelBoxes, _occluders, {vp.z, vp.w}));
	DrawInterface();
	glDisable(GL_SCISSOR_TEST);
	_texts.EndFrame();
}

float Renderer::AppearScale(const Node& node, double now) {
	const Mesh mesh = node.look.mesh;
	if (mesh != Mesh::Tile && mesh != Mesh::Passenger && mesh != Mesh::Tunnel)
		return 1;
	const std::uint64_t key = (static_cast<std::uint64_t>(node.Id().index) << 32) | node.Id().generation;
	// What is on the board when drawing starts is simply there; what comes later pops up.
	auto [it, added] = _appearing.try_emplace(key, Appearance{_sceneFrames == 0 ? -1.0 : now, 0});
	it->second.lastFrame = _sceneFrames;
	if (it->second.since < 0)
		return 1;
	// A wave from the left of the board to the right, each figure overshooting a little.
	const float delay = std::clamp(node.WorldPosition().x * 0.012f + 0.1f, 0.0f, 0.25f);
	const float t = std::clamp(static_cast<float>((now - it->second.since - delay) / AppearSeconds), 0.0f, 1.0f);
	if (t >= 1)
		return 1;
	const float u = t - 1;
	return 1 + 2.2f * u * u * u + 1.2f * u * u;  // from 0 up past 1 and back, as t goes from 0 to 1
}

void Renderer::CollectScene(const Node& node, const glm::mat4& view, double now) {
	if (!node.IsShown())
		return;
	const Look3D& look = node.look;
	// Every tile, shown or not (the walkway, the extra slots), stands on the harbour's wood.
	if (look.mesh == Mesh::Tile)
		_harbour.NoteTile(node);
	else if (look.mesh == Mesh::Boat)
		_harbour.NoteBoat(node, now);
	else if (look.mesh == Mesh::Water)
		_harbour.NoteWater(node);
	if (look.mesh != Mesh::None && look.surfaceShown && look.color.a > 0.001f) {
		SceneItem item;
		item.node = &node;
		item.model3d = look.mesh == Mesh::Boat
		                   ? &_boats[static_cast<size_t>(std::clamp(look.model, 0, MeshBuilder::BoatModels - 1))]
		                   : &_models[static_cast<size_t>(look.mesh)];
		item.texture = _textures.Get(look.texture).name;
		item.model = node.WorldMatrix() * AnimPose::Offset(look.mesh, node.anim, now, SeedOf(node)) *
		             AnimPose::Reaction(node.reaction, now) * glm::scale(glm::mat4(1.0f), look.size * AppearScale(node, now));
		item.depth = (view * item.model * glm::vec4(0, 0, 0, 1)).z;
		item.pixels = item.model3d->PixelsOnScreen(item.model, _pixelsPerSceneUnit);
		item.mesh = &item.model3d->ForPixels(item.pixels);
		// A flattened model (a zero size) has no normals to light it and nothing to show.
		if (std::abs(glm::determinant(glm::mat3(item.model))) > 1e-12f) {
			// An outlined model shows its rim beyond its own box.
			const bool shows = Shows(*item.model3d, item.model, look.outline ? OutlineWidth : 0);
			if (shows)
				(look.color.a < 0.999f ? _seeThrough : _opaque).push_back(item);
			else
				++_stats.culled;
			if (look.mesh == Mesh::Tunnel) {
				// The roof's count, placed with the tunnel but never turned with it.
				SceneItem plaque = item;
				plaque.model3d = &_plaque;
				plaque.mesh = &_plaque.ForPixels(0);
				plaque.model = glm::translate(glm::mat4(1.0f), node.WorldPosition()) *
				               glm::scale(glm::mat4(1.0f), look.size * AppearScale(node, now));
				if (Shows(_plaque, plaque.model))
					(look.color.a < 0.999f ? _seeThrough : _opaque).push_back(plaque);
			}
			if (look.mesh == Mesh::Passenger && shows) {
				// The colour's badge rides on the head, however the figure turns.
				SceneItem badge = item;
				badge.model3d = &_badge;
				badge.mesh = &_badge.ForPixels(0);
				const glm::vec3 top(item.model * glm::vec4(0, MeshBuilder::BadgeHeight, 0, 1));
				const float r = MeshBuilder::BadgeRadius * look.size.x * AppearScale(node, now);
				badge.model = glm::scale(glm::translate(glm::mat4(1.0f), top), glm::vec3(r));
				if (Shows(_badge, badge.model))
					(look.color.a < 0.999f ? _seeThrough : _opaque).push_back(badge);
			}
		}
	}
	if (node.effect.playing)
		_effects.push_back(&node);
	for (const Node* child : node.Children())
		CollectScene(*child, view, now);
}

bool Renderer::Shows(const SceneModel& model, const glm::mat4& placement, float grow) {
	if (model.Empty())
		return false;
	// The growth is in scene units; the box is in the model's own, stretched by the placement.
	const float stretch = std::min({glm::length(glm::vec3(placement[0])), glm::length(glm::vec3(placement[1])),
		glm::length(glm::vec3(placement[2]))});
	const ScreenBox box =
		ProjectBox(_viewProj * placement, model.BoundsMin(), model.BoundsMax(), stretch > 1e-6f ? grow / stretch : 0);
	if (box.IsOutsidePicture())
		return false;
	for (const ScreenRect& panel : _occluders)
		if (panel.Contains(box))
			return false;
	_modelBoxes.push_back(box);
	return true;
}

void Renderer::AddInstance(const glm::mat4& model, glm::vec4 tint) {
	MeshInstance instance;
	instance.model = model;
	instance.tint = tint;
	const glm::mat3 n = glm::inverseTranspose(glm::mat3(model));
	instance.normal0 = glm::vec4(n[0], 0);
	instance.normal1 = glm::vec4(n[1], 0);
	instance.normal2 = glm::vec4(n[2], 0);
	_instances.push_back(instance);
}

void Renderer::AddToBatches(std::vector<Batch>& batches, const GpuMesh* mesh, GLuint texture, float extent) {
	const GLsizei index = static_cast<GLsizei>(_instances.size() - 1);
	_stats.triangles += mesh->Triangles();
	if (!batches.empty() && batches.back().mesh == mesh && batches.back().texture == texture &&
		batches.back().first + batches.back().count == index) {
		++batches.back().count;
		batches.back().extent = std::max(batches.back().extent, extent);
	} else {
		batches.push_back({mesh, texture, index, 1, extent});
	}
}

void Renderer::UseScenePass(int pass, float push) {
	GlProgram& program = _scenePrograms[static_cast<size_t>(pass)];
	program.Use();
	SetMatrix(program.Uniform("uViewProj"), _viewProj);
	glUniform1i(program.Uniform("uTexture"), 0);
	glUniform1f(program.Uniform("uPush"), push);
	glUniform1f(program.Uniform("uTime"), _sceneTime);
	glUniform3fv(program.Uniform("uSky"), 1, glm::value_ptr(_sky));
}

void Renderer::DrawBatches(const std::vector<Batch>& batches, int pass) {
	int current = -1;
	for (const Batch& batch : batches) {
		// The sea has a look of its own in the lit passes.
		// A model with no picture of its own is lit without reading the blank one.
		const int wanted = pass != PassLit                                                          ? pass
		                   : batch.mesh == &_models[static_cast<size_t>(Mesh::Water)].ForPixels(0) ? PassWater
		                   : batch.texture == _textures.White().name                                ? PassPlain
		                                                                                            : pass;
		if (wanted != current) {
			UseScenePass(wanted, _outlinePush);
			current = wanted;
		}
		glBindTexture(GL_TEXTURE_2D, batch.texture);
		batch.mesh->DrawInstanced(_instanceBuffer.Get(), static_cast<size_t>(batch.first) * sizeof(MeshInstance),
			batch.count);
		++_stats.drawCalls;
		++_stats.sceneDrawCalls;
	}
}

void Renderer::MaskInterfacePanels() {
	if (_occluderCanvas.empty())
		return;
	_maskProgram.Use();
	glUniform2f(_maskProgram.Uniform("uCanvas"), _canvas.x, _canvas.y);
	glUniform2f(_maskProgram.Uniform("uTurn"), 1, 0);
	glUniform1f(_maskProgram.Uniform("uDepth"), -1);
	glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_ALWAYS);
	glDepthMask(GL_TRUE);
	glDisable(GL_BLEND);
	glDisable(GL_CULL_FACE);
	glBindVertexArray(_uiQuad.Get());
	for (const auto& [center, half] : _occluderCanvas) {
		glUniform2f(_maskProgram.Uniform("uCenter"), center.x, center.y);
		glUniform2f(_maskProgram.Uniform("uHalf"), half.x, half.y);
		glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
		++_stats.drawCalls;
	}
	glBindVertexArray(0);
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glDepthFunc(GL_LEQUAL);
}

void Renderer::DrawScene(const World& world, float aspect) {
	const Camera* camera = nullptr;
	for (const Camera* c : world.FindAll<Camera>())
		if (c->IsActiveAndEnabled()) {
			camera = c;
			break;
		}
	// Over a harbour the sky is the theme's (as the boats last seen say).
	const glm::vec4 sky = _harbour.HasSea() ? glm::vec4(_harbour.Palette().sky, 1)
	                      : camera                ? camera->background
	                                              : glm::vec4(0.35f, 0.72f, 0.86f, 1);
	_sky = glm::vec3(sky);
	glClearColor(sky.r, sky.g, sky.b, 1);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	if (!camera)
		return;

	const glm::mat4 view = CameraView(camera->GetNode());
	_viewProj = CameraProjection(*camera, aspect) * view;
	// The camera is orthographic: a scene unit is as many pixels tall at every depth.
	_pixelsPerSceneUnit = glm::length(glm::vec3(_viewProj[0][1], _viewProj[1][1], _viewProj[2][1])) * 0.5f * _pictureHeight;
	const double now = world.Time();
	_sceneTime = static_cast<float>(std::fmod(now, 3600.0));
	_opaque.clear();
	_seeThrough.clear();
	_effects.clear();
	_modelBoxes.clear();
	_harbour.BeginFrame();
	for (const Node* root : world.Roots())
		CollectScene(*root, view, now);
	// Forget the figures no longer drawn, so that one shown again pops up again.
	std::erase_if(_appearing, [this](const auto& entry) { return entry.second.lastFrame != _sceneFrames; });
	++_sceneFrames;

	// Every copy of every model this frame goes into one instance buffer, grouped
	// so that each model and picture is drawn by one call per pass.
	_instances.clear();
	_litBatches.clear();
	_outlineBatches.clear();
	_shadowBatches.clear();
	_clearBatches.clear();
	_confettiBatches.clear();
	_harbourShadeBatches.clear();
	_foamBatches.clear();
	_wakeBatches.clear();
	const TextureInfo& white = _textures.White();
	std::stable_sort(_opaque.begin(), _opaque.end(), [](const SceneItem& a, const SceneItem& b) {
		return a.mesh != b.mesh ? a.mesh < b.mesh : a.texture < b.texture;
	});
	for (const SceneItem& item : _opaque) {
		const bool sea = item.node->look.mesh == Mesh::Water;
		AddInstance(item.model, sea ? item.node->look.color * _harbour.WaterTint() : item.node->look.color);
		AddToBatches(_litBatches, item.mesh, item.texture, item.pixels);
	}
	AddHarbour(now);
	// Small models first, the largest (the sea, the ground) last: what stands in
	// front is drawn before what it hides, and the hidden pixels are never shaded.
	std::stable_sort(_litBatches.begin(), _litBatches.end(),
		[](const Batch& a, const Batch& b) { return a.extent < b.extent; });
	// Outlines: the back faces of the model, pushed out a little along their
	// normals, show only as a rim around the figure in front of them.
	for (const SceneItem& item : _opaque)
		if (item.node->look.outline && item.model3d != &_plaque && item.model3d != &_badge) {
			AddInstance(item.model, OutlineColor);
			const bool passenger = item.node->look.mesh == Mesh::Passenger;
			AddToBatches(_outlineBatches, passenger ? &_passengerSilhouette.ForPixels(item.pixels) : item.mesh, white.name);
		}
	// Soft shadows under passengers that stand or walk (a seated one sits in its seat).
	for (const SceneItem& item : _opaque) {
		const Node& n = *item.node;
		if (n.look.mesh != Mesh::Passenger || item.model3d == &_badge || n.anim.trigger == "Seat")
			continue;
		const glm::vec3 feet = n.WorldPosition() + glm::vec3(0, 0.012f, 0);
		const float r = 0.95f * std::max(n.look.size.x, n.look.size.z);
		AddInstance(glm::scale(glm::translate(glm::mat4(1.0f), feet), {r, 1, r}), ShadowColor);
		AddToBatches(_shadowBatches, &_square.ForPixels(0), white.name);
	}
	// See-through looks, farthest first; neighbours in that order share a draw.
	std::stable_sort(_seeThrough.begin(), _seeThrough.end(),
		[](const SceneItem& a, const SceneItem& b) { return a.depth > b.depth; });
	for (const SceneItem& item : _seeThrough) {
		AddInstance(item.model, item.node->look.color);
		AddToBatches(_clearBatches, item.mesh, item.texture);
	}
	// Confetti flies over everything on the board.
	const glm::vec3 right = camera->GetNode().WorldRotation() * glm::vec3(1, 0, 0);
	const float middle = glm::dot(camera->GetNode().WorldPosition(), right);  // the picture's middle
	for (const Node* node : _effects) {
		const glm::vec3 origin = node->WorldPosition();
		const float side = glm::dot(origin, right) - middle;
		const float inward = side > 1 ? -1.0f : side < -1 ? 1.0f : 0.0f;
		for (const ConfettiPiece& p : ConfettiBurst::Pieces(node->effect, now, SeedOf(*node), inward)) {
			glm::mat4 m = glm::translate(glm::mat4(1.0f), origin + p.offset);
			m = glm::rotate(m, p.spin, p.spinAxis);
			m = glm::scale(m, {p.size, 1, p.size * 0.6f});
			AddInstance(m, p.color);
			AddToBatches(_confettiBatches, &_square.ForPixels(0), white.name);
		}
	}
	_stats.instances = static_cast<int>(_instances.size());
	MaskInterfacePanels();
	if (_instances.empty())
		return;
	glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.Get());
	const GLsizeiptr bytes = static_cast<GLsizeiptr>(_instances.size() * sizeof(MeshInstance));
	if (bytes > _instanceCapacity) {
		_instanceCapacity = std::max<GLsizeiptr>(bytes, _instanceCapacity * 2);
		glBufferData(GL_ARRAY_BUFFER, _instanceCapacity, nullptr, GL_STREAM_DRAW);
	}
	glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _instances.data());

	glActiveTexture(GL_TEXTURE0);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LEQUAL);
	glDepthMask(GL_TRUE);
	glDisable(GL_BLEND);
	// The camera looks along +z, so a surface facing it winds clockwise on screen.
	glEnable(GL_CULL_FACE);
	glFrontFace(GL_CW);
	glCullFace(GL_BACK);
	DrawBatches(_litBatches, PassLit);

	glCullFace(GL_FRONT);
	_outlinePush = OutlineWidth;
	DrawBatches(_outlineBatches, PassFlat);
	_outlinePush = 0;
	glCullFace(GL_BACK);

	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glDepthMask(GL_FALSE);
	glDisable(GL_CULL_FACE);
	// Over the water: its shade beside the wood, then foam and wakes.
	DrawBatches(_harbourShadeBatches, PassShade);
	DrawBatches(_foamBatches, PassFoam);
	DrawBatches(_wakeBatches, PassWake);
	DrawBatches(_shadowBatches, PassBlob);

	glEnable(GL_CULL_FACE);
	DrawBatches(_clearBatches, PassLit);
	glDisable(GL_CULL_FACE);

	glDisable(GL_DEPTH_TEST);
	DrawBatches(_confettiBatches, PassFlat);
	glDepthMask(GL_TRUE);
	glBindVertexArray(0);
}

void Renderer::AddHarbour(const double now) {
	// The harbour's solid pieces join the lit pass (grouped by model, so they cost a
	// draw per model and level); the rest go to the passes over the water. Each
	// piece is left out when the picture cannot show it, as any model is, and a
	// small one is drawn from its coarse level.
	const GLuint white = _textures.White().name;
	for (const HarbourScene::Piece& piece : _harbour.Lay(now)) {
		if (!Shows(*piece.shape, piece.model)) {
			++_stats.culled;
			continue;
		}
		std::vector<Batch>& batches = piece.layer == HarbourScene::Layer::Solid  ? _litBatches
		                              : piece.layer == HarbourScene::Layer::Shade ? _harbourShadeBatches
		                              : piece.layer == HarbourScene::Layer::Foam  ? _foamBatches
		                              : piece.layer == HarbourScene::Layer::Wake  ? _wakeBatches
		                                                                           : _shadowBatches;
		const float pixels = piece.shape->PixelsOnScreen(piece.model, _pixelsPerSceneUnit);
		AddInstance(piece.model, piece.tint);
		AddToBatches(batches, &piece.shape->ForPixels(pixels), white, pixels);
	}
}

void Renderer::DrawPanel(glm::vec2 center, glm::vec2 half, float rotation, GLuint texture, glm::vec4 color, float radius,
	float softness, bool opaquePicture) {
	UiDraw draw;
	draw.center = center;
	draw.half = half;
	draw.rotation = rotation;
	draw.texture = texture;
	draw.color = color;
	draw.radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
	draw.softness = softness;
	draw.textured = texture != _textures.White().name;
	draw.opaque = color.a >= 0.999f && softness <= 0 && (!draw.textured || opaquePicture);
	_uiDraws.push_back(draw);
}

void Renderer::DrawText(const InterfaceItem& item, float pixelsPerUnit) {
	const UiText& t = *item.node->text;
	const CanvasRect& rect = item.rect;
	const glm::vec2 box = glm::abs(rect.size);
	const int align = t.align == TextAlign::Left ? 0 : t.align == TextAlign::Right ? 2 : 1;
	const int wrap = static_cast<int>(std::lround(box.x * pixelsPerUnit));
	int pixelSize = static_cast<int>(std::lround(t.fontSize * std::abs(rect.scale.y) * pixelsPerUnit));
	const std::string shown = RollingText(*item.node, t.text, _now);
	const RenderedText* r = &_texts.Get(shown, pixelSize, t.bold, wrap, align);
	// A text too big for its box is drawn smaller rather than spilling over it (a
	// box with no size of its own sets no bound).
	const bool bounded = box.x > 1 && box.y > 1;
	// ... but never below MinTextUnits of the canvas (12 pixels at 540 x 960): a text
	// that small is not read at all, so it had better spill a little.
	const int smallest = std::max(6, static_cast<int>(std::lround(MinTextUnits * pixelsPerUnit)));
	for (int tries = 0; bounded && tries < 3 && r->texture && pixelSize > smallest; ++tries) {
		const glm::vec2 size = glm::vec2(r->width, r->height) / pixelsPerUnit;
		const float fit = std::min(box.x / std::max(size.x, 1e-3f), box.y * 1.15f / std::max(size.y, 1e-3f));
		if (fit >= 1.0f)
			break;
		pixelSize = std::max(smallest, static_cast<int>(std::floor(static_cast<float>(pixelSize) * fit)));
		r = &_texts.Get(shown, pixelSize, t.bold, wrap, align);
	}
	if (!r->texture)
		return;
	const glm::vec2 half = glm::vec2(r->width, r->height) / pixelsPerUnit * 0.5f;
	float dx = 0;
	if (align == 0)
		dx = -box.x * 0.5f + half.x;
	else if (align == 2)
		dx = box.x * 0.5f - half.x;
	const float a = glm::radians(rect.rotation);
	const glm::vec2 offset(dx * std::cos(a), dx * std::sin(a));
	glm::vec4 color = t.color;
	color.a *= item.opacity;
	// Light letters get a soft drop shadow, so that they read over the sky and the
	// bright buttons alike.
	if (0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b > 0.75f) {
		const float drop = std::max(2.0f, half.y * 0.06f);
		DrawPanel(rect.Center() + offset - glm::vec2(0, drop), half, rect.rotation, r->texture,
			glm::vec4(0.05f, 0.08f, 0.2f, color.a * 0.35f), 0, 0, false);
	}
	DrawPanel(rect.Center() + offset, half, rect.rotation, r->texture, color, 0, 0, false);
}

std::string Renderer::RollingText(const Node& node, const std::string& text, const double now) {
	// Only a plain whole number rolls (a balance, a count); any other text is drawn as it is.
	if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
		return text;
	const long long value = std::stoll(text);
	const std::uint64_t key = (static_cast<std::uint64_t>(node.Id().index) << 32) | node.Id().generation;
	auto [it, added] = _rolling.try_emplace(key, Rolling{value, value, now, _interfaceFrames});
	Rolling& roll = it->second;
	roll.lastFrame = _interfaceFrames;
	const double t = std::clamp((now - roll.since) / RollSeconds, 0.0, 1.0);
	if (value != roll.to) {
		// From wherever the roll has got to, on to the new value.
		const double at = static_cast<double>(roll.from) + static_cast<double>(roll.to - roll.from) * t;
		roll.from = std::llround(at);
		roll.to = value;
		roll.since = now;
		return std::to_string(roll.from);
	}
	if (t >= 1)
		return text;
	const double eased = 1 - (1 - t) * (1 - t);
	return std::to_string(std::llround(static_cast<double>(roll.from) + static_cast<double>(roll.to - roll.from) * eased));
}

void Renderer::SetPointer(std::optional<glm::vec2> canvasPoint, bool pressed) {
	_pointer = canvasPoint;
	_pointerDown = pressed;
}

Renderer::Motion Renderer::MotionOf(const Node& node, double now) {
	Motion motion;
	float reveal = 0;  // the delay of the nearest part revealed after its popup
	for (const Node* n = &node; n; n = n->Parent()) {
		if (reveal == 0 && n->revealDelay > 0)
			reveal = n->revealDelay;
		if (n == _hovered) {
			// A button under the pointer swells a little and dips when pressed.
			motion.scale *= _pointerDown ? PressScale : HoverScale;
			motion.pivot = _hoveredCenter;
		}
		const Node* parent = n->Parent();
		if (parent && parent->Name() == _popupsParent) {
			const std::uint64_t key = (static_cast<std::uint64_t>(n->Id().index) << 32) | n->Id().generation;
			auto [it, added] = _appeared.try_emplace(key, now);
			const float t = static_cast<float>(std::clamp((now - it->second) / PopInSeconds, 0.0, 1.0));
			motion.opacity *= std::min(1.0f, t * 1.8f);
			// Overshoots a touch and settles: 1 - (1 - t)^3 with a small back swing.
			const float u = 1.0f - t;
			const float grow = 1.0f - u * u * u + 0.12f * std::sin(t * 3.14159265f) * u;
			motion.popScale = PopInFrom + (1.0f - PopInFrom) * grow;
			_seenPopups.push_back(key);
			if (reveal > 0) {
				// Nothing, then a pop past its size and back, as a prize shown.
				const float r = static_cast<float>(std::clamp((now - it->second - reveal) / RevealSeconds, 0.0, 1.0));
				motion.opacity *= std::min(1.0f, r * 2.5f);
				motion.revealScale = r <= 0 ? 0.01f : r < 0.6f ? 1.25f * r / 0.6f : 1.25f - 0.25f * (r - 0.6f) / 0.4f;
			}
			break;
		}
	}
	return motion;
}

void Renderer::PrepareInterface(const World& world, float pixelsPerUnit) {
	_uiDraws.clear();
	// The button under the pointer, if it would take a click there.
	_hovered = nullptr;
	if (_pointer)
		if (const Node* picked = PickInterface(world, *_pointer); picked && picked->button && picked->button->interactable) {
			_hovered = picked;
			_hoveredCenter = LayoutRect(world, *picked).Center();
		}
	const double now = world.Time();
	_now = now;
	++_interfaceFrames;
	_seenPopups.clear();
	const std::vector<InterfaceItem> items = InterfaceDrawList(world);
	// Popups scale up from their middle; the full-screen shade behind one only fades in.
	for (const InterfaceItem& original : items) {
		if (original.opacity <= 0.001f)
			continue;
		InterfaceItem item = original;
		const Motion motion = MotionOf(*item.node, now);
		item.opacity *= motion.opacity;
		if (item.opacity <= 0.001f)
			continue;
		auto scaleAbout = [&item](glm::vec2 pivot, float s) {
			item.rect.min = pivot + (item.rect.min - pivot) * s;
			item.rect.size *= s;
			item.rect.scale *= s;
		};
		if (motion.popScale != 1.0f && glm::abs(item.rect.size.x) < _canvas.x * 0.98f)
			scaleAbout(_canvas * 0.5f, motion.popScale);
		if (motion.revealScale != 1.0f)
			scaleAbout(item.rect.Center(), motion.revealScale);
		if (motion.scale != 1.0f)
			scaleAbout(motion.pivot, motion.scale);
		const Node& node = *item.node;
		if (node.image) {
			const UiImage& image = *node.image;
			glm::vec4 color = image.color;
			color.a *= item.opacity;
			if (&node == _hovered)
				color = _pointerDown ? glm::vec4(glm::vec3(color) * 0.86f, color.a)
				                     : glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1), 0.12f), color.a);
			// A button that no longer answers (a reward already doubled) is drawn grey,
			// and what it holds faded, so that it does not look pressable.
			if (node.button && !node.button->interactable) {
				const float grey = glm::dot(glm::vec3(color), glm::vec3(0.299f, 0.587f, 0.114f));
				color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(grey), 0.8f) * 0.9f, color.a);
			} else if (IsInsideDisabledButton(node)) {
				color.a *= DisabledContentOpacity;
			}
			const TextureInfo& picture = _textures.Get(image.picture);
			const GLuint texture = picture.name;
			const float scale = std::min(std::abs(item.rect.scale.x), std::abs(item.rect.scale.y));
			const glm::vec2 half = glm::abs(item.rect.size) * 0.5f;
			const float radius = image.cornerRadius * scale;
			// Plain rounded panels and buttons are drawn as toys: a button stands on a
			// darker foot it sinks onto when pressed, with a shine across its top; a
			// large panel casts a soft shadow.
			const bool plain = image.picture.empty() && radius > 0 && color.a > 0.5f;
			glm::vec2 center = item.rect.Center();
			float rotation = item.rect.rotation;
			if (image.picture == SpinnerPicture)  // the waiting spinner steps round, one dot at a time
				rotation -= 45.0f * static_cast<float>(std::floor(std::fmod(now, 3600.0) * SpinnerStepsPerSecond));
			if (plain && node.button) {
				const float foot = std::min(half.y * 0.16f, 14.0f);
				const bool down = &node == _hovered && _pointerDown;
				// Only the foot's lower part shows below the button: draw just that much.
				const float footHalf = std::min(half.y, (foot + 2 * radius) * 0.5f + 1);
				const float a = glm::radians(item.rect.rotation);
				const glm::vec2 below(std::sin(a), -std::cos(a));  // the button's own "down"
				DrawPanel(center + below * (half.y + foot - footHalf), {half.x, footHalf}, item.rect.rotation, texture,
					glm::vec4(glm::vec3(color) * 0.68f, color.a), radius);
				if (down)
					center.y -= foot * 0.6f;
			} else if (plain && half.x > 150 && half.y > 150 && half.x < _canvas.x * 0.49f) {
				DrawPanel(center - glm::vec2(0, 18), half + glm::vec2(6), item.rect.rotation, _textures.White().name,
					glm::vec4(0.02f, 0.04f, 0.12f, 0.28f * item.opacity), radius + 6, 28);
			}
			if (color.a > 0.001f)
				DrawPanel(center, half, rotation, texture, color, radius, 0, picture.opaque);
			if (plain && node.button && half.y > 20) {
				const glm::vec2 shineHalf(half.x - half.y * 0.18f, half.y * 0.28f);
				DrawPanel(center + glm::vec2(0, half.y * 0.5f), shineHalf, item.rect.rotation, _textures.White().name,
					glm::vec4(1, 1, 1, 0.16f * color.a), std::min(radius, shineHalf.y));
			}
		}
		if (node.text && !node.text->text.empty()) {
			if (IsInsideDisabledButton(node))
				item.opacity *= DisabledContentOpacity;
			DrawText(item, pixelsPerUnit);
		}
	}
	std::erase_if(_rolling, [this](const auto& entry) { return entry.second.lastFrame != _interfaceFrames; });
	// Forget popups that have closed, so the next one made in their slot pops in again.
	std::erase_if(_appeared, [this](const auto& entry) {
		return std::find(_seenPopups.begin(), _seenPopups.end(), entry.first) == _seenPopups.end();
	});

	// The opaque panels hide the scene under their inner rectangle (clear of the
	// rounded corners and the softened edge). Small ones are not worth a mask.
	_occluderCanvas.clear();
	_occluders.clear();
	constexpr float CornerInset = 0.3f;  // of the radius: a rounded corner's inner square reaches this far in
	constexpr float MinimumOccluder = 60;  // canvas units on either side
	for (const UiDraw& draw : _uiDraws) {
		if (!draw.opaque || std::abs(std::remainder(draw.rotation, 360.0f)) > 0.01f)
			continue;
		const glm::vec2 half = draw.half - glm::vec2(draw.radius * CornerInset + 2);
		if (half.x < MinimumOccluder || half.y < MinimumOccluder)
			continue;
		_occluderCanvas.push_back({draw.center, half});
		_occluders.push_back({(draw.center - half) / _canvas * 2.0f - 1.0f, (draw.center + half) / _canvas * 2.0f - 1.0f});
	}
}

void Renderer::DrawInterface() {
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_CULL_FACE);
	glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	glActiveTexture(GL_TEXTURE0);
	glBindVertexArray(_uiQuad.Get());
	GlProgram* current = nullptr;
	int blending = -1;
	for (const UiDraw& draw : _uiDraws) {
		// Each kind of rectangle has its own program: a plain one, a rounded one and
		// a soft one, with or without a picture. An opaque rectangle with square
		// corners covers what is under it and is drawn without blending.
		const int edge = draw.softness > 0 ? 2 : draw.radius > 0 ? 1 : 0;
		GlProgram& program = _uiPrograms[draw.textured ? 1 : 0][static_cast<size_t>(edge)];
		if (&program != current) {
			program.Use();
			glUniform2f(program.Uniform("uCanvas"), _canvas.x, _canvas.y);
			glUniform1i(program.Uniform("uTexture"), 0);
			glUniform1f(program.Uniform("uDepth"), 0);
			current = &program;
		}
		const int blend = draw.opaque && edge == 0 ? 0 : 1;
		if (blend != blending) {
			(blend ? glEnable : glDisable)(GL_BLEND);
			blending = blend;
		}
		const float a = glm::radians(draw.rotation);
		glUniform1f(program.Uniform("uSoftness"), draw.softness);
		glUniform2f(program.Uniform("uCenter"), draw.center.x, draw.center.y);
		glUniform2f(program.Uniform("uHalf"), draw.half.x, draw.half.y);
		glUniform2f(program.Uniform("uTurn"), std::cos(a), std::sin(a));
		glUniform4fv(program.Uniform("uColor"), 1, glm::value_ptr(draw.color));
		glUniform1f(program.Uniform("uRadius"), draw.radius);
		if (draw.textured)
			glBindTexture(GL_TEXTURE_2D, draw.texture);
		glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
		++_stats.drawCalls;
	}
	glBindVertexArray(0);
}

void Renderer::DrawPausedNotice(const float pixelsPerUnit) {
	// Queued after the interface, so drawn over all of it.
	const GLuint white = _textures.White().name;
	const glm::vec2 middle = _canvas * 0.5f;
	DrawPanel(middle, _canvas * 0.5f, 0, white, {0.02f, 0.04f, 0.1f, 0.55f}, 0);
	DrawPanel(middle, {300, 110}, 0, white, {0.1f, 0.2f, 0.38f, 0.92f}, 60);
	const RenderedText& text = _texts.Get("Paused", static_cast<int>(std::lround(96 * pixelsPerUnit)), true, 0, 1);
	if (text.texture)
		DrawPanel(middle, glm::vec2(text.width, text.height) / pixelsPerUnit * 0.5f, 0, text.texture, {1, 1, 1, 1}, 0, 0,
			false);
}

std::vector<std::uint8_t> Renderer::ReadFrame(glm::ivec2 size) {
	std::vector<std::uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
	if (pixels.empty())
		return pixels;
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	// GL's first row is the bottom one; pictures start at the top.
	const size_t row = static_cast<size_t>(size.x) * 4;
	for (int y = 0; y < size.y / 2; ++y)
		std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row),
			pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y + 1) * row),
			pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(size.y - 1 - y) * row));
	return pixels;
}

}  // namespace quillrow
