// The one parser every reader of outside text goes through: it never throws, refuses nesting past
// its limit before parsing, and what it accepts prints back to a text it accepts as the same value.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/json_text.h"
#include "fuzz/fuzz_support.h"

using snipwell::fuzz::Expect;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    snipwell::fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = snipwell::fuzz::Text(data, size);
    nlohmann::json value;
    snip::JsonTextError error;
    const bool parsed = snip::ParseJsonText(text, value, &error);
    nlohmann::ordered_json ordered;
    Expect(snip::ParseJsonText(text, ordered) == parsed, "the two JSON types disagree on a text");
    if (!parsed) {
        Expect(value.is_null() && !error.what.empty() && !error.brief.empty(), "a refusal without its reason");
        return 0;
    }
    Expect(snip::JsonDepthWithin(text, snip::kJsonMaxDepth), "a text nested too deep was parsed");
    nlohmann::json again;
    Expect(snip::ParseJsonText(value.dump(), again), "a parsed value prints as a text that does not parse");
    Expect(again == value, "a parsed value prints as another value");
    return 0;
}
