// The browser build's stand-ins for what emscripten's libc++ lacks, run under Node by
// `scripts/web test`: numbers written by to_chars read back as the same value through
// from_chars (the saves and the remote values go through them), from_chars takes only the
// standard's subject sequence, and atomic<shared_ptr> swaps as the standard's does.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <system_error>

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
    if (!ok) {
        ++failures;
        std::printf("FAIL  %s\n", what.c_str());
    }
}

template <typename T>
std::string Write(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("<error>");
}

template <typename T>
void RoundTrip(T v, const char* expected) {
    const std::string text = Write(v);
    T back{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    Check(r.ec == std::errc() && r.ptr == text.data() + text.size() && back == v,
          "round trip of " + text + " (" + std::to_string(static_cast<double>(v)) + ")");
    if (expected) Check(text == expected, "to_chars wrote " + text + ", not " + expected);
}

void Reads(const char* text, std::errc ec, size_t used, double value) {
    double v = -1.0;
    auto r = std::from_chars(text, text + std::strlen(text), v);
    // A value out of range still consumes its text; an invalid one nothing.
    Check(r.ec == ec && static_cast<size_t>(r.ptr - text) == used && (ec != std::errc() || v == value),
          std::string("from_chars of \"") + text + "\"");
}

}  // namespace

int main() {
    // Shortest forms, as the standard's to_chars writes them.
    RoundTrip(0.1, "0.1");
    RoundTrip(0.1f, "0.1");
    RoundTrip(1.0, "1");
    RoundTrip(-2.5, "-2.5");
    RoundTrip(100.0, "100");
    RoundTrip(1e20, "1e+20");
    RoundTrip(1e-5, "1e-05");
    RoundTrip(123456789.0, "123456789");
    RoundTrip(0.30000000000000004, "0.30000000000000004");
    RoundTrip(7.038531e-26f, nullptr);
    RoundTrip(std::numeric_limits<double>::max(), nullptr);
    RoundTrip(std::numeric_limits<double>::denorm_min(), nullptr);
    RoundTrip(std::numeric_limits<float>::max(), nullptr);
    RoundTrip(-0.0, "-0");
    // Many values round the trip.
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const double d = std::bit_cast<double>(x);
        if (std::isfinite(d)) RoundTrip(d, nullptr);
        const float f = std::bit_cast<float>(static_cast<uint32_t>(x >> 32));
        if (std::isfinite(f)) RoundTrip(f, nullptr);
    }
    Check(Write(std::numeric_limits<double>::infinity()) == "inf", "infinity");
    char tiny[2];
    Check(std::to_chars(tiny, tiny + 2, 0.125).ec == std::errc::value_too_large, "a short buffer");

    // The subject sequence only.
    Reads("1.5", std::errc(), 3, 1.5);
    Reads("-3e2x", std::errc(), 4, -300.0);
    Reads(" 1", std::errc::invalid_argument, 0, 0);
    Reads("+1", std::errc::invalid_argument, 0, 0);
    Reads("", std::errc::invalid_argument, 0, 0);
    Reads("x", std::errc::invalid_argument, 0, 0);
    Reads("0x10", std::errc(), 1, 0.0);
    Reads("1e999", std::errc::result_out_of_range, 5, 0);
    Reads("1e-999", std::errc::result_out_of_range, 6, 0);
    Reads("4e-320", std::errc(), 6, 4e-320);  // subnormal
    Reads("0e-999", std::errc(), 6, 0.0);
    {
        // Only the given range is read, even when more digits follow in memory.
        const char text[] = "12345";
        double v = 0;
        auto r = std::from_chars(text, text + 2, v);
        Check(r.ec == std::errc() && v == 12.0 && r.ptr == text + 2, "from_chars stops at the range's end");
    }

    // atomic<shared_ptr>: compare_exchange succeeds only with the stored pointer itself.
    std::atomic<std::shared_ptr<const int>> a{std::make_shared<const int>(1)};
    std::shared_ptr<const int> seen = a.load();
    Check(a.compare_exchange_strong(seen, std::make_shared<const int>(2)) && *a.load() == 2, "exchange from the stored value");
    std::shared_ptr<const int> other = std::make_shared<const int>(2);
    Check(!a.compare_exchange_weak(other, std::make_shared<const int>(3)) && other == a.load() && *a.load() == 2,
          "no exchange from another pointer; expected updated");
    a.store(nullptr);
    Check(a.load() == nullptr, "store");

    std::printf(failures ? "library checks: %d failed\n" : "library checks: all passed\n", failures);
    return failures ? 1 : 0;
}
