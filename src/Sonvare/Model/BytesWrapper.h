// Sonvare::Model::BytesWrapper: a text handed out by libSonvare (JSON, error texts).
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"

#include <string>

namespace Sonvare::Model {

// Owns one native text handle and reads it as UTF-8.
class BytesWrapper : public Common::Native::DisposableNativeObject {
public:
    // Takes ownership of a text handle (null is allowed and reads as nothing).
    explicit BytesWrapper(void* handle);
    ~BytesWrapper() override;

    // The text; "" for a count of 0. Raises "Sonvare Error: {0}" for a negative status.
    std::string GetValue() const;
    std::string Value() const { return GetValue(); }
    std::string ToString() const { return GetValue(); }
};

} // namespace Sonvare::Model
