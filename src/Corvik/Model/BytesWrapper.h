// Corvik::Model::BytesWrapper: a native byte envelope of libCorvik.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvik::Model {

// Owns (or, made with isEnabledDispose false, hands to a native receiver) one byte envelope.
class BytesWrapper : public Common::Native::DisposableNativeObject {
public:
    // Adopts an envelope a native call returned; the wrapper owns it.
    explicit BytesWrapper(void* handle);
    // A new envelope of the UTF-8 bytes of data, without a terminator.
    BytesWrapper(std::string_view data, bool isEnabledDispose);

    // The bytes as text (no terminator looked for); empty for an empty envelope.
    std::string GetString() const;
    // A copy of the bytes.
    std::vector<std::uint8_t> GetBytes() const;
    // Empty when the handle is zero, without a native call; else GetString().
    std::string ToString() const;

    // The text, respectively the bytes, of an envelope a native call returned, which is destroyed
    // right after (also when reading fails).
    static std::string TakeString(void* handle);
    static std::vector<std::uint8_t> TakeBytes(void* handle);

    // The destroy step of both envelope kinds: CorvikGameModelDataEnvelopDestroy, status checked.
    static void DestroyEnvelope(void** slot);

private:
    std::string_view View() const;
};

} // namespace Corvik::Model
