#include "game/kid_female.h"

namespace snipwell {

KidFemale::~KidFemale() = default;

}  // namespace snipwell
