// Common::Components::Vector3Adapter: a 3-vector behind a callback, so that tweens can drive any 3-vector.
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <utility>

namespace Common::Components {

// Holds a value written through Value and hands each write to the setter.
// The value starts at (0, 0, 0) and is never read back from the target.
class Vector3Adapter {
public:
    explicit Vector3Adapter(std::function<void(Engine::Vector3)> setter) : setter_(std::move(setter)) {}

    Engine::Vector3 Value() const { return underlayValue_; }
    void SetValue(Engine::Vector3 value) {
        underlayValue_ = value;
        if (setter_)
            setter_(value);
    }

private:
    std::function<void(Engine::Vector3)> setter_;
    Engine::Vector3 underlayValue_{0, 0, 0};
};

} // namespace Common::Components
