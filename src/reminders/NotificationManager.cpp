/*
 * Draws a random order of the title and message pairs at start and hands the platform one dated
 * reminder per pair. Start must keep its order: it stores the start time and the drawn order
 * first, because CreateNewNotification reads both, and only then clears, registers the channel and
 * sends. Without a notification service or a clock it returns before touching anything.
 */
#include "reminders/NotificationManager.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <string>

#include "engine/World.h"
#include "platform/clock.h"

namespace quillrow {

// Entry k belongs to entry k of messages, since CreateNewNotification reads both arrays with one
// index. A pair added, removed or moved here needs the same change there and in PairCount; a count
// above the number of entries would leave empty texts at the end.
const std::array<std::string_view, NotificationManager::PairCount> NotificationManager::titles = {
	"⛵ New Boat Has Unlocked!",
	"💪🏻 Great, Keep it up!",
	"🔔 Boat has arrived!",
	"🚢 International Cruise Time!",
	"📣 You've forgot something!",
	"🎁 Congratulations!",
	"🎖 Join boat competition!",
	"🎉 Your Treasure Is Waiting!",
	"🥳 You've Just Earned A Reward!",
	"👮♂️ Captain is calling you!!!",
	"⛵ A New Challenge Awaits You!",
	"📣 Be ready for today’s challenge!",
	"🥳 You've Just Earned A Reward!",
	"🥹 Missing Your Captainship!",
	"👋 We've Missed You!",
	"💰 Surprise-gift, Just for you!",
	"🛶 Wow, The New Boat!",
};

const std::array<std::string_view, NotificationManager::PairCount> NotificationManager::messages = {
	"The all new ⛵ boat has been unlocked! Let's check it out.",
	"You completed the challenge level! 🚤 That's an impressive feat. Keep pushing forward.",
	"New Boat Has Arrived! 🚢 Let's organise some crowd in the boat.",
	"📢 International cruises arriving at the port. Be prepared to seat people.",
	"It's time to come back to the excitement you've been missing!",
	"You've earned a well-deserved 💰 reward for your achievement.",
	"Get ready for the competition! Unleash your inner artist and dominate 🥇 the boat challenge.",
	"Come open your treasure chest and discover a fantastic surprise that awaits you inside.",
	"You're a pro in this game! You've earned a 💰 reward for mastering a particular level.",
	"Cruise captain is calling you to seat people because you're pro in this game.",
	"Check out our new fun boat seating challenge for you in Quillrow Game.",
	"Are you ready for an amazing today's Boat challenge? Come and show of your Pellmora skills.",
	"You're a pro in this game! ⚓️ You've earned a reward for mastering a particular challenge.",
	"We noticed you haven't played in a while. Come back and play to keep your stage in hand.",
	"It's time to come back to the excitement you've been missing.",
	"You're in for a treat! You've just received a gift. Click here to see what is inside.",
	"You have received new bots for completing challenging levels.",
};

// Draws by rejection: a number already in the list is dropped and drawn again. For the whole range
// of 17 the last free number has a 1 in 17 chance per draw, so the list takes about 58 draws on
// average.
std::vector<int> NotificationManager::GenerateRandomNumberList(int min, int max, int count) {
	std::vector<int> list;
	if (count <= 0)
		return list;
	// More numbers than the range holds could never be drawn; the one caller asks
	// for exactly the whole range.
	assert(count <= max - min);
	// With asserts compiled out this still lets the loop end: 5 numbers asked from [0, 3) become
	// 3, and a reversed range gives none.
	count = std::min(count, std::max(0, max - min));
	Random& random = World::Running().GetRandom();
	while (static_cast<int>(list.size()) < count) {
		const int n = random.Range(min, max);
		if (std::find(list.begin(), list.end(), n) == list.end())
			list.push_back(n);
	}
	return list;
}

void NotificationManager::Start() {
	const Platform& platform = GetWorld().GetPlatform();
	if (!platform.notifications || !platform.clock)
		return;
	_startTime = platform.clock->Now();
	// The upper end is exclusive, so this is a permutation of 0 to 16 and each pair is used once.
	_messageIndex = GenerateRandomNumberList(0, PairCount, PairCount);
	// Clearing comes before sending, or the new series would be wiped along with the old one.
	platform.notifications->CancelAll();
	CreateNotificationChannel();
	SendNewNotification();
}

void NotificationManager::CreateNotificationChannel() {
	NotificationChannel channel;
	// SendNewNotification passes the same constant to Send, which ties the reminders to this
	// channel.
	channel.id = std::string(ChannelName);
	channel.name = "Notification";
	channel.description = "Notification";
	channel.importance = 4;
	channel.badge = false;
	channel.lights = false;
	channel.vibration = false;
	channel.bypassDoNotDisturb = false;
	channel.lockScreenVisibility = 0;
	GetWorld().GetPlatform().notifications->RegisterChannel(channel);
}

// dayCount runs from 1 while the list starts at 0, so it must lie between 1 and the length of
// _messageIndex. With dayInterval at 2, dayCount 1 fires two days after the start and dayCount 17
// after 34.
Notification NotificationManager::CreateNewNotification(int dayCount) const {
	const auto k = static_cast<size_t>(_messageIndex[static_cast<size_t>(dayCount - 1)]);
	Notification n;
	n.title = std::string(titles[k]);
	n.text = std::string(messages[k]);
	n.smallIcon = "icon_1";
	n.largeIcon = "icon_2";
	// Whole days added to the local start time: the reminder comes at the clock time
	// the player last started the game.
	n.fireTime = _startTime + std::chrono::days(dayCount * dayInterval);
	n.number = 0;
	n.autoCancel = true;
	n.showTimestamp = true;
	return n;
}

// The service is dereferenced unchecked because Start, which calls this, has already returned if
// there is none. If the fifth reminder is not confirmed, the four before it are not withdrawn.
void NotificationManager::SendNewNotification() {
	Notifications& service = *GetWorld().GetPlatform().notifications;
	for (int d = 1; d <= PairCount; ++d) {
		const int id = service.Send(CreateNewNotification(d), ChannelName);
		// A service that does not confirm the reminder ends the series here.
		if (service.StatusOf(id) != NotificationStatus::Scheduled)
			return;
	}
}

}  // namespace quillrow
