// Common::Native::INativePtrHolder: anything that carries a native handle.
#pragma once

namespace Common::Native {

// An object that wraps one native handle of libCorvik or libSonvare.
class INativePtrHolder {
public:
    virtual ~INativePtrHolder() = default;
    // The pointer-sized native handle (null for none).
    virtual void* NativePtr() const = 0;

protected:
    INativePtrHolder() = default;
    INativePtrHolder(const INativePtrHolder&) = default;
    INativePtrHolder& operator=(const INativePtrHolder&) = default;
};

} // namespace Common::Native
