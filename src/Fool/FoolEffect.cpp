// The eat game's glitch and bloom, following the drop loop.
#include "src/Fool/FoolEffect.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "src/Fool/FoolBGM.h"
#include "src/Quenta/ResourceManager/ResManager.h"
#include "src/Quenta/ResourceManager/UsageDetector/UsageDetectors.h"
#include "src/Sonvare/Audio/JuceAudioBuffer.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace Fool {

// Samples the waveform of the playing drop once per Update and feeds that one number, soundData_,
// to both effects. Update sets the bloom from it, and OnRenderImage sets the glitch material from
// it just before drawing. Awake must have built the material first; it throws if the shader or the
// noise texture is missing. Bloom is optional and is left out when no Volume is set.
void FoolEffect::Awake() {
    if (Volume) {
        Engine::PostProcessProfile& profile = *Volume->Profile();
        bloom_ = profile.GetSetting<Engine::Bloom>();
        if (!bloom_)
            bloom_ = &profile.AddSettings<Engine::Bloom>();
    }
    auto shader = Engine::Shader::Find(ShaderUri);
    if (!shader)
        throw std::runtime_error(std::string("missing shader ") + ShaderUri);
    material_ = std::make_shared<Engine::Material>(std::move(shader));
    material_->SetName("ColorGlitch");
    auto noise = Quenta::ResManager::Instance().Load<Engine::Texture2D>(
        NoiseUri, Quenta::ResUsage::AsResUser(material_.get()), Quenta::ResManager::DEFAULT_RES_TIME_OUT);
    if (!noise)
        throw std::runtime_error(std::string("missing texture ") + NoiseUri);
    material_->SetTexture("_Noise", noise);
    material_->SetFloat("_Intensity", 0.25f);
    material_->SetFloat("_Strength", 0.1f);
    material_->SetFloat("_uTime", 10.0f);
    material_->SetVector("_Color", {1, 0, 1, 1});
}

float FoolEffect::LevelAt(float time, float length, const float* samples, int count) {
    // The negated test also catches a length that is not a number. The index is clamped because a
    // time equal to the length would give count, one past the end: time 1 of 4 over 8 samples
    // reads sample 2, time 4 reads sample 7.
    if (count <= 0 || !(length > 0))
        return 0;
    const auto i = std::clamp(static_cast<long long>(std::floor(time / length * static_cast<float>(count))), 0LL,
                              static_cast<long long>(count - 1));
    return std::max(0.0f, 2.0f * samples[i]);
}

void FoolEffect::Update() {
    // Starts from silence each frame, so the effects drop back as soon as the drop stops.
    soundData_ = 0;
    if (BGM && BGM->DropIsPlaying() && BGM->DropBuffer()) {
        // Not null here, as DropIsPlaying is true only with a player.
        auto* drop = BGM->DropPlayer();
        const auto& channels = BGM->DropBuffer()->Samples();
        if (!channels.empty())
            soundData_ = LevelAt(drop->Time(), drop->Length(), channels[0].data(),
                                 static_cast<int>(channels[0].size()));
    }
    if (bloom_)
        bloom_->intensity.Override(std::max(0.0f, 10 * soundData_) + 10);
}

void FoolEffect::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> offset(-10.0f, 10.0f);
    // These replace the starting values from Awake. All three scale with the level, so silence
    // makes them 0; at 0.6 they are 0.24, 0.12 and a random time between -6 and 6, drawn anew for
    // each image.
    material_->SetFloat("_Intensity", 0.4f * soundData_);
    material_->SetFloat("_Strength", 0.2f * soundData_);
    material_->SetFloat("_uTime", offset(random) * soundData_);
    Engine::Graphics::Blit(source, destination, material_.get());
}

// From here on WantsImage answers false.
void FoolEffect::OnDestroy() { material_.reset(); }

} // namespace Fool
