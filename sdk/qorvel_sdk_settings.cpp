/*
 * Supplies the settings record and its fallbacks. Components call Load, which looks in the
 * resource store and otherwise hands out a default record. Each new record starts with its own
 * copy of the partner table built here, and PartnerPrivacyPolicyLink searches that copy.
 */
#include "sdk/qorvel_sdk_settings.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/scene/resources.h"

namespace Qorvel {

const std::map<std::string, std::string>& DefaultPartnerPrivacyPolicyLinks() {
    static const std::map<std::string, std::string> links = [] {
        std::map<std::string, std::string> m;
        for (const char* name : {"Adjust", "Firebase", "GameAnalytics", "AppLovin", "Google", "Meta", "Mintegral",
                                 "Amazon", "Unity", "IronSource", "Digital Turbine", "Liftoff", "BidMachine",
                                 "Chartboost", "Pangle", "Inmobi", "Smaato", "AdColony", "Verve"}) {
            std::string host;
            // Drops spaces and lowers letters, so "Digital Turbine" gives "digitalturbine". The
            // cast matters because tolower is undefined for a negative char.
            for (const char* c = name; *c; ++c)
                if (*c != ' ') host += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            m[name] = "https://" + host + ".invalid/privacy";
        }
        return m;
    }();
    return links;
}

std::string QorvelSDKSettings::PartnerPrivacyPolicyLink(const std::string& partner) const {
    auto it = partnerPrivacyPolicyLinks.find(partner);
    return it == partnerPrivacyPolicyLinks.end() ? std::string() : it->second;
}

std::shared_ptr<QorvelSDKSettings> QorvelSDKSettings::Load() {
    if (auto settings = snip::Resources::Load<QorvelSDKSettings>(kSettingsResourcePath)) return settings;
    snip::Log::Error(std::string("QorvelSDK: the settings resource \"") + kSettingsResourcePath +
                     "\" is missing; every SDK service stays off");
    // Callers can use the result without a null check.
    return std::make_shared<QorvelSDKSettings>();
}

}  // namespace Qorvel
