#include "engine/services/local_notifications.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/services/service_settings.h"
#include "engine/storage/checked_number.h"
#include "engine/storage/data_folder.h"

namespace snip {
namespace {

constexpr const char* kFile = "notifications.json";

// Channels are clamped before scaling, and halves round up: 0.5 gives 127.5 and is stored as 128,
// which ContentFrom reads back as about 0.502.
nlohmann::json ContentJson(const LocalNotification& n) {
    // Colours go to disk as 0..255 channels, the way notification APIs take them.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {{"title", n.title},
            {"text", n.text},
            {"color", {channel(n.color.r), channel(n.color.g), channel(n.color.b), channel(n.color.a)}},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon}};
}

LocalNotification ContentFrom(const nlohmann::json& j) {
    LocalNotification n;
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    if (auto c = j.find("color"); c != j.end() && c->is_array() && c->size() == 4) {
        float v[4];
        for (size_t i = 0; i < 4; ++i)
            v[i] = JsonNumber<float>((*c)[i], 0.0f, 255.0f).value_or(255.0f) / 255.0f;
        n.color = Color(v[0], v[1], v[2], v[3]);
    }
    return n;
}

}  // namespace

LocalNotifications& LocalNotifications::DefaultInstance() {
    World* w = World::Current();
    assert(w && "LocalNotifications::DefaultInstance needs a world: make a World first");
    return w->GetSystem<LocalNotifications>();
}

// Load uses neither the clock nor Record, so it needs no world at this point.
LocalNotifications::LocalNotifications() {
    Load();
}

double LocalNotifications::Now() const {
    return world ? world->UnscaledTimeSeconds() : 0.0;
}

void LocalNotifications::Record(const std::string& what, int id) {
    records.push_back({Now(), what, id});
}

int LocalNotifications::ScheduleNotification(const LocalNotification& content, int64_t delayMilliseconds) {
    if (!ServiceSettings::Get<bool>("notifications", "permission", true)) {
        Log::Info("Local notifications are not permitted on this device; nothing scheduled");
        Record("refused", 0);
        return 0;
    }
    if (delayMilliseconds < 0) {
        Log::Warning("A local notification was scheduled with a negative delay; it shows at once");
        delayMilliseconds = 0;
    }
    ScheduledNotification n;
    n.id = TakeId();
    n.content = content;
    n.delayMilliseconds = delayMilliseconds;
    n.scheduledAt = Now();
    n.dueAt = n.scheduledAt + static_cast<double>(delayMilliseconds) / 1000.0;
    pending.push_back(n);
    Record("scheduled", n.id);
    Persist();
    return n.id;
}

int LocalNotifications::TakeId() {
    auto listed = [this](int id) {
        return std::any_of(pending.begin(), pending.end(), [id](const auto& n) { return n.id == id; }) ||
               std::any_of(shown.begin(), shown.end(), [id](const auto& n) { return n.id == id; });
    };
    // Ids stay positive: past the largest int they start again at 1, skipping any still listed.
    auto after = [](int id) { return id >= std::numeric_limits<int>::max() ? 1 : id + 1; };
    int id = nextId;
    for (size_t tries = 0; listed(id) && tries <= pending.size() + shown.size(); ++tries) id = after(id);
    nextId = after(id);
    return id;
}

void LocalNotifications::CancelAllNotifications() {
    // This also removes entries from an earlier run, which leave the list in no other way. nextId
    // is kept, so cancelled ids are not reused.
    pending.clear();
    Record("cancelled_all", 0);
    Persist();
}

void LocalNotifications::ClearShownNotifications() {
    shown.clear();
    Record("cleared_shown", 0);
    Persist();
}

void LocalNotifications::AfterUpdate() {
    const double now = Now();
    std::vector<ScheduledNotification> due;
    for (auto it = pending.begin(); it != pending.end();) {
        // Restored entries have dueAt -1 and would pass the time test at once; the flag is what
        // holds them back. The small tolerance lets an entry fire in the frame where rounding
        // leaves the clock just short of its due time.
        if (!it->fromPreviousRun && it->dueAt <= now + 1e-6) {
            due.push_back(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    // `pending` is in scheduling order, so a stable sort shows entries due at the same moment in
    // the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.dueAt < b.dueAt; });
    for (const ScheduledNotification& n : due) {
        shown.push_back({n.id, n.content, now});
        Record("shown", n.id);
    }
    Persist();
}

void LocalNotifications::Persist() {
    nlohmann::json p = nlohmann::json::array();
    for (const ScheduledNotification& n : pending) {
        nlohmann::json j = ContentJson(n.content);
        j["id"] = n.id;
        j["delayMilliseconds"] = n.delayMilliseconds;
        j["scheduledAt"] = n.scheduledAt;
        j["dueAt"] = n.dueAt;
        j["fromPreviousRun"] = n.fromPreviousRun;
        p.push_back(std::move(j));
    }
    nlohmann::json s = nlohmann::json::array();
    for (const ShownNotification& n : shown) {
        nlohmann::json j = ContentJson(n.content);
        j["id"] = n.id;
        j["shownAt"] = n.shownAt;
        s.push_back(std::move(j));
    }
    WriteJsonStateFile(kFile, {{"nextId", nextId}, {"pending", p}, {"shown", s}});
}

void LocalNotifications::Load() {
    const nlohmann::json state = ReadJsonStateFile(kFile);
    if (state.is_null()) return;
    try {
        if (!state.is_object()) throw std::runtime_error("not an object");
        LoadState(state);
    } catch (const std::exception& e) {
        // Never overwrite a record we could not read: keep it aside and start empty.
        pending.clear();
        shown.clear();
        nextId = 1;
        KeepStateFileAside(kFile, std::string("no readable notifications: ") + e.what());
    }
}

void LocalNotifications::LoadState(const nlohmann::json& state) {
    constexpr int kMaxId = std::numeric_limits<int>::max();
    // A number that is not what this file writes makes the whole file damage (see Load).
    auto number = [](const nlohmann::json& j, const char* key, auto lo, auto hi, auto fallback) {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        auto v = JsonNumber<decltype(fallback)>(*it, lo, hi);
        if (!v) throw std::runtime_error(std::string(key) + " is not " + RangeText(lo, hi));
        return *v;
    };
    // Every entry this file writes has its id; one without would be written back as id 0, which
    // the next start refuses, losing every notification with it.
    auto id = [&](const nlohmann::json& j) {
        if (!j.contains("id")) throw std::runtime_error("an entry has no id");
        return number(j, "id", 1, kMaxId, 0);
    };
    int highest = 0;
    if (auto p = state.find("pending"); p != state.end() && p->is_array())
        for (const nlohmann::json& j : *p) {
            if (!j.is_object()) continue;
            ScheduledNotification n;
            n.id = id(j);
            n.content = ContentFrom(j);
            n.delayMilliseconds =
                number(j, "delayMilliseconds", int64_t{0}, std::numeric_limits<int64_t>::max(), int64_t{0});
            n.scheduledAt = -1.0;
            n.dueAt = -1.0;
            n.fromPreviousRun = true;
            highest = std::max(highest, n.id);
            pending.push_back(std::move(n));
        }
    if (auto s = state.find("shown"); s != state.end() && s->is_array())
        for (const nlohmann::json& j : *s) {
            if (!j.is_object()) continue;
            ShownNotification n{id(j), ContentFrom(j), -1.0};
            highest = std::max(highest, n.id);
            shown.push_back(std::move(n));
        }
    const int stored = number(state, "nextId", 1, kMaxId, 1);
    // After the largest id the count starts again at 1 (TakeId skips the listed ones).
    nextId = highest >= kMaxId ? 1 : std::max(highest + 1, stored);
}

}  // namespace snip
