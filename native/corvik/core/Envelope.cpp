// Byte and number envelopes and their entry points.
#include "native/corvik/core/Envelope.h"

#include "native/corvik/api/CorvikCore.h"

using namespace Corvik::Native;

namespace Corvik::Native {

// Creates byte and number envelopes in native memory, lends out their contents and destroys them.
// A create call puts a new object in the caller's slot, the read calls check the handle's kind
// before touching it, and one destroy call serves both kinds and zeroes the slot.
void EmitBytes(CorvikHandle* slot, std::string data) {
    Out(slot, "envelope");
    Emit(slot, std::make_unique<BytesEnvelope>(std::move(data)));
}

} // namespace Corvik::Native

int64_t CorvikGameModelBytesWrapperCreate(CorvikHandle* slot, const uint8_t* data, uint64_t size) {
    return Guard([&] {
        Out(slot, "slot");
        if (data == nullptr && size != 0) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "null data with a non-zero size");
        }
        // Size 0 takes its own branch because data may then be null, and a string must not be
        // built from a null pointer.
        std::string bytes =
            size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
        Emit(slot, std::make_unique<BytesEnvelope>(std::move(bytes)));
    });
}

int64_t CorvikGameModelBytesWrapperCStr(CorvikHandle envelope, const char** data, uint64_t* size) {
    return Guard([&] {
        // The pointer handed out refers to the envelope's own string, so it is valid only until
        // the envelope is destroyed.
        const auto& bytes = Expect<BytesEnvelope>(envelope);
        *Out(data, "data") = bytes.Data().c_str();
        *Out(size, "size") = bytes.Data().size();
    });
}

int64_t CorvikGameModelNumberWrapperCreate(CorvikHandle* slot, double value) {
    return Guard([&] {
        Out(slot, "slot");
        Emit(slot, std::make_unique<NumberEnvelope>(value));
    });
}

int64_t CorvikGameModelNumberWrapperValue(CorvikHandle envelope, double* value) {
    return Guard([&] { *Out(value, "value") = Expect<NumberEnvelope>(envelope).Value(); });
}

int64_t CorvikGameModelDataEnvelopDestroy(CorvikHandle* slot) {
    return Guard([&] {
        Out(slot, "slot");
        if (*slot == nullptr) {
            return;
        }
        // Expect accepts a single kind, so the two allowed ones are compared by hand.
        const auto kind = Object::KindOf(*slot);
        if (kind != Kind::BytesEnvelope && kind != Kind::NumberEnvelope) {
            Fail(CORVIK_E_INVALID_ARGUMENT, "not an envelope");
        }
        auto* object = static_cast<Object*>(*slot);
        *slot = nullptr;
        delete object;
    });
}
