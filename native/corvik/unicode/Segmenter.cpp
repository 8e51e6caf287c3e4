// Boundary segmentation (words by default) over a copy of the caller's text, in UTF-16 offsets.
#include "native/corvik/api/CorvikUnicode.h"
#include "native/corvik/core/Envelope.h"
#include "native/corvik/unicode/Icu.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>

#include <map>
#include <string>
#include <utility>

using namespace Corvik::Native;

namespace {

// A break iterator with the text it runs over.
class Segmenter : public Object {
public:
    static constexpr Kind kKind = Kind::Segmenter;
    // The text is moved into the member first and only then given to the iterator, because setText
    // keeps a reference to the string instead of copying it. Binding to the parameter would leave
    // the iterator reading a string that is gone once the constructor returns. setText also puts
    // the position at the start.
    Segmenter(std::unique_ptr<icu::BreakIterator> iterator, icu::UnicodeString text)
        : Object(kKind), text_(std::move(text)), iterator_(std::move(iterator)) {
        iterator_->setText(text_);
    }
    icu::BreakIterator& Iterator() { return *iterator_; }
    const icu::UnicodeString& Text() const { return text_; }

private:
    // Declared before iterator_ so that it is destroyed after it, as the iterator refers to this
    // string. It must not be changed or replaced while the iterator is bound to it.
    icu::UnicodeString text_;
    std::unique_ptr<icu::BreakIterator> iterator_;
};

// Maps the kind number to an ICU factory: 0 words, 1 line breaks, 2 sentences, 3 user-perceived
// characters. The numbers are part of the C interface, since CreateOfKind passes them through
// unchanged.
std::unique_ptr<icu::BreakIterator> MakeIterator(const icu::Locale& locale, int32_t kind) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator;
    switch (kind) {
    case 0:
        iterator.reset(icu::BreakIterator::createWordInstance(locale, status));
        break;
    case 1:
        iterator.reset(icu::BreakIterator::createLineInstance(locale, status));
        break;
    case 2:
        iterator.reset(icu::BreakIterator::createSentenceInstance(locale, status));
        break;
    case 3:
        iterator.reset(icu::BreakIterator::createCharacterInstance(locale, status));
        break;
    default:
        Fail(CORVIK_E_INVALID_ARGUMENT, "unknown segmenter kind " + std::to_string(kind));
    }
    CheckIcu(status, "creating a segmenter");
    // Reached only when the status was good, so a null iterator here is reported as lack of memory
    // and not as an ICU error.
    if (!iterator) {
        Fail(CORVIK_E_OUT_OF_MEMORY, "creating a segmenter");
    }
    return iterator;
}

// A new iterator of the locale and kind, cloned from one made once per thread: making one from
// ICU's rules loads and checks them each time, which costs more than segmenting a short text.
std::unique_ptr<icu::BreakIterator> CloneIterator(const char* locale, int32_t kind) {
    // Being per thread, the map needs no lock. The key holds both values, so {"ja", 0} and {"ja",
    // 1} are separate prototypes, and each stays until its thread ends.
    thread_local std::map<std::pair<std::string, int32_t>, std::unique_ptr<icu::BreakIterator>> made;
    const std::string name(TextIn(locale));
    // The lookup inserts a null entry for a new key. If MakeIterator then fails, the entry stays
    // null and the next call tries again, so a failure is not remembered as a result.
    auto& prototype = made[{name, kind}];
    if (!prototype) {
        // An empty name means ICU's root locale, which keeps the result independent of the
        // process's default locale.
        prototype = MakeIterator(name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str()), kind);
    }
    // The clone has a position and text binding of its own, so segmenters of the same locale and
    // kind don't disturb each other. The prototype is never given a text here.
    std::unique_ptr<icu::BreakIterator> iterator(prototype->clone());
    if (!iterator) {
        Fail(CORVIK_E_OUT_OF_MEMORY, "creating a segmenter");
    }
    return iterator;
}

int64_t Create(CorvikHandle* slot, const char* locale, const char* text, int32_t kind) {
    return Guard([&] {
        Out(slot, "slot");
        auto iterator = CloneIterator(locale, kind);
        Emit(slot, std::make_unique<Segmenter>(std::move(iterator), FromUtf8(text)));
    });
}

// Runs one step on the segmenter's iterator and stores the offset it returns. Running off either
// end is not a failure: ICU's DONE, -1, is stored as the boundary. For "ab cd" by words, First
// gives 0, then Next gives 2, 3, 5 and -1.
template <typename Step> int64_t Move(CorvikHandle segmenter, int32_t* boundary, Step step) {
    return Guard([&] {
        auto& self = Expect<Segmenter>(segmenter);
        *Out(boundary, "boundary") = step(self.Iterator());
    });
}

} // namespace

int64_t CorvikUnicodeSegmenterCreate(CorvikHandle* slot, const char* locale, const char* text) {
    return Create(slot, locale, text, 0);
}

int64_t CorvikUnicodeSegmenterCreateOfKind(CorvikHandle* slot, const char* locale, const char* text,
                                           int32_t kind) {
    return Create(slot, locale, text, kind);
}

int64_t CorvikUnicodeSegmenterDestroy(CorvikHandle* slot) {
    return Guard([&] { return DestroyInSlot<Segmenter>(slot); });
}

int64_t CorvikUnicodeSegmenterFirst(CorvikHandle segmenter, int32_t* boundary) {
    return Move(segmenter, boundary, [](icu::BreakIterator& it) { return it.first(); });
}

int64_t CorvikUnicodeSegmenterNext(CorvikHandle segmenter, int32_t* boundary) {
    return Move(segmenter, boundary, [](icu::BreakIterator& it) { return it.next(); });
}

int64_t CorvikUnicodeSegmenterCurrent(CorvikHandle segmenter, int32_t* boundary) {
    // Reads the position without moving it, unlike the other three steps.
    return Move(segmenter, boundary, [](icu::BreakIterator& it) { return it.current(); });
}

int64_t CorvikUnicodeSegmenterPrevious(CorvikHandle segmenter, int32_t* boundary) {
    return Move(segmenter, boundary, [](icu::BreakIterator& it) { return it.previous(); });
}

int64_t CorvikUnicodeSegmenterSubString(CorvikHandle segmenter, CorvikHandle* envelope, int32_t start,
                                        int32_t len) {
    return Guard([&] {
        const auto& self = Expect<Segmenter>(segmenter);
        Out(envelope, "envelope");
        const int64_t length = self.Text().length();
        // The sum is taken in 64 bits because start 2147483647 plus len 1 would overflow int32_t.
        // An empty range at the very end, start equal to the length and len 0, is allowed.
        if (start < 0 || len < 0 || static_cast<int64_t>(start) + len > length) {
            Fail(CORVIK_E_OUT_OF_RANGE, "range " + std::to_string(start) + "+" + std::to_string(len) +
                                            " outside a text of " + std::to_string(length) + " code units");
        }
        // tempSubString aliases the stored text without copying, which is enough because the
        // conversion finishes within this statement. Two neighbouring boundaries give a segment as
        // start and difference: 3 and 5 in "ab cd" are start 3, len 2, giving "cd".
        EmitBytes(envelope, ToUtf8(self.Text().tempSubString(start, len)));
    });
}
