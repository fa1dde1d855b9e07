#pragma once
// Stand-in for the header-bidding SDK that runs before the ad mediation's loads: initialise with
// the app key, then one request per slot that answers on a later frame, after a latency, with a
// bid or an error.
//
// A bid carries price points and an opaque bid text. The caller hands the bid text to the ad
// mediation as a local extra parameter of the unit it loads; the mediation stand-in redeems it
// (once) and lets it compete with the unit's waterfall at its price.
//
// Settings (section "bidding", each overridable per slot under "slots"): "latency" (0.3 s),
// "latency_jitter" (0.2 s), "error_rate" (0.1), "error_code" ("NoFill"), "price_min" (0.001) and
// "price_max" (0.006) in USD per impression, "price_step" (0.0001), "bid_ttl" (600 s), and
// "network_name" ("Bidder") as the winning network's name in the mediation. Random draws use
// snip::Random, so a seed repeats every answer. The app key and the slot ids are never logged.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace snip {

/// What a slot sells.
enum class BidFormat { Interstitial, Video, Banner };
/// "Interstitial", "Video" or "Banner".
const char* BidFormatName(BidFormat format);

enum class BidErrorCode { NoFill, NetworkError, NetworkTimeout, InternalError, RequestError };
/// "NoFill", "NetworkError", "NetworkTimeout", "InternalError" or "RequestError".
const char* BidErrorCodeName(BidErrorCode code);
/// The code of a name; none for unknown text.
std::optional<BidErrorCode> BidErrorCodeFromName(const std::string& name);

struct BidRequest {
    std::string slotId;
    BidFormat format = BidFormat::Interstitial;
    /// Creative size; required for banners, e.g. 320 x 50.
    int width = 0;
    int height = 0;
};

struct BidResponse {
    std::string slotId;
    BidFormat format = BidFormat::Interstitial;
    int width = 0;
    int height = 0;
    /// The price bucket as text ("pp" + number of price steps).
    std::string pricePoints;
    /// Opaque text to pass to the mediation's load as a local extra parameter.
    std::string bid;
};

struct BidError {
    BidErrorCode code = BidErrorCode::NoFill;
    std::string message;
};

/// A bid as the mediation sees it when it redeems the bid text.
struct RedeemedBid {
    BidFormat format = BidFormat::Interstitial;
    /// USD per impression.
    double price = 0.0;
    std::string networkName;
};

/// Names one request; 0 is none.
using BidRequestId = uint64_t;

/// One answered request, kept for tests (never logged: it holds the slot id).
struct BidOutcome {
    BidRequest request;
    bool bid = false;
    double price = 0.0;
    BidErrorCode error = BidErrorCode::NoFill;
};

class BiddingService final : public WorldSystem {
public:
    /// The service of the current world; null when no world exists.
    static BiddingService* Current();

    /// Initialises with the app key; false (with a warning) for an empty key. Again: ignored.
    bool Initialize(const std::string& appKey);
    bool IsInitialized() const { return initialized; }
    /// Names the mediation network that consumes the bids (recorded).
    void SetMediationNetwork(const std::string& name) { mediationNetwork = name; }
    const std::string& MediationNetwork() const { return mediationNetwork; }

    /// Sends a request; exactly one of the callbacks runs on a later frame (none after Cancel).
    /// Keep only handles in the callbacks: they may run after the caller is gone. A request
    /// before Initialize, without a slot, or for a banner without a size fails with RequestError.
    BidRequestId Request(const BidRequest& request, std::function<void(const BidResponse&)> onSuccess,
                         std::function<void(const BidError&)> onFailure);
    /// Drops a pending request; false when it was not pending.
    bool Cancel(BidRequestId id);
    size_t PendingCount() const { return pending.size(); }

    /// The mediation's side: the bid behind `bid`, once; none for unknown, used or expired text.
    std::optional<RedeemedBid> Redeem(const std::string& bid);
    /// Answered requests, oldest first.
    const std::vector<BidOutcome>& Outcomes() const { return outcomes; }

    void BeforeUpdate() override;

private:
    struct Pending {
        BidRequestId id = 0;
        double due = 0.0;
        int64_t madeFrame = 0;
        BidRequest request;
        std::optional<BidResponse> response;
        BidError error;
        double price = 0.0;
        std::function<void(const BidResponse&)> onSuccess;
        std::function<void(const BidError&)> onFailure;
    };
    struct Issued {
        BidFormat format = BidFormat::Interstitial;
        double price = 0.0;
        double expires = 0.0;
    };

    double SlotNumber(const std::string& slot, const char* key, double fallback, double min, double max);

    std::string appKey;
    bool initialized = false;
    std::string mediationNetwork;
    BidRequestId lastId = 0;
    std::vector<Pending> pending;
    std::map<std::string, Issued> issued;
    std::vector<BidOutcome> outcomes;
    std::vector<std::string> warned;
};

}  // namespace snip
