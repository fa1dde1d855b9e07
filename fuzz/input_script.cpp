// The headless runner's input scripts (--input FILE), written by people: a script the runner
// cannot use is refused with the line at fault; one it accepts is fed to a run to its end.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "app/input_script.h"
#include "engine/core/input.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    snipwell::app::InputScript script;
    std::string error;
    if (!script.Parse(snipwell::fuzz::Text(data, size), error)) {
        snipwell::fuzz::Expect(!error.empty() && script.StepCount() == 0, "a refused script has no reason or keeps steps");
        return 0;
    }
    // Everything at once: the queue takes every step that is due by the end of time.
    snip::InputQueue queue;
    snip::InputFrame frame;
    script.Feed(std::numeric_limits<double>::infinity(), queue);
    queue.BuildFrame(frame);
    snipwell::fuzz::Expect(script.Finished(), "a script fed to the end of time has steps left");
    return 0;
}
