// The sound records labelled "AudioInfo" and the clips they name, found the way
// the game finds them. A record that does not parse, or names a clip that is not
// there, silences its sound without a word at run time; these tests say which.

#include <gtest/gtest.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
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
	// Every id the game plays: one without a record would be silent without a word.
	for (const char* id : {"Click", "Move", "BoatArrive", "LevelComplete", "CoinCollect", "CoinTick", "Seat1", "Seat2",
			 "Seat3", "WaitLand", "Blocked", "BoatHorn", "BoatLeave", "TunnelPop", "ChainBreak", "SecretReveal", "Undo",
			 "AddPlace", "MoveBooster", "PopupOpen", "PopupClose", "Swoosh", "Purchase", "Denied", "LifeGain", "Burst",
			 "RewardReveal", "Star", "Unlock"})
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

// The first sample of `s` where the wave bends far more sharply than anywhere
// around it (within a hundredth of a second): a tone stopped short inside a clip,
// heard as a click; -1 if there is none. A bright tone bends sharply all along,
// so only a bend that stands out from its neighbourhood counts.
long SuddenBend(const std::vector<std::int16_t>& s) {
	const long n = static_cast<long>(s.size());
	std::vector<double> bend(static_cast<std::size_t>(n), 0.0);
	for (long i = 1; i + 1 < n; ++i)
		bend[static_cast<std::size_t>(i)] = std::abs(s[i + 1] - 2 * s[i] + s[i - 1]) / 32768.0;
	std::vector<double> sum(static_cast<std::size_t>(n) + 1, 0.0);  // running sum of the squares
	for (long i = 0; i < n; ++i)
		sum[static_cast<std::size_t>(i) + 1] = sum[static_cast<std::size_t>(i)] + bend[static_cast<std::size_t>(i)] * bend[static_cast<std::size_t>(i)];
	const auto energy = [&](long from, long to) {
		from = std::clamp(from, 0L, n);
		to = std::clamp(to, 0L, n);
		return std::pair(sum[static_cast<std::size_t>(to)] - sum[static_cast<std::size_t>(from)], static_cast<double>(to - from));
	};
	constexpr long Around = 220;
	for (long i = 1; i + 1 < n; ++i) {
		const double b = bend[static_cast<std::size_t>(i)];
		if (b < 0.02)
			continue;
		const auto [all, count] = energy(i - Around, i + Around);
		const auto [near, nearCount] = energy(i - 3, i + 4);
		const double typical = std::sqrt(std::max(0.0, all - near) / std::max(1.0, count - nearCount));
		if (b > 12 * typical)
			return i;
	}
	return -1;
}

// What a listener hears as a click: an effect that starts or stops away from
// silence, a tone stopped short inside it, a loop whose last sample does not run
// on into its first, or a clip driven into full scale.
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
		const long click = SuddenBend(s);
		EXPECT_EQ(click, -1) << "clicks at " << static_cast<double>(click) / 22050 << " s";
		if (record.playAndLoopOnStart) {
			EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the loop jumps where it starts over";
		} else {
			const int quiet = 32767 / 100;
			EXPECT_LT(std::abs(static_cast<int>(s.front())), quiet) << "starts with a click";
			EXPECT_LT(std::abs(static_cast<int>(s.back())), quiet) << "stops with a click";
		}
	}
}

// The mixer adds the voices that play at once, and what passes full scale is cut
// flat: the speakers crackle just when the game cheers. The effects peak near
// full scale on purpose (a game is played over street noise and small speakers),
// so what must hold is that the sounds that really meet stay below it: the music
// under any one effect at any moment of the tune, and the busiest moments as the
// game times them.
class MixOfTheGame : public ::testing::Test {
protected:
	void SetUp() override {
		std::vector<std::string> faults;
		for (const Record& record : LoadRecords(faults)) {
			const Samples clip = LoadClip(ClipFile(record));
			ASSERT_TRUE(clip.fault.empty()) << clip.fault;
			std::vector<double>& level = (record.type == 1 ? music : effects[record.id]);
			for (const std::int16_t v : clip.values)
				level.push_back(v / 32768.0 * record.clipVolume);
		}
		ASSERT_TRUE(faults.empty()) << faults.front();
		ASSERT_FALSE(music.empty()) << "no music record";
	}

	// The loudest sample of the music from `musicAt` (seconds, wrapping as the
	// loop does) with each (id, seconds) of `moment` started on top of it.
	double LoudestOf(double musicAt, const std::vector<std::pair<std::string, double>>& moment) const {
		std::vector<double> mix;
		for (const auto& [id, at] : moment) {
			const auto clip = effects.find(id);
			if (clip == effects.end()) {
				ADD_FAILURE() << "no effect " << id;
				continue;
			}
			const std::size_t start = static_cast<std::size_t>(at * 22050);
			mix.resize(std::max(mix.size(), start + clip->second.size()), 0.0);
			for (std::size_t i = 0; i < clip->second.size(); ++i)
				mix[start + i] += clip->second[i];
		}
		const std::size_t offset = static_cast<std::size_t>(musicAt * 22050);
		double loudest = 0;
		for (std::size_t i = 0; i < mix.size(); ++i)
			loudest = std::max(loudest, std::fabs(mix[i] + music[(offset + i) % music.size()]));
		return loudest;
	}

	std::map<std::string, std::vector<double>> effects;
	std::vector<double> music;
};

TEST_F(MixOfTheGame, TheMusicUnderAnyEffectAtAnyMomentStaysBelowFullScale) {
	const double seconds = static_cast<double>(music.size()) / 22050;
	for (const auto& [id, clip] : effects) {
		double loudest = 0;
		double where = 0;
		for (double at = 0; at < seconds; at += 0.25)
			if (const double level = LoudestOf(at, {{id, 0.0}}); level > loudest) {
				loudest = level;
				where = at;
			}
		EXPECT_LT(loudest, 1.0) << id << " over the music at " << where << " s";
	}
}

// A boat filling (a tap sets off, the passenger sits a moment later, the next tap
// follows), a full boat leaving (its horn; a second later the boat sails; the next
// boat's bell as it docks), the win (the same, with the win's burst as the last
// boat sails, the fanfare when it is gone and the prize's twinkle and chord as the
// popup reveals it over the fanfare's end, then the ticks of the reward's ten coins
// landing on the counter 0.05 s apart, from 1.95 s after the popup opened), and a
// coin flight (the ticks a tenth of a second apart, the sparkle at the end, the
// popup closing).
TEST_F(MixOfTheGame, TheBusiestMomentsOfPlayStayBelowFullScale) {
	const auto withTheRewardsCoins = [](std::vector<std::pair<std::string, double>> moment) {
		for (int coin = 0; coin < 10; ++coin)
			moment.emplace_back("CoinTick", 3.25 + 1.95 + 0.05 * coin);
		return moment;
	};
	std::vector<std::pair<std::string, std::vector<std::pair<std::string, double>>>> moments = {
		{"filling a boat", {{"Move", 0.0}, {"Move", 0.2}, {"Seat1", 0.35}, {"Move", 0.4}, {"Seat2", 0.55},
			{"Seat3", 0.75}, {"BoatHorn", 0.75}}},
		{"a boat leaving", {{"Seat3", 0.0}, {"BoatHorn", 0.0}, {"BoatLeave", 1.0}, {"Move", 1.1}, {"BoatArrive", 2.5}}},
		{"the win", withTheRewardsCoins({{"Seat3", 0.0}, {"BoatHorn", 0.0}, {"BoatLeave", 1.0}, {"Burst", 1.0},
			{"LevelComplete", 2.5}, {"Star", 3.5}, {"RewardReveal", 3.75}})},
		{"a coin flight", {{"Click", 0.0}, {"CoinTick", 0.6}, {"CoinTick", 0.7}, {"CoinTick", 0.8}, {"CoinTick", 0.9},
			{"CoinTick", 1.0}, {"CoinCollect", 1.0}, {"PopupClose", 1.2}}},
	};
	// The prize's sounds keep the popup's own time, which lands on a frame: a frame
	// early or late over the fanfare must hold as well.
	for (const double nudge : {-1.0 / 60, 1.0 / 60})
		moments.push_back({"the win, the prize a frame off", withTheRewardsCoins({{"Seat3", 0.0}, {"BoatHorn", 0.0},
			{"BoatLeave", 1.0}, {"Burst", 1.0}, {"LevelComplete", 2.5}, {"Star", 3.5 + nudge},
			{"RewardReveal", 3.75 + nudge}})});
	const double seconds = static_cast<double>(music.size()) / 22050;
	for (const auto& [name, moment] : moments) {
		double loudest = 0;
		double where = 0;
		for (double at = 0; at < seconds; at += 0.5)
			if (const double level = LoudestOf(at, moment); level > loudest) {
				loudest = level;
				where = at;
			}
		EXPECT_LT(loudest, 1.0) << name << " over the music at " << where << " s";
	}
}

// The mix at a game's loudness: every effect peaks between -3.5 and -1.5 dB of full
// scale (a quieter one is lost under the music on a phone's speaker; only the
// water behind a sailing boat, a bed under the other sounds, sits at -6 dB), and
// the music sits clearly under them, its average at least 8 dB below theirs.
TEST_F(MixOfTheGame, EffectsPeakNearFullScaleAndTheMusicSitsUnderThem) {
	const auto decibels = [](double v) { return 20.0 * std::log10(std::max(v, 1e-9)); };
	double effectsRms = 0;
	std::size_t effectsSamples = 0;
	for (const auto& [id, clip] : effects) {
		double loudest = 0;
		for (const double v : clip) {
			loudest = std::max(loudest, std::fabs(v));
			effectsRms += v * v;
		}
		effectsSamples += clip.size();
		EXPECT_GE(decibels(loudest), id == "BoatLeave" ? -6.05 : -3.55) << id << " peaks too low";
		EXPECT_LE(decibels(loudest), -1.45) << id << " peaks too close to full scale";
	}
	double musicRms = 0;
	for (const double v : music)
		musicRms += v * v;
	const double musicDb = decibels(std::sqrt(musicRms / static_cast<double>(music.size())));
	const double effectsDb = decibels(std::sqrt(effectsRms / static_cast<double>(effectsSamples)));
	EXPECT_LT(musicDb, effectsDb - 8) << "music " << musicDb << " dB against the effects' " << effectsDb << " dB";
	EXPECT_GT(musicDb, -30) << "the music is too quiet to be heard";
	EXPECT_GE(static_cast<double>(music.size()) / 22050, 60.0) << "the music is shorter than a minute";
}

}  // namespace
}  // namespace quillrow
