// The timing-file provider and the example provider.
#include "src/Anomalies/Providers/TalesOfMiseryAP.h"

#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Filters/Filters.h"
#include "src/Anomalies/Timing/TimingLoader.h"
#include "src/Util/GameRules/ModifierUtils.h"

namespace Anomalies {

using Util::GameRules::ModifierUtils;

// Two providers reach the filters by different routes: one hands the resources to the timing
// loader, while the other turns beat windows into seconds and attaches its own controls. Neither
// returns timings, so Initialize is where their work happens.
const std::vector<Modifiers::Modifier>& TalesOfMiseryAP::AllowedModifiers() const { return ModifierUtils::All(); }
const std::vector<Modifiers::Modifier>& TalesOfMiseryAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

void TalesOfMiseryAP::Initialize(const AnomalyResources& resources) {
    Timing::TimingLoader::LoadFromCurrentChart(resources);
}

const std::vector<Modifiers::Modifier>& ExampleAnomalyProvider::AllowedModifiers() const {
    return ModifierUtils::Empty;
}
const std::vector<Modifiers::Modifier>& ExampleAnomalyProvider::DisallowedModifiers() const {
    return ModifierUtils::Empty;
}

void ExampleAnomalyProvider::Initialize(const AnomalyResources& resources) {
    // Tempo and offset are set before the loop because ToRealTime receives just the beat. At 62
    // BPM a beat lasts 60 / 62, about 0.97 s.
    bpm = 62;
    offset = -0.1f;
    struct Window {
        const char* name;
        float from;
        float to;
    };
    // The windows overlap on purpose of their numbers: from beat 5 to beat 10 all three filters
    // run together.
    for (const Window w : {Window{"f1", 1, 30}, Window{"f2", 3, 10}, Window{"f3", 5, 20}}) {
        const float start = ToRealTime(w.from);
        const float end = ToRealTime(w.to);
        auto* filter =
            Filters::FilterManager::PrepareFilter<Filters::ExampleCustomFilter>(w.name, resources, start, end);
        filter->AddValueControl("_Intensity", std::make_shared<Filters::ValueControl>(
                                                  start, end, std::int32_t{0}, std::int32_t{1},
                                                  Util::EaseUtils::EasePress::Linear, Util::EaseUtils::EaseType::In));
    }
}

} // namespace Anomalies
