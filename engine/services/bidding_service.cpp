/*
 * Simulates bid requests whose results are settled when made but delivered later. Request
 * validates, draws latency, outcome and price, and queues a Pending entry; BeforeUpdate delivers
 * the entries that are due, records each outcome and runs the matching callback. A delivered bid
 * is also entered in issued under its bid text, where Redeem finds it and removes it. SlotNumber
 * supplies the numeric settings, per slot where given. Times are the world's unscaled seconds, so
 * due and expiry compare directly with the current time.
 */
#include "engine/services/bidding_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/service_settings.h"

namespace snip {
namespace {

constexpr const char* kSection = "bidding";

std::string Hex32(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

}  // namespace

const char* BidFormatName(BidFormat format) {
    switch (format) {
        case BidFormat::Interstitial: return "Interstitial";
        case BidFormat::Video: return "Video";
        case BidFormat::Banner: return "Banner";
    }
    return "Interstitial";
}

const char* BidErrorCodeName(BidErrorCode code) {
    switch (code) {
        case BidErrorCode::NoFill: return "NoFill";
        case BidErrorCode::NetworkError: return "NetworkError";
        case BidErrorCode::NetworkTimeout: return "NetworkTimeout";
        case BidErrorCode::InternalError: return "InternalError";
        case BidErrorCode::RequestError: return "RequestError";
    }
    return "NoFill";
}

std::optional<BidErrorCode> BidErrorCodeFromName(const std::string& name) {
    // A code missing from this list would never be recognised, so a new one has to be added here
    // as well as in BidErrorCodeName.
    for (BidErrorCode c : {BidErrorCode::NoFill, BidErrorCode::NetworkError, BidErrorCode::NetworkTimeout,
                           BidErrorCode::InternalError, BidErrorCode::RequestError})
        if (name == BidErrorCodeName(c)) return c;
    return std::nullopt;
}

BiddingService* BiddingService::Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<BiddingService>() : nullptr;
}

bool BiddingService::Initialize(const std::string& key) {
    if (initialized) {
        Log::Info("Bidding: already initialised");
        return true;
    }
    if (key.empty()) {
        Log::Warning("Bidding: no app key configured; the bidding SDK is not initialised");
        return false;
    }
    appKey = key;
    initialized = true;
    return true;
}

// Looks for the key under the slot first, then in the section, then uses the fallback. With
// "latency" 0.5 in the section and 1.5 under one slot, that slot gets 1.5 and the others 0.5. The
// first value found decides: if it is not a number the fallback applies, without trying the
// section's value.
double BiddingService::SlotNumber(const std::string& slot, const char* key, double fallback, double min, double max) {
    // Held in a local for the whole call because found points into it.
    const nlohmann::json section = ServiceSettings::Section(kSection);
    const nlohmann::json* found = nullptr;
    if (auto slots = section.find("slots"); slots != section.end() && slots->is_object())
        if (auto s = slots->find(slot); s != slots->end() && s->is_object())
            if (auto v = s->find(key); v != s->end()) found = &*v;
    if (!found)
        if (auto v = section.find(key); v != section.end()) found = &*v;
    if (!found) return fallback;
    if (!found->is_number()) {
        // warned is keyed by setting name alone, so a bad value is reported once per key across
        // all slots, and the range check below shares that limit.
        if (std::find(warned.begin(), warned.end(), key) == warned.end()) {
            warned.emplace_back(key);
            Log::Warning(std::string("Bidding: setting \"") + key + "\" is not a number; using " + std::to_string(fallback));
        }
        return fallback;
    }
    const double v = found->get<double>();
    const double clamped = std::clamp(v, min, max);
    if (clamped != v && std::find(warned.begin(), warned.end(), key) == warned.end()) {
        warned.emplace_back(key);
        Log::Warning(std::string("Bidding: setting \"") + key + "\" = " + std::to_string(v) + " is out of range; using " +
                     std::to_string(clamped));
    }
    return clamped;
}

BidRequestId BiddingService::Request(const BidRequest& request, std::function<void(const BidResponse&)> onSuccess,
                                     std::function<void(const BidError&)> onFailure) {
    constexpr double kHuge = std::numeric_limits<double>::max();
    Pending p;
    p.id = ++lastId;
    p.madeFrame = world->FrameCount();
    p.request = request;
    p.onSuccess = std::move(onSuccess);
    p.onFailure = std::move(onFailure);
    const double now = world->UnscaledTimeSeconds();

    std::string refusal;
    if (!initialized) refusal = "the bidding SDK is not initialised";
    else if (request.slotId.empty()) refusal = "the request names no slot";
    else if (request.format == BidFormat::Banner && (request.width <= 0 || request.height <= 0))
        refusal = "a banner request needs a size";
    // A refusal is queued like other answers, so onFailure never runs inside Request. It returns
    // before any random draw and leaves the seeded sequence untouched.
    if (!refusal.empty()) {
        Log::Warning("Bidding: request refused, " + refusal);
        p.due = now;
        p.error = {BidErrorCode::RequestError, refusal};
        pending.push_back(std::move(p));
        return pending.back().id;
    }

    // Draws in a fixed order (latency, outcome, price) so a seed repeats every answer.
    const std::string& slot = request.slotId;
    const double latency = SlotNumber(slot, "latency", 0.3, 0.0, kHuge);
    const double jitter = SlotNumber(slot, "latency_jitter", 0.2, 0.0, kHuge);
    // With the defaults the answer falls due 0.3 to 0.5 seconds from now. A jitter of 0 makes no
    // draw, which shifts the later draws for the same seed.
    p.due = now + latency + (jitter > 0.0 ? static_cast<double>(Random::Range(0.0f, static_cast<float>(jitter))) : 0.0);
    const double errorRate = SlotNumber(slot, "error_rate", 0.1, 0.0, 1.0);
    const float roll = Random::value();
    if (errorRate >= 1.0 || roll < errorRate) {
        const std::string codeName = ServiceSettings::Get<std::string>(kSection, "error_code", "NoFill");
        std::optional<BidErrorCode> code = BidErrorCodeFromName(codeName);
        if (!code) {
            Log::Warning("Bidding: unknown error_code \"" + codeName + "\"; using NoFill");
            code = BidErrorCode::NoFill;
        }
        p.error = {*code, *code == BidErrorCode::NoFill ? "No bid for this request" : "The bid request failed"};
    } else {
        double lo = SlotNumber(slot, "price_min", 0.001, 0.0, kHuge);
        double hi = SlotNumber(slot, "price_max", 0.006, 0.0, kHuge);
        if (hi < lo) std::swap(lo, hi);
        double step = SlotNumber(slot, "price_step", 0.0001, 0.0, kHuge);
        if (step <= 0.0) step = 0.0001;
        const double drawn = static_cast<double>(Random::Range(static_cast<float>(lo), static_cast<float>(hi)));
        // Rounds to a whole number of steps: 0.00347 with step 0.0001 is 34.7, so 35 steps, price
        // 0.0035 and text "pp35". The minimum of one step keeps a very small draw from becoming a
        // price of 0.
        const long long steps = std::max(1LL, std::llround(drawn / step));
        p.price = static_cast<double>(steps) * step;
        BidResponse r;
        r.slotId = slot;
        r.format = request.format;
        r.width = request.width;
        r.height = request.height;
        r.pricePoints = "pp" + std::to_string(steps);
        r.bid = "bid-" + Hex32(Random::NextUInt()) + Hex32(Random::NextUInt()) + Hex32(Random::NextUInt());
        p.response = std::move(r);
    }
    pending.push_back(std::move(p));
    return pending.back().id;
}

bool BiddingService::Cancel(BidRequestId id) {
    auto it = std::find_if(pending.begin(), pending.end(), [id](const Pending& p) { return p.id == id; });
    if (it == pending.end()) return false;
    pending.erase(it);
    return true;
}

void BiddingService::BeforeUpdate() {
    const double now = world->UnscaledTimeSeconds();
    const int64_t frame = world->FrameCount();
    // Answers go out earliest first; one made during this pass waits for the next frame.
    for (;;) {
        auto best = pending.end();
        for (auto it = pending.begin(); it != pending.end(); ++it) {
            // Without the frame test, a callback that requests again at zero latency could keep
            // this pass running forever.
            if (it->madeFrame >= frame || it->due > now) continue;
            // Equal due times keep the entry found first, which is the older request.
            if (best == pending.end() || it->due < best->due) best = it;
        }
        if (best == pending.end()) break;
        // Taken out of the list before its callback runs, since the callback may call Request or
        // Cancel and invalidate iterators. The search then starts over.
        Pending p = std::move(*best);
        pending.erase(best);
        BidOutcome o;
        o.request = p.request;
        if (p.response) {
            const double ttl = SlotNumber(p.request.slotId, "bid_ttl", 600.0, 0.0, std::numeric_limits<double>::max());
            // Registered before onSuccess so the callback can redeem the bid at once. The lifetime
            // counts from delivery, not from the request.
            issued[p.response->bid] = {p.request.format, p.price, now + ttl};
            o.bid = true;
            o.price = p.price;
            outcomes.push_back(o);
            if (p.onSuccess) p.onSuccess(*p.response);
        } else {
            o.error = p.error.code;
            outcomes.push_back(o);
            if (p.onFailure) p.onFailure(p.error);
        }
    }
}

std::optional<RedeemedBid> BiddingService::Redeem(const std::string& bid) {
    auto it = issued.find(bid);
    if (it == issued.end()) return std::nullopt;
    const Issued i = it->second;
    // Removed before the expiry check, so an expired text is used up too. A bid delivered at 10
    // with a lifetime of 600 still counts at exactly 610.
    issued.erase(it);
    if (world && world->UnscaledTimeSeconds() > i.expires) {
        Log::Info("Bidding: an expired bid was handed to the mediation; it takes no part in the auction");
        return std::nullopt;
    }
    RedeemedBid r;
    r.format = i.format;
    r.price = i.price;
    r.networkName = ServiceSettings::Get<std::string>(kSection, "network_name", "Bidder");
    return r;
}

}  // namespace snip
