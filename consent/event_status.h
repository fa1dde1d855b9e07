#pragma once
// What the consent manager last told its listeners; the record keeps it by name.

#include <cstdint>

namespace Qorvel::CMP {

enum class EventStatus : int32_t {
    tcloaded = 0,
    cmpuishown = 1,
    useractioncomplete = 2,
};

/// "tcloaded", "cmpuishown" or "useractioncomplete".
const char* EventStatusName(EventStatus status);

}  // namespace Qorvel::CMP
