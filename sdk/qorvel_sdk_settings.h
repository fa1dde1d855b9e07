#pragma once
// The publisher SDK's settings record: which services a game uses and every identifier, key and
// token they need. The build carries it as the resource "QorvelSDK/Settings"; each SDK component
// loads it before it does anything else. Nothing here may be logged.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/custom_remote_config_model.h"

namespace Qorvel {

/// Where the build carries the settings record.
inline constexpr const char* kSettingsResourcePath = "QorvelSDK/Settings";

/// The ad units of one revenue segment (index 0 default, 1 medium, 2 high).
struct MonetizationSegmentation {
    std::string applovinInterstitialAndroidAdUnit;
    std::string applovinRewardedVideoAndroidAdUnit;
    std::string applovinBannerAndroidAdUnit;
    std::string applovinInterstitialIOSAdUnit;
    std::string applovinRewardedVideoIOSAdUnit;
    std::string applovinBannerIOSAdUnit;
};

/// Where the publisher's pages are until the settings name them: reserved test hosts (".invalid"
/// never resolves), so a build without real addresses opens nothing real.
inline constexpr const char* kDefaultTermsLink = "https://qorvel.invalid/terms";
inline constexpr const char* kDefaultPrivacyPolicyLink = "https://qorvel.invalid/privacy";
/// Every partner whose privacy policy the consent screens link to, by the name its link shows
/// ("Privacy Policy | Digital Turbine"), with its test-host page ("https://digitalturbine.invalid/privacy").
const std::map<std::string, std::string>& DefaultPartnerPrivacyPolicyLinks();

struct QorvelSDKSettings {
    bool Facebook = false;
    std::string facebookAppId;
    std::string facebookClientId;

    bool GameAnalytics = false;
    std::string gameAnalyticsIosGameKey;
    std::string gameAnalyticsIosSecretKey;
    std::string gameAnalyticsAndroidGameKey;
    std::string gameAnalyticsAndroidSecretKey;

    /// The play-time tracker on or off.
    bool AdjustBasic = false;
    std::string adjustToken;
    std::string adjustLevelDataCompleteEventToken;
    std::string adjustLevelDataStartEventToken;
    /// Token of a session event that nothing sends.
    std::string qorvelSession;

    /// The intro shows the studio logo.
    bool StudioLogo = false;
    /// Sprite name of the studio logo.
    std::string studioLogoSprite;

    /// Ad revenue goes to Adjust too.
    bool AdjustAdvanced = false;
    /// Empty: no consent flow in this build.
    std::string adjustConsentToken;
    /// Empty: no A/B test report.
    std::string adjustTestEventToken;

    /// Ads on or off.
    bool Applovin = false;
    std::string maxSDKKey;
    std::vector<MonetizationSegmentation> monetizationSegmentation;

    bool AdMob = false;
    std::string adMobIOSAppKey;
    std::string adMobAndroidAppKey;

    bool Firebase = false;
    /// Cloud messaging on or off (this spelling is the one read).
    bool isCloudMesasgingEnabled = false;
    /// Extra remote keys with their defaults; none when the game adds none.
    std::optional<CustomRemoteConfigModel> customRemoteConfig;
    /// Kept for the settings file; nothing reads it.
    bool isCloudMessagingEnabled = false;

    /// Header bidding before the first loads.
    bool Amazon = false;
    std::string amazonAndroidAppId;
    std::string AmazonAndroidRewardedVideoSlotID;
    std::string AmazonAndroidInterstitialSlotID;
    std::string AmazonAndroidBannerSlotID;
    std::string amazonIOSAppId;
    std::string AmazonIOSRewardedVideoSlotID;
    std::string AmazonIOSInterstitialSlotID;
    std::string AmazonIOSBannerSlotID;

    /// Kept for the settings file; nothing reads it.
    bool rateUsScreen = false;
    std::string googlePlayLink;
    std::string appStoreLink;
    /// Sprite name of the app icon shown by the rate-us view.
    std::string appIcon;

    /// The publisher's terms page and privacy page (http or https).
    std::string termsLink = kDefaultTermsLink;
    std::string privacyPolicyLink = kDefaultPrivacyPolicyLink;
    /// Each partner's privacy-policy page by partner name; every partner has one.
    std::map<std::string, std::string> partnerPrivacyPolicyLinks = DefaultPartnerPrivacyPolicyLinks();
    /// The page of `partner` (as its link shows the name); empty for a partner not listed.
    std::string PartnerPrivacyPolicyLink(const std::string& partner) const;

    /// The record the build carries. When it is missing the SDK must still not crash: an error
    /// line, and a record with every switch off, so every component stands down.
    static std::shared_ptr<QorvelSDKSettings> Load();
};

}  // namespace Qorvel
