// Sonvare::Native::TextObject: a native text handed to the caller (JSON, error texts).
#pragma once

#include "native/sonvare/core/Boundary.h"

#include <string>

namespace Sonvare::Native {

// UTF-8 bytes kept with a closing NUL until the caller destroys the handle.
class TextObject : public Object {
public:
    static constexpr Kind ObjectKind = Kind::Text;
    explicit TextObject(std::string text) : Object(ObjectKind), text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

} // namespace Sonvare::Native
