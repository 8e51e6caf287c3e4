// Collation of texts by an ICU locale or collation identifier.
#include "native/corvik/api/CorvikUnicode.h"
#include "native/corvik/unicode/Icu.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

using namespace Corvik::Native;

namespace {

// One collator; comparing is safe from several threads at once.
class Comparator : public Object {
public:
    static constexpr Kind kKind = Kind::Comparator;
    explicit Comparator(std::unique_ptr<icu::Collator> collator)
        : Object(kKind), collator_(std::move(collator)) {}
    const icu::Collator& Collator() const { return *collator_; }

private:
    // Sole owner of the collator, which createInstance hands over to its caller.
    std::unique_ptr<icu::Collator> collator_;
};

// Wraps the text for ICU with an explicit length and no copy, so the piece is valid only as long
// as the caller's text.
icu::StringPiece Piece(const char* text) {
    const std::string_view view = TextIn(text);
    return icu::StringPiece(view.data(), static_cast<int32_t>(view.size()));
}

} // namespace

int64_t CorvikStringComparatorCreate(CorvikHandle* slot, const char* collation) {
    return Guard([&] {
        Out(slot, "slot");
        // Empty text selects the root collation. Other text goes to ICU whole, so keywords work
        // too, as in "de@collation=phonebook".
        const icu::Locale where = TextIn(collation).empty() ? icu::Locale::getRoot() : icu::Locale(collation);
        // The Locale constructor takes no status argument, so a malformed identifier shows only as
        // a bogus locale and has to be asked for.
        if (where.isBogus()) {
            Fail(CORVIK_E_INVALID_ARGUMENT,
                 std::string("malformed collation identifier \"") + collation + "\"");
        }
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(where, status));
        // Goes through TextIn again because the empty identifier also reaches this line, whereas
        // the message above is built only for a non-empty one.
        CheckIcu(status, std::string("collator \"") + std::string(TextIn(collation)) + "\"");
        if (!collator) {
            Fail(CORVIK_E_ICU, "collator");
        }
        Emit(slot, std::make_unique<Comparator>(std::move(collator)));
    });
}

int64_t CorvikStringComparatorDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<Comparator>(slot); });
}

int64_t CorvikStringComparatorCompare(CorvikHandle comparator, int32_t* result, const char* a,
                                      const char* b) {
    return Guard([&] {
        const auto& self = Expect<Comparator>(comparator);
        Out(result, "result");
        UErrorCode status = U_ZERO_ERROR;
        // Compares the UTF-8 directly, without building UTF-16 strings. The order is -1, 0 or 1:
        // under the root collation "a" against "B" gives -1, although the byte of "a" is the
        // larger. 0 means equal at the collator's strength, not necessarily identical bytes.
        const UCollationResult order = self.Collator().compareUTF8(Piece(a), Piece(b), status);
        // Tested before the order is stored, so a failed comparison doesn't pass for a real
        // answer.
        CheckIcu(status, "comparing");
        *result = order;
    });
}
