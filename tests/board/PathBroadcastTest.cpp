// The path re-check's broadcast: subscribers run in the order they subscribed, and
// changes to the list made by a subscriber while it runs take effect as promised.

#include <gtest/gtest.h>

#include <string>

#include "board/PathBroadcast.h"

namespace quillrow {
namespace {

TEST(PathBroadcast, RunsSubscribersInSubscriptionOrderAndForgetsTheUnsubscribed) {
	PathBroadcast broadcast;
	EXPECT_FALSE(broadcast.HasSubscribers());
	std::string calls;
	const auto a = broadcast.Subscribe([&] { calls += 'a'; });
	broadcast.Subscribe([&] { calls += 'b'; });
	broadcast.Subscribe([&] { calls += 'c'; });
	broadcast.Invoke();
	broadcast.Unsubscribe(a);
	broadcast.Unsubscribe(a);  // twice is no error
	broadcast.Invoke();
	EXPECT_EQ(calls, "abcbc");
	EXPECT_TRUE(broadcast.HasSubscribers());
}

TEST(PathBroadcast, ChangesMadeDuringARunTakeEffectAsPromised) {
	PathBroadcast broadcast;
	std::string calls;
	PathBroadcast::Token self = 0;
	PathBroadcast::Token later = 0;
	PathBroadcast::Token joined = 0;
	// 'a' leaves while it runs and takes 'c' with it; 'b' subscribes 'd' and runs
	// the broadcast once more from inside (a passenger's re-check can start another).
	self = broadcast.Subscribe([&] {
		calls += 'a';
		broadcast.Unsubscribe(self);
		broadcast.Unsubscribe(later);
	});
	broadcast.Subscribe([&] {
		calls += 'b';
		if (joined == 0) {
			joined = broadcast.Subscribe([&] { calls += 'd'; });
			broadcast.Invoke();
		}
	});
	later = broadcast.Subscribe([&] { calls += 'c'; });
	broadcast.Invoke();
	// The inner run sees only 'b' (a and c have left; d waits for the next run).
	EXPECT_EQ(calls, "abb");
	calls.clear();
	broadcast.Invoke();
	EXPECT_EQ(calls, "bd");
	broadcast.Unsubscribe(joined);
	calls.clear();
	broadcast.Invoke();
	EXPECT_EQ(calls, "b");
}

TEST(PathBroadcast, ASubscriberThatJoinsAndLeavesWithinOneRunIsNeverCalled) {
	PathBroadcast broadcast;
	std::string calls;
	broadcast.Subscribe([&] {
		calls += 'a';
		const auto token = broadcast.Subscribe([&] { calls += 'x'; });
		broadcast.Unsubscribe(token);
	});
	broadcast.Invoke();
	broadcast.Invoke();
	EXPECT_EQ(calls, "aa");
}

}  // namespace
}  // namespace quillrow
