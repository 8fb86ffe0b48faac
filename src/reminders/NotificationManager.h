#pragma once
// NotificationManager: calls the player back with local reminders.
//
// Every start of the app throws away the reminders of the previous run and
// schedules a fresh series of 17, one every `dayInterval` days at the clock time of
// the start. A player who starts the game at least once every two days never sees
// one; a player who stops gets one every two days for 34 days. Each reminder pairs
// a title with its message; the pairs come in a random order without repeats.

#include <array>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "platform/notifications.h"

namespace quillrow {

class NotificationManager : public Component {
public:
	static constexpr std::string_view ChannelName = "Notification Channel";
	static constexpr int PairCount = 17;
	static const std::array<std::string_view, PairCount> titles;
	static const std::array<std::string_view, PairCount> messages;

	int dayInterval = 2;

	// `count` distinct whole numbers drawn uniformly from [min, max), in the order
	// drawn, from the World's random source. count must not exceed max - min.
	static std::vector<int> GenerateRandomNumberList(int min, int max, int count);

	const std::vector<int>& MessageIndex() const { return _messageIndex; }

protected:
	void Start() override;

private:
	void CreateNotificationChannel();
	Notification CreateNewNotification(int dayCount) const;
	void SendNewNotification();

	std::vector<int> _messageIndex;
	LocalTime _startTime;
};

}  // namespace quillrow
