#include "engine/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/World.h"

namespace quillrow {

Node::Node(World& world, NodeId id, std::string name) : _world(world), _id(id), _name(std::move(name)) {}

Node::~Node() = default;

int Node::SiblingIndex() const {
	const std::vector<Node*>& list = _parent ? _parent->_children : _world._roots;
	const auto it = std::find(list.begin(), list.end(), this);
	return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Node::SetParent(Node* parent, bool keepWorld) {
	// A node that is gone or being torn down stays where it is: its subtree is freed
	// from the list taken when the destruction began, and a node carried out of it
	// would leave its new parent holding a freed child. A node moved under one that
	// is being torn down goes with it; under one that is gone it does not move.
	if (parent == _parent || !_world.IsAlive(*this))
		return;
	if (parent && _world.Resolve(parent->Id()) != parent)
		return;
	// Under itself or one of its own descendants the tree would become a loop.
	for (const Node* n = parent; n; n = n->_parent) {
		assert(n != this && "a node cannot become its own descendant");
		if (n == this)
			return;
	}
	const glm::mat4 world = WorldMatrix();
	std::vector<Node*>& from = _parent ? _parent->_children : _world._roots;
	from.erase(std::remove(from.begin(), from.end(), this), from.end());
	_parent = parent;
	(parent ? parent->_children : _world._roots).push_back(this);
	if (keepWorld) {
		const glm::mat4 parentWorld = parent ? parent->WorldMatrix() : glm::mat4(1.0f);
		const glm::mat4 local = glm::inverse(parentWorld) * world;
		glm::vec3 skew;
		glm::vec4 perspective;
		glm::decompose(local, _scale, _rotation, _position, skew, perspective);
	}
	_world.RefreshActivation(*this);
}

Node* Node::Find(std::string_view path) const {
	const size_t slash = path.find('/');
	const std::string_view head = path.substr(0, slash);
	for (Node* child : _children) {
		if (child->_name == head) {
			if (slash == std::string_view::npos)
				return child;
			if (Node* found = child->Find(path.substr(slash + 1)))
				return found;
		}
	}
	if (slash == std::string_view::npos)
		for (Node* child : _children)
			if (Node* found = child->Find(path))
				return found;
	return nullptr;
}

bool Node::IsShownInTree() const {
	for (const Node* n = this; n; n = n->_parent)
		if (!n->_shown)
			return false;
	return true;
}

void Node::SetShown(bool shown) {
	if (_shown == shown)
		return;
	_shown = shown;
	_world.RefreshActivation(*this);
}

glm::vec3 Node::LocalEuler() const { return QuatToEuler(_rotation); }

void Node::SetLocalEuler(const glm::vec3& degrees) { _rotation = EulerToQuat(degrees); }

glm::mat4 Node::LocalMatrix() const {
	glm::mat4 m = glm::translate(glm::mat4(1.0f), _position);
	m *= glm::mat4_cast(_rotation);
	return glm::scale(m, _scale);
}

glm::mat4 Node::WorldMatrix() const {
	return _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Node::WorldPosition() const {
	return _parent ? glm::vec3(_parent->WorldMatrix() * glm::vec4(_position, 1.0f)) : _position;
}

void Node::SetWorldPosition(const glm::vec3& p) {
	_position = _parent ? glm::vec3(glm::inverse(_parent->WorldMatrix()) * glm::vec4(p, 1.0f)) : p;
}

glm::quat Node::WorldRotation() const {
	return _parent ? _parent->WorldRotation() * _rotation : _rotation;
}

void Node::SetWorldRotation(const glm::quat& q) {
	_rotation = _parent ? glm::inverse(_parent->WorldRotation()) * q : q;
}

void Node::SetTrigger(std::string_view trigger) {
	anim.trigger = std::string(trigger);
	anim.since = _world.Time();
	++anim.count;
}

void Node::PlayReaction(std::string_view name) {
	reaction.trigger = std::string(name);
	reaction.since = _world.Time();
	++reaction.count;
}

void Node::PlayEffect() {
	++effect.playCount;
	effect.playedAt = _world.Time();
	effect.playing = true;
}

void Node::ClearEffect() { effect.playing = false; }

void Node::Press() {
	if (!button || !button->interactable)
		return;
	// A handler may close the popup this button sits on; run from a copy.
	const std::vector<std::function<void()>> handlers = button->onPress;
	for (const auto& handler : handlers)
		if (handler)
			handler();
}

Component& Node::Attach(std::unique_ptr<Component> component) {
	Component& c = *component;
	c._node = this;
	_components.push_back(std::move(component));
	// A node that is gone (kept only until the frame ends, so that the code that
	// destroyed it may finish) or on its way out takes the component but never runs it.
	if (!_world.IsAlive(*this))
		return c;
	_world.Register(c);
	_world.RefreshActivation(*this);
	return c;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
	const glm::vec3 r = glm::radians(degrees);
	return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
	       glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
	// R = Ry * Rx * Rz; m[col][row].
	const glm::mat3 m = glm::mat3_cast(q);
	const float r12 = m[2][1];
	float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
	float y = 0;
	float z = 0;
	if (std::abs(r12) < 0.9999f) {
		y = std::atan2(m[2][0], m[2][2]);
		z = std::atan2(m[0][1], m[1][1]);
	} else {
		y = std::atan2(-m[0][2], m[0][0]);
	}
	return glm::degrees(glm::vec3(x, y, z));
}

}  // namespace quillrow
