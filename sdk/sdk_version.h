#pragma once

namespace Qorvel {

/// The SDK's version text, reported in analytics.
inline constexpr const char* kSdkVersion = "1.3.9";

}  // namespace Qorvel
