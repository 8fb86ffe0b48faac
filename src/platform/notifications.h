#pragma once
// Local reminders shown by the system at a future time.

#include <string>
#include "platform/clock.h"

namespace quillrow {

struct NotificationChannel {
	std::string id;
	std::string name;
	std::string description;
	int importance = 4;
	bool badge = false;
	bool lights = false;
	bool vibration = false;
	bool bypassDoNotDisturb = false;
	int lockScreenVisibility = 0;
};

struct Notification {
	std::string title;
	std::string text;
	std::string smallIcon;
	std::string largeIcon;
	LocalTime fireTime;
	int number = 0;              // the badge number shown with it
	bool autoCancel = true;      // removed when the player taps it
	bool showTimestamp = true;
};

enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };

class Notifications {
public:
	virtual ~Notifications() = default;
	virtual void CancelAll() = 0;
	virtual void RegisterChannel(const NotificationChannel& channel) = 0;
	// Schedules a notification; returns its id.
	virtual int Send(const Notification& notification, std::string_view channelId) = 0;
	virtual NotificationStatus StatusOf(int id) const = 0;
};

}  // namespace quillrow
