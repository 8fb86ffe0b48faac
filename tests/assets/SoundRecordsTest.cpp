// The sound records labelled "AudioInfo" and the clips they name, found the way
// the game finds them. A record that does not parse, or names a clip that is not
// there, silences its sound without a word at run time; these tests say which.

#include <gtest/gtest.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "platform/desktop/FileResources.h"

namespace quillrow {
namespace {

using test::SourceAssets;

struct Record {
	std::string location;
	std::string id;
	std::string audioClip;
	int type = 0;
	bool playAndLoopOnStart = false;
	double clipVolume = 1;
};

// Every record labelled "AudioInfo"; what is wrong with any of them goes into
// `faults`, naming its file.
std::vector<Record> LoadRecords(std::vector<std::string>& faults) {
	FileResources resources(SourceAssets());
	std::vector<std::string> locations;
	resources.FindAssetsWithLabel("AudioInfo", [&](std::vector<std::string> found) { locations = std::move(found); });
	std::vector<Record> records;
	for (const std::string& location : locations) {
		LoadedText text;
		resources.LoadAsset(location, [&](LoadedText loaded) { text = std::move(loaded); });
		if (!text.Ok()) {
			faults.push_back(text.error);
			continue;
		}
		const nlohmann::json json = nlohmann::json::parse(text.text, nullptr, false);
		const auto has = [&](const char* key, bool (nlohmann::json::*kind)() const noexcept) {
			const bool ok = json.is_object() && json.contains(key) && (json[key].*kind)();
			if (!ok)
				faults.push_back(location + ": " + key + " is missing or of the wrong type");
			return ok;
		};
		if (json.is_discarded()) {
			faults.push_back(location + ": not JSON");
			continue;
		}
		// Every field is checked, so that each one missing is reported.
		const bool checks[] = {has("id", &nlohmann::json::is_string), has("audioClip", &nlohmann::json::is_string),
			has("type", &nlohmann::json::is_number_integer), has("playAndLoopOnStart", &nlohmann::json::is_boolean),
			has("clipVolume", &nlohmann::json::is_number)};
		const bool complete = std::all_of(std::begin(checks), std::end(checks), [](bool ok) { return ok; });
		if (!complete)
			continue;
		records.push_back({location, json["id"].get<std::string>(), json["audioClip"].get<std::string>(),
			json["type"].get<int>(), json["playAndLoopOnStart"].get<bool>(), json["clipVolume"].get<double>()});
	}
	return records;
}

std::filesystem::path ClipFile(const Record& record) { return SourceAssets() / (record.audioClip + ".wav"); }

// A clip's samples, as 16-bit mono at 22050 Hz, or a fault.
struct Samples {
	std::vector<std::int16_t> values;
	std::string fault;
};

Samples LoadClip(const std::filesystem::path& file) {
	SDL_AudioSpec layout{};
	Uint8* buffer = nullptr;
	Uint32 length = 0;
	if (!SDL_LoadWAV(file.c_str(), &layout, &buffer, &length))
		return {{}, file.filename().string() + ": " + SDL_GetError()};
	Samples samples;
	if (layout.freq != 22050 || layout.channels != 1 || layout.format != AUDIO_S16LSB)
		samples.fault = file.filename().string() + ": not 22050 Hz mono 16-bit (" + std::to_string(layout.freq) + " Hz, " +
			std::to_string(layout.channels) + " channels)";
	else
		samples.values.assign(reinterpret_cast<const std::int16_t*>(buffer),
			reinterpret_cast<const std::int16_t*>(buffer) + length / 2);
	SDL_FreeWAV(buffer);
	if (samples.fault.empty() && samples.values.empty())
		samples.fault = file.filename().string() + ": no samples";
	return samples;
}

TEST(SoundRecords, EveryRecordParsesAndNamesAClipThatLoads) {
	std::vector<std::string> faults;
	const std::vector<Record> records = LoadRecords(faults);
	for (const Record& record : records) {
		if (record.id.empty())
			faults.push_back(record.location + ": empty id");
		if (record.type != 0 && record.type != 1)
			faults.push_back(record.location + ": type " + std::to_string(record.type) + " is neither effect nor music");
		if (record.clipVolume < 0 || record.clipVolume > 1)
			faults.push_back(record.location + ": clipVolume outside 0 to 1");
		if (!std::filesystem::is_regular_file(ClipFile(record)))
			faults.push_back(record.location + ": no clip file for " + record.audioClip);
		else if (const Samples clip = LoadClip(ClipFile(record)); !clip.fault.empty())
			faults.push_back(record.location + ": " + clip.fault);
	}
	EXPECT_FALSE(records.empty()) << "no records under assets/AudioInfo";
	for (const std::string& fault : faults)
		ADD_FAILURE() << fault;
}

TEST(SoundRecords, HoldTheGamesIdsOnceEachAndOneLoopingMusic) {
	std::vector<std::string> faults;
	const std::vector<Record> records = LoadRecords(faults);
	std::multiset<std::string> ids;
	for (const Record& record : records)
		ids.insert(record.id);
	for (const char* id : {"Click", "Move", "BoatArrive", "LevelComplete", "CoinCollect"})
		EXPECT_EQ(ids.count(id), 1u) << "records with the id " << id;
	// A second record of an id would never play: the first one loaded wins.
	for (const std::string& id : ids)
		EXPECT_EQ(ids.count(id), 1u) << "records with the id " << id;

	std::vector<const Record*> looping;
	for (const Record& record : records)
		if (record.playAndLoopOnStart)
			looping.push_back(&record);
	ASSERT_EQ(looping.size(), 1u) << "exactly one record starts looping by itself";
	EXPECT_EQ(looping[0]->type, 1) << looping[0]->location << " loops from the start but is not music";
}

// What a listener hears as a click: an effect that starts or stops away from
// silence, a loop whose last sample does not run on into its first, or a clip
// driven into full scale.
TEST(SoundClips, StartAndStopWithoutAClickAndNeverClip) {
	std::vector<std::string> faults;
	const std::vector<Record> records = LoadRecords(faults);
	ASSERT_TRUE(faults.empty()) << faults.front();
	for (const Record& record : records) {
		const Samples clip = LoadClip(ClipFile(record));
		if (!clip.fault.empty())
			continue;  // reported by the test above
		const std::vector<std::int16_t>& s = clip.values;
		SCOPED_TRACE(record.audioClip);
		int loudest = 0;
		int largestStep = 0;
		for (std::size_t i = 0; i < s.size(); ++i) {
			loudest = std::max(loudest, std::abs(static_cast<int>(s[i])));
			if (i > 0)
				largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
		}
		EXPECT_LT(loudest, 32767 * 9 / 10) << "too loud";
		if (record.playAndLoopOnStart) {
			EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the loop jumps where it starts over";
		} else {
			const int quiet = 32767 / 100;
			EXPECT_LT(std::abs(static_cast<int>(s.front())), quiet) << "starts with a click";
			EXPECT_LT(std::abs(static_cast<int>(s.back())), quiet) << "stops with a click";
		}
	}
}

// The mixer adds the voices that play at once. Every sound of the game at its
// record's volume, all at their loudest moment together (the music under a won
// level's jingle, a boat docking, a coin landing, a tap and a click), must still
// stay below full scale, or the speakers crackle just when the game cheers.
TEST(SoundClips, AllPlayingAtOnceStayBelowFullScale) {
	std::vector<std::string> faults;
	const std::vector<Record> records = LoadRecords(faults);
	ASSERT_TRUE(faults.empty()) << faults.front();
	double sum = 0;
	std::string parts;
	for (const Record& record : records) {
		const Samples clip = LoadClip(ClipFile(record));
		ASSERT_TRUE(clip.fault.empty()) << clip.fault;
		int loudest = 0;
		for (const std::int16_t v : clip.values)
			loudest = std::max(loudest, std::abs(static_cast<int>(v)));
		const double level = loudest / 32768.0 * record.clipVolume;
		sum += level;
		parts += " " + record.id + " " + std::to_string(level);
	}
	EXPECT_LT(sum, 1.0) << "the loudest moments add up to" << parts;
}

}  // namespace
}  // namespace quillrow
