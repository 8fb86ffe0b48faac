/*
 * Adds script commands that steer the fakes, and a dump field for the haptic pulses. The "ads"
 * command sets how coming loads are answered, "ad" ends the ad on screen, "net" switches
 * reachability and "clock" sets the wall time. Bad input is reported by throwing ScriptError, and
 * in the ad commands the checks come before the fake is changed.
 */
#include "platform/fake/FakeScript.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/ScriptTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/TimeText.h"

namespace quillrow {
namespace {

constexpr const char* AdsUsage = "primary|fallback banner|interstitial|rewarded fill|nofill|hang [SECONDS], "
                                 "or fallback init ok|fail";

// `ads NETWORK KIND ANSWER [SECONDS]`, `ads fallback init ok|fail`.
void ScriptAds(ScriptDriver& driver, const ScriptArgs& args, FakePlatform& fake) {
	// Two arguments are enough to read args[1] below, which tells the init form from the load
	// form; each form then checks its own count.
	args.NeedAtLeast(2, AdsUsage);
	const std::string_view network = args.OneOf(0, {"primary", "fallback"});
	if (args[1] == "init") {
		args.Need(3, AdsUsage);
		if (network != "fallback")
			throw ScriptError{"only the fallback network's initialisation can be scripted"};
		if (driver.IsStarted())
			throw ScriptError{"the ad networks are initialised at start; script 'ads fallback init' before it"};
		if (args.OneOf(2, {"ok", "fail"}) == "ok")
			fake.secondAds.SetInitResult(std::nullopt);
		else
			fake.secondAds.SetInitResult(SecondAdsInitError::InternalError, "Initialization failed (scripted)");
		return;
	}
	args.NeedAtLeast(3, AdsUsage);
	if (args.Count() > 4)
		throw ScriptError{std::string("usage: ads ") + AdsUsage};
	const std::string_view kind = args.OneOf(1, {"banner", "interstitial", "rewarded"});
	const std::string_view answer = args.OneOf(2, {"fill", "nofill", "hang"});
	FakeAdScript script;
	script.answer = answer == "fill" ? FakeAdAnswer::Fill : answer == "nofill" ? FakeAdAnswer::NoFill : FakeAdAnswer::Hang;
	// Without SECONDS the script keeps the default delay of FakeAdScript. For example, "ads
	// primary rewarded fill 2" has four arguments, so the delay becomes 2 and the script goes to
	// the primary network's rewarded slot.
	if (args.Count() == 4) {
		if (script.answer == FakeAdAnswer::Hang)
			throw ScriptError{"a load that hangs never answers; it takes no SECONDS"};
		script.seconds = args.Seconds(3);
		if (script.seconds < 0)
			throw ScriptError{"'" + std::string(args[3]) + "' is not a number of seconds of 0 or more"};
	}
	const FakeAdSlot slot = kind == "banner" ? FakeAdSlot::Banner
	                        : kind == "interstitial" ? FakeAdSlot::Interstitial
	                                                 : FakeAdSlot::Rewarded;
	if (network == "primary")
		fake.ads.Script(slot, script);
	else
		fake.secondAds.Script(slot, script);
}

// `ad close|earn|complete|skip|showfail`: ends the full-screen ad on screen.
void EndShowingAd(const ScriptArgs& args, FakePlatform& fake) {
	args.Need(1, "close|earn|complete|skip|showfail");
	const std::string_view how = args.OneOf(0, {"close", "earn", "complete", "skip", "showfail"});
	// The primary network is asked first, so if both networks had an ad on screen, only the
	// primary's would end.
	if (fake.ads.Showing()) {
		if (how == "close")
			fake.ads.CloseShowing();
		else if (how == "earn") {
			// An ad is known to be on screen here, so false can only mean that it is not a
			// rewarded one.
			if (!fake.ads.EarnShowing())
				throw ScriptError{"the primary network's ad on screen is an interstitial; it earns nothing"};
		} else if (how == "showfail")
			fake.ads.FailShowing();
		else
			throw ScriptError{"'ad " + std::string(how) + "' ends the fallback network's ads; the primary's "
			                  "ends with close, earn or showfail"};
		return;
	}
	if (fake.secondAds.Showing()) {
		// The fallback network ends an ad with a state instead of separate calls; "close" is
		// passed on as Unknown, neither completed nor skipped.
		if (how == "complete")
			fake.secondAds.CompleteShowing(SecondAdsShowState::Completed);
		else if (how == "skip")
			fake.secondAds.CompleteShowing(SecondAdsShowState::Skipped);
		else if (how == "close")
			fake.secondAds.CompleteShowing(SecondAdsShowState::Unknown);
		else if (how == "showfail")
			fake.secondAds.FailShowing();
		else
			throw ScriptError{"'ad earn' is the primary network's report; the fallback's ad ends with complete, "
			                  "skip, close or showfail"};
		return;
	}
	throw ScriptError{"no full-screen ad is on screen"};
}

}  // namespace

// The commands keep a reference to the platform, so it must outlive any use of the table.
void RegisterFakeScript(ScriptTable& table, FakePlatform& fake) {
	table.AddCommand("ads", AdsUsage, [&fake](ScriptDriver& driver, const ScriptArgs& args) {
		ScriptAds(driver, args, fake);
	});
	table.AddCommand("ad", "close|earn|complete|skip|showfail", [&fake](ScriptDriver& driver, const ScriptArgs& args) {
		driver.NeedStarted();
		EndShowingAd(args, fake);
	});
	table.AddCommand("net", "on|off", [&fake](ScriptDriver&, const ScriptArgs& args) {
		args.Need(1, "on|off");
		fake.links.SetNetworkReachable(args.OneOf(0, {"on", "off"}) == "on");
	});
	table.AddCommand("clock", "YYYY-MM-DDTHH:MM:SS", [&fake](ScriptDriver&, const ScriptArgs& args) {
		args.Need(1, "YYYY-MM-DDTHH:MM:SS");
		const std::optional<LocalTime> time = ParseLocalTime(args[0]);
		if (!time)
			throw ScriptError{"'" + std::string(args[0]) + "' is not a time like " + ScriptDefaultClock};
		// Only the wall time jumps. Reminders that are now due read as delivered, but the elapsed
		// seconds that time the ad reports stay put, so no ad answer comes sooner.
		fake.clock.SetNow(*time);
	});
	table.AddDumpField("haptics", [&fake](ScriptDriver&) {
		// Rounded so that the float pulses print the same short numbers everywhere.
		auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
		nlohmann::ordered_json haptics = nlohmann::ordered_json::array();
		// Taking the pulses empties the list, so each dump shows those played since the one
		// before, as pairs of amplitude and frequency.
		for (const FakeHaptics::Pulse& pulse : fake.haptics.TakePulses())
			haptics.push_back({rounded(pulse.amplitude), rounded(pulse.frequency)});
		return haptics;
	});
}

}  // namespace quillrow
