// Song audio selectors: by modifier, by time of day (period bounds), by reveal signal, by story state.
#include "src/Audio/AudioSelectors.h"

#include <gtest/gtest.h>

using namespace Audio;

namespace {

std::shared_ptr<KsoAudio> Clip(std::uint8_t tag) {
    // The clip's raw data is one byte, the tag, so a test can tell which clip a selector returned
    // without decoding anything.
    return std::make_shared<KsoAudio>(
        KsoAudioClip::FromRawBytes(std::make_shared<const std::vector<std::uint8_t>>(1, tag)));
}

// Reads byte 0 unchecked, so the clip must hold at least one byte, as those from Clip do.
std::uint8_t TagOf(const KsoAudioClip& clip) { return clip.GetRawBytes()[0]; }

} // namespace

TEST(AudioSelectors, ByModifier) {
    AudioBaseOnModifier audio;
    audio.NormalAudio = Clip(1);
    audio.AnomalyAudio = Clip(2);
    // Modifiers are process-wide, so they are cleared here and again at the end to keep them from
    // leaking between tests.
    Modifiers::ModifierManager::ClearModifiers();
    EXPECT_EQ(audio.GetState(), "normal") << "an empty trigger list always answers normal";
    // The trigger is listed but not yet set, so the normal clip still plays.
    audio.TriggerOn = {Modifiers::Modifier::Nightmare};
    EXPECT_EQ(TagOf(audio.Get()), 1);
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Nightmare, true);
    EXPECT_EQ(audio.GetState(), "anomaly");
    EXPECT_EQ(TagOf(audio.Get()), 2);
    EXPECT_EQ(TagOf(audio.GetNormalClip()), 1);
    // An unknown state ID falls back to the normal clip here, whereas the time-based selector
    // throws for one.
    EXPECT_EQ(TagOf(audio.GetClipByStateID("whatever")), 1);
    Modifiers::ModifierManager::ClearModifiers();
}

TEST(AudioSelectors, ByTimeOfDayInsideHalfOpenPeriods) {
    AudioBaseOnTime audio;
    audio.DefaultPeriod = {Clip(0), "day"};
    audio.Periods.push_back({{18, 0, 0}, {23, 59, 59}, Clip(1), "night"});
    // No time is both after 22:00 and at or before 02:00, so 01:00 falls to the default period.
    audio.Periods.push_back({{22, 0, 0}, {2, 0, 0}, Clip(2), "midnight"}); // crosses midnight: never
    // The start is exclusive and the end inclusive: 18:00:00 is still "day", 18:00:01 is "night",
    // and so is 23:59:59.
    const std::vector<std::tuple<std::int32_t, std::string, int>> cases = {
        {18 * 3600, "day", 0}, {18 * 3600 + 1, "night", 1}, {23 * 3600 + 59 * 60 + 59, "night", 1},
        {1 * 3600, "day", 0},  {12 * 3600, "day", 0}};
    for (const auto& [seconds, state, tag] : cases) {
        // The init capture copies the seconds, because a structured binding cannot be captured by
        // name before C++20.
        AudioBaseOnTime::SecondsOfDay = [s = seconds] { return s; };
        EXPECT_EQ(audio.GetState(), state) << seconds;
        EXPECT_EQ(TagOf(audio.Get()), tag) << seconds;
    }
    AudioBaseOnTime::SecondsOfDay = nullptr;
    EXPECT_EQ(TagOf(audio.GetClipByStateID("day")), 0);
    // Lookup by ID ignores the clock, so it reaches even a period that the time of day never
    // selects.
    EXPECT_EQ(TagOf(audio.GetClipByStateID("midnight")), 2);
    try {
        audio.GetClipByStateID("dawn");
        FAIL();
    } catch (const InvalidAudioStateException& e) {
        EXPECT_STREQ(e.what(), "Target audio state 'dawn' is invalid.");
    }
}

TEST(AudioSelectors, RevealPlaysUntilTheListStartsAnotherPreview) {
    RevealOnceAudio audio;
    audio.Type = RevealOnceAudio::RevealType::Flash;
    audio.Revealing = Clip(9);
    audio.Normal = Clip(1);
    EXPECT_EQ(audio.GetState(), "");
    EXPECT_EQ(TagOf(audio.Get()), 1);
    const Engine::CancellationTokenSource firstSource, secondSource;
    const auto* first = &firstSource;
    const auto* second = &secondSource;
    const Engine::CancellationTokenSource* current = first;
    // The hook reads `current` by reference, so the assignments below change what the selector
    // sees as the running preview.
    RevealOnceAudio::CurrentPreviewSource = [&] { return current; };
    // A signal given without a source still plays the revealing clip while a preview is current.
    RevealOnceAudio::SetRevealSignal(RevealOnceAudio::RevealType::Flash, nullptr);
    EXPECT_EQ(TagOf(audio.Get()), 9);
    RevealOnceAudio::SetRevealSignal(RevealOnceAudio::RevealType::Flash, first);
    EXPECT_EQ(TagOf(audio.Get()), 9);
    current = second;
    EXPECT_EQ(TagOf(audio.Get()), 1);
    // The Get made while `second` was current ended the reveal, so bringing `first` back does not
    // revive it.
    current = first;
    EXPECT_EQ(TagOf(audio.Get()), 1) << "the signal was dropped for good";
    // The static hook refers to a local variable and must be cleared before that variable goes out
    // of scope.
    RevealOnceAudio::CurrentPreviewSource = nullptr;
}

TEST(AudioSelectors, RevealEndsWhenThePreviewRenewsItsSourceInPlace) {
    // The song list keeps its preview source in one place and assigns a fresh one per preview.
    RevealOnceAudio audio;
    audio.Type = RevealOnceAudio::RevealType::LifeGarden;
    audio.Revealing = Clip(9);
    audio.Normal = Clip(1);
    Engine::CancellationTokenSource preview;
    RevealOnceAudio::CurrentPreviewSource = [&] { return &preview; };
    RevealOnceAudio::SetRevealSignal(RevealOnceAudio::RevealType::LifeGarden, &preview);
    EXPECT_EQ(TagOf(audio.Get()), 9);
    // The assignment leaves the address unchanged, so comparing pointers alone would miss the new
    // preview and keep the reveal going.
    preview = Engine::CancellationTokenSource();
    EXPECT_EQ(TagOf(audio.Get()), 1) << "the next preview still played the revealing clip";
    RevealOnceAudio::CurrentPreviewSource = nullptr;
}

TEST(AudioSelectors, ByStoryState) {
    DovezevureAudio audio;
    audio.NormalAudio = Clip(1);
    audio.AnomalyAudio = Clip(2);
    EXPECT_EQ(audio.GetState(), "normal");
    // With no hook set the selector answered "normal"; a hook returning true switches it to the
    // anomaly clip.
    DovezevureAudio::CanCurrentStateEnterAnomalyVer = [] { return true; };
    EXPECT_EQ(TagOf(audio.Get()), 2);
    DovezevureAudio::CanCurrentStateEnterAnomalyVer = nullptr;
}
