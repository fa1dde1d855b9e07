/*
 * Simulates an ads SDK inside the game world: settings and seeded random draws decide whether a
 * load fills, what it earns and how a shown ad behaves. Public calls mostly change the unit's
 * record and queue timed actions. BeforeUpdate then runs the due actions, advances the full-screen
 * ad and advances the banners, and nearly all events are raised from there. A full-screen unit
 * goes through Load, StartLoad, FinishLoad and Show, while a banner starts in CreateBanner and
 * reloads itself. All times are unscaled seconds. Settings are read through settingsCache, which
 * the entry points refresh before they read.
 */
#include "engine/services/ads_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/bidding_service.h"
#include "engine/services/service_settings.h"

namespace snip {
namespace {

constexpr const char* kSection = "ads";
// Upper bound for settings that have only a lower limit.
constexpr double kHuge = std::numeric_limits<double>::max();
// Used as a closing time that no elapsed time can reach, so the ad stays until something else ends
// it.
constexpr double kForever = std::numeric_limits<double>::infinity();

std::string Hex32(uint32_t v) {
    // Eight digits and the terminating zero; 255 gives "000000ff".
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// These words appear in log lines and are also what FormatFromWord accepts for a unit's "format"
// setting, so changing one changes which settings are valid.
const char* FormatWord(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::Banner: return "banner";
    }
    // Reached only by a value outside the enum.
    return "interstitial";
}

// Compares against FormatWord, so both directions share one spelling. The match is exact,
// including case.
std::optional<AdFormat> FormatFromWord(const std::string& word) {
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner})
        if (word == FormatWord(f)) return f;
    return std::nullopt;
}

// Interstitial units take video bids too: a video interstitial is still an interstitial.
bool BidFits(BidFormat bid, AdFormat unit) {
    switch (unit) {
        case AdFormat::Interstitial: return bid == BidFormat::Interstitial || bid == BidFormat::Video;
        case AdFormat::Rewarded: return bid == BidFormat::Video;
        case AdFormat::Banner: return bid == BidFormat::Banner;
    }
    return false;
}

const std::vector<std::string>& DefaultNetworks() {
    // Built on first use and kept for the whole run, so the returned reference stays good.
    static const std::vector<std::string> names = {"Exchange", "Network A", "Network B"};
    return names;
}

}  // namespace

AdsService* AdsService::Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<AdsService>() : nullptr;
}

// ---------------------------------------------------------------- settings

void AdsService::WarnOnce(const std::string& key, const std::string& text) {
    // The key, not the text, decides what counts as a repeat. Settings are read again at every
    // load, so without this a single bad value would log each time.
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
    warned.push_back(key);
    Log::Warning(text);
}

// Looks in the unit's own object first, then at the top level of the section: with "fill" 0.9 at
// the top and 0.5 under a unit, that unit gets 0.5 and the others 0.9. An empty unit id skips the
// first step. The result points into settingsCache and is dead once the cache is assigned again,
// so use it before the next refresh.
const nlohmann::json* AdsService::Setting(const std::string& unitId, const std::string& key) {
    if (!unitId.empty())
        if (auto all = settingsCache.find("units"); all != settingsCache.end() && all->is_object())
            if (auto unit = all->find(unitId); unit != all->end() && unit->is_object())
                if (auto v = unit->find(key); v != unit->end()) return &*v;
    if (auto v = settingsCache.find(key); v != settingsCache.end()) return &*v;
    return nullptr;
}

// Reads a number and forces it into min..max; a "fill" of 1.5 becomes 1.0 with a warning. A
// missing setting or one of another type gives the fallback, which is returned as passed and not
// clamped, so callers must pass one that is in range.
double AdsService::Number(const std::string& unitId, const std::string& key, double fallback, double min, double max) {
    const nlohmann::json* v = Setting(unitId, key);
    if (!v) return fallback;
    if (!v->is_number()) {
        WarnOnce(key, "Ads: setting \"" + key + "\" is not a number; using " + std::to_string(fallback));
        return fallback;
    }
    const double raw = v->get<double>();
    const double clamped = std::clamp(raw, min, max);
    if (clamped != raw)
        WarnOnce(key, "Ads: setting \"" + key + "\" = " + std::to_string(raw) + " is out of range; using " +
                          std::to_string(clamped));
    return clamped;
}

// Checks only that the setting is a text. Callers that accept a fixed set of words test the word
// themselves.
std::string AdsService::Text(const std::string& unitId, const std::string& key, const std::string& fallback) {
    const nlohmann::json* v = Setting(unitId, key);
    if (!v) return fallback;
    if (!v->is_string()) {
        WarnOnce(key, "Ads: setting \"" + key + "\" is not a text; using \"" + fallback + "\"");
        return fallback;
    }
    return v->get<std::string>();
}

// Looks only at the unit's own object, without the section-wide step that Setting makes, because a
// format set for the whole section would apply to every unit. A missing or unusable value gives
// nullopt, and the caller's own format then applies.
std::optional<AdFormat> AdsService::PinnedFormat(const std::string& unitId) {
    settingsCache = ServiceSettings::Section(kSection);
    auto all = settingsCache.find("units");
    if (all == settingsCache.end() || !all->is_object()) return std::nullopt;
    auto unit = all->find(unitId);
    if (unit == all->end() || !unit->is_object()) return std::nullopt;
    auto v = unit->find("format");
    if (v == unit->end()) return std::nullopt;
    std::optional<AdFormat> f = v->is_string() ? FormatFromWord(v->get<std::string>()) : std::nullopt;
    if (!f) WarnOnce("format", "Ads: a unit's \"format\" setting is not interstitial, rewarded or banner; ignored");
    return f;
}

AdPlayer AdsService::CurrentPlayer() {
    // An override replaces the whole player, so none of the settings below are read.
    if (playerOverride) return *playerOverride;
    AdPlayer p;
    const std::string behaviour = Text("", "player", "watch");
    if (behaviour == "watch") p.behaviour = AdPlayerBehaviour::Watch;
    else if (behaviour == "close_early") p.behaviour = AdPlayerBehaviour::CloseEarly;
    else if (behaviour == "fail_display") p.behaviour = AdPlayerBehaviour::FailDisplay;
    else if (behaviour == "manual") p.behaviour = AdPlayerBehaviour::Manual;
    else WarnOnce("player", "Ads: setting \"player\" = \"" + behaviour + "\" is not watch, close_early, fail_display or manual; watching");
    p.closeAfter = Number("", "close_after", 3.0, 0.0, kHuge);
    // The default of -1 means no automatic click, since StepShowing clicks only when the value is
    // 0 or more.
    p.clickAfter = Number("", "click_after", -1.0, -1.0, kHuge);
    const std::string code = Text("", "display_error", "AdDisplayFailed");
    if (auto c = AdErrorCodeFromName(code)) p.displayError = *c;
    else WarnOnce("display_error", "Ads: setting \"display_error\" = \"" + code + "\" is no error code; using AdDisplayFailed");
    return p;
}

// ---------------------------------------------------------------- timeline

void AdsService::Schedule(double delay, std::function<void()> fn) {
    // Negative delays count as 0. The frame number is stored because RunActions skips actions made
    // in the current frame: a delay of 0 asked in frame 10 runs in frame 11 at the earliest. This
    // way callers never get an event from inside their own call.
    actions.push_back({world->UnscaledTimeSeconds() + std::max(0.0, delay), ++actionSequence, world->FrameCount(), std::move(fn)});
}

void AdsService::RunActions() {
    const int64_t frame = world->FrameCount();
    const double now = world->UnscaledTimeSeconds();
    // Earliest first, ties in the order made; what a callback schedules waits for the next frame.
    for (;;) {
        // The size of the list stands for "nothing due". The search starts over after every
        // callback, because a callback may have added actions.
        size_t best = actions.size();
        for (size_t i = 0; i < actions.size(); ++i) {
            const Action& a = actions[i];
            // Without the frame test, a callback that schedules with delay 0 could keep this loop
            // running for ever.
            if (a.madeFrame >= frame || a.due > now) continue;
            if (best == actions.size() || a.due < actions[best].due ||
                (a.due == actions[best].due && a.sequence < actions[best].sequence))
                best = i;
        }
        if (best == actions.size()) break;
        // The callback is moved out and its entry erased before the call. Calling it in place
        // would break when it schedules something, as the vector may then move its elements.
        std::function<void()> fn = std::move(actions[best].fn);
        actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(best));
        fn();
    }
}

void AdsService::BeforeUpdate() {
    // Loads finish before the banners are stepped, so a visible banner whose ad arrives now also
    // reports its impression in this frame. An ad shown by one of these callbacks waits for the
    // next frame, since StepShowing checks madeFrame.
    RunActions();
    StepShowing();
    StepBanners();
}

// ---------------------------------------------------------------- the SDK

void AdsService::Initialize(const std::string& key) {
    if (key.empty()) {
        Log::Error("Ads: no SDK key given; the ads SDK is not initialised");
        return;
    }
    // A second call changes nothing, not even the key, and raises no event.
    if (initialized || initializing) {
        Log::Info("Ads: the SDK is already initialised or initialising");
        return;
    }
    sdkKey = key;
    initializing = true;
    settingsCache = ServiceSettings::Section(kSection);
    // The SDK counts as initialised only when this action runs. Until then Load and CreateBanner
    // put their units in initQueue.
    Schedule(Number("", "init_latency", 1.0, 0.0, kHuge), [this] { FinishInitialize(); });
}

void AdsService::FinishInitialize() {
    // Both flags change before the event is raised, so a listener that calls Load for a new unit
    // starts that load directly instead of joining the queue.
    initializing = false;
    initialized = true;
    settingsCache = ServiceSettings::Section(kSection);
    SdkConfiguration config;
    config.isSuccessfullyInitialized = true;
    config.countryCode = Text("", "country_code", "US");
    config.isTestModeEnabled = ServiceSettings::Get<bool>(kSection, "test_mode", false);
    OnSdkInitializedEvent.Raise(config);
    // Loads asked before the SDK was up start now, in the order asked.
    std::vector<std::string> queue;
    // The queue is taken over whole, which leaves the member empty.
    queue.swap(initQueue);
    for (const std::string& id : queue) {
        auto it = units.find(id);
        // An id can be stale, because its banner was destroyed, or appear twice, because the
        // banner was destroyed and created again. A missing unit is skipped, and clearing the flag
        // at the first entry makes the second one do nothing.
        if (it == units.end() || !it->second.waitingForInit) continue;
        it->second.waitingForInit = false;
        StartLoad(id);
    }
}

// ---------------------------------------------------------------- loading

void AdsService::SetUnitExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) {
    if (unitId.empty()) {
        Log::Warning("Ads: an extra parameter for an empty ad unit id was ignored");
        return;
    }
    // Makes the unit's record when there is none yet, but leaves its format open. Parameters can
    // therefore be set before the first load, and Show still treats such a unit as never loaded.
    SetAdParameter(units[unitId].extras, key, value);
}

void AdsService::SetLocalExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) {
    if (unitId.empty()) {
        Log::Warning("Ads: a local extra parameter for an empty ad unit id was ignored");
        return;
    }
    SetAdParameter(units[unitId].localExtras, key, value);
}

const AdParameters* AdsService::UnitExtraParameters(const std::string& unitId) const {
    auto it = units.find(unitId);
    // The pointer leads into the unit's record, so it must not be kept across a DestroyBanner of
    // that unit.
    return it == units.end() ? nullptr : &it->second.extras;
}

const AdParameters* AdsService::LocalExtraParameters(const std::string& unitId) const {
    auto it = units.find(unitId);
    return it == units.end() ? nullptr : &it->second.localExtras;
}

void AdsService::Load(const std::string& unitId, AdFormat format) {
    if (format == AdFormat::Banner) {
        Log::Warning("Ads: banners load through CreateBanner; the load was ignored");
        return;
    }
    // Reports a refused load through the same event as a failed one, one frame later or more. The
    // id and the texts are captured by value because the caller's strings may be gone by then.
    auto fail = [this, format](const std::string& id, AdErrorCode code, const std::string& message) {
        Schedule(0.0, [this, format, id, code, message] {
            AdError e;
            e.code = code;
            e.message = message;
            CallbacksFor(format).OnAdLoadFailedEvent.Raise(id, e);
        });
    };
    if (unitId.empty()) {
        Log::Warning(std::string("Ads: a ") + FormatWord(format) + " load was asked with an empty ad unit id");
        fail(unitId, AdErrorCode::InvalidAdUnitId, "No ad unit id");
        return;
    }
    const std::optional<AdFormat> pinned = PinnedFormat(unitId);
    Unit& u = units[unitId];
    // The first load fixes the unit's format for as long as the record exists, and a "format"
    // setting outranks the caller. With the setting "rewarded", a load asked as interstitial fixes
    // the unit as rewarded and is then refused just below.
    if (!u.format) u.format = pinned.value_or(format);
    if (*u.format != format) {
        Log::Warning(std::string("Ads: a ") + FormatWord(*u.format) + " unit was asked to load as " + FormatWord(format) +
                     "; refused");
        fail(unitId, AdErrorCode::InvalidAdUnitId, "The ad unit serves another format");
        return;
    }
    // No event is scheduled here: the load already under way will report for both requests.
    if (u.loading || u.waitingForInit) {
        Log::Info(std::string("Ads: a ") + FormatWord(format) + " load is already running for this unit; ignored");
        return;
    }
    if (u.ad) {
        // Already holding an ad: report it again rather than replacing it.
        Schedule(0.0, [this, unitId, format] {
            auto it = units.find(unitId);
            // Checked again because Show may have taken the ad between the request and this frame.
            if (it == units.end() || !it->second.ad) return;
            const AdInfo info = *it->second.ad;
            CallbacksFor(format).OnAdLoadedEvent.Raise(unitId, info);
        });
        return;
    }
    if (!initialized) {
        // The flag blocks further requests for this unit until FinishInitialize clears it and
        // starts the load.
        u.waitingForInit = true;
        initQueue.push_back(unitId);
        Log::Info(std::string("Ads: a ") + FormatWord(format) + " load waits for the SDK initialisation");
        return;
    }
    StartLoad(unitId);
}

bool AdsService::IsReady(const std::string& unitId) const {
    auto it = units.find(unitId);
    return it != units.end() && it->second.format != AdFormat::Banner && it->second.ad.has_value();
}

// Decides the whole outcome now and only delays its delivery, so a setting changed while the load
// runs affects the next load, not this one. Callers make sure that no load is already running for
// the unit.
void AdsService::StartLoad(const std::string& unitId) {
    Unit& u = units[unitId];
    u.loading = true;
    // The number comes from one counter for all units, so it is never given out twice, even when a
    // unit is erased and made again under the same id.
    const uint64_t generation = ++loadSequence;
    u.generation = generation;
    LoadResult result = ComputeLoad(unitId, u.format.value_or(AdFormat::Interstitial));
    // Copied out first because the call below moves result into the callback, and the order in
    // which arguments are evaluated is not fixed.
    const double latency = result.latency;
    Schedule(latency, [this, unitId, generation, result = std::move(result)]() mutable {
        FinishLoad(unitId, generation, std::move(result));
    });
}

AdsService::LoadResult AdsService::ComputeLoad(const std::string& unitId, AdFormat format) {
    settingsCache = ServiceSettings::Section(kSection);
    LoadResult r;
    // Random draws in a fixed order (latency, fill, network, revenue, creative) so a seed
    // repeats every load.
    const double base = Number(unitId, "load_latency", 1.0, 0.0, kHuge);
    // Jitter only lengthens the wait: with the defaults 1.0 and 0.5 a load takes between 1.0 and
    // 1.5 seconds. A jitter of 0 makes no random draw.
    const double jitter = Number(unitId, "load_latency_jitter", 0.5, 0.0, kHuge);
    r.latency = base + (jitter > 0.0 ? static_cast<double>(Random::Range(0.0f, static_cast<float>(jitter))) : 0.0);
    const double fill = Number(unitId, "fill", 0.9, 0.0, 1.0);
    const float roll = Random::value();
    // A fill of 1 succeeds whatever the roll was. The roll is drawn all the same, so the draws
    // after it keep their place in the sequence.
    const bool filled = fill >= 1.0 || static_cast<double>(roll) < fill;

    std::vector<std::string> networks;
    if (const nlohmann::json* list = Setting(unitId, "networks")) {
        if (list->is_array())
            for (const auto& n : *list)
                if (n.is_string() && !n.get<std::string>().empty()) networks.push_back(n.get<std::string>());
        if (networks.empty()) WarnOnce("networks", "Ads: setting \"networks\" names no network; using the default three");
    }
    if (networks.empty()) networks = DefaultNetworks();
    const int count = static_cast<int>(networks.size());
    // Index of the network that fills, or -1 when none does. No number is drawn in that case, so a
    // load without fill uses fewer draws.
    const int winner = filled ? Random::Range(0, count) : -1;

    // Banners earn less: their section-wide default has a key of its own.
    double revenue = 0.0;
    if (format == AdFormat::Banner) {
        // Number would fall back from the unit to the section-wide "revenue", which is meant for
        // interstitials. Looking for the unit's own value first avoids that: without one, a banner
        // takes "banner_revenue", or 0.0003 when that is missing too.
        const nlohmann::json* own = nullptr;
        if (auto all = settingsCache.find("units"); all != settingsCache.end() && all->is_object())
            if (auto unit = all->find(unitId); unit != all->end() && unit->is_object())
                if (auto v = unit->find("revenue"); v != unit->end()) own = &*v;
        revenue = own ? Number(unitId, "revenue", 0.0003, 0.0, kHuge) : Number("", "banner_revenue", 0.0003, 0.0, kHuge);
    } else if (format == AdFormat::Rewarded) {
        // Rewarded videos earn about twice an interstitial, as on the real networks, so a
        // rewarded request is served by a video unless a unit's own setting says otherwise.
        const nlohmann::json* own = nullptr;
        // The same search as for banners, with "rewarded_revenue" as the section-wide key.
        if (auto all = settingsCache.find("units"); all != settingsCache.end() && all->is_object())
            if (auto unit = all->find(unitId); unit != all->end() && unit->is_object())
                if (auto v = unit->find("revenue"); v != unit->end()) own = &*v;
        revenue = own ? Number(unitId, "revenue", 0.004, 0.0, kHuge) : Number("", "rewarded_revenue", 0.004, 0.0, kHuge);
    } else {
        revenue = Number(unitId, "revenue", 0.002, 0.0, kHuge);
    }
    // A share of the revenue in both directions: 0.25 on a revenue of 0.002 gives between 0.0015
    // and 0.0025.
    const double revenueJitter = Number(unitId, "revenue_jitter", 0.0, 0.0, 1.0);
    if (filled && revenueJitter > 0.0)
        revenue *= 1.0 + static_cast<double>(Random::Range(-static_cast<float>(revenueJitter), static_cast<float>(revenueJitter)));

    // A bid handed over as a local extra parameter competes at its price, once.
    std::optional<RedeemedBid> bid;
    // Without a bidding service no bid takes part, and the local extras have no effect on the
    // load. Otherwise each value is tried in order, whatever its key, until one redeems to a bid
    // that fits the unit. That bid is used without comparing it to later ones.
    if (BiddingService* bidding = world->FindSystem<BiddingService>()) {
        for (const auto& [key, value] : units[unitId].localExtras) {
            std::optional<RedeemedBid> redeemed = bidding->Redeem(value);
            if (!redeemed) continue;
            if (!BidFits(redeemed->format, format)) {
                Log::Info(std::string("Ads: a ") + BidFormatName(redeemed->format) + " bid was handed to a " +
                          FormatWord(format) + " unit; it takes no part in the auction");
                continue;
            }
            bid = redeemed;
            break;
        }
    }
    // Against a filled waterfall the bid must be strictly higher, so a tie goes to the network.
    // Without a fill, any bid that fits wins at whatever price it carries. bidWins implies that
    // bid is set, which the code below relies on when it dereferences it.
    const bool bidWins = bid && (!filled || bid->price > revenue);
    const bool hasAd = filled || bidWins;

    const int64_t totalMillis = std::llround(r.latency * 1000.0);
    // Points into settingsCache, so the cache must not be refreshed until the last credentialsOf
    // call below.
    const nlohmann::json* credentials = Setting("", "network_credentials");
    auto credentialsOf = [credentials](const std::string& network) {
        AdParameters out;
        if (credentials && credentials->is_object())
            if (auto c = credentials->find(network); c != credentials->end() && c->is_object())
                for (auto& [k, v] : c->items())
                    if (v.is_string()) out.emplace_back(k, v.get<std::string>());
        return out;
    };

    WaterfallInfo waterfall;
    waterfall.name = Text(unitId, "waterfall_name", "Default Waterfall");
    waterfall.testName = Text(unitId, "waterfall_test", "Control");
    waterfall.latencyMillis = totalMillis;
    // Networks the waterfall tried share its latency.
    const int attempted = bidWins ? (filled ? 1 : count + 1) : (filled ? winner + 1 : count);
    const int64_t share = attempted > 0 ? totalMillis / attempted : 0;
    // Call only when bid is set. A bid that lost took no time, so its latency is 0.
    auto bidResponse = [&](AdLoadState state) {
        NetworkResponse b;
        b.adLoadState = state;
        b.mediatedNetworkName = bid->networkName;
        b.credentials = credentialsOf(bid->networkName);
        b.isBidding = true;
        b.latencyMillis = state == AdLoadState::AdLoaded ? share : 0;
        return b;
    };
    // A bid above the waterfall's ad wins before the networks are tried.
    if (bidWins && filled) waterfall.networkResponses.push_back(bidResponse(AdLoadState::AdLoaded));
    for (int i = 0; i < count; ++i) {
        NetworkResponse n;
        n.mediatedNetworkName = networks[static_cast<size_t>(i)];
        n.credentials = credentialsOf(n.mediatedNetworkName);
        // Networks behind the winner, and all of them when a bid won over a filled waterfall, are
        // still listed but keep the default state and no latency.
        const bool tried = !(bidWins && filled) && (!filled || i <= winner);
        if (tried) {
            n.latencyMillis = share;
            if (filled && i == winner) {
                n.adLoadState = AdLoadState::AdLoaded;
            } else {
                n.adLoadState = AdLoadState::FailedToLoad;
                n.errorCode = AdErrorCode::NoFill;
                n.errorMessage = "No fill";
            }
        }
        waterfall.networkResponses.push_back(std::move(n));
    }
    // After a waterfall without fill the winning bid is listed last, as the entry that finally
    // delivered. A losing bid is also listed last, marked as not attempted.
    if (bidWins && !filled) waterfall.networkResponses.push_back(bidResponse(AdLoadState::AdLoaded));
    if (bid && !bidWins) waterfall.networkResponses.push_back(bidResponse(AdLoadState::AdLoadNotAttempted));

    if (hasAd) {
        AdInfo info;
        info.adUnitIdentifier = unitId;
        info.adFormat = AdFormatLabel(format);
        info.networkName = bidWins ? bid->networkName : networks[static_cast<size_t>(winner)];
        info.networkPlacement = bidWins ? "" : Text(unitId, "network_placement", "");
        // Drawn only when there is an ad, and last of all, so it cannot shift the draws above
        // within the same load.
        info.creativeIdentifier = "creative-" + Hex32(Random::NextUInt());
        info.revenue = bidWins ? bid->price : revenue;
        info.revenuePrecision = bidWins ? "exact" : Text(unitId, "revenue_precision", "estimated");
        info.waterfallInfo = std::move(waterfall);
        info.latencyMillis = totalMillis;
        r.ad = std::move(info);
    } else {
        // Changes only the error that is reported. Whether the load fails was settled above by the
        // fill and the bid.
        const std::string codeName = Text(unitId, "load_error", "NoFill");
        std::optional<AdErrorCode> code = AdErrorCodeFromName(codeName);
        if (!code) {
            WarnOnce("load_error", "Ads: setting \"load_error\" = \"" + codeName + "\" is no error code; using NoFill");
            code = AdErrorCode::NoFill;
        }
        r.error.code = *code;
        r.error.message = *code == AdErrorCode::NoFill ? "No fill" : "The ad failed to load";
        r.error.mediatedNetworkErrorCode = static_cast<int>(*code);
        r.error.mediatedNetworkErrorMessage = r.error.message;
        r.error.waterfallInfo = std::move(waterfall);
        r.error.latencyMillis = totalMillis;
    }
    return r;
}

void AdsService::FinishLoad(const std::string& unitId, uint64_t generation, LoadResult result) {
    auto it = units.find(unitId);
    // Drops results nobody waits for. If a banner is destroyed during load 7 and created again
    // with load 8, the result of 7 finds generation 8 in the record and stops here.
    if (it == units.end() || it->second.generation != generation || !it->second.loading) return;
    Unit& u = it->second;
    u.loading = false;
    const AdFormat format = u.format.value_or(AdFormat::Interstitial);
    if (format == AdFormat::Banner) {
        if (!u.bannerState) return;
        BannerState& b = *u.bannerState;
        if (result.ad) {
            // The placement is taken on arrival, so a change made during the load is included.
            result.ad->placement = b.view.placement;
            b.view.ad = result.ad;
            // Each new ad earns one impression, which StepBanners pays at the first step where the
            // banner is visible.
            b.impressionPaid = false;
            b.visibleSinceLoad = 0.0;
            b.retryAt = -1.0;
            banner.OnAdLoadedEvent.Raise(unitId, *result.ad);
        } else {
            // A failed refresh keeps the ad on show and tries again after the interval.
            b.visibleSinceLoad = 0.0;
            // Only a banner with no ad needs a retry time. One that still shows an older ad tries
            // again by counting visible time from zero in StepBanners.
            if (!b.view.ad && b.view.autoRefresh && b.view.refreshInterval > 0.0)
                b.retryAt = world->UnscaledTimeSeconds() + b.view.refreshInterval;
            banner.OnAdLoadFailedEvent.Raise(unitId, result.error);
        }
        return;
    }
    if (result.ad) {
        // Stored before the event, so a listener may call Show straight away. The unit is not
        // touched after the event is raised.
        u.ad = result.ad;
        CallbacksFor(format).OnAdLoadedEvent.Raise(unitId, *result.ad);
    } else {
        CallbacksFor(format).OnAdLoadFailedEvent.Raise(unitId, result.error);
    }
}

// ---------------------------------------------------------------- showing

void AdsService::Show(const std::string& unitId, const std::string& placement) {
    auto it = units.find(unitId);
    // A record without a format was made only by setting parameters and has never been asked to
    // load.
    if (it == units.end() || !it->second.format) {
        Log::Warning("Ads: Show was asked for an ad unit that never loaded; nothing is shown");
        return;
    }
    Unit& u = it->second;
    const AdFormat format = *u.format;
    if (format == AdFormat::Banner) {
        Log::Warning("Ads: Show is for full-screen units; banners use ShowBanner");
        return;
    }
    // Reports the failure in a later frame, with the ad's details captured by value. The unit's
    // own ad is not consumed: when another ad is on screen, this one stays ready for a later Show.
    auto failDisplay = [this, format, unitId](AdErrorCode code, const std::string& message, AdInfo info) {
        Schedule(0.0, [this, format, unitId, code, message, info] {
            AdError e;
            e.code = code;
            e.message = message;
            CallbacksFor(format).OnAdDisplayFailedEvent.Raise(unitId, e, info);
        });
    };
    if (!u.ad) {
        Log::Info(std::string("Ads: Show was asked for a ") + FormatWord(format) + " unit with no ad ready");
        AdInfo info;
        info.adUnitIdentifier = unitId;
        info.adFormat = AdFormatLabel(format);
        info.placement = placement;
        failDisplay(AdErrorCode::FullscreenAdNotReady, "The ad is not ready", info);
        return;
    }
    if (showing) {
        Log::Info("Ads: Show was asked while another full-screen ad is on screen");
        AdInfo info = *u.ad;
        info.placement = placement;
        failDisplay(AdErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is on screen", info);
        return;
    }
    // Refreshed here because CurrentPlayer and the reads below use the cache. All of it is fixed
    // for this ad now, so later changes to the settings do not affect an ad already on its way.
    settingsCache = ServiceSettings::Section(kSection);
    Showing s;
    s.view.adUnitIdentifier = unitId;
    s.view.format = format;
    s.view.placement = placement;
    s.view.info = *u.ad;
    s.view.info.placement = placement;
    // The ad moves into the showing state and the unit is empty again, so the game can load the
    // next ad while this one plays.
    u.ad.reset();
    s.player = CurrentPlayer();
    const double formatDuration = format == AdFormat::Rewarded ? Number("", "rewarded_duration", 15.0, 0.0, kHuge)
                                                               : Number("", "interstitial_duration", 5.0, 0.0, kHuge);
    // The unit's own "duration" comes first, then a section-wide "duration", then the default for
    // the format.
    s.view.duration = Number(unitId, "duration", formatDuration, 0.0, kHuge);
    const double now = world->UnscaledTimeSeconds();
    s.displayAt = now + Number(unitId, "display_delay", 0.1, 0.0, kHuge);
    switch (s.player.behaviour) {
        // closeAt counts seconds since the ad appeared, unlike displayAt, which is a point in
        // world time. A rewarded ad with default settings grants its reward at 15 and closes at
        // 15.5. Closing early at 3 ends it before the reward.
        case AdPlayerBehaviour::Watch: s.closeAt = s.view.duration + Number("", "close_delay", 0.5, 0.0, kHuge); break;
        case AdPlayerBehaviour::CloseEarly: s.closeAt = s.player.closeAfter; break;
        case AdPlayerBehaviour::FailDisplay:
        case AdPlayerBehaviour::Manual: s.closeAt = kForever; break;
    }
    s.madeFrame = world->FrameCount();
    s.reward.label = Text(unitId, "reward_label", "reward");
    // The upper limit keeps the value inside a 32-bit int. Fractions are cut off, so 2.9 becomes
    // 2.
    s.reward.amount = static_cast<int>(Number(unitId, "reward_amount", 1.0, 0.0, 1e9));
    s.focusEvents = ServiceSettings::Get<bool>(kSection, "focus_events", true);
    showing = std::move(s);
}

bool AdsService::Close() {
    if (!showing) return false;
    // Only a request; StepShowing carries it out. Asked before the ad has appeared, it is kept:
    // the ad is displayed first, with its events, and closes in that same step.
    showing->closeRequested = true;
    return true;
}

bool AdsService::Click() {
    if (!showing) return false;
    // Counted rather than flagged, so two clicks in one frame raise two events.
    ++showing->clickRequests;
    return true;
}

void AdsService::StepShowing() {
    // An ad is never stepped in the frame of its Show, so its first event always comes after Show
    // has returned.
    if (!showing || world->FrameCount() <= showing->madeFrame) return;
    const double now = world->UnscaledTimeSeconds();
    // The id and format are copied because showing is reset before the last event, which still
    // needs them.
    const std::string unitId = showing->view.adUnitIdentifier;
    const AdFormat format = showing->view.format;
    FullscreenAdCallbacks& callbacks = CallbacksFor(format);
    if (!showing->view.displayed) {
        if (now < showing->displayAt) return;
        if (showing->player.behaviour == AdPlayerBehaviour::FailDisplay) {
            const AdInfo info = showing->view.info;
            AdError e;
            e.code = showing->player.displayError;
            e.message = "The ad failed to display";
            // Cleared before the event, so the listener may show another ad. This path comes
            // before the focus change and the revenue event, so a failed display causes neither.
            showing.reset();
            callbacks.OnAdDisplayFailedEvent.Raise(unitId, e, info);
            return;
        }
        showing->view.displayed = true;
        showing->displayedAt = now;
        const AdInfo info = showing->view.info;
        if (showing->focusEvents) world->SendApplicationFocus(false);
        callbacks.OnAdDisplayedEvent.Raise(unitId, info);
        callbacks.OnAdRevenuePaidEvent.Raise(unitId, info);
    }
    // The listeners above may only have asked for a close or a click; the ad is still there.
    Showing& s = *showing;
    // This is 0 in the step that displays the ad, so a clickAfter or a rewarded duration of 0
    // takes effect at once.
    s.view.elapsed = now - s.displayedAt;
    const AdInfo info = s.view.info;
    const bool autoClick = !s.autoClicked && s.player.clickAfter >= 0.0 && s.view.elapsed >= s.player.clickAfter;
    if (autoClick) s.autoClicked = true;
    for (int clicks = s.clickRequests + (autoClick ? 1 : 0); clicks > 0; --clicks) callbacks.OnAdClickedEvent.Raise(unitId, info);
    showing->clickRequests = 0;
    // Tested before closing, so an ad that reaches its duration and its closing time in the same
    // step still grants the reward. rewardGranted limits it to one per ad.
    if (format == AdFormat::Rewarded && !showing->view.rewardGranted && showing->view.elapsed >= showing->view.duration) {
        showing->view.rewardGranted = true;
        const AdReward reward = showing->reward;
        callbacks.OnAdReceivedRewardEvent.Raise(unitId, reward, info);
    }
    if (showing->closeRequested || showing->view.elapsed >= showing->closeAt) {
        // The value fixed in Show is used for both focus changes, so a game that was told it lost
        // focus is also told that it has it back.
        const bool focus = showing->focusEvents;
        // Reset before the focus change and the hidden event, so a listener of either can start
        // the next ad.
        showing.reset();
        // The game gets its focus back before it hears that the ad closed.
        if (focus) world->SendApplicationFocus(true);
        callbacks.OnAdHiddenEvent.Raise(unitId, info);
    }
}

// ---------------------------------------------------------------- banners

AdsService::BannerState* AdsService::FindBanner(const std::string& unitId, const char* what) {
    // Shared lookup of the banner calls: a missing unit and a unit that serves another format both
    // give null and a warning that names the caller. The pointer is good until the unit is erased.
    auto it = units.find(unitId);
    if (it == units.end() || !it->second.bannerState) {
        Log::Warning(std::string("Ads: ") + what + " for a banner that was not created; ignored");
        return nullptr;
    }
    return &*it->second.bannerState;
}

void AdsService::CreateBanner(const std::string& unitId, BannerPosition position, const std::string& placement) {
    if (unitId.empty()) {
        Log::Warning("Ads: CreateBanner without an ad unit id; no banner");
        return;
    }
    const std::optional<AdFormat> pinned = PinnedFormat(unitId);
    Unit& u = units[unitId];
    // As in Load, the first use fixes the format, and a "format" setting outranks it. An id
    // already used for a full-screen format is refused.
    if (!u.format) u.format = pinned.value_or(AdFormat::Banner);
    if (*u.format != AdFormat::Banner) {
        Log::Warning(std::string("Ads: a ") + FormatWord(*u.format) + " unit was asked to serve a banner; refused");
        return;
    }
    if (u.bannerState) {
        // Only the position is taken over; no new load starts, and the ad and its timers stay as
        // they are.
        u.bannerState->view.position = position;
        Log::Info("Ads: the banner exists already; it was moved");
        return;
    }
    BannerState b;
    b.view.adUnitIdentifier = unitId;
    b.view.position = position;
    b.view.placement = placement;
    // An interval of 0 turns off both the timed refresh and the retry after a failed load.
    b.view.refreshInterval = Number(unitId, "banner_refresh", 30.0, 0.0, kHuge);
    b.view.width = static_cast<int>(Number(unitId, "banner_width", 320.0, 1.0, 4096.0));
    b.view.height = static_cast<int>(Number(unitId, "banner_height", 50.0, 1.0, 4096.0));
    u.bannerState = std::move(b);
    if (!initialized) {
        // Started later by FinishInitialize. Until then StepBanners leaves the banner alone.
        u.waitingForInit = true;
        initQueue.push_back(unitId);
        return;
    }
    StartLoad(unitId);
}

void AdsService::SetBannerPlacement(const std::string& unitId, const std::string& placement) {
    if (BannerState* b = FindBanner(unitId, "SetBannerPlacement")) {
        b->view.placement = placement;
        // The loaded ad carries its own copy of the placement, which the click and revenue events
        // report.
        if (b->view.ad) b->view.ad->placement = placement;
    }
}

void AdsService::SetBannerBackgroundColor(const std::string& unitId, Color color) {
    if (BannerState* b = FindBanner(unitId, "SetBannerBackgroundColor")) b->view.backgroundColor = color;
}

void AdsService::ShowBanner(const std::string& unitId) {
    if (BannerState* b = FindBanner(unitId, "ShowBanner")) b->view.visible = true;
}

void AdsService::HideBanner(const std::string& unitId) {
    // The ad and its counted time are kept. With an interval of 30 seconds, a banner hidden after
    // 20 visible seconds refreshes 10 visible seconds after it is shown again.
    if (BannerState* b = FindBanner(unitId, "HideBanner")) b->view.visible = false;
}

void AdsService::DestroyBanner(const std::string& unitId) {
    if (!FindBanner(unitId, "DestroyBanner")) return;
    // Erasing the unit orphans its running load: the generation no longer matches anything.
    units.erase(unitId);
}

void AdsService::StartBannerAutoRefresh(const std::string& unitId) {
    if (BannerState* b = FindBanner(unitId, "StartBannerAutoRefresh")) {
        b->view.autoRefresh = true;
        // A banner with no ad collects no visible time, so it needs a retry time to load again.
        // One that is already planned is not pushed back.
        if (!b->view.ad && b->retryAt < 0.0 && b->view.refreshInterval > 0.0)
            b->retryAt = world->UnscaledTimeSeconds() + b->view.refreshInterval;
    }
}

void AdsService::StopBannerAutoRefresh(const std::string& unitId) {
    if (BannerState* b = FindBanner(unitId, "StopBannerAutoRefresh")) {
        b->view.autoRefresh = false;
        // Cancels a planned retry. A load already running still finishes and delivers its ad.
        b->retryAt = -1.0;
    }
}

const BannerView* AdsService::Banner(const std::string& unitId) const {
    auto it = units.find(unitId);
    // Points into the unit's record; look it up again after a DestroyBanner instead of keeping it.
    return it == units.end() || !it->second.bannerState ? nullptr : &it->second.bannerState->view;
}

std::vector<const BannerView*> AdsService::ShownBanners() const {
    std::vector<const BannerView*> out;
    for (const auto& [id, unit] : units)
        if (unit.bannerState && unit.bannerState->view.visible && unit.bannerState->view.ad)
            out.push_back(&unit.bannerState->view);
    return out;
}

bool AdsService::ClickBanner(const std::string& unitId) {
    auto it = units.find(unitId);
    if (it == units.end() || !it->second.bannerState || !it->second.bannerState->view.visible ||
        !it->second.bannerState->view.ad)
        return false;
    // True means that the click was accepted; the event follows in a later frame. By then the
    // banner may be gone, so the ad is looked up again, and without one no event is raised.
    Schedule(0.0, [this, unitId] {
        auto found = units.find(unitId);
        if (found == units.end() || !found->second.bannerState || !found->second.bannerState->view.ad) return;
        const AdInfo info = *found->second.bannerState->view.ad;
        banner.OnAdClickedEvent.Raise(unitId, info);
    });
    return true;
}

void AdsService::StepBanners() {
    const double now = world->UnscaledTimeSeconds();
    const double dt = world->UnscaledDeltaTime();
    std::vector<std::string> ids;
    // The ids are copied first because listeners called in the loop below can create or destroy
    // banners, which changes units during the walk.
    for (const auto& [id, u] : units)
        if (u.bannerState) ids.push_back(id);
    for (const std::string& id : ids) {
        // Looked up again for each banner: a listener may have destroyed one.
        auto it = units.find(id);
        if (it == units.end() || !it->second.bannerState) continue;
        Unit& u = it->second;
        BannerState& b = *u.bannerState;
        // No time is counted during a load, so a slow refresh cannot start a second one.
        if (u.loading || u.waitingForInit) continue;
        if (!b.view.ad) {
            if (b.retryAt >= 0.0 && now >= b.retryAt) {
                // Cleared before the load so that it starts once. FinishLoad sets a new time if
                // this load fails too.
                b.retryAt = -1.0;
                StartLoad(id);
            }
            continue;
        }
        if (!b.view.visible) continue;
        if (!b.impressionPaid) {
            // Marked before the event because the listener may destroy the banner and leave b
            // dangling. The step ends right after the event for the same reason, and visible time
            // starts counting in the next frame.
            b.impressionPaid = true;
            const AdInfo info = *b.view.ad;
            banner.OnAdRevenuePaidEvent.Raise(id, info);
            continue;
        }
        if (!b.view.autoRefresh || b.view.refreshInterval <= 0.0) continue;
        b.visibleSinceLoad += dt;
        // The small tolerance absorbs rounding in the sum: ten steps of 0.1 add up to slightly
        // less than 1.0, which would otherwise delay a refresh by a frame.
        if (b.visibleSinceLoad + 1e-9 >= b.view.refreshInterval) {
            b.visibleSinceLoad = 0.0;
            // The present ad stays in the view until the new one arrives.
            StartLoad(id);
        }
    }
}

}  // namespace snip
