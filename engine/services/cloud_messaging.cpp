#include "engine/services/cloud_messaging.h"

#include <cassert>
#include <cctype>

#include "engine/core/log.h"
#include "engine/services/main_thread_dispatcher.h"
#include "engine/services/service_record.h"
#include "engine/services/service_settings.h"

namespace snip {
namespace {

constexpr const char* kSection = "messaging";

// The limit counts bytes, not characters, and an empty name is refused. "news_2.eu" passes;
// "news/eu" does not.
bool ValidTopic(const std::string& topic) {
    if (topic.empty() || topic.size() > 900) return false;
    for (char c : topic) {
        if (std::isalnum(static_cast<unsigned char>(c))) continue;
        if (c == '-' || c == '_' || c == '.' || c == '~' || c == '%') continue;
        return false;
    }
    return true;
}

// A missing key and a value of another type both read as an empty string, so one malformed field
// does not stop the rest of a message from loading.
std::string Text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

CloudMessaging& CloudMessaging::DefaultInstance() {
    World* w = World::Current();
    assert(w && "CloudMessaging::DefaultInstance needs a world: make a World first");
    return w->GetSystem<CloudMessaging>();
}

double CloudMessaging::Now() const {
    return world ? world->UnscaledTimeSeconds() : 0.0;
}

void CloudMessaging::Initialize() {
    if (initialized || !world) return;
    // Set before anything is posted, so a second call schedules nothing twice and the scripted
    // callbacks find Receive ready to accept them.
    initialized = true;
    MainThreadDispatcher& dispatcher = MainThreadDispatcher::Of(*world);
    const nlohmann::json section = ServiceSettings::Section(kSection);

    const std::string token = ServiceSettings::Get<std::string>(kSection, "token", "");
    if (token.empty()) {
        Log::Info("Cloud messaging has no registration token configured; none will arrive");
    } else {
        const double delay = ServiceSettings::Get<double>(kSection, "token_delay_seconds", 0.0);
        dispatcher.PostAfter(delay, [this, token] {
            // The flag is set and saved before the event is raised, so a handler already sees
            // TokenDelivered() as true. Persist writes this flag, not the token.
            tokenDelivered = true;
            Persist();
            TokenReceived.Raise(token);
        });
    }

    if (auto m = section.find("messages"); m != section.end()) {
        if (!m->is_array()) {
            Log::Warning("messaging.messages is not a list; no scripted messages");
        } else {
            for (const nlohmann::json& item : *m) {
                if (!item.is_object()) {
                    Log::Warning("A scripted message in messaging.messages is not an object; skipped");
                    continue;
                }
                CloudMessage message;
                message.messageId = Text(item, "message_id");
                message.from = Text(item, "from");
                message.title = Text(item, "title");
                message.body = Text(item, "body");
                // Values that are not strings are kept as their JSON text: 5 becomes "5" and true
                // becomes "true".
                if (auto d = item.find("data"); d != item.end() && d->is_object())
                    for (auto& [k, v] : d->items())
                        message.data[k] = v.is_string() ? v.get<std::string>() : v.dump();
                double after = 0.0;
                if (auto a = item.find("after_seconds"); a != item.end() && a->is_number())
                    after = a->get<double>();
                // Receive posts again when this callback runs, so a scripted message reaches its
                // handlers one dispatch after the one in which its delay ran out.
                dispatcher.PostAfter(
                    after, [this, message = std::move(message)]() mutable { Receive(std::move(message)); });
            }
        }
    }
    Persist();
}

void CloudMessaging::SubscribeAsync(const std::string& topic, std::function<void(const TaskResult&)> done) {
    TaskResult result;
    if (!ValidTopic(topic)) {
        Log::Warning("A messaging topic name is invalid (1 to 900 of A-Z a-z 0-9 - _ . ~ %); not subscribed");
        result = {TaskStatus::Faulted, "Invalid topic name"};
    } else {
        topics.insert(topic);
        Persist();
    }
    // Any change to the topic set is already made by here. Without a world there is no dispatcher
    // to run `done` on, so it is not called.
    if (!world) return;
    MainThreadDispatcher::Of(*world).Post([result, done = std::move(done)] {
        if (done) done(result);
    });
}

void CloudMessaging::UnsubscribeAsync(const std::string& topic, std::function<void(const TaskResult&)> done) {
    TaskResult result;
    if (!ValidTopic(topic)) {
        Log::Warning("A messaging topic name is invalid; nothing to unsubscribe");
        result = {TaskStatus::Faulted, "Invalid topic name"};
    } else if (topics.erase(topic) > 0) {
        Persist();
    }
    if (!world) return;
    MainThreadDispatcher::Of(*world).Post([result, done = std::move(done)] {
        if (done) done(result);
    });
}

void CloudMessaging::Receive(CloudMessage message) {
    if (!initialized || !world) {
        Log::Warning("A cloud message arrived before messaging was initialised; dropped");
        return;
    }
    MainThreadDispatcher::Of(*world).Post([this, message = std::move(message)]() mutable {
        if (message.messageId.empty()) message.messageId = "m" + std::to_string(nextMessage);
        ++nextMessage;
        message.receivedAt = Now();
        received.push_back(message);
        AppendMessage(received.back());
        const CloudMessage copy = received.back();  // a handler may make more arrive
        MessageReceived.Raise(copy);
    });
}

void CloudMessaging::Persist() {
    WriteJsonStateFile(
        "messaging.json",
        {{"initialized", initialized}, {"tokenDelivered", tokenDelivered}, {"topics", topics}});
}

void CloudMessaging::AppendMessage(const CloudMessage& m) {
    // One line per message: rewriting every message so far at each arrival made a long session
    // quadratic (10,000 messages took minutes).
    messageLog.Append({{"messageId", m.messageId},
                       {"from", m.from},
                       {"title", m.title},
                       {"body", m.body},
                       {"data", m.data},
                       {"receivedAt", m.receivedAt}});
}

}  // namespace snip
