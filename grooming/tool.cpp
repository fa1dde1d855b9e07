#include "grooming/tool.h"

namespace snipwell {

Tool::~Tool() = default;

}  // namespace snipwell
