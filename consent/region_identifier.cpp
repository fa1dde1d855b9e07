/*
 * Settles the player's region in one pass: SetCurrentRegion fetches a short answer,
 * RegionFromAnswer turns it into a region or a reason, and the outcome lands in the static
 * `region` that GetCurrentRegion reads. A missing address, a failed request and an unusable answer
 * lead alike to the device's region, so the callback runs with `region` filled.
 */
#include "consent/region_identifier.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/services/web_request.h"

namespace Qorvel::CMP {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<snip::RegionInfo> RegionIdentifier::RegionFromAnswer(const std::string& answer,
                                                                   std::string& why) {
    size_t first = 0;
    size_t last = answer.size();
    while (first < last && IsBlank(answer[first])) ++first;
    while (last > first && IsBlank(answer[last - 1])) --last;
    // For " IL\r\n" first is 1 and last is 3, which leaves "IL". An answer of blanks only moves
    // first up to last, so the code is empty.
    const std::string code = answer.substr(first, last - first);
    if (code.empty()) {
        why = "The country look-up answered nothing";
        return std::nullopt;
    }
    if (code.size() != 2 || !IsAsciiLetter(code[0]) || !IsAsciiLetter(code[1])) {
        why = "The country look-up's answer (" + std::to_string(answer.size()) +
              " bytes) is no two-letter code";
        return std::nullopt;
    }
    std::optional<snip::RegionInfo> found = snip::RegionInfo::FromCode(code);
    if (!found) why = "The country look-up's answer is no known region code";
    return found;
}

snip::Routine RegionIdentifier::SetCurrentRegion(std::function<void()> OnComplete) {
    std::optional<snip::RegionInfo> found;
    const std::string url = snip::RegionInfo::CountryLookupUrl();
    if (url.empty()) {
        snip::Log::Info("The country look-up has no address (services.json region.ip_country_url)");
    } else {
        snip::WebRequestOptions options = snip::WebRequestOptions::FromSettings();
        options.maxBodyBytes = kMaxAnswerBytes;
        std::unique_ptr<snip::WebRequest> request = snip::WebRequest::Get(url, options);
        // `request` lives in the coroutine's frame and keeps owning the object, so the raw pointer
        // stays valid across the wait.
        snip::WebRequest* r = request.get();
        if (!r->IsDone()) co_await snip::WaitUntil([r] { return r->IsDone(); });
        if (r->result() != snip::WebRequestResult::Success) {
            // The client's error texts name no address.
            snip::Log::Warning(r->error());
        } else {
            std::string why;
            found = RegionFromAnswer(r->text(), why);
            if (!found) snip::Log::Warning(why);
        }
    }
    if (found) {
        region = found;
        snip::Log::Warning("Fetched IP's country");
        const std::string rule(40, '-');
        snip::Log::Info(rule + found->EnglishName() + rule);
    } else {
        region = snip::RegionInfo::CurrentRegion();
        snip::Log::Warning("Couldn't fetch the country IP, using system region");
    }
    // Called after `region` is stored, so the callback can already read the result through
    // GetCurrentRegion.
    if (OnComplete) OnComplete();
}

snip::RegionInfo RegionIdentifier::GetCurrentRegion() {
    // The fallback is not stored: until a look-up has ended, each call asks for the device's
    // region anew.
    return region ? *region : snip::RegionInfo::CurrentRegion();
}

}  // namespace Qorvel::CMP
