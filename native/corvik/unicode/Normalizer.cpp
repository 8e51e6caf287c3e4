// Unicode normalisation by ICU normaliser name and mode.
#include "native/corvik/api/CorvikUnicode.h"
#include "native/corvik/core/Envelope.h"
#include "native/corvik/unicode/Icu.h"

#include <unicode/normalizer2.h>

using namespace Corvik::Native;

namespace {

// A normaliser instance; ICU owns the instance itself, it is shared and immutable.
class Normalizer : public Object {
public:
    // The constructor passes this tag to Object, while the entry points below name the C++ type in
    // Expect and DestroyInSlot, so tag and class must stay paired.
    static constexpr Kind kKind = Kind::Normalizer;
    explicit Normalizer(const icu::Normalizer2* instance) : Object(kKind), instance_(instance) {}
    const icu::Normalizer2& Instance() const { return *instance_; }

private:
    const icu::Normalizer2* instance_;
};

} // namespace

int64_t CorvikUnicodeNormalizerCreate(CorvikHandle* slot, const char* name, int32_t mode) {
    return Guard([&] {
        Out(slot, "slot");
        // The four UNORM2 modes are consecutive values, 0 to 3, so two comparisons cover them: -1
        // and 4 both fail here, before the cast to the enum.
        if (mode < UNORM2_COMPOSE || mode > UNORM2_COMPOSE_CONTIGUOUS) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "unknown normalisation mode " + std::to_string(mode));
        }
        if (TextIn(name).empty()) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "empty normaliser name");
        }
        UErrorCode status = U_ZERO_ERROR;
        // A null package name selects ICU's own data. The name picks the mapping and the mode its
        // direction: "nfc" with compose gives NFC, with decompose NFD.
        const auto* instance =
            icu::Normalizer2::getInstance(nullptr, name, static_cast<UNormalization2Mode>(mode), status);
        // Has to precede Emit: ICU returns a null instance on failure, and Instance() dereferences
        // the pointer untested.
        CheckIcu(status, std::string("normaliser \"") + name + "\"");
        Emit(slot, std::make_unique<Normalizer>(instance));
    });
}

int64_t CorvikUnicodeNormalizerDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<Normalizer>(slot); });
}

int64_t CorvikUnicodeNormalizerNormalize(CorvikHandle normalizer, CorvikHandle* envelope, const char* text) {
    return Guard([&] {
        const auto& self = Expect<Normalizer>(normalizer);
        Out(envelope, "envelope");
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString result = self.Instance().normalize(FromUtf8(text), status);
        // The result has no meaning when ICU reports an error, so the status is tested before
        // anything reaches the envelope.
        CheckIcu(status, "normalising");
        EmitBytes(envelope, ToUtf8(result));
    });
}
