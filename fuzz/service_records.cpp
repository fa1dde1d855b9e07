// The stand-ins' own records read back at the next start: notifications.json, the pending and
// shown local notifications. Whatever the file holds, the service starts (keeping an unreadable
// file aside), works, and what it writes reads back as what it had.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/world.h"
#include "engine/services/local_notifications.h"
#include "engine/services/service_settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    snip::ServiceSettings::Reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snipwell::fuzz::WriteFile(snipwell::fuzz::DataDir() / "notifications.json", snipwell::fuzz::Text(data, size));
    size_t pending = 0;
    size_t shown = 0;
    {
        snip::World world;
        snip::LocalNotifications& notifications = world.GetSystem<snip::LocalNotifications>();
        snip::LocalNotification content;
        content.title = "Come back";
        snipwell::fuzz::Expect(notifications.ScheduleNotification(content, 0) > 0,
                               "a notification was refused an id");
        world.StepFrames(2);
        pending = notifications.Pending().size();
        shown = notifications.Shown().size();
    }
    {
        snip::World world;
        const snip::LocalNotifications& notifications = world.GetSystem<snip::LocalNotifications>();
        snipwell::fuzz::Expect(notifications.Pending().size() == pending && notifications.Shown().size() == shown,
                               "the notifications written are not the ones read back");
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(snipwell::fuzz::DataDir(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    return 0;
}
