#pragma once
// The waterfall behind a mediation result, written to the log one line per network. Network
// credentials are never written: their place in the line stays empty.

#include "engine/services/ads_types.h"

namespace Qorvel {

/// For a loaded or paid ad: name and test, latency, then per network its state, latency and error.
void LogWaterfall(const snip::WaterfallInfo& waterfall);
/// For a failed load: the same header, then per network its latency and error.
void LogFailedWaterfall(const snip::WaterfallInfo& waterfall);

}  // namespace Qorvel
