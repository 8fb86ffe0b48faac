#pragma once
// The game's identities on its two ad networks, in one place: the ad-unit ids of
// the primary network (the game's own for each platform, and the test units the
// network publishes for development), the keyword every request carries, and the
// game ids of the second network. The scene hands them to AdsManager and
// FallbackAdsManager as their settings; nothing else names an id.

#include <string_view>

namespace quillrow::ad_settings {

// The primary network: the game's own units.
inline constexpr std::string_view AndroidBannerID = "quillrow-android/banner-7310";
inline constexpr std::string_view AndroidRewardVideoID = "quillrow-android/rewarded-7312";
inline constexpr std::string_view AndroidInterstitialID = "quillrow-android/interstitial-7311";
// The launch interstitial is a unit of its own that, for now, is the interstitial.
inline constexpr std::string_view SplashAndroidInterstitialID = AndroidInterstitialID;
inline constexpr std::string_view IOSBannerID = "quillrow-ios/banner-8410";
inline constexpr std::string_view IOSRewardVideoID = "quillrow-ios/rewarded-8412";
inline constexpr std::string_view IOSInterstitialID = "quillrow-ios/interstitial-8411";
inline constexpr std::string_view SplashIOSInterstitialID = IOSInterstitialID;

// The primary network's test units (the launch interstitial uses the interstitial one).
inline constexpr std::string_view TestBannerID = "test/banner";
inline constexpr std::string_view TestRewardVideoID = "test/rewarded";
inline constexpr std::string_view TestInterstitialID = "test/interstitial";

// The keyword added to every request of the primary network.
inline constexpr std::string_view RequestKeyword = "puzzle";

// Develop against the test units.
inline constexpr bool UseTestId = false;

// The second network: the game's ids, one per platform.
inline constexpr std::string_view FallbackAndroidAppID = "5819304";
inline constexpr std::string_view FallbackIOSAppID = "5819305";

}  // namespace quillrow::ad_settings
