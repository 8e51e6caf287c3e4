// Lazily loaded images: the spinner, hand-over of the sprite, a newer location winning, the same
// location answered at once, failures and destruction while loading.
#include "src/Addressable/LazyImage.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/TestSupport.h"

#include "engine/content/Addressables.h"
#include "engine/core/RectTransform.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <unistd.h>
#include <thread>

namespace {

using Addressable::LazyImage;
using Addressable::LazyImgRef;

// Each test gets a canvas, one image on it and a temporary content folder with two PNGs, 4 and 6
// pixels wide. The differing widths let a test tell from the texture alone which location ended up
// in the image.
class LazyImages : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (auto [name, width] : {std::pair{"Garden/Pot", 4}, std::pair{"Garden/Seed", 6}}) {
            const auto png = Engine::PixelImage(width, 2).EncodePng();
            TestSupport::WriteFile(content.Path() / (std::string(name) + ".png"),
                                   std::string(png.begin(), png.end()));
        }
        Engine::Addressables::SetRoot(content.Path());
        canvas = Engine::UIFactory::CreateCanvas("Canvas");
        image = Engine::UIFactory::CreatePanel(canvas->GetTransform(), {1, 1, 1, 1});
        // With sides of 200 and 100 the spinner's expected size of 100 × 100 can only come from
        // the smaller one.
        image->GetRectTransform()->SetSizeDelta({200, 100});
    }
    void TearDown() override {
        // The engine goes down while the content root is still set; the root is cleared
        // afterwards, before the folder itself is removed with the fixture.
        EngineFixture::TearDown();
        Engine::Addressables::SetRoot({});
    }
    // Runs the application until the condition holds or the limit of 5000 given to RunUntil is
    // used up. Callers assert on the result, so a load that never ends fails the test instead of
    // hanging it.
    static bool Settle(const std::function<bool()>& condition) {
        return Engine::Application::RunUntil(
            [&] {
                if (condition())
                    return true;
                // Without the pause the loop could use up its limit before the loading work in the
                // background has had time to finish.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            5000);
    }
    // The map's at() throws for an image that has no entry, so this may be called only after
    // LazyLoadImage has been given the image.
    LazyImgRef* Spinner() const { return LazyImgRef::ReferenceMap().at(image); }

    TestSupport::TempFolder content{"orvane-lazy"};
    Engine::Canvas* canvas = nullptr;
    Engine::Image* image = nullptr;
};

TEST_F(LazyImages, TheSpinnerShowsWhileLoadingThenTheImageGetsTheSprite) {
    int calls = 0;
    std::exception_ptr failure;
    LazyImage::LazyLoadImage(image, "Garden/Pot", {1, 0, 0, 1}, [&](std::exception_ptr e) {
        ++calls;
        failure = e;
    });
    LazyImgRef* spinner = Spinner();
    // No frame has run since the call, so these checks show that the image is hidden and the
    // spinner set up within LazyLoadImage itself.
    EXPECT_FALSE(image->Enabled());
    EXPECT_TRUE(spinner->GetGameObject()->ActiveSelf());
    EXPECT_EQ(spinner->LoadingRect->SizeDelta(), (Engine::Vector2{100, 100})) << "the smaller side";
    EXPECT_EQ(spinner->LoadingRect->LocalScale(), (Engine::Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(spinner->LoadingImage->Color(), (Engine::Color{1, 0, 0, 1}));
    ASSERT_TRUE(Settle([&] { return calls > 0; }));
    EXPECT_EQ(failure, nullptr);
    EXPECT_TRUE(image->Enabled());
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->GetTexture()->Width(), 4);
    EXPECT_FALSE(spinner->GetGameObject()->ActiveSelf());
    // No frame runs between this call and the check below, so the count can reach 2 only if the
    // callback is invoked inside the call.
    LazyImage::LazyLoadImage(image, "Garden/Pot", {1, 1, 1, 1}, [&](std::exception_ptr) { ++calls; });
    EXPECT_EQ(calls, 2) << "the location shown already: at once";
}

TEST_F(LazyImages, ACallbackMayStartAnotherLazyLoad) {
    // The location already shown answers at once; its callback loads another image. In a child
    // process (started afresh: the engine's threads do not survive a fork), so that a deadlock
    // ends as a failed exit instead of a hung test run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int calls = 0;
    LazyImage::LazyLoadImage(image, "Garden/Pot", {1, 1, 1, 1}, [&](std::exception_ptr) { ++calls; });
    // The sprite has to be in place before the statement below, which relies on the answer at
    // once. The child process runs the test from its beginning and so passes through this load as
    // well.
    ASSERT_TRUE(Settle([&] { return calls > 0; }));
    Engine::Image* other = Engine::UIFactory::CreatePanel(canvas->GetTransform(), {1, 1, 1, 1});
    // The alarm ends a stuck child by a signal after five seconds, which is not an exit with code
    // 0. Code 0 also requires that the callback ran before the outer call returned and that the
    // second image got its entry.
    EXPECT_EXIT(
        {
            ::alarm(5);
            bool nested = false;
            LazyImage::LazyLoadImage(image, "Garden/Pot", {1, 1, 1, 1}, [&](std::exception_ptr) {
                LazyImage::LazyLoadImage(other, "Garden/Seed", {1, 1, 1, 1});
                nested = true;
            });
            std::exit(nested && LazyImgRef::ReferenceMap().count(other) == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(LazyImages, ANewerLocationWinsAndTheFirstCallEndsSilently) {
    int firstCalls = 0, secondCalls = 0;
    LazyImage::LazyLoadImage(image, "Garden/Pot", {1, 1, 1, 1}, [&](std::exception_ptr) { ++firstCalls; });
    // This copy is taken before the later calls change the spinner's handle, so it still refers to
    // the first load when its validity is checked.
    auto firstHandle = Spinner()->TaskHandle;
    LazyImage::LazyLoadImage(image, "Garden/Pot", {1, 1, 1, 1}, [&](std::exception_ptr) { ++secondCalls; });
    EXPECT_EQ(secondCalls, 1) << "the same location, still loading: at once";
    // This callback shares its counter with the call before, so the wait below ends at 2: one for
    // the answer at once and one for the finished load of the new location.
    LazyImage::LazyLoadImage(image, "Garden/Seed", {1, 1, 1, 1}, [&](std::exception_ptr) { ++secondCalls; });
    EXPECT_FALSE(firstHandle.IsValid()) << "the first load was given back";
    ASSERT_TRUE(Settle([&] { return secondCalls == 2; }));
    // A late callback of the replaced load would get these extra frames to show up before
    // firstCalls is checked.
    Frames(4);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(image->GetSprite()->GetTexture()->Width(), 6);
}

TEST_F(LazyImages, AMissingSpriteReportsFailureAndLeavesTheImageDisabled) {
    std::exception_ptr failure;
    bool called = false;
    LazyImage::LazyLoadImage(image, "Garden/Nothing", {1, 1, 1, 1}, [&](std::exception_ptr e) {
        called = true;
        failure = e;
    });
    ASSERT_TRUE(Settle([&] { return called; }));
    // This has to be a fatal check, because rethrowing a null exception pointer is undefined
    // behaviour.
    ASSERT_NE(failure, nullptr);
    try {
        std::rethrow_exception(failure);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to load asset");
    }
    EXPECT_FALSE(image->Enabled());
}

TEST_F(LazyImages, AnImageDestroyedWhileLoadingGivesItsHandleBack) {
    bool called = false;
    LazyImage::LazyLoadImage(image, "Garden/Pot", {1, 1, 1, 1}, [&](std::exception_ptr) { called = true; });
    auto handle = Spinner()->TaskHandle;
    // The immediate form destroys the object within the call, so the handle and the map can be
    // checked without running a frame. An entry left in the map would keep a dangling image
    // pointer as its key.
    Engine::Object::DestroyImmediate(image->GetGameObject());
    EXPECT_FALSE(handle.IsValid());
    EXPECT_TRUE(LazyImgRef::ReferenceMap().empty());
    // Gives the abandoned load time to finish, so that a callback still attached to it would be
    // noticed.
    Frames(10);
    EXPECT_FALSE(called);
}

} // namespace
