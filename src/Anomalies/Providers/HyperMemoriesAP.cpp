// The gate charts of the two chapter bosses.
#include "src/Anomalies/Providers/HyperMemoriesAP.h"

#include "src/Ranking/AfterPlay/ResultReport.h"
#include "src/General/Catalogue/BeatmapObject.h"

#include "engine/core/GameObject.h"

#include <utility>
#include "src/Util/GameRules/ModifierUtils.h"

namespace Anomalies {

using Util::EaseUtils;
using Util::GameRules::ModifierUtils;

namespace {

// Both bounds are in the units ToRealTime takes, not seconds, and have to be converted before they
// are compared with note times.
constexpr float kTestFrom = 288;
constexpr float kTestTo = 353;

// Calls a service if it is set and otherwise returns the fallback, whose type also fixes the
// result type. With IsBossUnlocked unset, for instance, both bosses count as locked and IsEnabled
// returns true.
template <typename R, typename F, typename... A> R Ask(const F& f, R fallback, A&&... args) {
    return f ? f(std::forward<A>(args)...) : fallback;
}

} // namespace

// One set of services shared by all instances, created on first use and returned by reference so
// that it can be filled in from outside.
HyperMemoriesAP::Services& HyperMemoriesAP::Current() {
    static Services services;
    return services;
}

const std::vector<Modifiers::Modifier>& HyperMemoriesAP::AllowedModifiers() const { return ModifierUtils::Basic; }
const std::vector<Modifiers::Modifier>& HyperMemoriesAP::DisallowedModifiers() const { return ModifierUtils::Empty; }

// Besides answering, this stores whether the first-play mark is set. Decide and the picture fades
// use the stored value, so this has to run before them. The result is true while at least one of
// the two bosses is still locked at this difficulty.
bool HyperMemoriesAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    const auto& s = Current();
    canUnlockBoss_ = Ask(s.HasMark, false, std::string(HyperMemoriesRoute::FirstPlayMark));
    const bool zidazodaveve =
        Ask(s.IsBossUnlocked, false, std::string(HyperMemoriesRoute::ZidazodaveveBoss), level.Difficulty);
    const bool contrasty =
        Ask(s.IsBossUnlocked, false, std::string(HyperMemoriesRoute::ContrastyAngelsBoss), level.Difficulty);
    return !(zidazodaveve && contrasty);
}

void HyperMemoriesAP::CollectTargetNotes() {
    const auto& s = Current();
    const float delay = Ask(s.Delay, 0.0f);
    // The window is widened by a millisecond at each end so that rounding does not drop a note
    // lying exactly on a bound. The delay shifts both ends equally.
    targetNotes_ = Ask(s.TargetNotes, std::vector<HyperMemoriesRoute::TargetNote>{},
                       ToRealTime(kTestFrom) + delay - 0.001f, ToRealTime(kTestTo) + delay + 0.001f);
}

void HyperMemoriesAP::Initialize(const AnomalyResources& resources) {
    // Tempo and offset must be set before CollectTargetNotes, which converts the window bounds
    // through ToRealTime.
    bpm = 250;
    offset = 0;
    CollectTargetNotes();
    // A scene without the pictures fails here with the map's missing-key error.
    susan_ = resources.at("Susan");
    susanColorful_ = resources.at("SusanColorful");
    const auto& s = Current();
    // The pictures are made transparent before they are activated, so they do not flash up. From
    // then on they stay active and the timings change nothing but their colour.
    for (auto* picture : {susan_, susanColorful_}) {
        if (s.SetPictureColour) s.SetPictureColour(picture, Engine::Color::Clear());
        if (picture != nullptr) picture->SetActive(true);
    }
}

// Runs once the target window is over, gathers the unlock facts for the playing difficulty and
// lets the route choose. Entering a boss swaps the score text formatter; any other outcome leaves
// the text alone.
void HyperMemoriesAP::Decide() {
    const auto& s = Current();
    const std::string difficulty = Ask(s.PlayingDifficulty, std::string{});
    HyperMemoriesRoute::Facts facts;
    facts.CanUnlockBoss = canUnlockBoss_;
    facts.ZidazodaveveUnlocked =
        Ask(s.IsBossUnlocked, false, std::string(HyperMemoriesRoute::ZidazodaveveBoss), difficulty);
    facts.ContrastyAngelsUnlocked =
        Ask(s.IsBossUnlocked, false, std::string(HyperMemoriesRoute::ContrastyAngelsBoss), difficulty);
    facts.NightmareOnly = Ask(s.NightmareOnly, false);
    facts.EpisodeRead = Ask(s.HasReadEpisode, false, std::string(HyperMemoriesRoute::FirstPlayEpisode));
    const auto decision = route_.Decide(targetNotes_, facts);
    if (decision.Entered == HyperMemoriesRoute::AnomalyStatus::Zidazodaveve) {
        if (s.SetScoreText) s.SetScoreText(&HyperMemoriesRoute::FormatZidazodaveve);
        if (s.Log) s.Log("Zidazodaveve!");
    } else if (decision.Entered == HyperMemoriesRoute::AnomalyStatus::ContrastyAngels) {
        if (s.SetScoreText) s.SetScoreText(&HyperMemoriesRoute::FormatContrastyAngels);
        if (s.Log) s.Log("Contrasty Angels!");
    }
    // Separate from the branches above, because the route reports this flag independently of the
    // boss entered. Reset turns the filters back on.
    if (decision.DisableFilters && s.SetFiltersDisabled) s.SetFiltersDisabled(true);
}

std::vector<AnomaliesTimings> HyperMemoriesAP::BuildTimings() {
    const auto hud = [this](const char* state) {
        return [this, state](float) {
            // The status is read when the event fires, not when the list is built, since Decide
            // runs in between. All three interface events are skipped if no boss was entered.
            if (route_.Status() != HyperMemoriesRoute::AnomalyStatus::None && Current().PlayHudState)
                Current().PlayHudState(state);
        };
    };
    const auto colour = [](Engine::GameObject* picture, Engine::Color c) {
        if (Current().SetPictureColour) Current().SetPictureColour(picture, c);
    };
    std::vector<AnomaliesTimings> timings;
    timings.push_back(AnomaliesTimings::Event(ToRealTime(556), hud("HidePlayUI2")));
    timings.push_back(AnomaliesTimings::Event(ToRealTime(622), hud("ShowPlayUI2")));
    timings.push_back(AnomaliesTimings::Event(ToRealTime(638), hud("HidePlayUI2")));
    timings.push_back(AnomaliesTimings::AnimationBlock2(
        ToRealTime(kTestFrom) - 2, ToRealTime(kTestFrom), EaseUtils::EaseType::In, EaseUtils::EasePress::Linear,
        [this, colour](float p) {
            // Reaches an alpha of 0.6 just as the target window opens, and shows nothing if the
            // first-play mark was not set.
            if (canUnlockBoss_) colour(susan_, Engine::Color(1, 1, 1, 0.6f * p));
        }));
    timings.push_back(AnomaliesTimings::AnimationBlock(
        ToRealTime(kTestTo) + 0.655f, 2, EaseUtils::EaseType::In, EaseUtils::EasePress::Sine,
        [this, colour](float p) {
            if (!canUnlockBoss_) return;
            // This block starts 0.5 s after Decide, so the status is settled by now. One picture
            // leaves while the other arrives: at p = 0.5 their alphas are 0.3 and 0.5. Without a
            // boss, the first just fades out.
            colour(susan_, Engine::Color(1, 1, 1, 0.6f * (1 - p)));
            if (route_.Status() != HyperMemoriesRoute::AnomalyStatus::None)
                colour(susanColorful_, Engine::Color(1, 1, 1, p));
        }));
    // Added last but due before the cross-fade; the 0.155 s after the window leaves time for its
    // last notes to be judged.
    timings.push_back(AnomaliesTimings::Event(ToRealTime(kTestTo) + 0.155f, [this](float) { Decide(); }));
    return timings;
}

void HyperMemoriesAP::Reset() {
    const auto& s = Current();
    // The notes are fetched again so that Decide works on the current set and not on the one from
    // the previous run.
    CollectTargetNotes();
    if (s.SetFiltersDisabled) s.SetFiltersDisabled(false);
    if (s.SetPictureColour) {
        s.SetPictureColour(susan_, Engine::Color::Clear());
        s.SetPictureColour(susanColorful_, Engine::Color::Clear());
    }
    if (s.ClearScoreText) s.ClearScoreText();
}

bool HyperMemoriesAP::HandleGameEnd(Ranking::ResultReport& report) {
    const auto& s = Current();
    // Read before SetMark below, so the route sees the mark as it stood when the play ended.
    const bool hasMark = Ask(s.HasMark, false, std::string(HyperMemoriesRoute::FirstPlayMark));
    const auto ending = route_.End(report.Score, hasMark);
    if (ending.TakesOver) {
        const std::string difficulty = Ask(s.PlayingDifficulty, std::string{});
        // The step runs after this method has returned, so it carries its own copies and asks for
        // the services again.
        auto step = [clip = ending.Clip, chart = ending.Chart, difficulty] {
            if (Current().StartPV) Current().StartPV(clip, chart, difficulty, HyperMemoriesRoute::ReturnScene);
        };
        if (s.AfterMusic) s.AfterMusic(std::move(step));
        return true;
    }
    if (ending.StartFirstEpisode) {
        // Mark and episode are recorded at once, while the episode itself waits for the music.
        // This path still returns false, so the ending is not taken over.
        if (s.SetMark) s.SetMark(HyperMemoriesRoute::FirstPlayMark, true);
        if (s.ReadEpisode) s.ReadEpisode(HyperMemoriesRoute::FirstPlayEpisode, true);
        auto step = [] {
            if (!Current().LoadEpisode) return;
            Current().LoadEpisode(HyperMemoriesRoute::FirstPlayEpisode, [] {
                if (Current().RunSceneBlack) Current().RunSceneBlack(HyperMemoriesRoute::ReturnScene);
            });
        };
        if (s.AfterMusic) s.AfterMusic(std::move(step));
    }
    return false;
}

} // namespace Anomalies
