// Byte and number envelopes: values handed across the C boundary in native memory.
#pragma once

#include "native/corvik/core/Boundary.h"

#include <string>

namespace Corvik::Native {

// A byte string owned by the native side; its data is always followed by one 0 byte.
class BytesEnvelope : public Object {
public:
    static constexpr Kind kKind = Kind::BytesEnvelope;
    explicit BytesEnvelope(std::string data) : Object(kKind), data_(std::move(data)) {}
    const std::string& Data() const { return data_; }

private:
    std::string data_;
};

// One double owned by the native side.
class NumberEnvelope : public Object {
public:
    static constexpr Kind kKind = Kind::NumberEnvelope;
    explicit NumberEnvelope(double value) : Object(kKind), value_(value) {}
    double Value() const { return value_; }

private:
    double value_;
};

// Stores a new byte envelope holding data in the caller's slot (checked for null first).
void EmitBytes(CorvikHandle* slot, std::string data);

} // namespace Corvik::Native
