#pragma once
// Generation-checked handles to scene nodes and their components.
//
// A node lives in a slot of the World's node table; the slot's generation grows
// each time a node in it is destroyed. A NodeId taken earlier then no longer
// matches and resolves to nothing, so code that keeps a handle past the life of
// the object reads "none" instead of touching freed memory.

#include <cstdint>
#include <functional>

namespace quillrow {

class Node;
class World;

struct NodeId {
	std::uint32_t index = 0;
	std::uint32_t generation = 0;  // 0 never names a live node

	bool IsNone() const { return generation == 0; }
	friend bool operator==(const NodeId&, const NodeId&) = default;
};

// Resolves a NodeId in the world it came from; defined in World.cpp.
Node* ResolveNode(World* world, NodeId id);

// A handle to a node, or to a component of a node (T derived from Component).
// Reads as none once the node is destroyed.
template <class T>
class Ref {
public:
	Ref() = default;
	Ref(T* object);  // NOLINT: a handle is made from a pointer implicitly, as in the scene code
	Ref(std::nullptr_t) {}

	T* Get() const;
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return Get() != nullptr; }
	bool IsAlive() const { return Get() != nullptr; }
	NodeId Id() const { return _id; }

	friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id && a._object == b._object; }

private:
	World* _world = nullptr;
	NodeId _id;
	T* _object = nullptr;
};

}  // namespace quillrow
