// Helpers shared by the ICU text services: status checks and UTF-8 conversions.
#pragma once

#include "native/corvik/core/Boundary.h"

#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <string>
#include <string_view>

namespace Corvik::Native {

// Fails with CORVIK_E_ICU when status is a failure, naming what was attempted.
void CheckIcu(UErrorCode status, std::string_view what);

// UTF-8 in (null reads as empty; invalid sequences become U+FFFD) and out.
icu::UnicodeString FromUtf8(const char* text);
std::string ToUtf8(const icu::UnicodeString& text);

} // namespace Corvik::Native
