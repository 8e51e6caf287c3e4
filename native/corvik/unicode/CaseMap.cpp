// Locale-aware lower- and upper-casing.
#include "native/corvik/api/CorvikUnicode.h"
#include "native/corvik/core/Envelope.h"
#include "native/corvik/unicode/Icu.h"

#include <unicode/locid.h>

using namespace Corvik::Native;

namespace {

// Changes the case of UTF-8 text by a locale's rules: MapCase decodes it, applies the caller's
// mapping in place and emits the result as UTF-8. The length can change, as when "ß" becomes "SS"
// in upper case.
template <typename Map>
int64_t MapCase(CorvikHandle* envelope, const char* locale, const char* data, Map map) {
    return Guard([&] {
        Out(envelope, "envelope");
        // A null name would make ICU use the process's default locale, so the root locale is
        // chosen explicitly. The locale matters: "I" lowers to "i" in root but to "ı" in Turkish.
        const icu::Locale where = TextIn(locale).empty() ? icu::Locale::getRoot() : icu::Locale(locale);
        icu::UnicodeString text = FromUtf8(data);
        map(text, where);
        EmitBytes(envelope, ToUtf8(text));
    });
}

} // namespace

int64_t CorvikUnicodeCaseMapToLower(CorvikHandle* envelope, const char* locale, const char* data) {
    return MapCase(envelope, locale, data,
                   [](icu::UnicodeString& text, const icu::Locale& where) { text.toLower(where); });
}

int64_t CorvikUnicodeCaseMapToUpper(CorvikHandle* envelope, const char* locale, const char* data) {
    return MapCase(envelope, locale, data,
                   [](icu::UnicodeString& text, const icu::Locale& where) { text.toUpper(where); });
}
