#pragma once
// One trimmer offered in the training centre: designer values only.

#include <cstdint>
#include <string>

#include "engine/ui/sprite.h"

namespace snipwell {

struct TrimmerData {
    int32_t ID = 0;
    std::string TrimmerName;
    int32_t UnlockPrice = 0;
    snip::Sprite TrimmerSprite;
};

}  // namespace snipwell
