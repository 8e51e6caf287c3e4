// Findrel::Storage::Native: the native twins of a token, of a posting and of a list of postings.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Findrel::Storage::Native {

// One native token record: owning when made by MakeNativeTokenEntity, borrowing when made by
// RefNativeTokenEntity.
class NativeTokenEntity : public Common::Native::DisposableNativeObject {
public:
    // A new empty record.
    static std::unique_ptr<NativeTokenEntity> MakeNativeTokenEntity();
    // A record handed over by the store; owned.
    static std::unique_ptr<NativeTokenEntity> MakeNativeTokenEntity(void* pointer);
    // A record that stays someone else's.
    static std::unique_ptr<NativeTokenEntity> RefNativeTokenEntity(void* pointer);
    NativeTokenEntity(void* pointer, bool isEnabledDispose);

    std::int64_t ID() const;
    void SetID(std::int64_t value) const;
    std::string Content() const;
    void SetContent(std::string_view value) const;
};

// One native posting record: owning when made by MakeNativeDocumentTokenEntity, borrowing when
// made by RefNativeDocumentTokenEntity (an element of a native list, which stays the list's).
class NativeDocumentTokenEntity : public Common::Native::DisposableNativeObject {
public:
    static std::unique_ptr<NativeDocumentTokenEntity> MakeNativeDocumentTokenEntity();
    static std::unique_ptr<NativeDocumentTokenEntity> MakeNativeDocumentTokenEntity(void* pointer);
    static std::unique_ptr<NativeDocumentTokenEntity> RefNativeDocumentTokenEntity(void* pointer);
    NativeDocumentTokenEntity(void* pointer, bool isEnabledDispose);

    std::int64_t ID() const;
    void SetID(std::int64_t value) const;
    std::int64_t TokenID() const;
    void SetTokenID(std::int64_t value) const;
    std::string DocumentID() const;
    void SetDocumentID(std::string_view value) const;
    std::int32_t StartPosition() const;
    void SetStartPosition(std::int32_t value) const;
    std::int32_t EndPosition() const;
    void SetEndPosition(std::int32_t value) const;
};

// A native list of postings returned by a token lookup; owned. The element count is asked of the
// native side once and then kept.
class NativeDocumentTokenList : public Common::Native::DisposableNativeObject {
public:
    static std::unique_ptr<NativeDocumentTokenList> MakeDocumentTokenEntityList(void* pointer);
    explicit NativeDocumentTokenList(void* pointer);

    std::uint64_t Count() const;
    std::uint64_t Length() const { return Count(); }
    // Asks the native side.
    std::uint64_t GetSize() const;
    // The element at index, borrowed from the list.
    std::unique_ptr<NativeDocumentTokenEntity> RefElementAt(std::uint64_t index) const;

private:
    mutable bool lengthGot_ = false;
    mutable std::uint64_t length_ = 0;
};

} // namespace Findrel::Storage::Native
