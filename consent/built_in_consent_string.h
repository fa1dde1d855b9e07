#pragma once
// The consent string built into the consent record. It is published as the record's consent
// string whatever the player chooses (the choices travel in the parsed lists and in the
// framework's own keys): a core segment that states no consent at all, from CMP 177 for the
// publisher country "IS", and a segment disclosing 792 of the vendor ids up to 1142. It is made
// by our encoder from these values when first asked for, not kept as a text.

#include <string>

#include "consent/tc_string.h"

namespace Qorvel::CMP {

/// The values of the built-in string.
TCStringData BuiltInConsentStringData();

/// The 240 characters of the built-in string (computed once).
const std::string& BuiltInConsentString();

}  // namespace Qorvel::CMP
