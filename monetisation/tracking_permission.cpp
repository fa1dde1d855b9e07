/*
 * Loads the settings and parses the identifier list, logging a warning when either cannot be read.
 * ATTInit publishes the loaded record through ATTHelper::settings for the rest of the program.
 */
#include "monetisation/tracking_permission.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "engine/storage/json_utility.h"

namespace snipwell {

std::optional<SKAdList> SKAdParser::Parse(std::string_view json) {
    std::string error;
    std::optional<SKAdList> list = snip::JsonUtility::FromJson<SKAdList>(json, &error);
    if (!list) snip::Log::Warning("SKAdParser: the identifiers cannot be read: " + error);
    return list;
}

// Gives a record in every case: a resource that is listed but loads as null falls through to the
// same defaults as an absent one. Each fallback is a new object, not a shared one.
std::shared_ptr<ATTSettings> ATTSettings::Load() {
    if (snip::Resources::Contains(kResourcePath))
        if (std::shared_ptr<ATTSettings> s = snip::Resources::Load<ATTSettings>(kResourcePath)) return s;
    snip::Log::Warning(std::string("ATTSettings: the build carries no \"") + kResourcePath +
                       "\"; using the defaults");
    return std::make_shared<ATTSettings>();
}

void ATTInit::Awake() {
    // A second ATTInit replaces the record; whoever copied the earlier shared_ptr keeps the old
    // one.
    ATTHelper::settings = ATTSettings::Load();
}

void iOSNativePopup::ShowAlert(const std::string& title, const std::string& message,
                               const std::string& /*button*/, std::function<void()> /*callback*/) {
    snip::Log::Warning("Not supported on this platform. Title: " + title + " message: " + message);
}

void iOSNativePopup::AlertCompleted() {
    // No alert is ever shown on this platform, so no callback is waiting for it.
}

}  // namespace snipwell
