#pragma once
// The next-day reminder. When the game starts and whenever it comes back from the background,
// every reminder is cancelled and the shown ones are cleared; when the component is destroyed
// (the game shuts down) one reminder is scheduled for 24 hours later. Going to the background
// schedules nothing, so a player who opens the game every day never sees one.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/services/local_notifications.h"

namespace snipwell {

class LocalNotificationScript : public snip::Behaviour {
  public:
    /// The reminder's text.
    static constexpr const char* NOTIFICATION_MESSAGE_1 =
        "Clients are waiting ! Get back and make it a 5 Star Salon";
    /// The reminder's title.
    static constexpr const char* kTitle = "Snipwell";
    /// The icon resource used as both the large and the small icon.
    static constexpr const char* kIcon = "notification_icon";
    /// How long after the shutdown the reminder shows: 24 hours.
    static constexpr int64_t kReminderDelayMilliseconds = 86'400'000;

    /// The reminder as it is scheduled: title, message, a white background and the icons.
    static snip::LocalNotification Reminder();

    /// The first frame: clears every reminder.
    void Start() override;
    /// Logs the new pause state; coming back (false) clears every reminder.
    void OnApplicationPause(bool pause) override;
    /// Schedules the reminder.
    void OnDestroy() override;

  private:
    snip::LocalNotifications* Service() const;
    void ClearReminders();
};

}  // namespace snipwell
