#include "engine/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/PointerClick.h"
#include "engine/Tappable.h"

namespace quillrow {
namespace {

// The running World. Not a hidden global of the game: every World installs itself
// here for its lifetime and restores the one before it when it goes.
thread_local World* g_running = nullptr;

// Comparisons of simulated time allow for the rounding of sums of 1/60.
constexpr double TimeEpsilon = 1e-7;

}  // namespace

Node* ResolveNode(World* world, NodeId id) { return world ? world->Resolve(id) : nullptr; }

World::World(Platform platform, std::uint64_t seed) : _platform(platform), _random(seed) {
	_previousRunning = g_running;
	g_running = this;
}

World::~World() {
	// Tear the scene down the way the game expects: every component hears OnDisable
	// and OnDestroy before any memory goes.
	while (!_roots.empty())
		DestroyNow(*_roots.back());
	for (auto& r : _routines)
		if (r->handle)
			r->handle.destroy();
	_routines.clear();
	FreeGraveyard();
	g_running = _previousRunning;
}

World& World::Running() {
	assert(g_running && "no World is running");
	return *g_running;
}

bool World::HasRunning() { return g_running != nullptr; }

// --- Scene tree ---------------------------------------------------------------

Node& World::CreateNode(std::string name, Node* parent) {
	std::uint32_t index = 0;
	if (!_freeSlots.empty()) {
		index = _freeSlots.back();
		_freeSlots.pop_back();
	} else {
		index = static_cast<std::uint32_t>(_slots.size());
		_slots.emplace_back();
	}
	Slot& slot = _slots[index];
	slot.node = std::make_unique<Node>(*this, NodeId{index, slot.generation}, std::move(name));
	Node& node = *slot.node;
	++_liveNodes;
	if (parent && Resolve(parent->Id()) != parent) {
		// Nothing can hang under a node that is gone: the new one is gone as well.
		ReleaseSlot(node);
		return node;
	}
	node._parent = parent;
	(parent ? parent->_children : _roots).push_back(&node);
	return node;
}

Node& World::Instantiate(const Template& t, Node* parent, std::string name) {
	// The root's memory outlives this call even when the template or a component
	// waking in it destroys the root (it waits in the graveyard until the frame
	// ends), so the caller always gets a node it may read, alive or not.
	Node& root = CreateNode(std::move(name), parent);
	++_suspendActivation;
	if (t)
		t(root);
	--_suspendActivation;
	if (IsAlive(root))
		RefreshActivation(root);
	return root;
}

Node* World::FindNode(std::string_view name) const {
	// "a/b": the first b inside the first a found anywhere, so that one of several
	// like-named objects can be named by what holds it.
	if (const size_t slash = name.find('/'); slash != std::string_view::npos) {
		const Node* holder = FindNode(name.substr(0, slash));
		return holder ? holder->Find(name.substr(slash + 1)) : nullptr;
	}
	for (Node* root : _roots) {
		if (root->Name() == name)
			return root;
		if (Node* found = root->Find(name))
			return found;
	}
	return nullptr;
}

void World::DestroyNow(Node& node) {
	// Gone already, or on its way out from a destruction further up the call stack
	// (which frees it, and tells each component once).
	if (!IsAlive(node))
		return;
	const NodeId id = node.Id();
	DestroySubtree(node);
	if (Node* n = Resolve(id)) {
		std::vector<Node*>& list = n->_parent ? n->_parent->_children : _roots;
		list.erase(std::remove(list.begin(), list.end(), n), list.end());
		n->_parent = nullptr;
		ReleaseSlot(*n);
	}
}

void World::DestroyAtEndOfFrame(Node& node) {
	if (node._pendingDestroy || !IsAlive(node))
		return;
	node._pendingDestroy = true;
	_endOfFrameDestroy.push_back(node.Id());
}

void World::DestroySubtree(Node& node) {
	// Hidden first, then gone: OnDisable for the whole subtree, then OnDestroy.
	// Every node of the subtree is marked first, so that a hook below cannot move
	// one out of it, destroy one a second time, or wake one again.
	std::vector<NodeId> order;
	std::vector<Node*> stack{&node};
	while (!stack.empty()) {
		Node* n = stack.back();
		stack.pop_back();
		n->_destroying = true;
		order.push_back(n->Id());
		for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it)
			stack.push_back(*it);
	}
	// A hook may destroy an ancestor, which frees this whole subtree at once; every
	// step therefore looks its node up again after each hook.
	for (NodeId id : order) {
		for (size_t i = 0; Node* n = Resolve(id); ++i) {
			if (i >= n->_components.size())
				break;
			Component& c = *n->_components[i];
			if (c._enabledState) {
				c._enabledState = false;
				StopRoutinesOf(c);
				c.OnDisable();
			}
		}
	}
	for (NodeId id : order) {
		for (size_t i = 0; Node* n = Resolve(id); ++i) {
			if (i >= n->_components.size()) {
				KillTweensOf(*n);
				break;
			}
			Component& c = *n->_components[i];
			if (c._destroyed)
				continue;
			c._destroyed = true;
			if (c._awoken)
				c.OnDestroy();
			StopRoutinesOf(c);
			ForgetComponent(c);
		}
	}
	// Nodes the hooks made or moved under the subtree go with it, hooks and all.
	for (bool late = true; late;) {
		late = false;
		for (NodeId id : order) {
			Node* n = Resolve(id);
			if (!n)
				continue;
			for (Node* child : n->_children) {
				if (!child->_destroying) {
					DestroyNow(*child);
					late = true;
					break;
				}
			}
		}
	}
	// Free the slots deepest first; children leave with their parent.
	for (auto it = order.rbegin(); it != order.rend(); ++it) {
		Node* n = Resolve(*it);
		if (!n || n == &node)
			continue;
		n->_children.clear();
		n->_parent = nullptr;
		ReleaseSlot(*n);
	}
	if (Resolve(order.front()))
		node._children.clear();
}

void World::ReleaseSlot(Node& node) {
	const std::uint32_t index = node.Id().index;
	Slot& slot = _slots[index];
	if (++slot.generation == 0)
		slot.generation = 1;
	_freeSlots.push_back(index);
	--_liveNodes;
	_graveyard.push_back(std::move(slot.node));
}

void World::FreeGraveyard() {
	// A component's destructor may destroy more nodes; free until none is left.
	while (!_graveyard.empty()) {
		std::vector<std::unique_ptr<Node>> doomed;
		doomed.swap(_graveyard);
		doomed.clear();
	}
}

// --- Components -----------------------------------------------------------------

void World::Register(Component& component) {
	component._order = _components.size();
	_components.push_back(&component);
	++_nextOrder;
}

void World::ForgetComponent(Component& component) {
	if (component._order < _components.size() && _components[component._order] == &component)
		_components[component._order] = nullptr;
	for (auto it = _instances.begin(); it != _instances.end();) {
		if (it->second == &component)
			it = _instances.erase(it);
		else
			++it;
	}
	for (CallEntry& call : _calls)
		if (call.owner == &component)
			call.dead = true;
}

Component* World::RegisteredInstance(std::type_index type) const {
	const auto it = _instances.find(type);
	return it == _instances.end() ? nullptr : it->second;
}

void World::RegisterInstance(std::type_index type, Component* instance) { _instances[type] = instance; }

void World::RefreshActivation(Node& subtree) {
	if (_suspendActivation > 0)
		return;
	// A hook may show, hide, move or destroy this node or one above it. That change
	// refreshes the subtree it touched by itself, so this pass stops where it has been
	// overtaken instead of going on with a state that no longer holds; and each node
	// reads its state when its turn comes, not when it was queued.
	std::vector<NodeId> stack{subtree.Id()};
	while (!stack.empty()) {
		const NodeId id = stack.back();
		stack.pop_back();
		Node* n = Resolve(id);
		if (!n || n->_destroying)
			continue;
		const bool active = n->IsShownInTree();
		const auto overtaken = [&] { return Resolve(id) != n || n->_destroying || n->IsShownInTree() != active; };
		bool stale = false;
		for (size_t i = 0; i < n->_components.size() && !stale; ++i) {
			Component* c = n->_components[i].get();
			if (active && !c->_awoken) {
				c->_awoken = true;
				c->Awake();
				if ((stale = overtaken()))
					break;
			}
			const bool desired = active && c->_enabled && c->_awoken;
			if (desired && !c->_enabledState) {
				c->_enabledState = true;
				c->OnEnable();
			} else if (!desired && c->_enabledState) {
				c->_enabledState = false;
				StopRoutinesOf(*c);
				c->OnDisable();
			}
			stale = overtaken();
		}
		if (stale)
			continue;
		for (auto it = n->_children.rbegin(); it != n->_children.rend(); ++it)
			stack.push_back((*it)->Id());
	}
}

World& Component::GetWorld() const { return _node->GetWorld(); }

void Component::SetEnabled(bool enabled) {
	if (_enabled == enabled)
		return;
	_enabled = enabled;
	GetWorld().RefreshActivation(*_node);
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { GetWorld().StopRoutine(handle); }
void Component::StopAllRoutines() { GetWorld().StopRoutinesOf(*this); }
CallHandle Component::Invoke(double delay, std::function<void()> call) {
	return GetWorld().ScheduleCall(*this, delay, 0, std::move(call));
}
CallHandle Component::InvokeRepeating(double delay, double interval, std::function<void()> call) {
	return GetWorld().ScheduleCall(*this, delay, interval > 0 ? interval : World::FixedStep, std::move(call));
}
void Component::CancelCall(CallHandle handle) { GetWorld().CancelCall(handle); }

// --- Frame loop -----------------------------------------------------------------

void World::Step(double dt) {
	++_frameCount;
	_deltaTime = dt;
	_time += dt;

	_fixedAccumulator += dt;
	while (_fixedAccumulator >= FixedStep - TimeEpsilon) {
		_fixedAccumulator -= FixedStep;
		++_fixedTicks;
		RunRoutines(true);
	}

	_backDown = _backQueued;
	_backQueued = false;
	std::vector<NodeId> taps;
	taps.swap(_taps);
	for (NodeId id : taps) {
		Node* node = Resolve(id);
		if (!node || !node->IsShownInTree())
			continue;
		if (node->button) {
			node->Press();
			continue;
		}
		// The nearest object above that answers taps takes it: an interface object
		// hears which of its parts was hit, a 3-D figure just that it was tapped.
		for (Node* n = node; n; n = n->Parent()) {
			if (auto* listener = n->GetComponent<PointerClickHandler>()) {
				if (listener->IsActiveAndEnabled())
					listener->OnPointerClick(*node);
				break;
			}
			if (auto* tappable = n->GetComponent<Tappable>()) {
				if (tappable->IsActiveAndEnabled())
					tappable->OnTapped();
				break;
			}
		}
	}

	RunStartsAndUpdates();
	RunRoutines(false);
	RunTweens();
	RunCalls();
	SweepDead();
}

void World::QueueTap(NodeId node) { _taps.push_back(node); }
void World::QueueBackKey() { _backQueued = true; }

void World::RunStartsAndUpdates() {
	const size_t n = _components.size();
	for (size_t i = 0; i < n; ++i) {
		Component* c = _components[i];
		if (c && c->_enabledState && !c->_started) {
			c->_started = true;
			c->Start();
		}
	}
	for (size_t i = 0; i < n; ++i) {
		Component* c = _components[i];
		if (c && c->_enabledState && c->_started)
			c->Update();
	}
}

// --- Routines -------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
	auto handle = routine.Release();
	if (!handle)
		return 0;
	if (!owner._enabledState) {
		handle.destroy();
		return 0;
	}
	auto entry = std::make_unique<RoutineEntry>();
	entry->id = _nextRoutine++;
	entry->owner = &owner;
	entry->handle = handle;
	RoutineEntry& e = *entry;
	_routines.push_back(std::move(entry));
	Resume(e);
	return e.id;
}

void World::Resume(RoutineEntry& entry) {
	RoutineEntry* previous = _runningRoutine;
	_runningRoutine = &entry;
	entry.handle.promise().wait = {};
	entry.running = true;
	entry.handle.resume();
	entry.running = false;
	_runningRoutine = previous;
	if (entry.handle.done() || entry.stopRequested) {
		Finish(entry);
		return;
	}
	WaitState& wait = entry.handle.promise().wait;
	entry.wait = wait.kind;
	entry.wakeTime = _time + wait.seconds;
	entry.readyFrame = _frameCount + 1;
	entry.readyTick = _fixedTicks + 1;
}

bool World::IsUntilReady(RoutineEntry& entry) {
	// The condition lives in the routine's own frame. While it runs the routine counts
	// as on the call stack, so a condition that stops it (or destroys its owner) does
	// not free the frame under its own feet; it is finished once the condition returns.
	const std::function<bool()>& until = entry.handle.promise().wait.until;
	if (!until)
		return true;
	entry.running = true;
	const bool ready = until();
	entry.running = false;
	if (entry.stopRequested) {
		Finish(entry);
		return false;
	}
	return ready;
}

void World::Finish(RoutineEntry& entry) {
	entry.handle.destroy();
	entry.handle = {};
	entry.done = true;
}

void World::StopRoutine(RoutineHandle handle) {
	for (auto& e : _routines) {
		if (e->id != handle || e->done)
			continue;
		// A routine on the call stack (it stopped itself, or a routine it started did)
		// is finished when it next suspends.
		if (e->running)
			e->stopRequested = true;
		else
			Finish(*e);
		return;
	}
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
	for (const auto& e : _routines)
		if (e->id == handle)
			return !e->done && !e->stopRequested;
	return false;
}

void World::StopRoutinesOf(const Component& owner) {
	for (size_t i = 0; i < _routines.size(); ++i)
		if (_routines[i]->owner == &owner && !_routines[i]->done)
			StopRoutine(_routines[i]->id);
}

void World::RunRoutines(bool fixedTick) {
	const size_t n = _routines.size();
	for (size_t i = 0; i < n; ++i) {
		RoutineEntry& e = *_routines[i];
		if (e.done || e.stopRequested || e.running)
			continue;
		bool ready = false;
		if (fixedTick) {
			ready = e.wait == WaitKind::FixedTick && _fixedTicks >= e.readyTick;
		} else {
			switch (e.wait) {
				case WaitKind::NextFrame:
				case WaitKind::None:
					ready = _frameCount >= e.readyFrame;
					break;
				case WaitKind::Seconds:
					ready = _frameCount >= e.readyFrame && _time >= e.wakeTime - TimeEpsilon;
					break;
				case WaitKind::Until:
					ready = _frameCount >= e.readyFrame && IsUntilReady(e);
					break;
				case WaitKind::FixedTick:
					break;
			}
		}
		// The condition may have stopped this very routine.
		if (ready && !_routines[i]->done && !_routines[i]->stopRequested)
			Resume(*_routines[i]);
	}
}

// --- Scheduled calls ------------------------------------------------------------

CallHandle World::ScheduleCall(Component& owner, double delay, double interval, std::function<void()> call) {
	CallEntry entry;
	entry.id = _nextCall++;
	entry.owner = &owner;
	entry.due = _time + delay;
	entry.interval = interval;
	entry.call = std::move(call);
	_calls.push_back(std::move(entry));
	return _calls.back().id;
}

void World::NotifyApplicationPause(const bool paused) {
	// By index: a hook may add components; those made now did not hear the notice.
	const size_t n = _components.size();
	for (size_t i = 0; i < n; ++i)
		if (Component* c = _components[i]; c && !c->_destroyed)
			c->OnApplicationPause(paused);
}

void World::CancelCall(CallHandle handle) {
	for (CallEntry& c : _calls)
		if (c.id == handle)
			c.dead = true;
}

void World::RunCalls() {
	const size_t n = _calls.size();
	for (size_t i = 0; i < n; ++i) {
		if (_calls[i].dead || _time < _calls[i].due - TimeEpsilon)
			continue;
		std::function<void()> call = _calls[i].call;  // the call may schedule more
		if (_calls[i].interval > 0)
			_calls[i].due += _calls[i].interval;
		else
			_calls[i].dead = true;
		call();
	}
}

// --- Tweens ---------------------------------------------------------------------

Tween& World::AddTween(Node& target, double duration) {
	auto tween = std::make_unique<Tween>();
	tween->id = _nextTween++;
	tween->target = target.Id();
	tween->duration = duration;
	tween->createdFrame = _frameCount;
	Tween& t = *tween;
	_tweens.push_back(std::move(tween));
	return t;
}

void World::RunTweens() {
	const size_t n = _tweens.size();
	for (size_t i = 0; i < n; ++i) {
		Tween* t = _tweens[i].get();
		if (t->dead || t->createdFrame >= _frameCount)
			continue;
		if (!Resolve(t->target)) {
			t->dead = true;
			continue;
		}
		t->elapsed += _deltaTime;
		if (!t->started) {
			if (t->elapsed < t->delay - TimeEpsilon)
				continue;
			t->started = true;
			if (t->setup)
				t->setup();
			if (t->onStart)
				t->onStart();
			if (t->dead || !Resolve(t->target))
				continue;
		}
		const double run = t->elapsed - t->delay;
		const bool finished = run >= t->duration - TimeEpsilon;
		const float progress = finished || t->duration <= 0 ? 1.0f : static_cast<float>(run / t->duration);
		if (t->apply)
			t->apply(ApplyEase(t->ease, progress));
		if (finished) {
			t->dead = true;
			if (t->onComplete)
				t->onComplete();
		}
	}
}

void World::KillTween(TweenHandle handle, bool complete) {
	for (auto& t : _tweens) {
		if (t->id != handle || t->dead)
			continue;
		t->dead = true;
		if (complete && Resolve(t->target)) {
			if (!t->started && t->setup)
				t->setup();
			if (t->apply)
				t->apply(1.0f);
			if (t->onComplete)
				t->onComplete();
		}
		return;
	}
}

void World::KillTweensOf(const Node& node) {
	for (auto& t : _tweens)
		if (t->target == node.Id())
			t->dead = true;
}

bool World::IsTweening(const Node& node) const {
	for (const auto& t : _tweens)
		if (!t->dead && t->target == node.Id())
			return true;
	return false;
}

Tween& World::MoveTo(Node& node, glm::vec3 target, double duration) {
	Tween& t = AddTween(node, duration);
	auto from = std::make_shared<glm::vec3>();
	const NodeId id = node.Id();
	t.setup = [this, id, from] { *from = Resolve(id)->WorldPosition(); };
	t.apply = [this, id, from, target](float p) { Resolve(id)->SetWorldPosition(glm::mix(*from, target, p)); };
	return t;
}

Tween& World::MoveLocalTo(Node& node, glm::vec3 target, double duration) {
	Tween& t = AddTween(node, duration);
	auto from = std::make_shared<glm::vec3>();
	const NodeId id = node.Id();
	t.setup = [this, id, from] { *from = Resolve(id)->LocalPosition(); };
	t.apply = [this, id, from, target](float p) { Resolve(id)->SetLocalPosition(glm::mix(*from, target, p)); };
	return t;
}

Tween& World::MoveLocalX(Node& node, float x, double duration) {
	Tween& t = AddTween(node, duration);
	auto from = std::make_shared<float>();
	const NodeId id = node.Id();
	t.setup = [this, id, from] { *from = Resolve(id)->LocalPosition().x; };
	t.apply = [this, id, from, x](float p) {
		Node* n = Resolve(id);
		glm::vec3 pos = n->LocalPosition();
		pos.x = *from + (x - *from) * p;
		n->SetLocalPosition(pos);
	};
	return t;
}

Tween& World::MovePath(Node& node, std::vector<glm::vec3> points, double duration, PathMode mode, bool faceTravel) {
	Tween& t = AddTween(node, duration);
	auto path = std::make_shared<std::vector<glm::vec3>>(std::move(points));
	const NodeId id = node.Id();
	t.setup = [this, id, path] { path->insert(path->begin(), Resolve(id)->WorldPosition()); };
	t.apply = [this, id, path, mode, faceTravel](float p) {
		Node* n = Resolve(id);
		const glm::vec3 before = n->WorldPosition();
		const glm::vec3 now = PointOnPath(*path, mode, p);
		n->SetWorldPosition(now);
		const glm::vec3 d = now - before;
		if (faceTravel && d.x * d.x + d.z * d.z > 1e-10f)
			n->SetWorldRotation(EulerToQuat({0, glm::degrees(std::atan2(d.x, d.z)), 0}));
	};
	return t;
}

Tween& World::RotateLocalTo(Node& node, glm::vec3 euler, double duration) {
	Tween& t = AddTween(node, duration);
	auto from = std::make_shared<glm::quat>();
	const glm::quat to = EulerToQuat(euler);
	const NodeId id = node.Id();
	t.setup = [this, id, from] { *from = Resolve(id)->LocalRotation(); };
	t.apply = [this, id, from, to](float p) { Resolve(id)->SetLocalRotation(glm::slerp(*from, to, p)); };
	return t;
}

Tween& World::ScaleTo(Node& node, glm::vec3 scale, double duration) {
	Tween& t = AddTween(node, duration);
	auto from = std::make_shared<glm::vec3>();
	const NodeId id = node.Id();
	t.setup = [this, id, from] { *from = Resolve(id)->LocalScale(); };
	t.apply = [this, id, from, scale](float p) { Resolve(id)->SetLocalScale(glm::mix(*from, scale, p)); };
	return t;
}

Tween& World::FadeTo(Node& node, float opacity, double duration) {
	Tween& t = AddTween(node, duration);
	auto from = std::make_shared<float>();
	const NodeId id = node.Id();
	t.setup = [this, id, from] { *from = Resolve(id)->opacity.value_or(1.0f); };
	t.apply = [this, id, from, opacity](float p) { Resolve(id)->opacity = *from + (opacity - *from) * p; };
	return t;
}

Tween& World::MoveRectTo(Node& node, glm::vec2 position, double duration) {
	Tween& t = AddTween(node, duration);
	auto from = std::make_shared<glm::vec2>();
	const NodeId id = node.Id();
	t.setup = [this, id, from] {
		Node* n = Resolve(id);
		*from = n->rect ? n->rect->position : glm::vec2(0);
	};
	t.apply = [this, id, from, position](float p) {
		Node* n = Resolve(id);
		if (n->rect)
			n->rect->position = glm::mix(*from, position, p);
	};
	return t;
}

Tween& World::Value(Node& owner, float from, float to, double duration, std::function<void(float)> apply) {
	Tween& t = AddTween(owner, duration);
	t.apply = [from, to, apply = std::move(apply)](float p) { apply(from + (to - from) * p); };
	return t;
}

// --- End of frame ---------------------------------------------------------------

void World::SweepDead() {
	// A node's OnDestroy may ask for more to go at the end of this same frame.
	while (!_endOfFrameDestroy.empty()) {
		std::vector<NodeId> ids;
		ids.swap(_endOfFrameDestroy);
		for (NodeId id : ids)
			if (Node* n = Resolve(id))
				DestroyNow(*n);
	}

	std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return t->dead; });
	std::erase_if(_calls, [](const CallEntry& c) { return c.dead; });
	std::erase_if(_routines, [](const std::unique_ptr<RoutineEntry>& r) { return r->done; });

	// Compact the update list when it is mostly holes; registration order is kept.
	size_t live = 0;
	for (Component* c : _components)
		live += c != nullptr;
	if (_components.size() > 64 && live * 2 < _components.size()) {
		std::erase(_components, nullptr);
		for (size_t i = 0; i < _components.size(); ++i)
			_components[i]->_order = i;
	}
	FreeGraveyard();
}

}  // namespace quillrow
