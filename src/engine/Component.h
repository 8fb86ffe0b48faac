#pragma once
// The behaviour attached to a scene node.
//
// The World calls each hook at its moment: Awake once when the node is first
// shown in the tree, OnEnable and OnDisable whenever it becomes shown or hidden (also on destruction), Start before its first Update, Update
// every frame while shown, OnDestroy when the node goes, OnApplicationPause when
// the app leaves the screen or comes back. Routines started by a
// component stop when it is disabled or destroyed; its scheduled calls stop when
// it is destroyed.

#include <functional>

#include "engine/Routine.h"

namespace quillrow {

class Node;
class World;

using CallHandle = std::uint64_t;  // 0: none

class Component {
public:
	Component() = default;
	Component(const Component&) = delete;
	Component& operator=(const Component&) = delete;
	virtual ~Component() = default;

	Node& GetNode() const { return *_node; }
	World& GetWorld() const;
	// Shown in the tree and enabled: receives Update and may run routines.
	bool IsActiveAndEnabled() const { return _enabledState; }
	bool IsEnabled() const { return _enabled; }
	void SetEnabled(bool enabled);

	// Starts a routine owned by this component; it runs at once up to its first wait.
	// A routine started while the component is not active does not run.
	RoutineHandle StartRoutine(Routine routine);
	void StopRoutine(RoutineHandle handle);
	void StopAllRoutines();
	// A one-shot call after `delay` seconds, or a repeating call every `interval`
	// seconds from `delay` on. Cancelled by CancelCall or when the component goes.
	CallHandle Invoke(double delay, std::function<void()> call);
	CallHandle InvokeRepeating(double delay, double interval, std::function<void()> call);
	void CancelCall(CallHandle handle);

protected:
	virtual void Awake() {}
	virtual void OnEnable() {}
	virtual void Start() {}
	virtual void Update() {}
	virtual void OnDisable() {}
	virtual void OnDestroy() {}
	// The app goes to the background (true) or comes back (false); every live
	// component hears it, shown or not.
	virtual void OnApplicationPause(bool /*paused*/) {}

private:
	friend class World;
	friend class Node;
	Node* _node = nullptr;
	std::uint64_t _order = 0;  // registration order, for Update
	bool _enabled = true;
	bool _awoken = false;
	bool _started = false;
	bool _destroyed = false;     // OnDestroy has been called; it is never called twice
	bool _enabledState = false;  // OnEnable called and not yet OnDisable
};

}  // namespace quillrow
