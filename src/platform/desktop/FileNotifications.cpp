#include "platform/desktop/FileNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"
#include "platform/desktop/DamagedFile.h"
#include "platform/TimeText.h"

namespace quillrow {
namespace {

using Json = nlohmann::json;

// A reminder file this big is not one the game wrote.
constexpr std::uintmax_t MaxFileBytes = 1u << 20;

void Say(const std::string& text) {
	std::fprintf(stderr, "quillrow: %s\n", text.c_str());
}

// The keys and value types must match what Load takes back: a channel with one field missing or of
// another type makes Load reject the whole file.
Json ChannelToJson(const NotificationChannel& channel) {
	return {{"id", channel.id}, {"name", channel.name}, {"description", channel.description},
		{"importance", channel.importance}, {"badge", channel.badge}, {"lights", channel.lights},
		{"vibration", channel.vibration}, {"bypassDoNotDisturb", channel.bypassDoNotDisturb},
		{"lockScreenVisibility", channel.lockScreenVisibility}};
}

// The fire time is stored as text by FormatLocalTime, and Load reads it back with ParseLocalTime,
// so the two formats have to stay in step.
Json ReminderToJson(const FileNotifications::Reminder& reminder) {
	const Notification& n = reminder.notification;
	return {{"id", reminder.id}, {"channel", reminder.channelId}, {"title", n.title}, {"text", n.text},
		{"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"fireTime", FormatLocalTime(n.fireTime)}};
}

// Reads one field of a record of the file; false when it is missing or of another type.
template <class T>
bool Take(const Json& object, const char* name, T& out) {
	const auto found = object.find(name);
	if (found == object.end())
		return false;
	if constexpr (std::is_same_v<T, std::string>) {
		if (!found->is_string())
			return false;
	} else if constexpr (std::is_same_v<T, bool>) {
		if (!found->is_boolean())
			return false;
	} else {
		// The number read here is only a check; the value is taken below, once the type is known
		// to fit. `out` therefore keeps its old value whenever the result is false.
		int number = 0;
		std::string why;
		if (!ReadJsonInt(*found, number, why))
			return false;
	}
	out = found->get<T>();
	return true;
}

}  // namespace

FileNotifications::FileNotifications(std::filesystem::path saveDir, const Clock& clock)
	: _file(std::move(saveDir) / "reminders.json"), _clock(clock) {
	Load();
}

void FileNotifications::Load() {
	std::error_code error;
	const std::filesystem::file_type type = std::filesystem::status(_file, error).type();
	if (type == std::filesystem::file_type::not_found)
		return;
	if (type != std::filesystem::file_type::regular) {
		// Not ours to move or replace (reading a folder would even throw); every
		// save fails on it and says so, and the reminders live for this session.
		Say("the reminder file " + _file.string() +
			" is not a regular file; it is left untouched and the reminders are kept for this session only");
		return;
	}

	// What is wrong with the file, if anything, as the message will say it.
	std::string problem;
	Json root;
	if (std::filesystem::file_size(_file, error) > MaxFileBytes && !error) {
		problem = "it is too big";
	} else {
		std::ifstream in(_file, std::ios::binary);
		std::string text;
		try {
			// The stream throws on some read errors even without asking it to.
			text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
		} catch (const std::exception& failure) {
			problem = std::string("it cannot be read (") + failure.what() + ")";
		}
		if (problem.empty() && (!in.is_open() || in.bad()))
			problem = std::string("it cannot be read (") + std::strerror(errno) + ")";
		else if (problem.empty()) {
			JsonRead read = ReadJson(text);
			if (read.Ok())
				root = std::move(read.value);
			else
				problem = read.error.rfind("not valid JSON", 0) == 0 ? "it is " + read.error : read.error;
		}
	}

	int nextId = 1;
	std::vector<NotificationChannel> channels;
	std::vector<Reminder> reminders;
	if (problem.empty()) {
		const auto channelList = root.is_object() ? root.find("channels") : root.end();
		const auto reminderList = root.is_object() ? root.find("reminders") : root.end();
		if (!root.is_object() || !Take(root, "nextId", nextId) || nextId < 1 || channelList == root.end() ||
			!channelList->is_array() || reminderList == root.end() || !reminderList->is_array())
			problem = "it does not hold a list of reminders";
		for (size_t i = 0; problem.empty() && i < channelList->size(); ++i) {
			const Json& entry = (*channelList)[i];
			NotificationChannel channel;
			if (!entry.is_object() || !Take(entry, "id", channel.id) || !Take(entry, "name", channel.name) ||
				!Take(entry, "description", channel.description) || !Take(entry, "importance", channel.importance) ||
				!Take(entry, "badge", channel.badge) || !Take(entry, "lights", channel.lights) ||
				!Take(entry, "vibration", channel.vibration) ||
				!Take(entry, "bypassDoNotDisturb", channel.bypassDoNotDisturb) ||
				!Take(entry, "lockScreenVisibility", channel.lockScreenVisibility))
				problem = "channel " + std::to_string(i + 1) + " is incomplete";
			else
				channels.push_back(std::move(channel));
		}
		for (size_t i = 0; problem.empty() && i < reminderList->size(); ++i) {
			const Json& entry = (*reminderList)[i];
			Reminder reminder;
			std::string fireTime;
			Notification& n = reminder.notification;
			if (!entry.is_object() || !Take(entry, "id", reminder.id) || !Take(entry, "channel", reminder.channelId) ||
				!Take(entry, "title", n.title) || !Take(entry, "text", n.text) ||
				!Take(entry, "smallIcon", n.smallIcon) || !Take(entry, "largeIcon", n.largeIcon) ||
				!Take(entry, "fireTime", fireTime)) {
				problem = "reminder " + std::to_string(i + 1) + " is incomplete";
			} else if (const std::optional<LocalTime> time = ParseLocalTime(fireTime)) {
				n.fireTime = *time;
				// Ids stay unique even if the counter in the file fell behind (Send
				// skips any still held, so the counter may wrap).
				if (reminder.id >= nextId)
					nextId = reminder.id == INT_MAX ? 1 : reminder.id + 1;
				reminders.push_back(std::move(reminder));
			} else {
				problem = "reminder " + std::to_string(i + 1) + " has the fire time '" + fireTime +
					"', which is not a date and time";
			}
		}
	}

	if (problem.empty()) {
		_nextId = nextId;
		_channels = std::move(channels);
		_reminders = std::move(reminders);
		return;
	}
	std::string moveError;
	const std::optional<std::filesystem::path> aside = KeepDamagedAside(_file, {}, moveError);
	if (aside) {
		_damagedCopy = *aside;
		Say("the reminder file " + _file.string() + " is damaged (" + problem + "); it was kept as " +
			aside->string() + " and the reminders start empty");
	} else {
		// It stays where it is and is overwritten by the next change: reminders
		// are replaced at every start anyway, and nothing of the player's is in them.
		Say("the reminder file " + _file.string() + " is damaged (" + problem + ") and " + moveError +
			"; the reminders start empty");
	}
}

// Writes the complete state every time, so there is no partial update to merge. A failure at any
// step is kept as text in `failure`, and the steps after it are skipped except for closing and
// cleaning up.
void FileNotifications::Save() {
	Json channels = Json::array();
	for (const NotificationChannel& channel : _channels)
		channels.push_back(ChannelToJson(channel));
	Json reminders = Json::array();
	for (const Reminder& reminder : _reminders)
		reminders.push_back(ReminderToJson(reminder));
	const std::string text = Json{{"nextId", _nextId}, {"channels", channels}, {"reminders", reminders}}.dump(1, '\t');

	// Written whole beside the file, flushed, then renamed over it.
	const std::filesystem::path temporary(_file.string() + ".new");
	std::string failure;
	std::error_code error;
	// The result is not looked at: if the folder is still missing, the open below fails and
	// supplies the message.
	std::filesystem::create_directories(_file.parent_path(), error);
	const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if (fd < 0) {
		failure = std::strerror(errno);
	} else {
		size_t written = 0;
		// One write may take only part of the text. If 300 of 500 bytes go out, the next round
		// starts at byte 300 with 200 left; a call interrupted by a signal is simply repeated.
		while (written < text.size() && failure.empty()) {
			const ssize_t got = write(fd, text.data() + written, text.size() - written);
			if (got < 0 && errno != EINTR)
				failure = std::strerror(errno);
			else if (got > 0)
				written += static_cast<size_t>(got);
		}
		// The flush comes before the rename so that the real name is not given to contents the
		// disk has yet to receive.
		if (failure.empty() && fsync(fd) != 0)
			failure = std::strerror(errno);
		// The descriptor is closed even after a failure, and close can itself report a late write
		// error. The earlier reason wins if there are two.
		if (close(fd) != 0 && failure.empty())
			failure = std::strerror(errno);
		if (failure.empty() && rename(temporary.c_str(), _file.c_str()) != 0)
			failure = std::strerror(errno);
		if (!failure.empty())
			unlink(temporary.c_str());
	}
	// Each change saves again, so a lasting fault such as a full disk would otherwise repeat this
	// message every time.
	if (!failure.empty() && !_saveFailureReported) {
		_saveFailureReported = true;
		Say("cannot save the reminders to " + _file.string() + " (" + failure + "); they are kept for this session");
	}
}

// Channels and the id counter stay. A cancelled id is not handed out again, and StatusOf answers
// Unknown for it.
void FileNotifications::CancelAll() {
	_reminders.clear();
	Save();
}

void FileNotifications::RegisterChannel(const NotificationChannel& channel) {
	// Registering a channel again replaces it, as on a phone.
	std::erase_if(_channels, [&](const NotificationChannel& known) { return known.id == channel.id; });
	// The replacement goes to the end of the list. Reminders name their channel by id, so those
	// already sent need no change.
	_channels.push_back(channel);
	Save();
}

// The next id: counting up across runs, and after the largest integer from 1
// again, skipping the ids of reminders still held.
int FileNotifications::TakeId() {
	int id = std::max(_nextId, 1);
	const auto held = [&](int candidate) {
		return std::any_of(_reminders.begin(), _reminders.end(),
			[candidate](const Reminder& reminder) { return reminder.id == candidate; });
	};
	while (held(id))
		id = id == INT_MAX ? 1 : id + 1;
	_nextId = id == INT_MAX ? 1 : id + 1;
	return id;
}

int FileNotifications::Send(const Notification& notification, std::string_view channelId) {
	const int id = TakeId();
	_reminders.push_back({id, std::string(channelId), notification});
	Save();
	return id;
}

// The fire time itself already counts as delivered: for 09:00:00, a clock at 08:59:59 gives
// Scheduled and one at 09:00:00 gives Delivered. A delivered reminder stays in the list until
// CancelAll, and setting the clock back makes it Scheduled again.
NotificationStatus FileNotifications::StatusOf(int id) const {
	for (const Reminder& reminder : _reminders)
		if (reminder.id == id)
			return _clock.Now() < reminder.notification.fireTime ? NotificationStatus::Scheduled
			                                                     : NotificationStatus::Delivered;
	return NotificationStatus::Unknown;
}

}  // namespace quillrow
