// Audio::AudioBaseOnModifier, AudioBaseOnTime, RevealOnceAudio, DovezevureAudio: song audio chosen by state.
#pragma once

#include "engine/tasks/CancellationToken.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Sonvare/Model/KsoAudio.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>


namespace Audio {

using Sonvare::Model::KsoAudio;
using Sonvare::Model::KsoAudioClip;

// Raised for an audio state that a selector does not know: "Target audio state '<state>' is
// invalid.".
class InvalidAudioStateException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "anomaly" while any modifier of TriggerOn is switched on, else "normal".
class AudioBaseOnModifier final : public KsoAudio {
public:
    std::vector<Modifiers::Modifier> TriggerOn;
    std::shared_ptr<KsoAudio> NormalAudio;
    std::shared_ptr<KsoAudio> AnomalyAudio;

    const KsoAudioClip& Get() const override { return GetClipByStateID(GetState()); }
    const KsoAudioClip& GetNormalClip() const override { return NormalAudio->Get(); }
    const KsoAudioClip& GetClipByStateID(const std::string& state) const override;
    std::string GetState() const override;
};

// A clip by local time of day: the first period with StartTime < now <= EndTime (whole seconds),
// else the default period.
class AudioBaseOnTime final : public KsoAudio {
public:
    // Hours, minutes, seconds (each truncated to an integer).
    using TimeOfDay = std::array<float, 3>;
    struct PeriodData {
        TimeOfDay StartTime{};
        TimeOfDay EndTime{};
        std::shared_ptr<KsoAudio> AudioFile;
        std::string State;
    };
    struct DefaultPeriodData {
        std::shared_ptr<KsoAudio> AudioFile;
        std::string State;
    };

    std::vector<PeriodData> Periods;
    DefaultPeriodData DefaultPeriod;

    // Seconds since local midnight; the local clock unless set (tests).
    static inline std::function<std::int32_t()> SecondsOfDay;

    const KsoAudioClip& Get() const override { return CurrentPeriod().AudioFile->Get(); }
    const KsoAudioClip& GetNormalClip() const override { return DefaultPeriod.AudioFile->Get(); }
    // The default clip for the default state, else the first period of that state with a clip;
    // InvalidAudioStateException otherwise.
    const KsoAudioClip& GetClipByStateID(const std::string& state) const override;
    std::string GetState() const override { return CurrentPeriod().State; }

    PeriodData CurrentPeriod() const;
};

// The revealing version of a song while the preview started right after its reveal is still the
// song list's current preview; the normal version from then on.
class RevealOnceAudio final : public KsoAudio {
public:
    enum class RevealType : std::int32_t { Astonishing = 0, Flash = 1, LifeGarden = 2 };

    RevealType Type = RevealType::Astonishing;
    std::shared_ptr<KsoAudio> Revealing;
    std::shared_ptr<KsoAudio> Normal;

    // Adds or sets the signal of a reveal type (null allowed). A source is remembered by what it
    // cancels, not by its address: a preview that replaces its source in place counts as another.
    static void SetRevealSignal(RevealType type, const Engine::CancellationTokenSource* source);
    // The song list's current preview cancellation source (null while there is none).
    static inline std::function<const Engine::CancellationTokenSource*()> CurrentPreviewSource;
    // The signals by reveal type; an entry with no source (None()) is a null signal.
    static std::map<RevealType, Engine::CancellationToken>& RevealSignals();

    const KsoAudioClip& Get() const override;
    const KsoAudioClip& GetNormalClip() const override { return Normal->Get(); }
    const KsoAudioClip& GetClipByStateID(const std::string&) const override { return Normal->Get(); }
};

// "anomaly" while the story state lets the song be played in its anomaly version.
class DovezevureAudio final : public KsoAudio {
public:
    std::shared_ptr<KsoAudio> NormalAudio;
    std::shared_ptr<KsoAudio> AnomalyAudio;

    // Whether the current modifiers and records allow the anomaly version; false unless set.
    static inline std::function<bool()> CanCurrentStateEnterAnomalyVer;

    const KsoAudioClip& Get() const override { return GetClipByStateID(GetState()); }
    const KsoAudioClip& GetNormalClip() const override { return NormalAudio->Get(); }
    const KsoAudioClip& GetClipByStateID(const std::string& state) const override {
        return state == "anomaly" ? AnomalyAudio->Get() : NormalAudio->Get();
    }
    std::string GetState() const override {
        return CanCurrentStateEnterAnomalyVer && CanCurrentStateEnterAnomalyVer() ? "anomaly" : "normal";
    }
};

} // namespace Audio
