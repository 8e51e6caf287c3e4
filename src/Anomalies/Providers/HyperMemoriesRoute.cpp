// The route test of the chapter gate charts.
#include "src/Anomalies/Providers/HyperMemoriesRoute.h"

#include <algorithm>

#include <fmt/format.h>

namespace Anomalies {

using GamePlay::HitStatus;
using GamePlay::JudgeLevel;

// Turns the target stretch into a route, the route and final score into an ending, and a score
// into HUD text. status_ links the first two steps: Decide sets it on entering a route and never
// clears it, and End switches on it, so a route ending needs an earlier Decide that succeeded. The
// formatters are static and read no state.
HyperMemoriesRoute::Decision HyperMemoriesRoute::Decide(std::span<const TargetNote> notes, const Facts& facts) {
    Decision decision;
    if (facts.CanUnlockBoss) {
        // A test over every note is true for an empty stretch.
        const bool allMissed =
            std::all_of(notes.begin(), notes.end(), [](const TargetNote& n) { return n.Level == JudgeLevel::Miss; });
        // Relies on JudgeLevel running from worse to better. A note in Keep passes whatever its
        // Level holds.
        const bool allHit = std::all_of(notes.begin(), notes.end(), [](const TargetNote& n) {
            return n.Level >= JudgeLevel::Good || n.Status == HitStatus::Keep;
        });
        // Tested first, so this route wins when both tests hold, as with an empty stretch and
        // neither boss unlocked.
        if (allMissed && !facts.ZidazodaveveUnlocked && !facts.NightmareOnly) {
            status_ = decision.Entered = AnomalyStatus::Zidazodaveve;
            return decision;
        }
        if (allHit && !facts.ContrastyAngelsUnlocked && !facts.NightmareOnly && facts.EpisodeRead) {
            status_ = decision.Entered = AnomalyStatus::ContrastyAngels;
            return decision;
        }
        // Nightmare alone: the whole choreography keeps playing, no route.
        if (facts.NightmareOnly) return decision;
    }
    decision.DisableFilters = true;
    return decision;
}

HyperMemoriesRoute::Ending HyperMemoriesRoute::End(std::int64_t score, bool hasFirstPlayMark) const {
    Ending ending;
    switch (status_) {
    case AnomalyStatus::ContrastyAngels:
        // The limit itself still counts: 600000 takes over, 600001 leaves the ending blank.
        if (score > ContrastyAngelsLimit) return ending;
        ending.TakesOver = true;
        ending.Clip = ContrastyAngelsClip;
        ending.Chart = ContrastyAngelsChart;
        return ending;
    case AnomalyStatus::Zidazodaveve:
        // The goal is inclusive too: 550000 takes over, 549999 does not.
        if (score < ZidazodaveveGoal) return ending;
        ending.TakesOver = true;
        ending.Clip = ZidazodaveveClip;
        ending.Chart = ZidazodaveveChart;
        return ending;
    case AnomalyStatus::None:
        break;
    }
    // Reached only without a route; one that missed its goal has already returned, with no video
    // and no episode.
    ending.StartFirstEpisode = !hasFirstPlayMark;
    return ending;
}

HyperMemoriesRoute::ScoreText HyperMemoriesRoute::FormatDistance(std::int64_t distance) {
    ScoreText text;
    text.Colour = distance < 0 ? Engine::Color::Red() : Engine::Color::White();
    // The magnitude as unsigned, so the most negative value formats too.
    const std::uint64_t magnitude =
        distance < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(distance) : static_cast<std::uint64_t>(distance);
    // The width covers the magnitude alone, so a sign adds an eighth character: -50000 gives
    // "-0050000", and 0 gives "0000000".
    text.Text = fmt::format("{}{:07}", distance < 0 ? "-" : "", magnitude);
    return text;
}

HyperMemoriesRoute::ScoreText HyperMemoriesRoute::FormatZidazodaveve(std::int64_t score) {
    return FormatDistance(score - ZidazodaveveGoal);
}

HyperMemoriesRoute::ScoreText HyperMemoriesRoute::FormatContrastyAngels(std::int64_t score) {
    return FormatDistance(ContrastyAngelsLimit - score);
}

} // namespace Anomalies
