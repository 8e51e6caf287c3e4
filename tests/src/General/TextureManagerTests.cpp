// The texture cache and Veximg loads by URI, over a content folder of packed pictures and PNGs.
#include "src/General/ResourceManager/ResUtils.h"
#include "src/General/ResourceManager/TextureManager.h"
#include "src/Corvik/Images/VeximgManager.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/veximg/VeximgPacker.h"

#include "engine/content/Resources.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

using General::TextureManager;

// Writes small generated pictures into a temporary folder, makes it the resource root and loads
// them through the texture cache by key. Packed returns the encoded bytes as a string, ready for
// WriteFile. Uses reads how often a picture is held from the shared manager's statistic, which is
// how the tests see that disposing a cache gives its images back.
std::string Packed(int width, int height) {
    Engine::PixelImage image(width, height);
    // Red rises by 20 a column and reaches 140 in the widest picture here, 8 pixels. Beyond 13
    // columns it would no longer fit a byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = {static_cast<std::uint8_t>(x * 20), 80, 160, 255};
    Tools::Veximg::PackOptions options;
    options.lossless = true;
    const auto bytes = Tools::Veximg::Pack(image, options);
    return std::string(bytes.begin(), bytes.end());
}

// A name missing from the statistic counts as 0, so a released picture and one never loaded look
// alike. A test therefore checks for 1 before it expects 0.
std::int32_t Uses(const std::string& name) {
    const auto statistic = Corvik::Images::VeximgManager::Instance().GetStatistic();
    const auto found = statistic.find(name);
    return found == statistic.end() ? 0 : found->second;
}

class Textures : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TestSupport::WriteFile(content.Path() / "Story" / "Alice.veximg", Packed(8, 6));
        TestSupport::WriteFile(content.Path() / "Story" / "Cara.bytes", Packed(4, 4));
        // The file exists but cannot be decoded, so loading it throws, whereas a missing file only
        // gives false.
        TestSupport::WriteFile(content.Path() / "Story" / "Broken.bytes", "Veximg00 but nothing else");
        Engine::PixelImage png(3, 2);
        const auto encoded = png.EncodePng();
        TestSupport::WriteFile(content.Path() / "Story" / "Bob.png", std::string(encoded.begin(), encoded.end()));
        Engine::Resources::SetRoot(content.Path());
    }
    // The engine is taken down while the root still points at the folder, and the root is cleared
    // before the folder member is destroyed.
    void TearDown() override {
        EngineFixture::TearDown();
        Engine::Resources::SetRoot({});
    }
    TestSupport::TempFolder content{"orvane-textures"};
};

TEST_F(Textures, LoadChoosesByExtensionAndCachesByKey) {
    TextureManager textures;
    EXPECT_TRUE(textures.LoadIfAbsent("alice", "Story/Alice.veximg"));
    // The file on disk is Cara.bytes, so neither the case of the ending nor the separator keeps it
    // from being found.
    EXPECT_TRUE(textures.LoadIfAbsent("cara", "Story\\Cara.BYTES")) << "capital ending, backslash";
    EXPECT_TRUE(textures.LoadIfAbsent("bob", "Story/Bob.png"));
    EXPECT_FALSE(textures.LoadIfAbsent("nobody", "Story/Nobody.png"));
    EXPECT_FALSE(textures.Contains("nobody"));
    ASSERT_NE(textures.GetVeximg("alice"), nullptr);
    EXPECT_EQ(textures.Get("alice")->GetTexture()->Width(), 8);
    EXPECT_EQ(textures.GetVeximg("cara")->Width(), 4u);
    EXPECT_EQ(textures.GetVeximg("bob"), nullptr) << "a sprite handler";
    EXPECT_EQ(textures.Get("bob")->GetTexture()->Width(), 3);
    // Only the key decides. Bob's PNG is not loaded under it, and the next check still finds the
    // Veximg picture there.
    EXPECT_TRUE(textures.LoadIfAbsent("alice", "Story/Bob.png")) << "present: nothing loaded";
    EXPECT_NE(textures.GetVeximg("alice"), nullptr);
    EXPECT_THROW(textures.Get("nobody"), std::out_of_range);
    // The failed load leaves no entry behind, so the key stays free.
    EXPECT_THROW(textures.LoadIfAbsent("broken", "Story/Broken.bytes"), std::exception);
    EXPECT_FALSE(textures.Contains("broken"));
}

TEST_F(Textures, DisposeGivesBackImagesAndSpriteUsages) {
    TextureManager textures;
    ASSERT_TRUE(textures.LoadFromVeximgIfAbsent("alice", "Story/Alice"));
    ASSERT_TRUE(textures.LoadSpriteIfAbsent("bob", "Story/Bob"));
    // The statistic goes by the file's name without its folder, not by the cache key "alice".
    EXPECT_EQ(Uses("Alice"), 1);
    // Frames are what drop unused resources, so surviving two of them shows that the cache holds
    // the sprite.
    Frames(2);
    EXPECT_TRUE(Quenta::ResManager::Instance().IsRegistered("resources:///Story/Bob")) << "held by its usage";
    textures.Dispose();
    EXPECT_FALSE(textures.Contains("alice"));
    // The Veximg use is gone as soon as Dispose returns, while the sprite's registration goes with
    // the next frame.
    EXPECT_EQ(Uses("Alice"), 0);
    Frames(1);
    EXPECT_FALSE(Quenta::ResManager::Instance().IsRegistered("resources:///Story/Bob"));
    EXPECT_TRUE(textures.LoadSpriteIfAbsent("bob", "Story/Bob")) << "fillable again";
    // Gives back the usage taken by the reload above.
    textures.Dispose();
}

TEST_F(Textures, LoadVeximgTracksTheImageUnderTheUri) {
    auto image = General::ResUtils::LoadVeximg("resources:///Story/Alice");
    // Here the name is the whole URI, unlike the bare "Alice" that the cache's load is counted
    // under.
    EXPECT_EQ(image->Name(), "resources:///Story/Alice");
    EXPECT_EQ(image->Width(), 8u);
    // No cache holds this image, so the caller gives it back.
    image->Dispose();
    EXPECT_THROW(General::ResUtils::LoadVeximg("resources:///Story/Nobody"), std::runtime_error);
}

} // namespace
