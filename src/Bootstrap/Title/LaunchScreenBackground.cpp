// The title's layered background.
#include "src/Bootstrap/Title/LaunchScreenBackground.h"

#include "engine/animation/Animator.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/Audio/BGMPlayer.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/GraphicComponents/RainController.h"
#include "src/Sonvare/Audio/JuceAudioSourcePlayer.h"
#include "src/Translation/LanguageManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Title {

// Shows a title background chosen by the hour, moves its layers with the device's attitude or
// their own animators, and draws them as one picture while they stand together. Awake loads the
// pictures, sets up a mover for the back, front and character layers, and tries the first merge.
// In LateUpdate the parallax values go through the movers and their interpolators to the layers,
// and then the merged picture is checked against the result. The record of merged layers links
// blending, comparing and drawing: while it is empty the layers are drawn one by one. Disabling or
// destroying the component releases the pictures.
Engine::Vector2 Vector2Interpolator::UpdateAndGetVector2(Engine::Vector2 target, float deltaTime) {
    tar_ = target;
    if (time_ <= 0) {
        // A new segment starts from the current value and covers a tenth of the way to the target,
        // so the value eases in and slows as it nears. From 0 towards 10, successive full segments
        // end at 1, 1.9 and 2.71. A target that changes within a segment takes effect when the
        // next one opens.
        begin_ = cur_;
        time_ = Interval;
        delta_ = {(target.x - begin_.x) / 10, (target.y - begin_.y) / 10};
    }
    // The frame's time counts before the value is taken, and a segment ends at its tenth: a step
    // that opened a segment with the value unmoved would leave the layers still at 60 frames a
    // second and below, where every frame opens a new segment.
    time_ -= deltaTime;
    // Capped at 1 so that a frame longer than the interval cannot overshoot the segment. A frame
    // of half the interval gives 0.5 and the next one 1.
    const float share = std::min(1.0f, 1 - time_ / Interval);
    cur_ = {begin_.x + delta_.x * share, begin_.y + delta_.y * share};
    return cur_;
}

ParallaxDaemon& ParallaxDaemon::Instance() {
    static ParallaxDaemon daemon;
    return daemon;
}

// Returned by reference so that a caller can put in another source. Both an empty function and an
// empty result count as having no attitude.
std::function<std::optional<Engine::Quaternion>()>& ParallaxDaemon::Attitude() {
    // The engine reads no motion sensors: desktop systems have none.
    static std::function<std::optional<Engine::Quaternion>()> attitude = [] {
        return std::optional<Engine::Quaternion>();
    };
    return attitude;
}

// Takes the present attitude as the zero position for Track. Without a reading it disables
// tracking, and X and Y then keep their values.
void ParallaxDaemon::Calibrate() {
    const auto attitude = Attitude() ? Attitude()() : std::nullopt;
    disabled = !attitude.has_value();
    if (attitude)
        initialRotation_ = *attitude;
}

void ParallaxDaemon::Track() {
    if (disabled)
        return;
    const auto attitude = Attitude() ? Attitude()() : std::nullopt;
    if (!attitude)
        return;
    // The rotation since calibration, in degrees. A turn of 90 about y aims X at 0.5, and 90 about
    // x aims Y at -0.5; Damping is the share of the remaining distance covered per call.
    const Engine::Vector3 e = (*attitude * initialRotation_.Inverse()).EulerAngles();
    X = X + (e.y / 180 - X) * Damping;
    Y = Y + (e.x / -180 - Y) * Damping;
}

int LaunchScreenBackground::PictureIndexOfHour(int hour) {
    if (hour >= 5 && hour <= 8)
        return 0;
    if (hour >= 9 && hour <= 15)
        return 1;
    if (hour >= 16 && hour <= 18)
        return 2;
    // The hours from 19 through midnight to 4.
    return 3;
}

int LaunchScreenBackground::getPictureIdx() const {
    // -1 means that the local clock decides; another value stands in for the hour.
    if (TestHour != -1)
        return PictureIndexOfHour(TestHour);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return PictureIndexOfHour(local.tm_hour);
}

void LaunchScreenBackground::SetRainIntensity() {
    // The picture index also selects the rain, so RainIntensity and Pictures must both have an
    // entry for 0 to 3 and keep the same order. The value is stored even when there is no rain
    // object.
    rain_ = RainIntensity[static_cast<std::size_t>(getPictureIdx())];
    if (Rain)
        Rain->SetRainIntensity(rain_);
}

// Loads one layer and keeps its decoded image in the slot, through which DisposeImages later
// releases it. When the asset is missing the object is deactivated, which also takes the layer out
// of ShownLayers and so out of the merge.
void LaunchScreenBackground::ShowLayer(Engine::Image* image, const std::string& path,
                                       std::shared_ptr<Corvik::Images::Veximg>& slot) {
    if (!image)
        return;
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!asset) {
        image->GetGameObject()->SetActive(false);
        return;
    }
    slot = Corvik::Images::Veximg::FromTextAsset(*asset);
    image->SetSprite(slot->ToSprite(true));
}

void LaunchScreenBackground::Awake() {
    Instance = this;
    if (BGMPlayer && !BGM.empty()) {
        if (const auto music = Engine::Resources::Load<Engine::TextAsset>(BGM)) {
            const std::string& bytes = music->Text();
            // The clip gets its own copy of the bytes, so it does not depend on the loaded asset
            // staying alive.
            BGMPlayer->Clip = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        } else {
            Engine::Log::Error("missing title music: " + BGM);
        }
        BGMPlayer->InitialPosition = BGMStartTime;
    }
    const int index = getPictureIdx();
    // Desktop systems have no base offset (phones and pads shift by their own positions).
    const Engine::Vector2 base{0, 0};
    Engine::Log::Info(std::string("Base position: {\"x\":0.0,\"y\":0.0}"));
    const std::string folder = std::string("Title/") + Pictures[static_cast<std::size_t>(index)] + "/";
    ShowLayer(Bg, folder + "Background", bgVeximg_);
    ShowLayer(Fg, folder + "Foreground", fgVeximg_);
    ShowLayer(Chara, folder + "Character", charaVeximg_);
    ShowLayer(Ref, folder + "Reflection", refVeximg_);
    // Unlike the other layers, the blur mask is required: a missing layer or asset ends Awake with
    // an exception.
    if (!Blur)
        throw std::runtime_error("the title background has no blur mask layer");
    const auto mask = Engine::Resources::LoadOrThrow<Engine::TextAsset>(folder + "BlurMask");
    blurVeximg_ = Corvik::Images::Veximg::FromTextAsset(*mask);
    Blur->SetSprite(blurVeximg_->ToSprite(true));
    for (Engine::Image* placed : {Bg, Fg, Chara})
        if (placed)
            placed->GetRectTransform()->SetAnchoredPosition(base);
    Blur->GetRectTransform()->SetAnchoredPosition({base.x / 1.1f, base.y / 1.1f});
    struct Range {
        Engine::Image* image;
        Engine::Vector2 position;
        float scale;
    };
    // Movers are packed from the front, skipping absent images, so LateUpdate can walk the first
    // moverCount_ entries. The front layer has the widest range and the back the narrowest, which
    // gives the depth.
    moverCount_ = 0;
    for (const Range& r :
         {Range{Bg, {10, 5}, 0.01f}, Range{Fg, {40, 10}, 0.02f}, Range{Chara, {20, 5}, 0.015f}}) {
        if (!r.image)
            continue;
        BackgroundMover& mover = movers_[static_cast<std::size_t>(moverCount_++)];
        mover = BackgroundMover{};
        mover.BindTransform = r.image->GetRectTransform();
        mover.AutoMoveAnimator = r.image->GetGameObject()->GetComponent<Engine::Animator>();
        mover.PositionRange = r.position;
        mover.ScaleRange = {r.scale, r.scale};
        mover.BasePosition = base;
        // The interpolators start at the rest values that Step aims for when x and y are 0;
        // otherwise the first frames would ease in from some other place and size.
        mover.PositionInterpolator.SetCurrentVector2(base);
        mover.ScaleInterpolator.SetCurrentVector2({1.05f, 1.05f});
    }
    for (std::size_t k = 0; k < Words.size(); ++k) {
        Words[k]->SetAnchoredPosition({base.x / -1.1f, base.y / -1.1f});
        if (auto* label = Words[k]->GetGameObject()->GetComponentInChildren<Engine::Label>(true))
            label->SetText(Translation::Lang::Get(k < WordContent.size() ? WordContent[k] : std::string()));
    }
    SetRainIntensity();
    // This comes last because merging needs the sprites, colours and positions set above.
    // MergeLayers must run before LayersTogether, which compares against the record it fills.
    DrawMerged(MergeLayers() && LayersTogether());
}

// Expects the layers from bottom to top, each with four bytes per pixel in the order red, green,
// blue, alpha, and at least pixelCount pixels.
std::vector<std::uint8_t> LaunchScreenBackground::BlendLayers(const std::vector<Layer>& layers,
                                                              std::size_t pixelCount) {
    // Blended with premultiplied values, as the device blends them over whatever is below, and
    // stored straight: drawn over a ground g, the picture gives what the layers drawn one by one
    // give.
    std::vector<float> sum(pixelCount * 4, 0.0f);
    for (const Layer& layer : layers) {
        const float tr = layer.Tint.r, tg = layer.Tint.g, tb = layer.Tint.b, ta = layer.Tint.a;
        const std::uint8_t* p = layer.Pixels.data();
        for (std::size_t i = 0; i < pixelCount; ++i, p += 4) {
            float* out = &sum[i * 4];
            // Alpha runs from 0 to 1 here while colours stay on the 0 to 255 scale. With white
            // tints, a red of 200 at alpha 51 gives 40 and 0.2; a red of 100 at alpha 51 over it
            // gives 20 + 40 * 0.8 = 52 and 0.2 + 0.2 * 0.8 = 0.36.
            const float a = p[3] * ta / 255.0f, keep = 1 - a;
            out[0] = p[0] * tr * a + out[0] * keep;
            out[1] = p[1] * tg * a + out[1] * keep;
            out[2] = p[2] * tb * a + out[2] * keep;
            out[3] = a + out[3] * keep;
        }
    }
    std::vector<std::uint8_t> pixels(pixelCount * 4, 0);
    const auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); };
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const float* in = &sum[i * 4];
        // A fully transparent pixel has no colour to recover and would divide by zero, so it stays
        // all zero. The example above is stored as 52 / 0.36, rounded to 144, with alpha 92.
        if (in[3] <= 0)
            continue;
        pixels[i * 4 + 0] = channel(in[0] / in[3]);
        pixels[i * 4 + 1] = channel(in[1] / in[3]);
        pixels[i * 4 + 2] = channel(in[2] / in[3]);
        pixels[i * 4 + 3] = channel(in[3] * 255.0f);
    }
    return pixels;
}

// Tests the object's active state and not whether the image is enabled: DrawMerged disables the
// images while the merged picture is shown, and they must still be counted then. Sorting by
// sibling index gives the drawing order that BlendLayers needs.
std::vector<Engine::Image*> LaunchScreenBackground::ShownLayers() const {
    std::vector<Engine::Image*> shown;
    for (Engine::Image* image : {Bg, Blur, Ref, Chara, Fg})
        if (image && image->GetGameObject()->ActiveSelf() && image->GetSprite())
            shown.push_back(image);
    std::sort(shown.begin(), shown.end(), [](Engine::Image* a, Engine::Image* b) {
        return a->GetTransform()->GetSiblingIndex() < b->GetTransform()->GetSiblingIndex();
    });
    return shown;
}

bool LaunchScreenBackground::MergeLayers() {
    // Cleared first, so that every failed attempt leaves an empty record and LayersTogether
    // answers false.
    mergedLayers_.clear();
    if (!Merged)
        return false;
    const std::vector<Engine::Image*> shown = ShownLayers();
    if (shown.empty())
        return false;
    std::vector<Layer> layers;
    std::shared_ptr<Engine::Texture2D> first;
    for (Engine::Image* image : shown) {
        const auto& sprite = image->GetSprite();
        const auto& texture = sprite->GetTexture();
        // Blending raw pixels matches the drawn layers only for plain, untransformed use of a
        // readable RGBA32 texture: no material, no other image type, no kept aspect. The shared
        // parent makes the sibling order and the rectangles comparable with those of the merged
        // image.
        if (!texture || image->GetMaterial() || image->Type() != Engine::ImageType::Simple ||
            image->PreserveAspect() || !texture->IsReadable() || texture->Format() != Engine::TextureFormat::RGBA32 ||
            image->GetTransform()->Parent() != Merged->GetTransform()->Parent())
            return false;
        if (!first)
            first = texture;
        // The sprite must cover its whole texture and all sizes must agree, because BlendLayers
        // pairs pixels by index alone.
        const Engine::Rect whole(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
        if (texture->Width() != first->Width() || texture->Height() != first->Height() || sprite->GetRect() != whole)
            return false;
        layers.push_back({texture->GetRawTextureData(), image->Color()});
    }
    const std::size_t count = static_cast<std::size_t>(first->Width()) * static_cast<std::size_t>(first->Height());
    std::vector<std::uint8_t> pixels = BlendLayers(layers, count);
    auto texture = std::make_shared<Engine::Texture2D>(first->Width(), first->Height());
    std::copy(pixels.begin(), pixels.end(), texture->RawPixels().begin());
    texture->SetFilterMode(first->GetFilterMode());
    texture->SetWrapMode(first->WrapMode());
    texture->Apply(false, true);
    Merged->SetTexture(std::move(texture));
    // Written only after success: the sprite and colour each layer had when it was blended,
    // against which later frames are compared.
    for (Engine::Image* image : shown)
        mergedLayers_.push_back({image, image->GetSprite(), image->Color()});
    return true;
}

bool LaunchScreenBackground::LayersTogether() const {
    if (mergedLayers_.empty())
        return false;
    const std::vector<Engine::Image*> shown = ShownLayers();
    if (shown.size() != mergedLayers_.size())
        return false;
    const Engine::RectTransform* lead = shown.front()->GetRectTransform();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const MergedLayer& merged = mergedLayers_[i];
        Engine::Image* image = shown[i];
        if (image != merged.Image || image->GetSprite() != merged.Sprite || !(image->Color() == merged.Tint))
            return false;
        const Engine::RectTransform* rect = image->GetRectTransform();
        if (!(rect->AnchoredPosition() == lead->AnchoredPosition()) || !(rect->SizeDelta() == lead->SizeDelta()) ||
            !(rect->AnchorMin() == lead->AnchorMin()) || !(rect->AnchorMax() == lead->AnchorMax()) ||
            !(rect->Pivot() == lead->Pivot()) || !(rect->LocalScale() == lead->LocalScale()) ||
            !(rect->LocalRotation() == lead->LocalRotation()))
            return false;
    }
    return true;
}

// Switches between the merged picture and the separate layers, enabling one side and disabling the
// other, so that the background is not drawn twice.
void LaunchScreenBackground::DrawMerged(bool merged) {
    drawsMerged_ = merged;
    if (Merged) {
        Merged->SetEnabled(merged);
        if (merged && !mergedLayers_.empty()) {
            // The merged picture stands where the layers stand.
            const Engine::RectTransform* lead = mergedLayers_.front().Image->GetRectTransform();
            Engine::RectTransform* rect = Merged->GetRectTransform();
            rect->SetAnchorMin(lead->AnchorMin());
            rect->SetAnchorMax(lead->AnchorMax());
            rect->SetPivot(lead->Pivot());
            rect->SetSizeDelta(lead->SizeDelta());
            rect->SetAnchoredPosition(lead->AnchoredPosition());
            rect->SetLocalScale(lead->LocalScale());
            rect->SetLocalRotation(lead->LocalRotation());
        }
    }
    for (Engine::Image* image : {Bg, Blur, Ref, Chara, Fg})
        if (image)
            image->SetEnabled(!merged);
}

// Blends again only when the content differs from the record. Layers that merely parted keep their
// record, so once they meet again the old picture is shown without new blending. With an empty
// record no new merge is tried here.
void LaunchScreenBackground::UpdateMerged() {
    if (!Merged)
        return;
    bool together = LayersTogether();
    if (!together && !mergedLayers_.empty()) {
        // A layer took another picture or colour while standing with the others: merged again
        // (on such a change only); layers that move apart are drawn one by one.
        const auto before = mergedLayers_;
        std::vector<Engine::Image*> shown = ShownLayers();
        bool contentChanged = shown.size() != before.size();
        for (std::size_t i = 0; !contentChanged && i < shown.size(); ++i)
            contentChanged = shown[i] != before[i].Image || shown[i]->GetSprite() != before[i].Sprite ||
                             !(shown[i]->Color() == before[i].Tint);
        if (contentChanged)
            together = MergeLayers() && LayersTogether();
    }
    // Also while merged: layers moving together take the merged picture along.
    if (together || together != drawsMerged_)
        DrawMerged(together);
}

void LaunchScreenBackground::BackgroundMover::Step(float x, float y, bool autoMove, float deltaTime) {
    if (!BindTransform)
        return;
    if (!autoMove) {
        // For the back layer, x = 0.5 and y = 0 aim at 5 units from the base and, with m = 0.5, at
        // a scale of 1.055.
        const Engine::Vector2 target{x * PositionRange.x + BasePosition.x,
                                     y * PositionRange.y + BasePosition.y};
        BindTransform->SetAnchoredPosition(PositionInterpolator.UpdateAndGetVector2(target, deltaTime));
        const float m = std::sqrt(x * x + y * y);
        const Engine::Vector2 s = ScaleInterpolator.UpdateAndGetVector2(
            {1.05f + ScaleRange.x * m, 1.05f + ScaleRange.y * m}, deltaTime);
        BindTransform->SetLocalScale({s.x, s.y, 0});
        return;
    }
    if (!AutoMoveAnimator || !AutoMoveAnimator->IsActiveAndEnabled())
        return;
    // In this mode the layer's own present position is the target. The interpolator still holds
    // the value from the parallax mode, so a change of mode eases over instead of jumping.
    const Engine::Vector2 now = BindTransform->AnchoredPosition();
    BindTransform->SetAnchoredPosition(PositionInterpolator.UpdateAndGetVector2(
        {now.x + BasePosition.x, now.y + BasePosition.y}, deltaTime));
    const Engine::Vector3 scale = BindTransform->LocalScale();
    const Engine::Vector2 s = ScaleInterpolator.UpdateAndGetVector2({scale.x, scale.y}, deltaTime);
    BindTransform->SetLocalScale({s.x, s.y, 0});
}

void LaunchScreenBackground::LateUpdate() {
    const auto& parallax = ParallaxDaemon::Instance();
    const float x = parallax.X, y = parallax.Y;
    const float dt = Engine::Time::DeltaTime();
    // The values are compared with those of the frame before. Auto-move needs more than 1.5 idle
    // seconds: with frames of 0.5 s the third reaches 1.5 and the fourth switches it on. One
    // larger change switches it off at once.
    if (std::fabs(x - lstX_) <= 0.0001f && std::fabs(y - lstY_) <= 0.0001f) {
        idleTime_ += dt;
        if (idleTime_ > 1.5f)
            autoMove_ = true;
    } else {
        idleTime_ = 0;
        autoMove_ = false;
    }
    lstX_ = x;
    lstY_ = y;
    for (int i = 0; i < moverCount_; ++i)
        movers_[static_cast<std::size_t>(i)].Step(x, y, autoMove_, dt);
    // After the movers, so that the comparison sees the positions of this frame.
    UpdateMerged();
}

// Can run twice in a row, as when disabling is followed by destruction: released slots are reset
// and then skipped. The merged image is switched off before its texture is taken away, and the
// empty record stops UpdateMerged from merging again.
void LaunchScreenBackground::DisposeImages() {
    if (Merged) {
        DrawMerged(false);
        Merged->SetTexture(nullptr);
    }
    mergedLayers_.clear();
    for (auto* slot : {&bgVeximg_, &fgVeximg_, &charaVeximg_, &refVeximg_, &blurVeximg_})
        if (*slot) {
            (*slot)->Dispose();
            slot->reset();
        }
}

void LaunchScreenBackground::OnDisable() {
    DisposeImages();
}

void LaunchScreenBackground::OnDestroy() {
    DisposeImages();
    // Another background may have registered itself since, and its entry must stay.
    if (Instance == this)
        Instance = nullptr;
}

} // namespace Title
