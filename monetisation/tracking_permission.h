#pragma once
// The tracking-permission group as it stands on this platform: the iOS prompt for tracking, the
// ad networks' attribution identifiers and the native alert exist only on iOS, so here the
// settings are loaded and every operation does nothing (the alert logs that it cannot show).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/storage/json_fields.h"

namespace snipwell {

/// One ad network's attribution identifier.
struct SKAdItem {
    std::string SKAdNetworkIdentifier;
    SNIP_JSON_FIELDS(SKAdItem, SKAdNetworkIdentifier)
};

/// The identifiers an iOS build declares.
struct SKAdList {
    std::vector<SKAdItem> SKAdNetworkItems;
    SNIP_JSON_FIELDS(SKAdList, SKAdNetworkItems)
};

/// Reads the identifiers' JSON text.
class SKAdParser {
  public:
    /// The list in `json` ({"SKAdNetworkItems": [{"SKAdNetworkIdentifier": "..."}]}); none, with a
    /// warning, for a text that is not such an object.
    static std::optional<SKAdList> Parse(std::string_view json);
};

/// The group's settings record, carried as the resource "ATTSettings".
struct ATTSettings {
    static constexpr const char* kResourcePath = "ATTSettings";

    std::vector<std::string> identifiers;
    std::string identifiersJson;
    bool registerForAttribution = true;
    bool enableATT = true;
    bool firebaseEvents = true;
    bool facebookFlag = true;

    /// The record the build carries; the defaults above, with a warning, when it carries none.
    static std::shared_ptr<ATTSettings> Load();
};

class ATTHelper {
  public:
    /// Set by ATTInit; none before.
    static inline std::shared_ptr<ATTSettings> settings;

    /// Registering for the ad networks' attribution: nothing on this platform.
    static void RegisterAppForAdNetworkAttribution() {}
    /// The tracking prompt: nothing on this platform.
    static void RequestTrackingAuthorization() {}
    /// Facebook's advertiser-tracking flag: nothing on this platform.
    static void SetFacebookAdvertiserTracking(bool /*enabled*/) {}
};

/// Loads the group's settings when it is created.
class ATTInit : public snip::Behaviour {
  public:
    void Awake() override;
};

class iOSNativePopup {
  public:
    /// Logs that the alert cannot show here; `callback` is not kept, as no alert will complete.
    static void ShowAlert(const std::string& title, const std::string& message, const std::string& button,
                          std::function<void()> callback);
    /// A completed alert: nothing on this platform, where no alert shows.
    static void AlertCompleted();
};

}  // namespace snipwell
