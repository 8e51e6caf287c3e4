// Text services over libCorvik's ICU.
#include "src/Corvik/Unicode/TextServices.h"

#include "src/Common/Native/StringExtension.h"
#include "src/Corvik/Binding/BindingC.h"
#include "src/Corvik/Model/BytesWrapper.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

namespace Corvik::Unicode {

using Binding::BindingC;
using Common::Native::StringExtension;
using Util::ExitCodeUtil;

namespace {

// Wraps libCorvik's normalizer, segmenter, transliterator and comparator handles. The constructors
// create the native object, the methods call it with C-string copies, and negative statuses become
// exceptions. Three classes keep their handle in the base and give it a destroy function;
// StringComparator keeps its own pointer and overrides DisposeUnmanaged instead.
void DestroyNormalizer(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeNormalizerDestroy(slot));
}
void DestroySegmenter(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeSegmenterDestroy(slot));
}
void DestroyTransliterator(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeTransliteratorDestroy(slot));
}

} // namespace

Normalizer::Normalizer(std::string_view name, std::int32_t mode)
    : DisposableNativeObject(nullptr, true, &DestroyNormalizer) {
    const auto nameBytes = StringExtension::CStr(name);
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeNormalizerCreate(PtrSlot(), nameBytes.data(), mode));
}

std::string Normalizer::Normalize(std::string_view text) const {
    const auto bytes = StringExtension::CStr(text);
    void* envelope = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeNormalizerNormalize(NativePtr(), &envelope, bytes.data()));
    return Model::BytesWrapper::TakeString(envelope);
}

Segmenter::Segmenter(std::string_view locale, std::string_view text) : Segmenter(locale, text, Kind::Word) {}

Segmenter::Segmenter(std::string_view locale, std::string_view text, Kind kind)
    : DisposableNativeObject(nullptr, true, &DestroySegmenter) {
    const auto where = StringExtension::CStr(locale);
    const auto bytes = StringExtension::CStr(text);
    // Words have their own entry point; other kinds pass their enum number, so Sentence arrives as
    // 2. Those numbers are therefore part of the native interface.
    if (kind == Kind::Word) {
        ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeSegmenterCreate(PtrSlot(), where.data(), bytes.data()));
    } else {
        ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeSegmenterCreateOfKind(
            PtrSlot(), where.data(), bytes.data(), static_cast<std::int32_t>(kind)));
    }
}

// The boundary travels apart from the status, so a boundary of -1 can mean that none is left
// without being thrown as a failure.
std::int32_t Segmenter::First() const {
    std::int32_t boundary = 0;
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeSegmenterFirst(NativePtr(), &boundary));
    return boundary;
}

// Moves the position kept in the native object, although the method is const. For "Hi you" cut at
// words, First gives 0 and further calls give 2, 3, 6 and then -1.
std::int32_t Segmenter::Next() const {
    std::int32_t boundary = 0;
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeSegmenterNext(NativePtr(), &boundary));
    return boundary;
}

std::int32_t Segmenter::Current() const {
    std::int32_t boundary = 0;
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeSegmenterCurrent(NativePtr(), &boundary));
    return boundary;
}

std::int32_t Segmenter::Previous() const {
    std::int32_t boundary = 0;
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeSegmenterPrevious(NativePtr(), &boundary));
    return boundary;
}

// The second number is a length, not an end: the word between boundaries 3 and 6 is start 3, len
// 3. Both count UTF-16 units, so a character outside the basic plane takes two.
std::string Segmenter::CurrentAndNext(std::int32_t start, std::int32_t len) const {
    void* envelope = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeSegmenterSubString(NativePtr(), &envelope, start, len));
    return Model::BytesWrapper::TakeString(envelope);
}

Transliterator::Transliterator(std::string_view id, UTransDirection direction)
    : DisposableNativeObject(nullptr, true, &DestroyTransliterator) {
    const auto idBytes = StringExtension::CStr(id);
    // The direction crosses as its enum number, 0 for forward and 1 for reverse.
    ExitCodeUtil::ThrowIfFailed(BindingC::UnicodeTransliteratorCreate(PtrSlot(), idBytes.data(),
                                                                      static_cast<std::int32_t>(direction)));
}

std::string Transliterator::Transliterate(std::string_view input) const {
    const auto bytes = StringExtension::CStr(input);
    void* envelope = nullptr;
    ExitCodeUtil::ThrowIfFailed(
        BindingC::UnicodeTransliteratorTransliterate(NativePtr(), &envelope, bytes.data()));
    return Model::BytesWrapper::TakeString(envelope);
}

// Takes over ptr: DisposeUnmanaged later destroys it, so the caller must not destroy it too.
StringComparator::StringComparator(void* ptr) : DisposableNativeObject(nullptr, true), comparatorPtr_(ptr) {}

StringComparator::StringComparator(std::string_view collation) : DisposableNativeObject(nullptr, true) {
    const auto bytes = StringExtension::CStr(collation);
    void* slot = nullptr;
    ExitCodeUtil::ThrowIfFailed(BindingC::StringComparatorCreate(&slot, bytes.data()));
    comparatorPtr_ = slot;
}

// Finalize is called here because, once the base destructor runs, virtual calls no longer reach
// this class's DisposeUnmanaged.
StringComparator::~StringComparator() {
    Finalize();
}

std::int32_t StringComparator::Compare(std::string_view a, std::string_view b) const {
    // The check is explicit because the call below uses comparatorPtr_, not the base's handle.
    ThrowIfDisposed();
    const auto first = StringExtension::CStr(a);
    const auto second = StringExtension::CStr(b);
    // Kept apart from the status, since a negative order is a valid answer: it means a sorts
    // first.
    std::int32_t result = 0;
    ExitCodeUtil::ThrowIfFailed(
        BindingC::StringComparatorCompare(comparatorPtr_, &result, first.data(), second.data()));
    return result;
}

void StringComparator::DisposeUnmanaged() {
    // A null pointer skips the native destroy; the base's own cleanup still follows.
    if (comparatorPtr_ != nullptr) {
        ExitCodeUtil::ThrowIfFailed(BindingC::StringComparatorDestroy(&comparatorPtr_));
    }
    DisposableNativeObject::DisposeUnmanaged();
}

} // namespace Corvik::Unicode
