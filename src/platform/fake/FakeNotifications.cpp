/*
 * Keeps each reminder as a record that is marked, not erased, when cancelled. No status is updated
 * as time passes: StatusOf works it out from the record and the clock at each call.
 */
#include "platform/fake/FakeNotifications.h"

namespace quillrow {

FakeNotifications::FakeNotifications(const Clock* clock) : _clock(clock) {}

void FakeNotifications::CancelAll() {
	++_cancelAllCount;
	for (Sent& sent : _sent)
		sent.cancelled = true;
}

void FakeNotifications::RegisterChannel(const NotificationChannel& channel) {
	_channels.push_back(channel);
}

int FakeNotifications::Send(const Notification& notification, std::string_view channelId) {
	const int id = _nextId++;
	// Copies the send status of this moment, so a later SetSendStatus leaves earlier reminders
	// alone.
	_sent.push_back({id, notification, std::string(channelId), false, _sendStatus});
	return id;
}

NotificationStatus FakeNotifications::StatusOf(int id) const {
	for (const Sent& sent : _sent) {
		if (sent.id != id)
			continue;
		if (sent.cancelled)
			return NotificationStatus::Unknown;
		if (sent.forcedStatus != NotificationStatus::Scheduled)
			return sent.forcedStatus;
		// At the fire time itself the reminder already counts as delivered.
		if (_clock && _clock->Now() >= sent.notification.fireTime)
			return NotificationStatus::Delivered;
		return NotificationStatus::Scheduled;
	}
	return NotificationStatus::Unknown;
}

std::vector<FakeNotifications::Sent> FakeNotifications::Live() const {
	std::vector<Sent> live;
	for (const Sent& sent : _sent)
		if (!sent.cancelled)
			live.push_back(sent);
	return live;
}

}  // namespace quillrow
