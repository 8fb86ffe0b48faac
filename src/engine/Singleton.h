#pragma once
// The base of the long-lived managers: one instance of each type per World.
//
// An instance registers itself when it is first activated (Awake), unless another
// one is registered already; the newcomer is then neither registered nor
// destroyed. Inst() answers the registered instance while it lives, otherwise the
// first live instance of the type it finds (without registering it), or null.

#include <typeindex>

#include "engine/World.h"

namespace quillrow {

template <class T>
class SingletonComponent : public Component {
public:
	static T* Inst() {
		if (!World::HasRunning())
			return nullptr;
		World& world = World::Running();
		if (Component* registered = world.RegisteredInstance(std::type_index(typeid(T))))
			return static_cast<T*>(registered);
		return world.FindFirst<T>();
	}

protected:
	// A class that overrides Awake calls this (or deliberately does not register).
	void RegisterSingleton() {
		World& world = GetWorld();
		Component* registered = world.RegisteredInstance(std::type_index(typeid(T)));
		if (registered && registered != this)
			return;
		world.RegisterInstance(std::type_index(typeid(T)), this);
	}
	void Awake() override { RegisterSingleton(); }
};

}  // namespace quillrow
