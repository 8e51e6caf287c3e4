// Shared Veximg images: use counts, release, textures and sprites, YUV plane views and colour codes.
#include "engine/content/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tasks/Task.h"
#include "native/corvik/api/CorvikImage.h"
#include "src/Common/Native/ObjectDisposedException.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/Corvik/Images/VeximgManager.h"
#include "tools/veximg/VeximgPacker.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

namespace {

using namespace Corvik::Images;
using Tools::Veximg::PackOptions;

// width x height; alpha 255 inside the box [x0, x1) x [y0, y1) (counted from the bottom), 0 outside.
Engine::PixelImage Boxed(int width, int height, int x0, int y0, int x1, int y1) {
    Engine::PixelImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The upper bounds are exclusive, so a box of 0, 0, 0, 0 contains no pixel and gives a
            // fully transparent picture.
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            // The colours rise with x and y, so a flipped or shifted picture does not compare
            // equal. The largest size used, 20 x 10, reaches 19 * 12 = 228 and 9 * 20 = 180,
            // within a byte; from 22 columns or 13 rows on the values would wrap.
            image.At(x, y) = {static_cast<std::uint8_t>(x * 12), static_cast<std::uint8_t>(y * 20), 90,
                              static_cast<std::uint8_t>(inside ? 255 : 0)};
        }
    }
    return image;
}

std::vector<std::uint8_t> Lossless(const Engine::PixelImage& image) {
    PackOptions options;
    options.lossless = true;
    return Tools::Veximg::Pack(image, options);
}

// Names unique to each test, since the manager is one per process.
std::string Unique(const std::string& name) {
    // There is a current test only while one runs, so this cannot be called from the parameter
    // lists below.
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
}

// A name that was never registered and one already released both read as 0.
std::int32_t Uses(const std::string& name) {
    const auto statistic = VeximgManager::Instance().GetStatistic();
    const auto found = statistic.find(name);
    return found == statistic.end() ? 0 : found->second;
}

// Every FromBytes adds a use and every Dispose takes one back, whichever handle it is called on,
// since all handles point to the same object. The image works until the count reaches 0.
TEST(VeximgSharing, OneImagePerNameUntilTheLastDispose) {
    const auto name = Unique("jacket");
    const auto bytes = Lossless(Boxed(8, 6, 0, 0, 8, 6));
    auto first = Veximg::FromBytes(name, bytes);
    // A second holder gets the same image; its bytes are not even looked at.
    auto second = Veximg::FromBytes(name, std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_EQ(first, second);
    EXPECT_EQ(Uses(name), 2);

    first->Dispose();
    EXPECT_EQ(Uses(name), 1);
    EXPECT_EQ(second->ToTexture2D()->Width(), 8);

    // Taken while the image is still in use, so that the decoder itself can be questioned after
    // the last Dispose. The handles keep the outer object in memory; disposing releases only the
    // native part.
    auto& decoder = second->Native().RgbDecoder();
    second->Dispose();
    EXPECT_EQ(Uses(name), 0);
    EXPECT_THROW(second->Native().Width(), Common::Native::ObjectDisposedException);
    // The decoder went with the native image: its planes are no longer reachable.
    EXPECT_THROW(decoder.Width(), Common::Native::ObjectDisposedException);
    EXPECT_THROW(decoder.YPlanar(), Common::Native::ObjectDisposedException);
    // One Dispose too many has no effect and does not push the count below zero.
    second->Dispose();
    EXPECT_EQ(Uses(name), 0);

    // A later request builds a new image.
    auto third = Veximg::FromBytes(name, bytes);
    // The old handle is still held, so the new image cannot have been given its address and the
    // comparison is reliable.
    EXPECT_NE(third, first);
    EXPECT_EQ(third->Width(), 8u);
    third->Dispose();
}

// The stale holder of a released image must not take a use from the image now under its name.
TEST(VeximgSharing, LateDisposeOfAReleasedImageLeavesItsSuccessorAlone) {
    const auto name = Unique("jacket");
    const auto bytes = Lossless(Boxed(4, 4, 0, 0, 4, 4));
    auto old = Veximg::FromBytes(name, bytes);
    old->Dispose();
    auto current = Veximg::FromBytes(name, bytes);
    // The name matches an entry again, but that entry belongs to another image. Going by name
    // alone would bring its count to 0 and release it under its holder.
    old->Dispose();
    EXPECT_EQ(Uses(name), 1);
    EXPECT_EQ(current->ToTexture2D()->Height(), 4);
    current->Dispose();
}

// The two failures come from different stages: three foreign bytes fail the header check, while a
// container short of its last byte gets past it and fails with the image error code.
TEST(VeximgSharing, FailedConstructionRegistersNothing) {
    const auto name = Unique("broken");
    EXPECT_THROW(Veximg::FromBytes(name, std::vector<std::uint8_t>{'P', 'N', 'G'}),
                 Engine::InvalidOperationException);
    auto bytes = Lossless(Boxed(4, 4, 0, 0, 4, 4));
    bytes.pop_back();
    try {
        Veximg::FromBytes(name, bytes);
        FAIL() << "a cut container was taken";
    } catch (const Corvik::Exceptions::CorvikException& e) {
        EXPECT_EQ(e.ErrorCode(), CORVIK_E_IMAGE);
    }
    // The statistic is asked directly, because Uses would also answer 0 for an entry left behind
    // with no uses.
    EXPECT_FALSE(VeximgManager::Instance().GetStatistic().contains(name));
}

// Shared by the asset object: two files of one name (the content folder names a text asset by its
// file stem, so "Songs/a/cover" and "Songs/b/cover" are both "cover") stay two pictures.
TEST(VeximgSharing, TextAssetsShareByAssetNotByName) {
    const auto first = Lossless(Boxed(4, 4, 0, 0, 4, 4));
    const auto second = Lossless(Boxed(6, 3, 0, 0, 6, 3));
    const Engine::TextAsset a(Unique("cover"), std::string(first.begin(), first.end()));
    // The same name on a second asset object. The sizes 4 x 4 and 6 x 3 tell which picture each
    // handle got.
    const Engine::TextAsset b(a.Name(), std::string(second.begin(), second.end()));
    auto fromA = Veximg::FromTextAsset(a);
    auto again = Veximg::FromTextAsset(a);
    auto fromB = Veximg::FromTextAsset(b);
    EXPECT_EQ(fromA, again);
    EXPECT_NE(fromA, fromB);
    EXPECT_EQ(fromA->Width(), 4u);
    EXPECT_EQ(fromB->Width(), 6u);
    // Three handles but two images: the first has two uses and needs both calls.
    for (auto* image : {&fromA, &again, &fromB})
        (*image)->Dispose();
}

// The image already exists under this key when the asset is loaded, so FromVexImg returns it and
// attaches the asset's settings to it. Both sides hold the same settings object, so a later change
// to the asset's settings is seen by the image as well.
TEST(VeximgSharing, VexImgSettingsAreSharedNotCopied) {
    VexImg asset;
    asset.Import(Lossless(Boxed(4, 4, 0, 0, 4, 4)));
    asset.ImportSettings->PixelsPerUnit = 50;
    const auto track = Unique("track");
    auto plain = Veximg::FromBytes(track, asset.GetRawBytes());
    auto image = Veximg::FromVexImg(asset, track);
    EXPECT_EQ(image, plain);
    EXPECT_EQ(image->ImportSettings(), asset.ImportSettings);
    // Shows that the sprite is made with the shared settings, 50 pixels per unit.
    EXPECT_EQ(image->ToSprite(true)->PixelsPerUnit(), 50.0f);
    image->Dispose();
    plain->Dispose();
}

// The count is tested before it is lowered: taking 3 from 2 throws and leaves 2. The entry needs
// no image for its counting.
TEST(VeximgResourceEntry, RefusesToGoBelowZero) {
    VeximgResourceEntry entry(nullptr);
    EXPECT_EQ(entry.UsageIncrease(2), 2);
    EXPECT_THROW(entry.UsageDecrease(3), std::invalid_argument);
    EXPECT_EQ(entry.UsageCount(), 2);
    EXPECT_EQ(entry.UsageDecrease(2), 0);
}

TEST(VeximgTexture, HoldsThePictureBottomUp) {
    const auto picture = Boxed(7, 5, 1, 1, 6, 4);
    const auto bytes = Lossless(picture);
    auto image = Veximg::FromBytes(Unique("picture"), bytes);
    EXPECT_TRUE(image->HasAlpha());
    const auto texture = image->ToTexture2D();
    // The managed texture is made once and handed out again, so a caller that wants to change
    // pixels needs the unmanaged one.
    EXPECT_EQ(texture, image->ToTexture2D());
    EXPECT_EQ(texture->Format(), Engine::TextureFormat::RGBA32);
    EXPECT_FALSE(texture->MipChain());
    // The source picture counts its rows from the bottom, so equal arrays mean the decoder's rows
    // were put in that order.
    EXPECT_EQ(texture->GetPixels32(), picture.pixels);
    // An unmanaged texture is new each time and the caller's.
    const auto own = image->CreateRGBA32Texture2DUnmanaged();
    EXPECT_NE(own, texture);
    EXPECT_EQ(own->GetPixels32(), picture.pixels);
    image->Dispose();
}

// A picture whose decode fails must not leave a texture that later passes for the picture.
TEST(VeximgTexture, FailedDecodeKeepsNoTexture) {
    auto bytes = Lossless(Boxed(6, 6, 0, 0, 6, 6));
    // The header and the two bytes after it stay as they were and the rest is overwritten.
    // Creating the image still succeeds, since the picture is decoded only when a texture is asked
    // for.
    std::fill(bytes.begin() + CORVIK_VEXIMG_HEADER_SIZE + 2, bytes.end(), 0x33);
    auto image = Veximg::FromBytes(Unique("garbage"), bytes);
    // The second attempt is the real check: a texture stored before the decode failed would be
    // returned here without an exception.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            image->ToTexture2D();
            FAIL() << "a texture of an undecodable picture was handed out";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "fail to decode image");
        }
    }
    // A sprite needs the texture, so it fails the same way.
    EXPECT_THROW(image->ToSprite(true), std::runtime_error);
    image->Dispose();
}

// The box x0 to y1 says which pixels are opaque, and the last four numbers are the bounds expected
// from it, in pixels from the lower left.
struct SpriteCase {
    const char* name;
    bool dontGeneratePhysicsShape;
    Engine::Vector2 pivot;
    int x0, y0, x1, y1;
    std::uint32_t left, bottom, width, height;
};

// GoogleTest finds this by the parameter's type and prints the case name in place of raw bytes.
void PrintTo(const SpriteCase& c, std::ostream* out) {
    *out << c.name;
}

class VeximgSprite : public ::testing::TestWithParam<SpriteCase> {};

TEST_P(VeximgSprite, PhysicalBoundsInPixels) {
    const auto& c = GetParam();
    auto image = Veximg::FromBytes(Unique(c.name), Lossless(Boxed(20, 10, c.x0, c.y0, c.x1, c.y1)));
    auto settings = std::make_shared<VexImgImportSettings>();
    settings->Pivot = c.pivot;
    // The settings go in before the first ToSprite, because the sprite made then is kept and
    // returned by later calls.
    image->SetImportSettings(settings);
    // The bounds are worked out while the sprite is made, so they must not be read before
    // ToSprite.
    EXPECT_FALSE(image->IsPhysicalShapeReady());
    const auto sprite = image->ToSprite(c.dontGeneratePhysicsShape);
    EXPECT_EQ(sprite, image->ToSprite(c.dontGeneratePhysicsShape));
    // The sprite's rectangle covers the whole picture in every case; only the physical bounds
    // shrink to the opaque part.
    EXPECT_EQ(sprite->GetRect().width, 20.0f);
    EXPECT_EQ(sprite->GetRect().height, 10.0f);
    EXPECT_EQ(sprite->NormalizedPivot().x, c.pivot.x);
    EXPECT_TRUE(image->IsPhysicalShapeReady());
    EXPECT_EQ(image->PhysicalLeft(), c.left);
    EXPECT_EQ(image->PhysicalBottom(), c.bottom);
    EXPECT_EQ(image->PhysicalWidth(), c.width);
    EXPECT_EQ(image->PhysicalHeight(), c.height);
    image->Dispose();
}

// The box from (4, 2) to (12, 7) gives left 4, bottom 2, width 12 - 4 = 8 and height 7 - 2 = 5.
// Without a physics shape the alpha is ignored and the bounds are the full 20 x 10, and a picture
// with no opaque pixel falls back to the same.
INSTANTIATE_TEST_SUITE_P(
    Shapes, VeximgSprite,
    ::testing::Values(SpriteCase{"FullRectangle", true, {0.5f, 0.5f}, 4, 2, 12, 7, 0, 0, 20, 10},
                      SpriteCase{"OpaqueBox", false, {0.5f, 0.5f}, 4, 2, 12, 7, 4, 2, 8, 5},
                      // The bounds do not move with the pivot.
                      SpriteCase{"OpaqueBoxCornerPivot", false, {0.0f, 0.0f}, 4, 2, 12, 7, 4, 2, 8, 5},
                      SpriteCase{"OpaqueBoxOffCentrePivot", false, {0.25f, 0.8f}, 4, 2, 12, 7, 4, 2, 8, 5},
                      SpriteCase{"FullyTransparent", false, {0.5f, 0.5f}, 0, 0, 0, 0, 0, 0, 20, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// chromaBytes is the size of one chroma plane; U and V each have it.
struct PlaneCase {
    const char* name;
    int width;
    int height;
    bool yuv444;
    Dav1dPixelLayout layout;
    std::size_t chromaBytes;
};

void PrintTo(const PlaneCase& c, std::ostream* out) {
    *out << c.name;
}

class VeximgPlanes : public ::testing::TestWithParam<PlaneCase> {};

// The views a YUV image renderer draws: whole planes, odd sides rounded up.
TEST_P(VeximgPlanes, ViewsSpanWholePlanes) {
    const auto& c = GetParam();
    // The box covers a single pixel, so the alpha plane has exactly one value to find.
    PackOptions options;
    options.yuv444 = c.yuv444;
    auto image =
        Veximg::FromBytes(Unique(c.name), Tools::Veximg::Pack(Boxed(c.width, c.height, 0, 0, 1, 1), options));
    auto& colour = image->Native().RgbDecoder();
    // The decoder is made once per native image, so references to it stay the same between calls.
    EXPECT_EQ(&colour, &image->Native().RgbDecoder());
    EXPECT_EQ(colour.PixelLayout(), c.layout);
    // The planes carry no padding: a 5 x 3 picture has 15 luma bytes and a stride of 5, so a
    // renderer can upload them without skipping bytes.
    EXPECT_EQ(colour.YPlanar().size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_EQ(colour.UPlanar().size(), c.chromaBytes);
    EXPECT_EQ(colour.VPlanar().size(), c.chromaBytes);
    EXPECT_EQ(static_cast<std::size_t>(colour.ChromaWidth() * colour.ChromaHeight()), c.chromaBytes);
    std::int64_t luma = 0, chroma = 0;
    colour.GetPixelYUVStride(luma, chroma);
    EXPECT_EQ(luma, c.width);
    EXPECT_EQ(chroma, colour.ChromaWidth());

    // Alpha is a separate monochrome picture at full size, with no chroma planes whatever layout
    // the colour uses.
    auto& alpha = image->Native().AlphaDecoder();
    EXPECT_EQ(alpha.PixelLayout(), Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I400);
    EXPECT_EQ(alpha.YPlanar().size(), static_cast<std::size_t>(c.width * c.height));
    EXPECT_TRUE(alpha.UPlanar().empty());
    EXPECT_TRUE(alpha.VPlanar().empty());
    // Exact alpha: only pixel (0, 0) from the bottom, the first byte of the last row, is opaque.
    EXPECT_EQ(alpha.YPlanar()[static_cast<std::size_t>((c.height - 1) * c.width)], 255);
    // Together with the check above this proves that no other pixel became fully opaque.
    EXPECT_EQ(std::count(alpha.YPlanar().begin(), alpha.YPlanar().end(), 255), 1);
    image->Dispose();
}

// Halving rounds up: 5 x 3 gives (5 + 1) / 2 = 3 by (3 + 1) / 2 = 2, or 6 bytes, the same as 6 x
// 4. Rounding down would give 2 x 1 and lose the last column and row. With 4:4:4 chroma is as
// large as luma, 5 * 3 = 15.
INSTANTIATE_TEST_SUITE_P(
    Sizes, VeximgPlanes,
    ::testing::Values(PlaneCase{"I420Odd", 5, 3, false, Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I420, 3 * 2},
                      PlaneCase{"I420Even", 6, 4, false, Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I420, 3 * 2},
                      PlaneCase{"I444Odd", 5, 3, true, Dav1dPixelLayout::DAV1D_PIXEL_LAYOUT_I444, 5 * 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Packed with default options, so a change to the packer's default colour description shows up
// here.
TEST(VeximgPlanes, ColourCodesAsTheEnumerations) {
    auto image = Veximg::FromBytes(Unique("codes"), Tools::Veximg::Pack(Boxed(8, 8, 0, 0, 8, 8)));
    auto& colour = image->Native().RgbDecoder();
    EXPECT_EQ(colour.Width(), 8);
    EXPECT_EQ(colour.Mtrx(), Dav1dMatrixCoefficients::DAV1D_MC_BT601);
    EXPECT_EQ(colour.Pri(), Dav1dColorPrimaries::DAV1D_COLOR_PRI_BT709);
    EXPECT_EQ(colour.Trc(), Dav1dTransferCharacteristics::DAV1D_TRC_SRGB);
    EXPECT_EQ(colour.Chr(), Dav1dChromaSamplePosition::DAV1D_CHR_UNKNOWN);
    // Only a value other than zero is asked for, not a particular one.
    EXPECT_NE(colour.ColorRange(), 0);
    image->Dispose();
}

// Empty input, three bytes and nine bytes all give the same message, so the length has to be
// checked before any header field is read.
TEST(NativeVeximg, RefusesAShortOrForeignHeaderBeforeTheNativeSide) {
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{'V', 'e', 'x'},
          std::vector<std::uint8_t>{'V', 'e', 'x', 'i', 'm', 'g', '0', '1', 0}}) {
        try {
            NativeVeximg::FromBytes(bytes);
            FAIL() << "taken";
        } catch (const Engine::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Invalid header.");
        }
    }
}

} // namespace
