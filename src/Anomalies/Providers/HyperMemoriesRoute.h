// Anomalies::HyperMemoriesRoute: the route test of the chapter gate charts. The stretch of notes
// between beats 288 and 353 decides, once per attempt, whether the player enters the route to one of
// the two chapter bosses; the route then decides where the play ends (the promotional video of the
// boss, the ordinary result screen, or the first-play story episode). Plain data in and out, so the
// gate provider and the tests share one rule.
#pragma once

#include "src/GamePlay/JudgeStatus.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Anomalies {

class HyperMemoriesRoute {
public:
    enum class AnomalyStatus : std::int32_t { None = 0, Zidazodaveve = 1, ContrastyAngels = 2 };

    // What a target note holds at the moment of decision.
    struct TargetNote {
        GamePlay::JudgeLevel Level = GamePlay::JudgeLevel::Miss;
        GamePlay::HitStatus Status = GamePlay::HitStatus::UnHit;
    };

    // The player-file and play facts the decision reads.
    struct Facts {
        // The player file held the first-play mark when the chart was chosen.
        bool CanUnlockBoss = false;
        // Each boss already unlocked for the playing difficulty or a harder one.
        bool ZidazodaveveUnlocked = false;
        bool ContrastyAngelsUnlocked = false;
        // The provider was woken only by the Nightmare modifier.
        bool NightmareOnly = false;
        // The first-play episode has been read.
        bool EpisodeRead = false;
    };

    // The outcome of one decision.
    struct Decision {
        // The route entered by this attempt (None: no route this time).
        AnomalyStatus Entered = AnomalyStatus::None;
        // The screen filters of the play are switched off from now on.
        bool DisableFilters = false;
    };

    // Where the end of the play goes.
    struct Ending {
        // True: the route's video follows and the result screen is skipped.
        bool TakesOver = false;
        // The video clip and the boss chart (set when TakesOver).
        std::string Clip;
        std::string Chart;
        // True: save the first-play mark and the read mark, then play the first-play episode after
        // the music (the result screen is still shown).
        bool StartFirstEpisode = false;
    };

    // The HUD score text of a route: the distance to the route's goal.
    struct ScoreText {
        std::string Text;
        Engine::Color Colour;
    };

    static constexpr const char* FirstPlayMark = "hyper_memories";
    static constexpr const char* FirstPlayEpisode = "main_story_1_6";
    static constexpr const char* ZidazodaveveBoss = "zidazodaveve";
    static constexpr const char* ContrastyAngelsBoss = "contrasty_angels";
    static constexpr const char* ZidazodaveveClip = "PV/zidazodaveve";
    static constexpr const char* ZidazodaveveChart = "80df6e22-69c3-4983-a712-adeebb47fb2b";
    static constexpr const char* ContrastyAngelsClip = "PV/contrasty_angeles";
    static constexpr const char* ContrastyAngelsChart = "269efa5f-8b69-4a71-be24-7abe57372b3f";
    static constexpr const char* ReturnScene = "MainScene";
    static constexpr std::int64_t ZidazodaveveGoal = 550000;
    static constexpr std::int64_t ContrastyAngelsLimit = 600000;

    AnomalyStatus Status() const { return status_; }

    // The decision of one attempt. A route entered is kept for the rest of the play scene: a retry
    // whose attempt fails the note test still ends by the route of the earlier attempt.
    Decision Decide(std::span<const TargetNote> notes, const Facts& facts);

    // The end of the play with the final score; hasFirstPlayMark is read from the player file now.
    Ending End(std::int64_t score, bool hasFirstPlayMark) const;

    // The two HUD formatters: score − 550000 on the Zidazodaveve route, 600000 − score on the
    // Contrasty Angels route; red while negative, white otherwise, at least seven digits.
    static ScoreText FormatZidazodaveve(std::int64_t score);
    static ScoreText FormatContrastyAngels(std::int64_t score);
    // d with at least seven digits, zero-padded, a minus sign before a negative value.
    static ScoreText FormatDistance(std::int64_t distance);

private:
    AnomalyStatus status_ = AnomalyStatus::None;
};

} // namespace Anomalies
