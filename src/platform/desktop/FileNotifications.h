#pragma once
// Local reminders on the desktop, kept in <save folder>/reminders.json.
//
// A desktop shows no reminder, but the game's series of them is kept the way a
// phone would keep it, so that the next start can cancel and replace it and a
// developer can read what would have fired when. Ids keep counting across runs,
// so an old id never names a new reminder; after the largest integer they start
// from 1 again, skipping the ids of the reminders still held. A reminder is Scheduled until its fire
// time has come on the given clock, then Delivered; a cancelled or unknown id is
// Unknown.
//
// The file is rewritten whole after each change (written beside it and renamed
// over it, so a kill leaves the old or the new file, never half of one). A
// damaged file is reported, renamed to reminders.json.damaged-<n> and replaced by
// an empty list; a write that fails is reported once and the session goes on
// from memory.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/notifications.h"

namespace quillrow {

class FileNotifications final : public Notifications {
public:
	FileNotifications(std::filesystem::path saveDir, const Clock& clock);

	void CancelAll() override;
	void RegisterChannel(const NotificationChannel& channel) override;
	int Send(const Notification& notification, std::string_view channelId) override;
	NotificationStatus StatusOf(int id) const override;

	struct Reminder {
		int id = 0;
		std::string channelId;
		Notification notification;
	};
	const std::vector<Reminder>& Reminders() const { return _reminders; }
	const std::vector<NotificationChannel>& Channels() const { return _channels; }
	// Where a damaged file found at start was kept; empty when there was none.
	const std::filesystem::path& DamagedCopy() const { return _damagedCopy; }

private:
	void Load();
	void Save();
	int TakeId();

	std::filesystem::path _file;
	const Clock& _clock;
	int _nextId = 1;
	std::vector<NotificationChannel> _channels;
	std::vector<Reminder> _reminders;
	std::filesystem::path _damagedCopy;
	bool _saveFailureReported = false;
};

}  // namespace quillrow
