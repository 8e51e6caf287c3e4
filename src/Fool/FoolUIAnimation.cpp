// The eat game's result panels: their groups of parts as times since the panel was enabled.
#include "src/Fool/FoolUIAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/Audio/SndPlayer.h"
#include "src/Fool/FoolBGM.h"

#include <algorithm>

namespace Fool {

namespace {

// Progress of a part from start lasting duration, eased Quad Out.
float QuadOut(float t, float start, float duration) {
    const float p = std::clamp((t - start) / duration, 0.0f, 1.0f);
    return 1 - (1 - p) * (1 - p);
}

// Bezier Out (a soft start and a long settle), as the background's wipe uses.
float BezierOut(float t, float start, float duration) {
    const float p = std::clamp((t - start) / duration, 0.0f, 1.0f);
    const float u = 1 - p;
    return 3 * u * u * p * 0.9f + 3 * u * p * p + p * p * p;
}

float Lerp(float a, float b, float k) { return a + (b - a) * k; }

// The success panel's group times: 1 from 0 to 0.5; 2 from 0.5 with parts after 0.5 more;
// 3 from 1.5 with its event and parts after 1 more; 4 (its event) at 3.
constexpr float SucceedHandBack = 2.5f;
constexpr float SucceedEnd = 3.0f;

} // namespace

void FoolUIAnimation::OnEnable() {
    elapsed_ = 0;
    eventsRun_ = 0;
    Pose(0);
}

void FoolUIAnimation::Pose(float t) {
    const auto setAlpha = [](Engine::Image* image, Engine::Color base, float alpha) {
        if (image) {
            base.a = alpha;
            image->SetColor(base);
        }
    };
    if (BindStatus == FoolGame::Status::Succeed) {
        const float in = QuadOut(t, 0, 0.5f);
        const float out = QuadOut(t, SucceedHandBack, 0.5f);
        setAlpha(Cover, {0, 0, 0, 1}, t < SucceedHandBack ? in : 1 - out);
        if (Background)
            // Never quite 0: an image whose fill is empty when the panel opens keeps no mesh to
            // grow back from in this build's canvas batching.
            Background->SetFillAmount(std::max(0.002f, BezierOut(t, 0, 0.5f)));
        if (MainWord) {
            const float s = Lerp(4, 1, in);
            MainWord->GetRectTransform()->SetLocalScale({s, s, s});
            MainWord->SetColor({0, 0, 0, in});
        }
        if (Character) {
            const float rise = QuadOut(t, 1.0f, 0.5f);
            Character->SetAnchoredPosition({0, Lerp(-1000, -324, rise)});
            const float s = Lerp(1, 4, out);
            Character->SetLocalScale({s, s, s});
            setAlpha(CharacterImage, {1, 1, 1, 1}, rise);
        }
        if (CanvasGroup)
            CanvasGroup->SetAlpha(t < SucceedHandBack ? 1 : 1 - out);
        return;
    }
    const float in = QuadOut(t, 0, 0.5f);
    setAlpha(Cover, {0, 0, 0, 1}, in);
    if (CanvasGroup)
        CanvasGroup->SetAlpha(in);
}

void FoolUIAnimation::Update() {
    const float t = elapsed_;
    elapsed_ += Engine::Time::DeltaTime();
    if (BindStatus == FoolGame::Status::Succeed) {
        if (eventsRun_ == 0) {
            eventsRun_ = 1;
            if (auto* snd = Audio::SndPlayer::Instance())
                snd->Play("delicious", Sonvare::Model::VolumePreset::SndVolume, -1.0f);
        }
        if (eventsRun_ == 1 && t >= SucceedHandBack) {
            eventsRun_ = 2;
            if (HandBack)
                HandBack();
        }
        if (eventsRun_ == 2 && t >= SucceedEnd) {
            eventsRun_ = 3;
            Pose(SucceedEnd);
            GetGameObject()->SetActive(false);
            if (BGM)
                BGM->PlayIntro();
            return;
        }
    } else if (eventsRun_ == 0) {
        eventsRun_ = 1;
        if (BGM) {
            BGM->StopIntro();
            BGM->StopDrop();
        }
    }
    Pose(t);
}

} // namespace Fool
