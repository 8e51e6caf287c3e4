// Corvik::Storage::Model::Native: the native twins of a score record and of a list of them.
#pragma once

#include "native/corvik/api/CorvikStorage.h"
#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Common/Util/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvik::Storage::Model::Native {

// One native score record: owning when made by MakeNativeScoreModel, borrowing when made by
// RefNativeScoreModel (an element of a native list, which stays the list's).
//
// One getter and one setter per field of the score table (ID(), SetID(v), Username(), ...,
// OnlineID()), in the field order of CORVIK_SCORE_FIELDS: ID int64, the texts as std::string,
// Score and the counts int32, ScoreAccuracy double, PlayedAt, CreatedAt and UpdatedAt as
// DateTimeOffset (stored as UTC "yyyy-MM-dd HH:mm:ss": written cut to the second, read back at
// offset 0; a stored text of another form throws FormatException "Invalid SQL datetime format: ...").
class NativeScoreModel : public Common::Native::DisposableNativeObject {
public:
    // A new empty record.
    static std::unique_ptr<NativeScoreModel> MakeNativeScoreModel();
    // A record handed over by the store; owned.
    static std::unique_ptr<NativeScoreModel> MakeNativeScoreModel(void* pointer);
    // An element of a native list; borrowed.
    static std::unique_ptr<NativeScoreModel> RefNativeScoreModel(void* pointer);

#define CORVIK_NATIVE_SCORE_PROPERTY(Name, type)                                                             \
    type Name() const;                                                                                       \
    void Set##Name(const type& value) const;
#define CORVIK_NATIVE_SCORE_INT64(Name, column) CORVIK_NATIVE_SCORE_PROPERTY(Name, std::int64_t)
#define CORVIK_NATIVE_SCORE_TEXT(Name, column) CORVIK_NATIVE_SCORE_PROPERTY(Name, std::string)
#define CORVIK_NATIVE_SCORE_INT32(Name, column) CORVIK_NATIVE_SCORE_PROPERTY(Name, std::int32_t)
#define CORVIK_NATIVE_SCORE_DOUBLE(Name, column) CORVIK_NATIVE_SCORE_PROPERTY(Name, double)
#define CORVIK_NATIVE_SCORE_TIME(Name, column)                                                               \
    CORVIK_NATIVE_SCORE_PROPERTY(Name, Common::Util::DateTimeOffset)
    CORVIK_SCORE_FIELDS(CORVIK_NATIVE_SCORE_INT64, CORVIK_NATIVE_SCORE_TEXT, CORVIK_NATIVE_SCORE_INT32,
                        CORVIK_NATIVE_SCORE_DOUBLE, CORVIK_NATIVE_SCORE_TIME)
#undef CORVIK_NATIVE_SCORE_PROPERTY
#undef CORVIK_NATIVE_SCORE_INT64
#undef CORVIK_NATIVE_SCORE_TEXT
#undef CORVIK_NATIVE_SCORE_INT32
#undef CORVIK_NATIVE_SCORE_DOUBLE
#undef CORVIK_NATIVE_SCORE_TIME

    NativeScoreModel(void* pointer, bool isEnabledDispose);
};

// A native list of score records returned by a chart query; owned. The element count is asked
// of the native side once and then kept.
class NativeScoreList : public Common::Native::DisposableNativeObject {
public:
    static std::unique_ptr<NativeScoreList> MakeScoreList(void* pointer);
    explicit NativeScoreList(void* pointer);

    std::uint64_t Count() const;
    std::uint64_t Length() const { return Count(); }
    // Asks the native side.
    std::uint64_t GetSize() const;
    // The element at index, borrowed from the list.
    std::unique_ptr<NativeScoreModel> RefElementAt(std::uint64_t index) const;

private:
    mutable bool lengthGot_ = false;
    mutable std::uint64_t length_ = 0;
};

} // namespace Corvik::Storage::Model::Native
