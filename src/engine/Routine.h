#pragma once
// Cooperative routines: C++20 coroutines resumed by the World's frame loop.
//
//   Routine GamePlay3D::GenerateLevel() {
//       ResetLevel();
//       co_await NextFixedTick();
//       ...
//       co_await Seconds(2.0);
//   }
//
// A routine belongs to the component that started it (Component::StartRoutine)
// and is stopped, its frame destroyed, when that component is disabled or
// destroyed. A routine waits for the next frame, the next fixed tick, a number of
// seconds (measured from the frame in which it began to wait), or until a
// condition holds (tested once per frame, from the next frame on).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace quillrow {

using RoutineHandle = std::uint64_t;  // 0: none

enum class WaitKind { None, NextFrame, FixedTick, Seconds, Until };

struct WaitState {
	WaitKind kind = WaitKind::None;
	double seconds = 0;  // for Seconds: the duration; the World turns it into a wake time
	std::function<bool()> until;
};

class Routine {
public:
	struct promise_type {
		WaitState wait;
		Routine get_return_object() {
			return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
		}
		std::suspend_always initial_suspend() noexcept { return {}; }
		std::suspend_always final_suspend() noexcept { return {}; }
		void return_void() {}
		void unhandled_exception() { std::terminate(); }
	};

	Routine() = default;
	explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
	Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
	Routine& operator=(Routine&& other) noexcept {
		if (this != &other) {
			Reset();
			_handle = std::exchange(other._handle, {});
		}
		return *this;
	}
	Routine(const Routine&) = delete;
	Routine& operator=(const Routine&) = delete;
	~Routine() { Reset(); }

	// Hands the coroutine frame to the World, which owns it from then on.
	std::coroutine_handle<promise_type> Release() { return std::exchange(_handle, {}); }

private:
	void Reset() {
		if (_handle)
			_handle.destroy();
		_handle = {};
	}
	std::coroutine_handle<promise_type> _handle;
};

namespace detail {
struct WaitAwaiter {
	WaitState state;
	bool await_ready() const noexcept { return false; }
	void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
		h.promise().wait = std::move(state);
	}
	void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {WaitState{WaitKind::NextFrame, 0, {}}}; }
inline detail::WaitAwaiter NextFixedTick() { return {WaitState{WaitKind::FixedTick, 0, {}}}; }
inline detail::WaitAwaiter Seconds(double s) { return {WaitState{WaitKind::Seconds, s, {}}}; }
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
	return {WaitState{WaitKind::Until, 0, std::move(condition)}};
}

}  // namespace quillrow
