// Title::TitleRain: rain over the title picture: streaks falling across its rectangle, as many as
// the intensity (0..1) asks for, each wrapping to the top when it leaves the bottom.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Image;
}

namespace Title {

class TitleRain : public Engine::Behaviour {
public:
    // Streaks at intensity 1.
    static constexpr int MaxDrops = 140;

    float Intensity() const { return intensity_; }
    // Clamped to 0..1; the number of falling streaks follows at once.
    void SetIntensity(float intensity);
    int ActiveDrops() const { return active_; }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Drop {
        Engine::Image* image = nullptr;
        float speed = 0;
    };
    void Place(Drop& drop, bool anywhere);
    float Next();

    std::vector<Drop> drops_;
    float intensity_ = 0;
    int active_ = 0;
    std::uint32_t random_ = 0x2545f491u;
};

} // namespace Title
