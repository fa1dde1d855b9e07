#pragma once
// What both request clients (libcurl's, and the browser's fetch in the web build) check before
// they fetch anything.

#include <string>

namespace snip::detail {

/// Why `url` is not fetched: the error text of the request, which fails as a connection error
/// (a refused address is logged, never the address itself); empty when it may be fetched.
std::string RefusedAddress(const std::string& url);

}  // namespace snip::detail
