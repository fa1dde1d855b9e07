#pragma once
// The device's local notifications: schedule one after a delay, cancel every scheduled one, clear
// the shown ones. A notification "fires" (moves to the shown list) once its delay has passed in
// unscaled game time while the game runs; otherwise it stays listed as pending. Both lists live
// in memory and in notifications.json in the data folder, which is read back at the next start
// (pending ones from an earlier run are listed but never fire: that run's clock is gone).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/services/service_record.h"

namespace snip {

/// What a notification shows.
struct LocalNotification {
    std::string title;
    std::string text;
    /// Background colour, channels 0..1.
    Color color = Color::White();
    /// Icon resource names.
    std::string smallIcon;
    std::string largeIcon;
};

struct ScheduledNotification {
    /// Positive and unique among the listed notifications, across runs (0 for one read back
    /// without a usable id).
    int id = 0;
    LocalNotification content;
    int64_t delayMilliseconds = 0;
    /// Unscaled game seconds of scheduling and of the moment it fires.
    double scheduledAt = 0.0;
    double dueAt = 0.0;
    /// Read back from an earlier run's file; it never fires in this run.
    bool fromPreviousRun = false;
};

struct ShownNotification {
    int id = 0;
    LocalNotification content;
    /// Unscaled game seconds; -1 when shown in an earlier run.
    double shownAt = 0.0;
};

/// One thing the service did.
struct NotificationEvent {
    double time = 0.0;
    /// "scheduled", "refused", "shown", "cancelled_all", "cleared_shown".
    std::string what;
    int id = 0;
};

class LocalNotifications final : public WorldSystem {
  public:
    /// The service of the current world; made on first use, reading notifications.json.
    static LocalNotifications& DefaultInstance();

    LocalNotifications();

    /// Schedules `content` to show `delayMilliseconds` from now (negative as 0). Returns its id,
    /// or 0 when the "notifications.permission" setting is false (the player refused them).
    int ScheduleNotification(const LocalNotification& content, int64_t delayMilliseconds);
    /// Removes every pending notification.
    void CancelAllNotifications();
    /// Removes every shown notification from the list.
    void ClearShownNotifications();

    const std::vector<ScheduledNotification>& Pending() const { return pending; }
    const std::vector<ShownNotification>& Shown() const { return shown; }
    const std::vector<NotificationEvent>& Records() const { return records; }

    /// Fires the pending notifications that are due, earliest first.
    void AfterUpdate() override;

  private:
    double Now() const;
    /// The next free id, from nextId on; ids wrap to 1 after the largest int.
    int TakeId();
    void Record(const std::string& what, int id);
    void Persist();
    void Load();
    void LoadState(const nlohmann::json& state);

    std::vector<ScheduledNotification> pending;
    std::vector<ShownNotification> shown;
    std::vector<NotificationEvent> records;
    int nextId = 1;
};

}  // namespace snip
