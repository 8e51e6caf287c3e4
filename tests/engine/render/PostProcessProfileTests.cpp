// Tests of post-processing profiles and volumes without drawing: the JSON format, its errors,
// the resource load, packed colours, and how volumes blend by weight and priority.
#include "RenderTestSupport.h"

#include "engine/content/Resources.h"
#include "engine/render/postprocessing/PostProcessLayer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"

namespace Engine {
namespace {

using RenderTest::NullRenderFixture;

// Exercises the path from profile to blended settings using only CPU results. Profiles are parsed
// from text, loaded as a resource or built in code; each setting carries a value plus an override
// switch. Volumes own or share a profile, and a layer on the camera's object merges the volumes it
// accepts into one result per effect. The blend tests therefore build the layer and volumes,
// change settings through kept references, then ask the layer again. The formula test at the end
// needs no volume at all, since it calls the grading function directly.
TEST(PostProcessProfile, ReadsEffectsWithValuesAndOverrideSwitches) {
    const auto profile = PostProcessProfile::Parse("test", R"({
      "format": "orvane.postprocessing", "version": 1,
      "effects": {
        "bloom": {"active": true, "enabled": {"override": true, "value": true},
                  "intensity": {"override": true, "value": 3.5}, "fastMode": {"value": true},
                  "color": {"override": true, "value": [1, 0.5, 0.25, 1]}},
        "vignette": {"active": false, "center": {"override": true, "value": [0.25, 0.75]}}
      }})");
    const Bloom* bloom = profile->GetSetting<Bloom>();
    ASSERT_NE(bloom, nullptr);
    EXPECT_TRUE(bloom->active);
    EXPECT_TRUE(bloom->enabled.overrideState && bloom->enabled.value);
    EXPECT_TRUE(bloom->intensity.overrideState);
    EXPECT_FLOAT_EQ(bloom->intensity.value, 3.5f);
    // An entry that gives a value but no override key still stores the value; the switch stays
    // off, so the two must be checked separately.
    EXPECT_FALSE(bloom->fastMode.overrideState);
    EXPECT_TRUE(bloom->fastMode.value);
    EXPECT_EQ(bloom->color.value, Color(1, 0.5f, 0.25f, 1));
    EXPECT_FALSE(bloom->threshold.overrideState);
    const Vignette* vignette = profile->GetSetting<Vignette>();
    ASSERT_NE(vignette, nullptr);
    EXPECT_FALSE(vignette->active);
    EXPECT_EQ(vignette->center.value, Vector2(0.25f, 0.75f));
    EXPECT_FALSE(profile->HasSettings<ColorGrading>());

    // Written out and read again, the same values.
    const auto again = PostProcessProfile::Parse("again", profile->ToJson());
    // Comparing the two JSON texts covers everything the writer emits, including settings not
    // checked field by field above.
    EXPECT_EQ(again->ToJson(), profile->ToJson());
}

// The cases move inwards: broken syntax, a root that is not an object, a wrong header, unknown
// effect or field names, then values of the wrong type or length. Each must raise the profile's
// own exception type, so an error leaking out of the JSON layer as another type fails here too.
TEST(PostProcessProfile, RefusesWhatIsNotAProfile) {
    const char* const cases[] = {
        "not json",
        "[]",
        R"({"format": "other", "version": 1})",
        R"({"format": "orvane.postprocessing", "version": 2})",
        R"({"format": "orvane.postprocessing", "version": 1, "effects": {"sparkle": {}}})",
        R"({"format": "orvane.postprocessing", "version": 1, "effects": {"bloom": {"glow": {"value": 1}}}})",
        R"({"format": "orvane.postprocessing", "version": 1, "effects": {"bloom": {"intensity": {"value": "x"}}}})",
        R"({"format": "orvane.postprocessing", "version": 1, "effects": {"bloom": {"color": {"value": [1, 1]}}}})",
        R"({"format": "orvane.postprocessing", "version": 1, "effects": {"bloom": {"intensity": 1}}})",
        R"({"format": "orvane.postprocessing", "version": 1, "effects": {"bloom": {"intensity": {"override": 1}}}})",
        R"({"format": "orvane.postprocessing", "version": 1, "effects": {"bloom": {"dirtTexture": {"value": "a.png"}}}})",
        R"({"format": "orvane.postprocessing", "version": 1, "effects": {"bloom": {"active": "yes"}}})",
    };
    for (const char* text : cases)
        EXPECT_THROW(PostProcessProfile::Parse("bad", text), PostProcessProfileException) << text;
}

TEST(PostProcessProfile, PackedColoursReadAlphaRedGreenBlueFromTheTopByte) {
    struct Case {
        std::uint32_t packed;
        Color32 expected;
    };
    // 12468067 is 0x00BE3F63, which gives red 0xBE = 190, green 0x3F = 63 and blue 0x63 = 99. Its
    // top byte is zero, so alpha is 0 and not opaque; only the last row proves that alpha is read
    // at all.
    const Case cases[] = {
        {12468067, {190, 63, 99, 0}},
        {14907992, {227, 122, 88, 0}},
        {10529709, {160, 171, 173, 0}},
        {0x80FF0000u, {255, 0, 0, 128}},
    };
    // Converting back to bytes lets the comparison be exact instead of needing a float tolerance.
    for (const Case& c : cases)
        EXPECT_EQ(Color32::FromColor(ColorFromPackedArgb(c.packed)), c.expected) << c.packed;
}

TEST(PostProcessProfile, CopiesAreDeep) {
    PostProcessProfile original;
    original.AddSettings<Bloom>().intensity.Override(1);
    PostProcessProfile copy(original);
    copy.GetSetting<Bloom>()->intensity.value = 5;
    EXPECT_FLOAT_EQ(original.GetSetting<Bloom>()->intensity.value, 1);
    EXPECT_TRUE(copy.GetSetting<Bloom>()->intensity.overrideState);
}

class PostProcessVolumes : public NullRenderFixture {
protected:
    PostProcessVolume* MakeVolume(float weight, float priority, int layer = 0) {
        auto* go = GameObject::Create("PostProcess");
        go->SetLayer(layer);
        auto* v = go->AddComponent<PostProcessVolume>();
        v->SetIsGlobal(true);
        v->SetWeight(weight);
        v->SetPriority(priority);
        return v;
    }
    // Sets camera_ as a side effect, which is null until then; the layer sits on the camera's own
    // object.
    PostProcessLayer* MakeLayer() {
        camera_ = RenderTest::MakeCamera(240);
        return camera_->GetGameObject()->AddComponent<PostProcessLayer>();
    }
    Camera* camera_ = nullptr;
};

TEST_F(PostProcessVolumes, LoadsTheBloomProfileAsAResource) {
    const auto profile = Resources::LoadOrThrow<PostProcessProfile>("Shaders/Bloom");
    ASSERT_NE(profile, nullptr);
    const Bloom* bloom = profile->GetSetting<Bloom>();
    ASSERT_NE(bloom, nullptr);
    EXPECT_TRUE(bloom->enabled.overrideState);
    // Switched on but at intensity 0, the profile changes nothing until a filter drives it.
    EXPECT_FALSE(bloom->IsEnabledAndSupported());
}

TEST_F(PostProcessVolumes, BlendByWeightInPriorityOrderOnlyWhatIsOverridden) {
    PostProcessLayer* layer = MakeLayer();
    auto* low = MakeVolume(1, 0);
    // The returned reference points into the volume's own profile, so a later write through it
    // changes what the next blend reads.
    auto& lowGrading = low->Profile()->AddSettings<ColorGrading>();
    lowGrading.enabled.Override(true);
    lowGrading.saturation.Override(-100);
    lowGrading.contrast.Override(40);
    auto* high = MakeVolume(0.25f, 5);
    auto& highGrading = high->Profile()->AddSettings<ColorGrading>();
    highGrading.saturation.Override(100);
    // If the switch were ignored, contrast would end at 40 + (-100 - 40) × 0.25 = 5 instead of 40.
    highGrading.contrast.value = -100; // not overridden: no part in the blend
    // A volume on a layer outside the layer's mask, and one that is not global, apply nowhere.
    auto* masked = MakeVolume(1, 10, 3);
    masked->Profile()->AddSettings<ColorGrading>().saturation.Override(50);
    auto* local = MakeVolume(1, 10);
    local->SetIsGlobal(false);
    local->Profile()->AddSettings<ColorGrading>().saturation.Override(50);
    // Clears only bit 3, so the volumes on layer 0 still count. Both excluded volumes have the
    // highest priority and full weight, so either one getting through would leave saturation at
    // 50.
    layer->SetVolumeLayer(~(1u << 3));
    Application::Step();

    layer->UpdateVolumes();
    const auto& blended = layer->Blended<ColorGrading>();
    EXPECT_TRUE(blended.enabled.value);
    // The low volume comes first at full weight and sets -100; the high one then moves a quarter
    // of the way to 100, giving -50. In the opposite order the full-weight volume would overwrite
    // the other and leave -100.
    EXPECT_FLOAT_EQ(blended.saturation.value, -100 + (100 - -100) * 0.25f);
    EXPECT_FLOAT_EQ(blended.contrast.value, 40);

    // Inactive settings, disabled volumes and weight 0 drop out.
    highGrading.active = false;
    layer->UpdateVolumes();
    EXPECT_FLOAT_EQ(layer->Blended<ColorGrading>().saturation.value, -100);
    low->SetEnabled(false);
    Application::Step();
    layer->UpdateVolumes();
    // With no contributor left the result is back at the defaults, so each update starts afresh
    // and keeps nothing from the previous blend.
    EXPECT_FLOAT_EQ(layer->Blended<ColorGrading>().saturation.value, 0);
    EXPECT_FALSE(layer->Blended<ColorGrading>().enabled.value);
}

// No update call or frame step stands between a change and the next question, so WantsImage has to
// take in the current volume state itself.
TEST_F(PostProcessVolumes, ANeutralOrOffStackTakesNoPartInTheFrame) {
    PostProcessLayer* layer = MakeLayer();
    auto* volume = MakeVolume(1, 0);
    auto& bloom = volume->Profile()->AddSettings<Bloom>();
    bloom.enabled.Override(true);
    Application::Step();
    EXPECT_FALSE(layer->WantsImage()); // intensity 0
    bloom.intensity.Override(2);
    EXPECT_TRUE(layer->WantsImage());
    bloom.enabled.Override(false);
    EXPECT_FALSE(layer->WantsImage());
    bloom.enabled.Override(true);
    // Bloom is enabled at intensity 2 again here, so the weight alone turns the answer to false.
    volume->SetWeight(0);
    EXPECT_FALSE(layer->WantsImage());
}

TEST_F(PostProcessVolumes, TheOwnProfileIsACopyOfTheSharedOne) {
    auto shared = std::make_shared<PostProcessProfile>();
    shared->AddSettings<Bloom>().intensity.Override(1);
    auto* volume = MakeVolume(1, 0);
    volume->SetSharedProfile(shared);
    // Must be checked before the first Profile() call, because that call makes the volume's own
    // copy and switches the volume over to it.
    EXPECT_EQ(volume->ProfileInUse(), shared.get());
    volume->Profile()->GetSetting<Bloom>()->intensity.value = 7;
    EXPECT_FLOAT_EQ(shared->GetSetting<Bloom>()->intensity.value, 1);
    EXPECT_NE(volume->ProfileInUse(), shared.get());
}

TEST(ColorGradingFormula, MapsKnownColours) {
    struct Case {
        const char* name;
        float exposure, brightness, contrast, saturation, hue;
        Color filter, in, expected;
    };
    // Each row moves one control. Brightness 50 multiplies by 1.5, so 0.2 becomes 0.3; contrast
    // 100 doubles the distance from 0.5, so 0.25 becomes 0; grey takes red's luminance weight,
    // 0.2126. In the last row 0.8 doubles to 1.6 and is cut to 1.
    const Case cases[] = {
        {"neutral", 0, 0, 0, 0, 0, Color::White(), {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},
        {"grey", 0, 0, 0, -100, 0, Color::White(), {1, 0, 0}, {0.2126f, 0.2126f, 0.2126f}},
        {"one stop", 1, 0, 0, 0, 0, Color::White(), {0.2f, 0.4f, 0.3f}, {0.4f, 0.8f, 0.6f}},
        {"filter", 0, 0, 0, 0, 0, {0.5f, 1, 0, 1}, {0.8f, 0.8f, 0.8f}, {0.4f, 0.8f, 0}},
        {"brightness", 0, 50, 0, 0, 0, Color::White(), {0.2f, 0.4f, 0.6f}, {0.3f, 0.6f, 0.9f}},
        {"contrast", 0, 0, 100, 0, 0, Color::White(), {0.25f, 0.5f, 0.75f}, {0, 0.5f, 1}},
        {"hue 120", 0, 0, 0, 0, 120, Color::White(), {1, 0, 0}, {0, 1, 0}},
        {"clamped", 0, 100, 0, 0, 0, Color::White(), {0.8f, 0.1f, 0}, {1, 0.2f, 0}},
    };
    for (const Case& c : cases) {
        // A fresh object per row keeps one row's values out of the next. Only values are set, not
        // override switches, because Grade works from the values alone.
        ColorGrading g;
        g.postExposure.value = c.exposure;
        g.brightness.value = c.brightness;
        g.contrast.value = c.contrast;
        g.saturation.value = c.saturation;
        g.hueShift.value = c.hue;
        g.colorFilter.value = c.filter;
        const Color out = g.Grade(c.in);
        EXPECT_NEAR(out.r, c.expected.r, 1e-4f) << c.name;
        EXPECT_NEAR(out.g, c.expected.g, 1e-4f) << c.name;
        EXPECT_NEAR(out.b, c.expected.b, 1e-4f) << c.name;
    }
}

} // namespace
} // namespace Engine
