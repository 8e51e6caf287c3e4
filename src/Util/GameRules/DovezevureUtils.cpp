// The special song's anomaly-version rule.
#include "src/Util/GameRules/DovezevureUtils.h"

#include "src/Util/GameRules/GameRuleServices.h"

namespace Util::GameRules {

bool DovezevureUtils::CanCurrentStateEnterAnomalyVer(bool requireFromUI) {
    const auto& services = GameRuleServices::Current();
    const std::string difficulty = services.CurrentDifficulty ? services.CurrentDifficulty() : std::string();
    auto isOn = [&](Modifier m) { return services.IsModifierOn && services.IsModifierOn(m); };
    if (services.IsBossUnlocked && services.IsBossUnlocked("rei", difficulty))
        return isOn(Modifier::Nightmare) && !requireFromUI;
    if (!isOn(Modifier::SweetDream))
        return false;
    const auto chart =
        services.ChartIdOf ? services.ChartIdOf(std::string(SongId), difficulty) : std::nullopt;
    // A difficulty without a chart is asked about as an absent chart, which has no record.
    return services.HasAchievedStatus &&
           services.HasAchievedStatus(chart.value_or(std::string()), {SummaryStatus::FirstTry});
}

} // namespace Util::GameRules
