/*
 * Turns a mediation result into info-level log entries. Both public functions first write the same
 * two header lines, then walk networkResponses in list order and make one log call per network.
 * The loaded form spreads a network over several text lines and adds an error only when there is a
 * code, while the failed form keeps it on one line.
 */
#include "sdk/waterfall_log.h"

#include <string>

#include "engine/core/log.h"

namespace Qorvel {
namespace {

// Credentials are what the networks were configured with; the line keeps its shape but says nothing.
constexpr const char* kCredentialsText = "";

void LogHeader(const snip::WaterfallInfo& w) {
    snip::Log::Info("Waterfall Name: " + w.name + " and Test Name: " + w.testName);
    snip::Log::Info("Waterfall latency was: " + std::to_string(w.latencyMillis) + " milliseconds");
}

// Puts ": " between the code's name and the message only when there is text on both sides, so a
// message alone starts without a separator and a response with neither gives an empty string.
std::string ErrorText(const snip::NetworkResponse& r) {
    std::string text = r.errorCode ? snip::AdErrorCodeName(*r.errorCode) : "";
    if (!r.errorMessage.empty()) text += (text.empty() ? "" : ": ") + r.errorMessage;
    return text;
}

}  // namespace

void LogWaterfall(const snip::WaterfallInfo& w) {
    LogHeader(w);
    for (const snip::NetworkResponse& r : w.networkResponses) {
        std::string line = "Network -> " + r.mediatedNetworkName +
                           "\n...adLoadState: " + snip::AdLoadStateName(r.adLoadState) +
                           "\n...latency: " + std::to_string(r.latencyMillis) +
                           " milliseconds\n...credentials: " + kCredentialsText;
        if (r.errorCode) line += "\n...error: " + ErrorText(r);
        snip::Log::Info(line);
    }
}

void LogFailedWaterfall(const snip::WaterfallInfo& w) {
    LogHeader(w);
    for (const snip::NetworkResponse& r : w.networkResponses)
        snip::Log::Info("Network -> " + r.mediatedNetworkName +
                        "...latency: " + std::to_string(r.latencyMillis) +
                        "...credentials: " + kCredentialsText + " milliseconds...error: " + ErrorText(r));
}

}  // namespace Qorvel
