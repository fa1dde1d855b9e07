/*
 * Clears reminders while the game is in use and leaves one scheduled when the component is
 * destroyed. Start and a return from the background share ClearReminders, while OnDestroy builds
 * the notification and hands it to the same service.
 */
#include "grooming/local_notification_script.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace snipwell {

snip::LocalNotification LocalNotificationScript::Reminder() {
    snip::LocalNotification n;
    n.title = kTitle;
    n.text = NOTIFICATION_MESSAGE_1;
    n.color = snip::Color(1.0f, 1.0f, 1.0f, 1.0f);
    n.largeIcon = kIcon;
    n.smallIcon = kIcon;
    return n;
}

// The component's own world, not the current one: at shutdown the world being torn down may no
// longer be the newest.
snip::LocalNotifications* LocalNotificationScript::Service() const {
    snip::World* w = gameObject()->world();
    // Null without a world, so both users of the service test for it and do nothing.
    return w ? &w->GetSystem<snip::LocalNotifications>() : nullptr;
}

void LocalNotificationScript::ClearReminders() {
    snip::LocalNotifications* service = Service();
    if (!service) return;
    // Two separate steps: the first drops reminders still waiting to fire, the second removes
    // those already on display.
    service->CancelAllNotifications();
    service->ClearShownNotifications();
}

void LocalNotificationScript::Start() {
    ClearReminders();
}

void LocalNotificationScript::OnApplicationPause(bool pause) {
    snip::Log::Info(std::string("Notification Script Pause Status: ") + (pause ? "True" : "False"));
    if (!pause) ClearReminders();
}

void LocalNotificationScript::OnDestroy() {
    if (snip::LocalNotifications* service = Service())
        service->ScheduleNotification(Reminder(), kReminderDelayMilliseconds);
}

}  // namespace snipwell
