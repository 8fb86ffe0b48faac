#pragma once
// A node of the retained scene tree.
//
// Every object the player sees is a node: a transform (local position, rotation
// and scale relative to its parent), a 3-D look or an interface look, and the
// components that give it behaviour. Nodes are owned by the World; code holds
// raw pointers only for the length of a call and Ref<Node> across frames. A node
// frees its children with it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace quillrow {

// The 3-D shapes the front end knows how to draw.
// Which mesh a 3-D node shows. The game names its meshes (facts/Meshes.h) and the
// front end draws them; the engine only carries the id, and 0 shows nothing.
enum class Mesh : int;

// What a 3-D node looks like. The texture is a resource path such as
// "Texture/Player/3"; the colour tints it (white: the texture as it is).
struct Look3D {
	Mesh mesh{};  // 0: nothing
	glm::vec4 color{1, 1, 1, 1};
	std::string texture;
	bool surfaceShown = true;  // the renderer is on; children are not affected
	bool outline = false;      // the second, outline material is attached
	glm::vec3 size{1, 1, 1};   // scale of the mesh itself (not inherited by children)
	int model = 0;             // which of the mesh's models: a boat is drawn as its board theme's boat
};

// The last trigger given to the node's animation controller, and when.
struct AnimState {
	std::string trigger;
	double since = 0;
	int count = 0;
};

// A particle effect attached to the node; the front end draws a burst each time it plays.
struct Effect {
	int kind = 0;
	int playCount = 0;
	double playedAt = -1;
	bool playing = false;
};

enum class TextAlign { Left, Center, Right };

// An interface rectangle: the anchors are fractions of the parent rectangle, the
// pivot a fraction of this one, the position the offset of the pivot from the
// anchor point, the size added to the anchors' span.
struct UiRect {
	glm::vec2 anchorMin{0.5f, 0.5f};
	glm::vec2 anchorMax{0.5f, 0.5f};
	glm::vec2 pivot{0.5f, 0.5f};
	glm::vec2 position{0, 0};
	glm::vec2 size{100, 100};
};

struct UiImage {
	glm::vec4 color{1, 1, 1, 1};
	std::string picture;       // resource path such as "UI/coin"; empty: a plain rectangle
	float cornerRadius = 0;    // rounded corners for plain rectangles, in canvas units
	bool catchesTaps = true;   // blocks taps from reaching what lies below
};

struct UiText {
	std::string text;
	float fontSize = 48;
	glm::vec4 color{1, 1, 1, 1};
	TextAlign align = TextAlign::Center;
	bool bold = true;
};

struct UiButton {
	std::vector<std::function<void()>> onPress;  // every handler runs, in order
	bool interactable = true;
};

class Node {
public:
	Node(World& world, NodeId id, std::string name);
	Node(const Node&) = delete;
	Node& operator=(const Node&) = delete;
	~Node();

	World& GetWorld() const { return _world; }
	NodeId Id() const { return _id; }
	const std::string& Name() const { return _name; }
	void SetName(std::string name) { _name = std::move(name); }

	// Hierarchy.
	Node* Parent() const { return _parent; }
	int ChildCount() const { return static_cast<int>(_children.size()); }
	Node* Child(int i) const { return _children.at(static_cast<size_t>(i)); }
	const std::vector<Node*>& Children() const { return _children; }
	int SiblingIndex() const;
	// Moves this node to the end of `parent`'s children (nullptr: the root). With
	// keepWorld the node stays where it is on screen, as attaching does in the game.
	void SetParent(Node* parent, bool keepWorld = true);
	// The first descendant with this name, depth first; a path "a/b" walks names.
	Node* Find(std::string_view path) const;

	// Shown: the node's own flag. Shown in the tree: it and every ancestor are shown.
	bool IsShown() const { return _shown; }
	bool IsShownInTree() const;
	void SetShown(bool shown);

	// Transform. Rotations are Euler angles in degrees, applied z, then x, then y.
	const glm::vec3& LocalPosition() const { return _position; }
	void SetLocalPosition(const glm::vec3& p) { _position = p; }
	glm::vec3 LocalEuler() const;
	void SetLocalEuler(const glm::vec3& degrees);
	const glm::quat& LocalRotation() const { return _rotation; }
	void SetLocalRotation(const glm::quat& q) { _rotation = q; }
	const glm::vec3& LocalScale() const { return _scale; }
	void SetLocalScale(const glm::vec3& s) { _scale = s; }
	glm::mat4 LocalMatrix() const;
	glm::mat4 WorldMatrix() const;
	glm::vec3 WorldPosition() const;
	void SetWorldPosition(const glm::vec3& p);
	glm::quat WorldRotation() const;
	void SetWorldRotation(const glm::quat& q);

	// 3-D look, animation and effects.
	Look3D look;
	AnimState anim;
	Effect effect;
	void SetTrigger(std::string_view trigger);
	// A short reaction played over the figure's own animation ("Tapped", "Blocked"):
	// only its look answers, so the rules never wait on it.
	AnimState reaction;
	void PlayReaction(std::string_view name);
	void PlayEffect();
	void ClearEffect();

	// Interface look. A node with a rect is laid out inside its parent's rect; the
	// interface root's rect is the canvas.
	std::optional<UiRect> rect;
	std::optional<UiImage> image;
	std::optional<UiText> text;
	std::optional<UiButton> button;
	std::optional<float> opacity;  // an opacity group over the node and its subtree
	std::optional<int> layer;      // starts a drawing layer with this order; higher draws on top
	// In a popup, this part (and what it holds) pops in this many seconds after the
	// popup has appeared: a look only, it takes taps throughout. 0: with the popup.
	float revealDelay = 0;
	// Presses the button as a tap would: runs every handler when interactable.
	void Press();

	// Components.
	template <class T, class... Args>
	T& AddComponent(Args&&... args);
	template <class T>
	T* GetComponent() const;
	template <class T>
	T* GetComponentInChildren() const;
	const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
	friend class World;
	Component& Attach(std::unique_ptr<Component> component);

	World& _world;
	NodeId _id;
	std::string _name;
	Node* _parent = nullptr;
	std::vector<Node*> _children;
	bool _shown = true;
	bool _pendingDestroy = false;
	bool _destroying = false;  // its subtree is being torn down; it is going for good
	glm::vec3 _position{0, 0, 0};
	glm::quat _rotation{1, 0, 0, 0};
	glm::vec3 _scale{1, 1, 1};
	std::vector<std::unique_ptr<Component>> _components;
};

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
	return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Node::GetComponent() const {
	for (const auto& c : _components)
		if (auto* t = dynamic_cast<T*>(c.get()))
			return t;
	return nullptr;
}

template <class T>
T* Node::GetComponentInChildren() const {
	if (T* t = GetComponent<T>())
		return t;
	for (Node* child : _children)
		if (T* t = child->GetComponentInChildren<T>())
			return t;
	return nullptr;
}

// Euler angles (degrees, applied z, x, y) to a rotation and back.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace quillrow
