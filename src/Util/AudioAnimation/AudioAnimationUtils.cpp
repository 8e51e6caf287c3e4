// Player volume fades as handle-function tweens guarded by the players' registrations.
#include "src/Util/AudioAnimation/AudioAnimationUtils.h"

#include "src/Sonvare/Audio/IJuceAudioPlayer.h"
#include "src/Sonvare/Audio/JuceSoundPlayer.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "src/Tweska/Core/VexInstantAnimatorExtension.h"

#include <memory>
#include <optional>

namespace Util {

namespace {

using Sonvare::Audio::IJuceAudioPlayer;
using Sonvare::Service::PlayerManager;

// Which value of the player a fade moves.
enum class Channel { Volume, Weight };

float Read(const IJuceAudioPlayer& player, Channel channel) {
    return channel == Channel::Volume ? player.Volume() : player.VolumeWeight();
}

// Counterpart of Read: both must map a channel to the same property, or a fade would start from
// one value and write another.
void Write(IJuceAudioPlayer& player, Channel channel, float value) {
    if (channel == Channel::Volume)
        player.SetVolume(value);
    else
        player.SetVolumeWeight(value);
}

// Moves the channel from its value at the first step to target over duration (quad-in, the
// handle function's default ease), skipping a player whose registration ended.
void Fade(PlayerManager& manager, IJuceAudioPlayer& player, Channel channel, float target, float duration) {
    // Remembered so that each step can tell whether the player still has the registration it had
    // when the fade began; the address alone could not show that.
    const std::uint64_t registration = manager.RegistrationOf(&player);
    // Zero means the player is not registered: no animator is made and the channel keeps its
    // value.
    if (registration == 0)
        return;
    // Shared storage, because the lambda is not mutable and could not assign to a captured
    // optional, and because copies of the lambda must see the same start value.
    auto from = std::make_shared<std::optional<float>>();
    auto animator = Tweska::Core::AsTweskaHandleFunction(
        [&manager, &player, registration, channel, target, from](
            const Tweska::Core::VexHandleFunctionArgs<Tweska::Core::NoValue, Tweska::Core::NoValue>& args) {
            // Must come before any use of player: the captured reference may outlive its object,
            // and this call passes only the address.
            if (manager.RegistrationOf(&player) != registration)
                return;
            // Taken at the first step that runs rather than when Fade is called, so a change made
            // in between becomes the starting point.
            if (!from->has_value())
                *from = Read(player, channel);
            // From 0.2 to a target of 1.0, a Progress of 0.25 writes 0.2 + 0.8 × 0.25 = 0.4.
            Write(player, channel, **from + (target - **from) * args.Progress);
        },
        duration);
    animator.Play();
}

} // namespace

void AudioAnimationUtils::TweskaToCurrentVolume(IJuceAudioPlayer& player, float duration) {
    TweskaToCurrentVolume(PlayerManager::Instance(), player, duration);
}

void AudioAnimationUtils::TweskaToCurrentVolume(PlayerManager& manager, IJuceAudioPlayer& player,
                                                float duration) {
    if (player.VolumePreset() == Sonvare::Model::VolumePreset::Unmanaged)
        return;
    // The target is looked up once, here; a later change of the preset's volume does not redirect
    // a running fade.
    Fade(manager, player, Channel::Volume, manager.GetVolume(player.VolumePreset()), duration);
}

void AudioAnimationUtils::FadeInAllAudios() {
    FadeAllAudiosMultiply(1.0f);
}

void AudioAnimationUtils::FadeOutAllAudios() {
    FadeAllAudiosMultiply(0.0f);
}

void AudioAnimationUtils::FadeAllAudiosMultiply(float factor) {
    FadeAllAudiosMultiply(PlayerManager::Instance(), factor);
}

void AudioAnimationUtils::FadeAllAudiosMultiply(PlayerManager& manager, float factor) {
    // The cast gives null for every player that is not a JuceSoundPlayer, and those are the ones
    // faded. Only the weight is written, so the players' Volume keeps its own value.
    for (IJuceAudioPlayer* player : manager.GetAllHandlers())
        if (dynamic_cast<Sonvare::Audio::JuceSoundPlayer*>(player) == nullptr)
            Fade(manager, *player, Channel::Weight, factor, 0.5f);
}

} // namespace Util
