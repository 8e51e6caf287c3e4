// Transliteration by ICU transform id and direction.
#include "native/corvik/api/CorvikUnicode.h"
#include "native/corvik/core/Envelope.h"
#include "native/corvik/unicode/Icu.h"

#include <unicode/translit.h>

using namespace Corvik::Native;

namespace {

// One compiled transform.
class Transliterator : public Object {
public:
    static constexpr Kind kKind = Kind::Transliterator;
    explicit Transliterator(std::unique_ptr<icu::Transliterator> transform)
        : Object(kKind), transform_(std::move(transform)) {}
    const icu::Transliterator& Transform() const { return *transform_; }

private:
    // Owned here and reached only through a const reference, so using a transform can't
    // reconfigure it.
    std::unique_ptr<icu::Transliterator> transform_;
};

} // namespace

int64_t CorvikUnicodeTransliteratorCreate(CorvikHandle* slot, const char* id, int32_t direction) {
    return Guard([&] {
        Out(slot, "slot");
        // Checked before the cast below, so a value such as 2 never becomes a UTransDirection.
        if (direction != UTRANS_FORWARD && direction != UTRANS_REVERSE) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "unknown direction " + std::to_string(direction));
        }
        if (TextIn(id).empty()) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "empty transform id");
        }
        UErrorCode status = U_ZERO_ERROR;
        // createInstance requires this argument for the place of a syntax error. Only the status
        // is used to report failure.
        UParseError parseError{};
        // Reverse asks for the inverse of the named transform: "Latin-Cyrillic" in reverse turns
        // Cyrillic into Latin. The id may also be a chain of transforms separated by semicolons.
        // The pointer is owned at once, so it is released if a check below fails.
        std::unique_ptr<icu::Transliterator> transform(icu::Transliterator::createInstance(
            FromUtf8(id), static_cast<UTransDirection>(direction), parseError, status));
        CheckIcu(status, std::string("transform \"") + id + "\"");
        if (!transform) {
            Fail(CORVIK_E_ICU, std::string("transform \"") + id + "\"");
        }
        Emit(slot, std::make_unique<Transliterator>(std::move(transform)));
    });
}

int64_t CorvikUnicodeTransliteratorDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<Transliterator>(slot); });
}

int64_t CorvikUnicodeTransliteratorTransliterate(CorvikHandle transliterator, CorvikHandle* envelope,
                                                 const char* input) {
    return Guard([&] {
        const auto& self = Expect<Transliterator>(transliterator);
        Out(envelope, "envelope");
        // ICU transliterates in place, so it works on this local UTF-16 copy and the caller's
        // input stays unchanged.
        icu::UnicodeString text = FromUtf8(input);
        // This overload takes no status, so there is nothing to check afterwards. The text can
        // change length: "Latin-ASCII" turns "ß" into "ss", so offsets into the input don't carry
        // over to the output.
        self.Transform().transliterate(text);
        EmitBytes(envelope, ToUtf8(text));
    });
}
