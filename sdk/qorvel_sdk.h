#pragma once
// The SDK's static facade for the game. The consent event is what the consent layer reports.

#include <string>

namespace Qorvel {

class QorvelSDK {
  public:
    /// An Adjust event with the settings' `adjustConsentToken` and the callback parameter
    /// "consent" = `consent` (empty text when none).
    static void SendConsentEventToAdjust(const std::string& consent);
};

}  // namespace Qorvel
