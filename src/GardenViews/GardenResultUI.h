// GardenViews::GardenResultUI: the droplet summary of a sweet-dream play over the result screen:
// the droplets gained counting up to what the service granted, the balance towards the cap, the
// base and the factor lines; a tap closes it once the counting has ended.
#pragma once

#include "src/Garden/GardenResult.h"

#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace Engine {
class Label;
}

namespace GardenViews {

class GardenResultUI final : public Engine::Behaviour {
public:
    static GardenResultUI* Show(const Garden::GardenResult::ResultList& resultList, std::function<void()> callback);
    // Refused while the counting runs.
    void Close();
    bool Counting() const { return counting_; }
    // The gained text at t seconds after the show: 0 → Base during 1.0–1.5 s, Base → Total
    // during 1.5–2.0 s (eased out).
    static double GainedAt(const Garden::GardenResult::ResultList& list, double t);

protected:
    void Update() override;

private:
    Garden::GardenResult::ResultList list_;
    std::function<void()> callback_;
    Engine::Label* gained_ = nullptr;
    Engine::Label* total_ = nullptr;
    std::vector<Engine::Label*> lines_;
    double time_ = 0;
    bool counting_ = true;
};

} // namespace GardenViews
