// The native Veximg image: a copy of the container with its payloads decoded on first need.
#pragma once

#include "native/corvik/images/Av1Planes.h"
#include "native/corvik/images/VeximgContainer.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Corvik::Native {

inline constexpr Kind kVeximgKind = Kind::Veximg;

// One container; its decoders are made once, under the image's lock, and live as long as it.
class VeximgImage : public Object {
public:
    static constexpr Kind kKind = kVeximgKind;
    VeximgImage(const uint8_t* data, uint64_t size);

    const VeximgLayout& Layout() const { return layout_; }
    // The decoded colour payload.
    const Av1Planes& Colour();
    // The decoded transparency payload; CORVIK_E_NOT_FOUND without one.
    const Av1Planes& Alpha();
    // Both payloads, decoded side by side when neither is yet; alpha is null without transparency.
    std::pair<const Av1Planes*, const Av1Planes*> Both();

private:
    std::unique_ptr<Av1Planes> DecodeColour() const;
    std::unique_ptr<Av1Planes> DecodeAlpha() const;

    std::vector<uint8_t> bytes_;
    VeximgLayout layout_;
    std::mutex mutex_;
    std::unique_ptr<Av1Planes> colour_;
    std::unique_ptr<Av1Planes> alpha_;
};

} // namespace Corvik::Native
