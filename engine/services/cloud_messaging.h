#pragma once
// The cloud-messaging service as the game sees it: after Initialize the registration token arrives
// (once, on the main thread), messages arrive as notifications, and topics can be subscribed to.
// The token and the scripted messages come from the "messaging" settings; the token is never
// logged or written to disk. State is kept in memory and in messaging.json in the data folder; the
// received messages are appended to messaging.jsonl, one per line.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/services/service_record.h"
#include "engine/services/service_task.h"

namespace snip {

/// One received message.
struct CloudMessage {
    std::string messageId;
    std::string from;
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
    /// Unscaled game seconds at which it was received.
    double receivedAt = 0.0;
};

class CloudMessaging final : public WorldSystem {
  public:
    /// The service of the current world.
    static CloudMessaging& DefaultInstance();

    /// Raised with the registration token, once, "token_delay_seconds" after Initialize.
    Event<const std::string&> TokenReceived;
    /// Raised for every message that arrives.
    Event<const CloudMessage&> MessageReceived;

    /// Starts the service: schedules the token (when the settings give one) and the settings'
    /// scripted messages. Later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return initialized; }
    /// True once TokenReceived was raised.
    bool TokenDelivered() const { return tokenDelivered; }

    /// Subscribes to a topic (1 to 900 of the characters A-Z a-z 0-9 - _ . ~ %); an invalid name
    /// faults with a warning. `done` runs on the main thread at the next dispatch.
    void SubscribeAsync(const std::string& topic, std::function<void(const TaskResult&)> done = nullptr);
    void UnsubscribeAsync(const std::string& topic, std::function<void(const TaskResult&)> done = nullptr);
    /// Topics subscribed to now.
    const std::set<std::string>& Topics() const { return topics; }

    /// Makes a message arrive at the next dispatch, as a push would (tests, the runner). Ignored
    /// with a warning before Initialize, as a device without a registration gets nothing.
    void Receive(CloudMessage message);
    /// Messages received so far, oldest first.
    const std::vector<CloudMessage>& Received() const { return received; }

  private:
    /// Replaces messaging.json with the state (not the messages).
    void Persist();
    /// Adds one received message to messaging.jsonl.
    void AppendMessage(const CloudMessage& m);
    double Now() const;

    JsonLinesFile messageLog{"messaging.jsonl"};

    bool initialized = false;
    bool tokenDelivered = false;
    std::set<std::string> topics;
    std::vector<CloudMessage> received;
    uint64_t nextMessage = 1;
};

}  // namespace snip
