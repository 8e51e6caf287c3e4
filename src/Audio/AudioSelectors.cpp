// Song audio selectors by modifier, by time of day and by reveal.
#include "src/Audio/AudioSelectors.h"

#include <ctime>

namespace Audio {

namespace {

// Each part is truncated before it is scaled, so {1.9, 30.5, 0} is 1:30:00, or 5400 seconds.
std::int32_t Seconds(const AudioBaseOnTime::TimeOfDay& t) {
    return static_cast<std::int32_t>(t[0]) * 3600 + static_cast<std::int32_t>(t[1]) * 60 +
           static_cast<std::int32_t>(t[2]);
}

std::int32_t LocalSecondsOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

} // namespace

// Any state other than "anomaly" gives the normal clip; unlike AudioBaseOnTime, no state is
// refused.
const KsoAudioClip& AudioBaseOnModifier::GetClipByStateID(const std::string& state) const {
    return state == "anomaly" ? AnomalyAudio->Get() : NormalAudio->Get();
}

std::string AudioBaseOnModifier::GetState() const {
    for (const auto modifier : TriggerOn) {
        if (Modifiers::ModifierManager::IsOn(modifier)) {
            return "anomaly";
        }
    }
    return "normal";
}

AudioBaseOnTime::PeriodData AudioBaseOnTime::CurrentPeriod() const {
    const std::int32_t now = SecondsOfDay ? SecondsOfDay() : LocalSecondsOfDay();
    for (const auto& period : Periods) {
        // With periods 6:00 to 8:00 and 8:00 to 10:00, exactly 8:00:00 (28800) belongs to the
        // first. Both ends are seconds of one day, so a period must end later in the day than it
        // starts to match.
        if (Seconds(period.StartTime) < now && now <= Seconds(period.EndTime)) {
            return period;
        }
    }
    // The zero times are only placeholders; they do not mark a real period.
    return {{}, {}, DefaultPeriod.AudioFile, DefaultPeriod.State};
}

const KsoAudioClip& AudioBaseOnTime::GetClipByStateID(const std::string& state) const {
    // The default is tried first, so a period that shares its state name is not reached through
    // that name.
    if (DefaultPeriod.State == state) {
        return DefaultPeriod.AudioFile->Get();
    }
    for (const auto& period : Periods) {
        if (period.State == state && period.AudioFile) {
            return period.AudioFile->Get();
        }
    }
    throw InvalidAudioStateException("Target audio state '" + state + "' is invalid.");
}

std::map<RevealOnceAudio::RevealType, Engine::CancellationToken>& RevealOnceAudio::RevealSignals() {
    static std::map<RevealType, Engine::CancellationToken> signals;
    return signals;
}

void RevealOnceAudio::SetRevealSignal(RevealType type, const Engine::CancellationTokenSource* source) {
    RevealSignals()[type] = source ? source->Token() : Engine::CancellationToken::None();
}

const KsoAudioClip& RevealOnceAudio::Get() const {
    auto& signals = RevealSignals();
    const auto found = signals.find(Type);
    if (found != signals.end()) {
        const auto* current = CurrentPreviewSource ? CurrentPreviewSource() : nullptr;
        // A null signal matches whatever preview is current and stays in place until it is
        // replaced.
        if (!found->second.CanBeCanceled() || (current && found->second == current->Token())) {
            return Revealing->Get();
        }
        // Another preview has taken over, so the signal is dropped for good: later calls give the
        // normal clip even if the old source came back. The map is static, so this affects every
        // instance of the same type.
        signals.erase(found);
    }
    return Normal->Get();
}

} // namespace Audio
