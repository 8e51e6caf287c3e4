// The live-stream chart.
#include "src/Anomalies/Providers/RainbowFlavourAP.h"

#include "src/Anomalies/Filters/FilterManager.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Audio/AudioTimeUpdater.h"
#include "src/GamePlay/HitObject.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Quenta/Pooling/ObjectPool.h"
#include "src/Translation/LanguageManager.h"
#include "src/Translation/StringTemplate.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/postprocessing/PostProcessEffects.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <cmath>
#include <exception>
#include <limits>

namespace Anomalies {

using Translation::LanguageType;
using Util::EaseUtils;

namespace {

// Returns null for a missing resource instead of throwing; Initialize then leaves out that part of
// the show and goes on.
Engine::GameObject* Find(const AnomalyResources& resources, const char* name) {
    const auto it = resources.find(name);
    return it != resources.end() ? it->second : nullptr;
}

// Style tags of the labels cannot be opened by a nickname: each "<" becomes the full-width "＜".
std::string EscapeTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough, because in UTF-8 the byte of "<" never occurs inside a longer
    // character. Each replacement takes three bytes, so the result can outgrow the reserved size.
    for (const char c : text) {
        if (c == '<') {
            out += "\xEF\xBC\x9C";
        } else {
            out += c;
        }
    }
    return out;
}

// Turns a failed registration into false. The caller keeps the answer as a flag, so a missing
// template costs only its own effect.
template <typename E> bool TryRegister(E id, const char* uri) {
    try {
        Quenta::ObjectPool::EnsureTemplateRegistered(id, uri, 20, Quenta::PoolLifeCyclePolicy::DestroyOnLoad);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Warning("live-stream pool {} not usable: {}", uri, e.what());
        return false;
    }
}

// The tolerance grows with the times compared: around 120 s it is 0.00012 s. The tiny fixed part
// only matters next to zero, where the relative part vanishes.
bool SameTime(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) <= tolerance;
}

} // namespace

// Needed on each reuse: a pooled object keeps this component, and its old elapsed time would send
// it straight to the end.
void LiveCommentMotion::Restart() { elapsed_ = 0; }

void LiveCommentMotion::Update() {
    elapsed_ += Engine::Time::DeltaTime();
    // A duration of zero or less counts as finished, which avoids the division and places the
    // comment at ToX on its first frame.
    const float p = Seconds > 0 ? std::min(1.0f, elapsed_ / Seconds) : 1.0f;
    GetGameObject()->GetTransform()->SetLocalPosition({FromX + (ToX - FromX) * p, Y, 0});
    if (p >= 1) {
        // Handing the object back at the end of its path lets a later request use it again.
        if (auto* poolable = GetGameObject()->GetComponent<Quenta::PoolableObject>()) {
            poolable->ReturnToPool();
        }
    }
}

// Joins the comment texts of nine languages into one block and has it rendered in a single pass. A
// language without the entry, or whose provider throws, is left out without stopping the others.
std::vector<std::string> RainbowFlavourAP::GetAllComments(const std::string& nickname) {
    static constexpr LanguageType languages[] = {
        LanguageType::ChineseSimplified, LanguageType::ChineseTraditionalTW, LanguageType::English,
        LanguageType::Japanese,          LanguageType::Korean,               LanguageType::Russian,
        LanguageType::Spanish,           LanguageType::Vietnamese,           LanguageType::YueTraditionalMO};
    std::string joined;
    bool first = true;
    for (const LanguageType language : languages) {
        std::string text;
        try {
            if (!Translation::LanguageManager::GetTextProvider(language).TryGetText("fool2025.live.comments", text,
                                                                                  false, true)) {
                continue;
            }
        } catch (const std::exception&) {
            continue;
        }
        // The separator goes only between texts, so a skipped language leaves no blank comment
        // behind.
        if (!first) {
            joined += '\n';
        }
        joined += text;
        first = false;
    }
    return RenderComments(joined, nickname);
}

// Fills in the placeholders first and splits into lines afterwards, so an entry that itself spans
// several lines becomes several comments.
std::vector<std::string> RainbowFlavourAP::RenderComments(const std::string& joined, const std::string& nickname) {
    // The joined text is a template itself: "{name}" is the nickname, any other placeholder an entry.
    std::string rendered;
    try {
        for (const auto& node : Translation::StringTemplateParser::Parse(joined)) {
            if (node.Type == Translation::StringTemplateASTNodeType::BLANK) {
                rendered += node.Data;
            } else {
                rendered += Translation::Lang::Get(node.Data, Translation::LangArgs{{"name", EscapeTags(nickname)}});
            }
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning("live comments shown as written: {}", e.what());
        // Drops whatever was rendered before the failure, so the comments are either all filled in
        // or all shown raw.
        rendered = joined;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Yields at least one line, even for an empty text. "a\nb" gives "a" and "b", and a line break
    // at the very end adds an empty last line.
    for (;;) {
        const std::size_t end = rendered.find('\n', start);
        lines.push_back(rendered.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

// The two numbers are joined as text, not added. At 30 s the first is 200000, and with 1234.5 for
// the random part the result is "2000001234". The trailing digits change with each call while the
// leading ones climb with the song.
std::string RainbowFlavourAP::ViewerNumber(float songTime, float randomDigits) {
    const auto viewers = static_cast<std::int64_t>(std::floor(songTime / 60 * 200000 + 100000));
    const auto digits = static_cast<std::int64_t>(std::floor(randomDigits));
    return std::to_string(viewers) + std::to_string(digits);
}

// RequestComment draws 0 to 4; the last of these, like any index outside the range, falls to the
// default green.
Engine::Color RainbowFlavourAP::CommentColour(int index) {
    switch (index) {
    case 0: return {0.5f, 0.5f, 0.5f, 0.4f};
    case 1: return {1, 0, 0, 0.4f};
    case 2: return {0, 0, 1, 0.4f};
    case 3: return {1, 0.92156863f, 0.015686275f, 0.4f};
    default: return {0, 1, 0, 0.4f};
    }
}

// Prepares each part of the show on its own and leaves it invisible or nearly so; the timings fade
// everything in later.
void RainbowFlavourAP::Initialize(const AnomalyResources& resources) {
    // Desktop systems have no touch screen: the finger counter stays out.
    if (auto* camera = Find(resources, "Camera")) {
        if (auto* layer = camera->GetComponent<Engine::PostProcessLayer>()) {
            layer->SetEnabled(true);
        }
    }
    if (auto* crowd = Find(resources, "Crowd")) {
        Crowd = crowd->GetComponent<Engine::Image>();
        CrowdAnimator = crowd->GetComponent<Engine::Animator>();
        // Made transparent before the object is activated, so the crowd does not flash up ahead of
        // its fade at 3 s.
        if (Crowd != nullptr) {
            Crowd->SetColor({0, 0, 0, 0});
        }
        crowd->SetActive(true);
    }
    std::string nickname;
    if (const auto file = PlayerFile::PlayerFile::Instance()) {
        nickname = file->Nickname;
    }
    // Rendered once here with the nickname of this moment; RequestComment then only picks from the
    // finished lines.
    comments = GetAllComments(nickname);
    commentPool_ = TryRegister(Effect::Comment, CommentTemplate);
    kissPool_ = TryRegister(Effect::KissEmoji, KissTemplate);
    Subscribe();
    if (auto* live = Find(resources, "FoolLive")) {
        live->SetActive(true);
        CanvasGroup = live->GetComponent<Engine::CanvasGroup>();
        if (CanvasGroup != nullptr) {
            CanvasGroup->SetAlpha(0);
        }
        if (Engine::Transform* title = live->GetTransform()->Find("Title")) {
            People = title->GetGameObject()->GetComponent<Engine::Label>();
        }
    }
    if (auto* post = Find(resources, "FoolPostProcess")) {
        post->SetActive(true);
        Volume = post->GetComponent<Engine::PostProcessVolume>();
        if (Volume != nullptr) {
            // The same starting weight that Reset restores and from which the opening three-second
            // fade climbs.
            Volume->SetWeight(0.01f);
            if (Volume->Profile()) {
                auto& profile = *Volume->Profile();
                Engine::Bloom* settings = nullptr;
                // Keeps the profile's own bloom when there is one, so StreamStep changes only its
                // intensity.
                Bloom = profile.TryGetSettings(settings) ? settings : &profile.AddSettings<Engine::Bloom>();
                Bloom->enabled.Override(true);
                Bloom->active = true;
            }
        }
    }
}

// Listeners are only added to the list here, not removed. Each one remembers the generation it was
// made in, so raising the number silences the earlier ones and at most one answers a hit.
void RainbowFlavourAP::Subscribe() {
    const std::uint64_t mine = ++*generation_;
    std::weak_ptr<std::uint64_t> current = generation_;
    Judgements::PlayJudgements::OnHitNote.push_back([this, mine, current](GamePlay::HitObject& note) {
        // The weak pointer is checked before the provider is used: once the provider and its
        // counter are gone the lock fails and the listener does nothing.
        const auto generation = current.lock();
        if (generation && *generation == mine) {
            Cheer(note.From);
        }
    });
}

void RainbowFlavourAP::Cheer(float noteTime) {
    // Notes of a chord share their time, so hitting all of them brings one cheer instead of
    // several on top of each other.
    if (SameTime(noteTime, lstSndPlayTime)) {
        return;
    }
    if (const auto& play = ProviderServices::Current().PlaySound) {
        // Both bounds are included, so the name is one of cheer01, cheer02 and cheer03.
        play("cheer0" + std::to_string(std::uniform_int_distribution<int>(1, 3)(random_)),
             ProviderServices::SoundPreset::Music);
    }
    if (CrowdAnimator != nullptr) {
        CrowdAnimator->Play("CrowdJump", -1, 0);
    }
    lstSndPlayTime = noteTime;
}

bool RainbowFlavourAP::HandleGameEnd(Ranking::ResultReport&) {
    Reset();
    return false;
}

void RainbowFlavourAP::Reset() {
    if (CanvasGroup != nullptr) {
        CanvasGroup->SetAlpha(0);
    }
    if (Volume != nullptr) {
        Volume->SetWeight(0.01f);
    }
    // Far from any real note time, so the first hit of the new attempt is not mistaken for a
    // repeat.
    lstSndPlayTime = -1e9f;
    // Works whether or not the old listener is still in the list, since the new generation already
    // mutes it.
    Subscribe();
}

void RainbowFlavourAP::Dispose() {
    // Listeners of this provider stop answering.
    ++*generation_;
    // The flag says this provider registered the pool, and the second test covers a pool that has
    // gone in the meantime.
    if (commentPool_ && Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(Effect::Comment))) {
        Quenta::ObjectPool::UnregisterTemplateAndDestroy(Effect::Comment);
    }
    if (kissPool_ && Quenta::ObjectPool::IsRegistered(Quenta::EnumIdentifier::Wrap(Effect::KissEmoji))) {
        Quenta::ObjectPool::UnregisterTemplateAndDestroy(Effect::KissEmoji);
    }
    // With the flags cleared a second Dispose leaves the pools alone, and RequestComment returns
    // at once.
    commentPool_ = kissPool_ = false;
}

// Sends one comment across the overlay. Without a pool, without lines or when the request throws,
// it is simply left out, so the play is not disturbed.
void RainbowFlavourAP::RequestComment() {
    if (!commentPool_ || comments.empty()) {
        return;
    }
    Quenta::PooledEntity* entity = nullptr;
    try {
        entity = Quenta::ObjectPool::Request(Effect::Comment,
                                             CanvasGroup != nullptr ? CanvasGroup->GetGameObject()->GetTransform() : nullptr);
    } catch (const std::exception& e) {
        Engine::Log::Warning("no live comment: {}", e.what());
        return;
    }
    // The overlay is measured as a 1920 × 1080 canvas: the play's world factors are 1 in its units.
    const float x = 3000;
    const float y = std::uniform_real_distribution<float>(-400, 400)(random_);
    entity->Transform->SetLocalPosition({x, y, 0});
    // The upper bound is included, hence the minus one; the check for an empty list above keeps it
    // from wrapping round.
    const std::string& line = comments[std::uniform_int_distribution<std::size_t>(0, comments.size() - 1)(random_)];
    if (auto* label = entity->SceneObject->GetComponentInChildren<Engine::Label>(true)) {
        label->SetText(line);
        label->SetColor(CommentColour(std::uniform_int_distribution<int>(0, 4)(random_)));
    }
    // A reused object already carries the motion, so it is added only on first use and otherwise
    // just given new values.
    auto* motion = entity->SceneObject->GetComponent<LiveCommentMotion>();
    if (motion == nullptr) {
        motion = entity->SceneObject->AddComponent<LiveCommentMotion>();
    }
    motion->FromX = x;
    // The path runs from 3000 to -3000. Covering 6000 units in 7 to 11 seconds gives each comment
    // its own speed, roughly 545 to 857 units a second, so they overtake one another.
    motion->ToX = -x;
    motion->Y = y;
    motion->Seconds = 7 + std::uniform_real_distribution<float>(0, 4)(random_);
    motion->Restart();
    // Comes last, so a reused object does not appear with its former text or place.
    entity->SceneObject->SetActive(true);
}

void RainbowFlavourAP::StreamStep(float songTime, float deltaTime) {
    if (People != nullptr) {
        const float digits = std::uniform_real_distribution<float>(1000, 9999)(random_);
        People->SetText(Translation::Lang::Get("fool2025.live.watching", "number", ViewerNumber(songTime, digits)));
    }
    if (Bloom != nullptr) {
        // Stays at this value when there are no samples or the song's length is unusable.
        float intensity = 10;
        if (auto* filters = Filters::FilterManager::Instance(); filters != nullptr && filters->SongSamples) {
            const std::span<const float> samples = filters->SongSamples();
            const float length = filters->SongLength ? filters->SongLength() : 0.0f;
            if (!samples.empty() && length > 0 && std::isfinite(length)) {
                // Maps the song time to a sample by proportion: at 50 s of a 200 s song with 1000
                // samples the index is 250. The clamp keeps a negative time at the first sample
                // and the very end, where the formula gives 1000, at 999.
                const double at = std::floor(static_cast<double>(songTime) / length * static_cast<double>(samples.size()));
                const auto index = static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(samples.size() - 1)));
                intensity = BloomOf(samples[index]);
            }
        }
        Bloom->intensity.Override(intensity);
    }
    tick += deltaTime;
    if (tick >= 0.1f && songTime > 0) {
        // Subtracting instead of zeroing keeps the remainder: a tick of 0.13 leaves 0.03 for the
        // next step, so the average rate does not depend on the frame length.
        tick -= 0.1f;
        // True for 50 of the 100 equally likely values. With ten steps a second that makes about
        // five comments a second.
        if (std::uniform_int_distribution<int>(0, 99)(random_) < 50) {
            RequestComment();
        }
    }
}

std::vector<AnomaliesTimings> RainbowFlavourAP::BuildTimings() {
    using T = AnomaliesTimings;
    using E = EaseUtils::EaseType;
    using P = EaseUtils::EasePress;
    // The play interface goes at once, the volume fades in over the first three seconds, and the
    // overlay and crowd follow in the fourth. The update event drives the viewer number, bloom and
    // comments.
    return {
        T::Event(0,
                 [](float) {
                     if (const auto& show = ProviderServices::Current().SetPlayUIVisible) {
                         show(false);
                     }
                 }),
        T::AnimationBlock(0, 3, E::IO, P::Bezier,
                          [this](float p) {
                              if (Volume != nullptr) {
                                  // Goes from 0.01 to exactly 1, so it joins the starting weight
                                  // without a jump; p = 0.5 gives 0.505.
                                  Volume->SetWeight(0.01f + 0.99f * p);
                              }
                          }),
        T::AnimationBlock(3, 1, E::IO, P::Bezier,
                          [this](float p) {
                              if (CanvasGroup != nullptr) {
                                  CanvasGroup->SetAlpha(p);
                              }
                              if (Crowd != nullptr) {
                                  // Colour and opacity rise together, from the clear black set in
                                  // Initialize to opaque white.
                                  Crowd->SetColor({p, p, p, p});
                              }
                          }),
        T::UpdateEvent(
            [this](float) {
                StreamStep(Audio::AudioTimeUpdater::Time(), Engine::Time::DeltaTime());
            },
            true),
    };
}

} // namespace Anomalies
