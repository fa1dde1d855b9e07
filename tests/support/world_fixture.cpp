/*
 * Builds each test a fresh, identically seeded world.
 */
#include "tests/support/world_fixture.h"

namespace snip::test {

void WorldTest::SetUp() {
    Log::SetConsoleLevel(LogLevel::Warning);
    WorldOptions options;
    options.seed = 12345;
    world = std::make_unique<World>(options);
}

// Without this, log, declared later, would be destroyed before world.
void WorldTest::TearDown() { world.reset(); }

}  // namespace snip::test
