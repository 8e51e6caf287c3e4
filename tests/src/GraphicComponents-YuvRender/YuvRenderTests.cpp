// The YUV picture components headless: pictures they refuse (with their texts) before any texture,
// the shader path per colour range and target, and the picture's use given back on disable.
#include "src/GraphicComponents/YuvRender/YuvRender.h"

#include "YuvPictures.h"

#include "engine/content/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Corvik/Images/VeximgManager.h"

#include <gtest/gtest.h>

namespace {

using GraphicComponents::YuvRender_Image;

// Tests the components in two ways: some objects are activated so that they load their picture
// themselves, while others stay inactive and get a decoded Veximg assigned directly, so that only
// the shader choice runs. Everything logged during a test gathers in one string, which is where
// the refusal texts are looked up. The manager's statistic, keyed by image name, shows how many
// components hold a picture, and activating and deactivating the objects moves that count. Set the
// picture before the object becomes active, as the tests that activate one do.
class YuvRender : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        // The id is kept because TearDown needs it to unsubscribe: the lambda captures this
        // fixture and must not outlive it.
        id_ = Engine::Log::MessageReceived().Subscribe(
            [this](const std::string& m, const std::string&, Engine::LogType) { messages_ += m + "\n"; });
    }
    void TearDown() override {
        Engine::Log::MessageReceived().Unsubscribe(id_);
        Engine::Application::Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    // An inactive object with a UI image and the component showing bytes under name.
    YuvRender_Image* Make(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        auto* go = Engine::GameObject::CreateUI(name);
        go->SetActive(false);
        go->AddComponent<Engine::Image>();
        auto* yuv = go->AddComponent<YuvRender_Image>();
        // Empty bytes leave Img unset, so the "empty" case tests a component with no picture at
        // all rather than one with a zero-length asset.
        if (!bytes.empty())
            yuv->Img =
                std::make_shared<const Engine::TextAsset>(name, std::string(bytes.begin(), bytes.end()));
        return yuv;
    }
    // A name missing from the statistic counts as zero uses, so a picture never loaded and one
    // fully given back look the same here.
    static int Uses(const std::string& name) {
        const auto statistic = Corvik::Images::VeximgManager::Instance().GetStatistic();
        const auto found = statistic.find(name);
        return found == statistic.end() ? 0 : found->second;
    }
    std::string messages_;
    Engine::SubscriptionId id_ = 0;
};

TEST_F(YuvRender, RefusedPicturesSayWhyAndGetNoTextures) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const auto picture = YuvTesting::Blocks(16, 12);
    const Case cases[] = {{"empty", {}, "Unsupported image type"},
                          {"bt601", YuvTesting::Pack(picture, false), "Only BT709 is supported"},
                          {"i444", YuvTesting::Pack(picture, true, false, true), "Only I420 is supported"}};
    for (const auto& [name, bytes, message] : cases) {
        // Cleared for each case, or a text logged by an earlier picture could satisfy the search
        // for this one.
        messages_.clear();
        auto* yuv = Make(name, bytes);
        yuv->GetGameObject()->SetActive(true);
        EXPECT_NE(messages_.find(message), std::string::npos) << name << ": " << messages_;
        EXPECT_EQ(yuv->texY, nullptr) << name;
        EXPECT_EQ(yuv->MaterialInUse(), nullptr) << name;
        // A use taken before the refusal is given back at the next disable.
        yuv->GetGameObject()->SetActive(false);
        EXPECT_EQ(Uses(name), 0) << name;
    }
}

TEST_F(YuvRender, TheShaderFollowsTheColourRangeAndTheTarget) {
    const auto picture = YuvTesting::Blocks(16, 12);
    struct Case {
        bool limited;
        const char* path;
    };
    // The full range is expected to choose the F shader and the limited range the H shader; the
    // sprite further down gets the F path without "UI" in its name.
    for (const auto& [limited, path] : {Case{false, "Shaders/YUV/YuvBT709FAlphaUIShader"},
                                        Case{true, "Shaders/YUV/YuvBT709HAlphaUIShader"}}) {
        const std::string name = limited ? "limited" : "full";
        // No bytes and no activation: the image is set by hand on the next line, so ShaderPath is
        // tested without loading or textures.
        auto* yuv = Make(name, {});
        yuv->veximg = Corvik::Images::Veximg::FromBytes(name, YuvTesting::Pack(picture, true, limited));
        EXPECT_EQ(yuv->ShaderPath(), path);
        // The test made this image itself and never enables the component, so it also disposes of
        // it.
        yuv->veximg->Dispose();
    }
    auto* go = Engine::GameObject::Create("sprite");
    go->SetActive(false);
    auto* sprite = go->AddComponent<GraphicComponents::YuvRender_SpriteRenderer>();
    sprite->veximg = Corvik::Images::Veximg::FromBytes("sprite", YuvTesting::Pack(picture));
    EXPECT_EQ(sprite->ShaderPath(), "Shaders/YUV/YuvBT709FAlphaShader");
    sprite->veximg->Dispose();
}

TEST_F(YuvRender, TwoComponentsOfOneAssetShareTheDecodedImage) {
    const auto bytes = YuvTesting::Pack(YuvTesting::Blocks(16, 12));
    auto asset = std::make_shared<Corvik::Images::VexImg>();
    asset->Import(bytes);
    std::vector<YuvRender_Image*> views;
    for (int i = 0; i < 2; ++i) {
        auto* go = Engine::GameObject::CreateUI("view");
        go->SetActive(false);
        go->AddComponent<Engine::Image>();
        auto* yuv = go->AddComponent<YuvRender_Image>();
        // Both views get the same asset pointer, which is what should lead them to one decoded
        // image.
        yuv->Img = std::shared_ptr<const Corvik::Images::VexImg>(asset);
        go->SetActive(true);
        views.push_back(yuv);
    }
    ASSERT_NE(views[0]->veximg, nullptr);
    EXPECT_EQ(views[0]->veximg, views[1]->veximg);
    // The asset was imported without a name from the test, so the key for the statistic is read
    // from the image.
    const std::string name = views[0]->veximg->Name();
    EXPECT_EQ(Uses(name), 2);
    views[0]->GetGameObject()->SetActive(false);
    EXPECT_EQ(Uses(name), 1);
    EXPECT_NE(views[1]->texY, nullptr);
    // Luma has one byte per pixel at full size, so 16 × 12 gives 192 bytes; a picture released too
    // early by the first view would show here.
    EXPECT_EQ(views[1]->veximg->Native().RgbDecoder().YPlanar().size(), 16u * 12u)
        << "the other's picture is intact";
    views[1]->GetGameObject()->SetActive(false);
    EXPECT_EQ(Uses(name), 0);
}

TEST_F(YuvRender, PlaneTexturesAreOneChannelAndUpright) {
    const std::vector<std::uint8_t> plane = {1, 2, 3, 4, 5, 6}; // two rows of three, top row first
    const auto texture = GraphicComponents::YuvRenderBase::TextureFromBytes(3, 2, plane);
    EXPECT_EQ(texture->Format(), Engine::TextureFormat::R8);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    const auto raw = texture->GetRawTextureData();
    // The rows come out bottom first: input 1 2 3 / 4 5 6 is stored as 4 5 6 / 1 2 3, while the
    // order within a row stays.
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.end()),
              (std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3}));
}

} // namespace
