#include "game/client.h"

#include "engine/core/world.h"
#include "game/loop_threshold_listener.h"

namespace snipwell {

Client::~Client() = default;

snipwell::TaskDetails* Client::CurrentTaskDetails() {
    if (currentTask < 0 || static_cast<size_t>(currentTask) >= Task.size()) return nullptr;
    return &Task[static_cast<size_t>(currentTask)];
}

const snipwell::TaskDetails* Client::CurrentTaskDetails() const {
    return const_cast<Client*>(this)->CurrentTaskDetails();
}

void Client::SetTrimmerSize() {
    snip::World* world = gameObject()->world();
    // Collected first: a listener may create or destroy objects while it re-reads.
    std::vector<snip::Handle<snip::Component>> listeners;
    for (LoopThresholdListener* l : world->FindObjectsOfType<LoopThresholdListener>())
        if (auto* c = dynamic_cast<snip::Component*>(l)) listeners.emplace_back(c);
    for (const auto& h : listeners)
        if (auto* l = dynamic_cast<LoopThresholdListener*>(h.Get())) l->SetLoopThreshold();
}

}  // namespace snipwell
