#pragma once
// Local reminders for tests and the sim.
//
// Every channel registered and every reminder sent is kept. A reminder is
// Scheduled until its fire time has come on the given clock, then Delivered; with
// no clock it stays Scheduled. CancelAll removes every reminder, scheduled or
// delivered: their ids then read Unknown, like ids never handed out. A test can
// make the service refuse new reminders (SetSendStatus) to see the series stop.

#include <string>
#include <vector>

#include "platform/notifications.h"

namespace quillrow {

class FakeNotifications final : public Notifications {
public:
	struct Sent {
		int id = 0;
		Notification notification;
		std::string channelId;
		bool cancelled = false;
		NotificationStatus forcedStatus = NotificationStatus::Scheduled;  // set by SetSendStatus
	};

	explicit FakeNotifications(const Clock* clock = nullptr);

	void CancelAll() override;
	void RegisterChannel(const NotificationChannel& channel) override;
	int Send(const Notification& notification, std::string_view channelId) override;
	NotificationStatus StatusOf(int id) const override;

	// The status that reminders sent from now on report instead of Scheduled and
	// Delivered (Unavailable, Unknown); Scheduled returns to normal.
	void SetSendStatus(NotificationStatus status) { _sendStatus = status; }

	int CancelAllCount() const { return _cancelAllCount; }
	const std::vector<NotificationChannel>& Channels() const { return _channels; }
	// Every reminder ever sent, cancelled ones too, in order.
	const std::vector<Sent>& SentNotifications() const { return _sent; }
	// The reminders not cancelled, in order.
	std::vector<Sent> Live() const;

private:
	const Clock* _clock = nullptr;
	NotificationStatus _sendStatus = NotificationStatus::Scheduled;
	int _cancelAllCount = 0;
	int _nextId = 1;
	std::vector<NotificationChannel> _channels;
	std::vector<Sent> _sent;
};

}  // namespace quillrow
