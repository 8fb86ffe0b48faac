#pragma once
// The World: one running game. It owns the scene tree, runs the frame loop, and
// holds everything that would otherwise be a process-wide global: the single
// instances of the managers, the random source, the input of this frame and the
// platform services.
//
// One frame (Step) is, in order: fixed ticks from the accumulator (50 a second),
// each resuming the routines that wait for a tick; input (taps, the back key);
// Start and Update of every active component in registration order; routines
// waiting for a frame, for seconds or for a condition; tweens; scheduled calls;
// the destruction of nodes that asked to go at the end of the frame.
//
// Exactly one World is the running one at a time (the most recent one made and
// not yet gone); SingletonComponent<T>::Inst() and the stored settings resolve
// through it. Each test makes a fresh World.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "platform/Platform.h"

namespace quillrow {

// A template: a function that builds a subtree under the node it is given.
using Template = std::function<void(Node& root)>;

class World {
public:
	static constexpr double FixedStep = 1.0 / 50.0;

	explicit World(Platform platform = {}, std::uint64_t seed = 1);
	World(const World&) = delete;
	World& operator=(const World&) = delete;
	~World();

	// The running World; there is always one while any exists.
	static World& Running();
	static bool HasRunning();

	Platform& GetPlatform() { return _platform; }
	Random& GetRandom() { return _random; }

	// --- Scene tree -------------------------------------------------------------
	// A new, shown node under `parent` (nullptr: a root), as its last child. Under a
	// parent that is already gone the new node is gone too: it resolves to nothing
	// and its components never run.
	Node& CreateNode(std::string name, Node* parent = nullptr);
	// Builds an instance of a template as the last child of `parent`. The whole
	// subtree is built before any of its components wakes, so that a component's
	// Awake finds every node and component of its instance in place. If the template, or a component waking in it,
	// destroys the root, the root returned is gone (IsAlive says so) but may still
	// be read until the frame ends.
	Node& Instantiate(const Template& t, Node* parent, std::string name = "");
	// Destroys a node and its subtree now: it leaves its parent at once. Every
	// component hears OnDisable and OnDestroy once, even when a hook destroys the
	// node again or one of its ancestors. The memory stays until the frame ends, so
	// a hook, routine or tween that destroys its own node may finish safely.
	void DestroyNow(Node& node);
	// Destroys a node at the end of this frame; until then it stays where it is.
	void DestroyAtEndOfFrame(Node& node);
	// Every handle's read goes through here, so it is kept inline.
	Node* Resolve(NodeId id) const {
		if (id.IsNone() || id.index >= _slots.size())
			return nullptr;
		const Slot& slot = _slots[id.index];
		return slot.node && slot.generation == id.generation ? slot.node.get() : nullptr;
	}
	// The node is in the tree (not destroyed, not in the middle of being destroyed).
	bool IsAlive(const Node& node) const { return Resolve(node.Id()) == &node && !node._destroying; }
	const std::vector<Node*>& Roots() const { return _roots; }
	// The first node anywhere with this name (depth first over the roots); "a/b"
	// names the first b found inside the first a.
	Node* FindNode(std::string_view name) const;
	// Every live component of type T, in registration order.
	template <class T>
	std::vector<T*> FindAll() const;
	template <class T>
	T* FindFirst() const;

	// --- App-wide state of game classes ---------------------------------------------
	// One T per World, made on first use. Game classes keep their app-wide state here,
	// never in static fields, so that every World (every test) starts afresh.
	template <class T>
	T& Storage();

	// --- Single instances -------------------------------------------------------
	Component* RegisteredInstance(std::type_index type) const;
	void RegisterInstance(std::type_index type, Component* instance);

	// --- Frame loop ---------------------------------------------------------------
	void Step(double dt);
	double Time() const { return _time; }              // seconds since the World began
	double DeltaTime() const { return _deltaTime; }
	std::uint64_t FrameCount() const { return _frameCount; }
	std::uint64_t FixedTickCount() const { return _fixedTicks; }

	// --- Input ----------------------------------------------------------------------
	// A tap on a node, delivered in the input phase of the next frame: an interface
	// node with a button is pressed; otherwise the nearest PointerClickHandler or
	// Tappable on the node or above it is told.
	void QueueTap(NodeId node);
	// The back key goes down in the next frame.
	void QueueBackKey();
	bool IsBackKeyDown() const { return _backDown; }
	// The app went to the background (true) or came back (false): every live
	// component hears OnApplicationPause at once, in registration order.
	void NotifyApplicationPause(bool paused);
	// The interface canvas size in canvas units (portrait, 1080 wide).
	glm::vec2 CanvasSize() const { return _canvasSize; }
	void SetCanvasSize(glm::vec2 size) { _canvasSize = size; }
	// The screen the game is shown on, in pixels, and its safe area (the part no
	// notch or rounded corner covers): x, y, width, height in pixels from the
	// bottom-left corner. Until the front end says otherwise, a screen of the
	// canvas's size that is safe all over.
	glm::vec2 ScreenSize() const { return _screenSize; }
	glm::vec4 SafeArea() const { return _safeArea; }
	void SetScreen(glm::vec2 sizePixels, glm::vec4 safeArea) {
		_screenSize = sizePixels;
		_safeArea = safeArea;
	}

	// --- Routines, calls, tweens (normally reached through Component) -------------
	RoutineHandle StartRoutine(Component& owner, Routine routine);
	void StopRoutine(RoutineHandle handle);
	bool IsRoutineRunning(RoutineHandle handle) const;
	void StopRoutinesOf(const Component& owner);
	CallHandle ScheduleCall(Component& owner, double delay, double interval, std::function<void()> call);
	void CancelCall(CallHandle handle);

	// Tween makers. Positions are world positions unless the name says Local.
	Tween& MoveTo(Node& node, glm::vec3 target, double duration);
	Tween& MoveLocalTo(Node& node, glm::vec3 target, double duration);
	Tween& MoveLocalX(Node& node, float x, double duration);
	// Along the points (world), starting from where the node is when the tween
	// starts, at constant speed; with faceTravel the node turns its +z to the way it goes.
	Tween& MovePath(Node& node, std::vector<glm::vec3> points, double duration, PathMode mode,
		bool faceTravel);
	Tween& RotateLocalTo(Node& node, glm::vec3 euler, double duration);
	Tween& ScaleTo(Node& node, glm::vec3 scale, double duration);
	Tween& FadeTo(Node& node, float opacity, double duration);
	// Interface position (UiRect::position).
	Tween& MoveRectTo(Node& node, glm::vec2 position, double duration);
	// A plain value, fed to `apply`; owned by `owner`.
	Tween& Value(Node& owner, float from, float to, double duration, std::function<void(float)> apply);
	void KillTween(TweenHandle handle, bool complete = false);
	void KillTweensOf(const Node& node);
	bool IsTweening(const Node& node) const;

	// For the front end: frame loop internals exposed read-only.
	std::size_t LiveNodeCount() const { return _liveNodes; }

private:
	friend class Node;
	friend class Component;

	struct Slot {
		std::unique_ptr<Node> node;
		std::uint32_t generation = 1;
	};
	struct RoutineEntry {
		RoutineHandle id = 0;
		Component* owner = nullptr;
		std::coroutine_handle<Routine::promise_type> handle;
		WaitKind wait = WaitKind::None;
		double wakeTime = 0;
		std::uint64_t readyFrame = 0;  // a frame wait resumes from this frame on
		std::uint64_t readyTick = 0;   // a tick wait resumes from this tick on
		bool stopRequested = false;
		bool running = false;  // on the call stack right now
		bool done = false;
	};
	struct CallEntry {
		CallHandle id = 0;
		Component* owner = nullptr;
		double due = 0;
		double interval = 0;  // 0: one shot
		std::function<void()> call;
		bool dead = false;
	};

	Tween& AddTween(Node& target, double duration);
	void Resume(RoutineEntry& entry);
	void RefreshActivation(Node& subtree);
	void Register(Component& component);
	void DestroySubtree(Node& node);
	void ReleaseSlot(Node& node);
	void ForgetComponent(Component& component);
	void RunStartsAndUpdates();
	void RunRoutines(bool fixedTick);
	void RunTweens();
	void RunCalls();
	void SweepDead();
	void FreeGraveyard();
	bool IsUntilReady(RoutineEntry& entry);
	void Finish(RoutineEntry& entry);

	Platform _platform;
	Random _random;
	World* _previousRunning = nullptr;

	std::vector<Slot> _slots;
	std::vector<std::uint32_t> _freeSlots;
	// Destroyed nodes, kept until the frame ends: the hook, routine or call that
	// destroyed one may still be running in one of its components.
	std::vector<std::unique_ptr<Node>> _graveyard;
	std::vector<Node*> _roots;
	std::size_t _liveNodes = 0;
	std::vector<NodeId> _endOfFrameDestroy;
	int _suspendActivation = 0;

	std::vector<Component*> _components;  // registration order; null once destroyed
	std::uint64_t _nextOrder = 1;
	std::unordered_map<std::type_index, Component*> _instances;
	std::unordered_map<std::type_index, std::shared_ptr<void>> _storage;

	std::vector<std::unique_ptr<RoutineEntry>> _routines;
	RoutineEntry* _runningRoutine = nullptr;
	RoutineHandle _nextRoutine = 1;
	std::vector<CallEntry> _calls;
	CallHandle _nextCall = 1;
	std::vector<std::unique_ptr<Tween>> _tweens;
	TweenHandle _nextTween = 1;

	std::vector<NodeId> _taps;
	bool _backQueued = false;
	bool _backDown = false;
	glm::vec2 _canvasSize{1080, 1920};
	glm::vec2 _screenSize{1080, 1920};
	glm::vec4 _safeArea{0, 0, 1080, 1920};

	double _time = 0;
	double _deltaTime = 0;
	double _fixedAccumulator = 0;
	std::uint64_t _frameCount = 0;
	std::uint64_t _fixedTicks = 0;
};

template <class T>
std::vector<T*> World::FindAll() const {
	std::vector<T*> found;
	for (Component* c : _components)
		if (c)
			if (auto* t = dynamic_cast<T*>(c))
				found.push_back(t);
	return found;
}

template <class T>
T* World::FindFirst() const {
	for (Component* c : _components)
		if (c)
			if (auto* t = dynamic_cast<T*>(c))
				return t;
	return nullptr;
}

template <class T>
T& World::Storage() {
	std::shared_ptr<void>& slot = _storage[std::type_index(typeid(T))];
	if (!slot)
		slot = std::make_shared<T>();
	return *static_cast<T*>(slot.get());
}

template <class T>
Ref<T>::Ref(T* object) {
	if (!object)
		return;
	_object = object;
	if constexpr (std::is_base_of_v<Node, T>) {
		_world = &object->GetWorld();
		_id = object->Id();
	} else {
		_world = &object->GetNode().GetWorld();
		_id = object->GetNode().Id();
	}
}

template <class T>
T* Ref<T>::Get() const {
	if (!_object || !_world || !_world->Resolve(_id))
		return nullptr;
	return _object;
}

}  // namespace quillrow
