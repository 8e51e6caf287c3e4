// Tests of addressable loads through operation handles: completion, failure, release and blocking waits.
#include "engine/content/Addressables.h"

#include "ContentTestSupport.h"
#include "FramePump.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The pump is a member, so the main thread and the task scheduler are in place before SetUp runs.
class AddressablesTest : public ::testing::Test {
protected:
    void SetUp() override { Addressables::SetRoot(Testing::FixtureContent() / "addressables"); }
    // An empty path returns the root to its default, so the fixture folder does not leak into
    // other tests.
    void TearDown() override { Addressables::SetRoot({}); }
    Testing::FramePump frames_;
};

TEST_F(AddressablesTest, AHandleCompletesWithTheAssetAndIsInvalidAfterRelease) {
    auto handle = Addressables::LoadAssetAsync<TextAsset>("Flowers/rose");
    EXPECT_TRUE(handle.IsValid());
    // The load cannot finish inside the call: it completes in a frame, and none has run yet.
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    // Taken while the load is pending, so that the completion has to reach a task handed out
    // earlier.
    auto awaited = handle.Task();

    ASSERT_TRUE(frames_.RunUntil([&] { return handle.IsDone(); }));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_NE(handle.Result(), nullptr);
    EXPECT_EQ(handle.Result()->Text(), "A rose\n");
    EXPECT_EQ(handle.OperationException(), nullptr);
    ASSERT_TRUE(awaited.IsCompletedSuccessfully());
    // The task and the handle give the same object, not two loads of one file.
    EXPECT_EQ(awaited.GetResult(), handle.Result());
    // The handle's asset is the one the cache shares.
    EXPECT_EQ(Addressables::Load<TextAsset>("Flowers/rose"), handle.Result());

    // Copies share one operation: releasing through one of them invalidates the others.
    const auto copy = handle;
    handle.Release();
    for (const auto& h : {handle, copy}) {
        EXPECT_FALSE(h.IsValid());
        EXPECT_FALSE(h.IsDone());
        EXPECT_EQ(h.Status(), AsyncOperationStatus::None);
        EXPECT_EQ(h.Result(), nullptr);
    }
    // Releasing again, through the handle or through the static function, does nothing.
    handle.Release();
    Addressables::Release(handle);
    EXPECT_FALSE(handle.IsValid());
    // The handle no longer holds the asset.
    EXPECT_EQ(Addressables::Folder().LoadedCount(), 1u);
    awaited = {};
    EXPECT_EQ(Addressables::Folder().LoadedCount(), 0u);
}

// Failures are reported through the handle, not thrown by the call, and this holds for a malformed
// key as well as for a missing file.
TEST_F(AddressablesTest, FailedLoadsReportWhyAndAwaitingDoesNotThrow) {
    struct Case {
        const char* key;
        bool notFound; // else an invalid key
    };
    // The second key tries to leave the root and the third is empty; both are rejected as paths,
    // while "Flowers/tulip" is well formed and simply has no file.
    for (const Case c :
         {Case{"Flowers/tulip", true}, Case{"../content/UI/MessageBox", false}, Case{"", false}}) {
        SCOPED_TRACE(c.key);
        auto handle = Addressables::LoadAssetAsync<TextAsset>(c.key);
        EXPECT_TRUE(handle.IsValid());
        ASSERT_TRUE(frames_.RunUntil([&] { return handle.IsDone(); }));
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_EQ(handle.Result(), nullptr);
        ASSERT_NE(handle.OperationException(), nullptr);
        if (c.notFound)
            EXPECT_THROW(std::rethrow_exception(handle.OperationException()), ResourceNotFoundException);
        else
            EXPECT_THROW(std::rethrow_exception(handle.OperationException()), InvalidResourcePathException);
        // After a failure the task still completes successfully, with null. Code that awaits a
        // handle must therefore test the result or the status, as no exception will tell it.
        auto awaited = handle.Task();
        ASSERT_TRUE(awaited.IsCompletedSuccessfully());
        EXPECT_EQ(awaited.GetResult(), nullptr);
        handle.Release();
    }
}

TEST_F(AddressablesTest, ReleasingAPendingLoadEndsItQuietly) {
    auto handle = Addressables::LoadAssetAsync<TextAsset>("Flowers/rose");
    auto awaited = handle.Task();
    handle.Release();
    EXPECT_FALSE(handle.IsValid());
    // No frame has run since the load began, so it is the release itself that completes the task,
    // with null, and whoever awaits it is not left waiting.
    ASSERT_TRUE(awaited.IsCompletedSuccessfully());
    EXPECT_EQ(awaited.GetResult(), nullptr);

    // The load under way finishes without bringing the handle back.
    for (int i = 0; i < 20; ++i)
        frames_.Frame();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    EXPECT_EQ(handle.Result(), nullptr);
}

TEST_F(AddressablesTest, WaitForCompletionLoadsAtOnceOnTheCallingThread) {
    auto handle = Addressables::LoadAssetAsync<TextAsset>("Flowers/rose");
    // No frames are pumped before this, so the wait cannot depend on the frame loop; it would hang
    // the main thread if it did.
    const auto asset = handle.WaitForCompletion();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(handle.Result(), asset);
    // A task requested after completion is finished from the start.
    EXPECT_TRUE(handle.Task().IsCompletedSuccessfully());

    // The asynchronous load that was under way does not change the outcome.
    for (int i = 0; i < 20; ++i)
        frames_.Frame();
    EXPECT_EQ(handle.Result(), asset);

    auto missing = Addressables::LoadAssetAsync<TextAsset>("Flowers/tulip");
    // A blocking wait for a missing asset gives null instead of throwing; the status tells the
    // failure apart.
    EXPECT_EQ(missing.WaitForCompletion(), nullptr);
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
}

// A handle without an operation answers each query with a neutral value. Its task is already
// complete, so awaiting it does not block, and releasing it is allowed.
TEST_F(AddressablesTest, ADefaultHandleIsNeverValid) {
    AsyncOperationHandle<TextAsset> handle;
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(handle.WaitForCompletion(), nullptr);
    EXPECT_EQ(handle.Task().GetResult(), nullptr);
    handle.Release();
}

TEST_F(AddressablesTest, OffersTheSameLoadsAsResources) {
    EXPECT_TRUE(Addressables::Exists("Flowers/rose"));
    // This path exists in the fixture content that Resources reads, so finding it here would mean
    // the two roots are mixed up.
    EXPECT_FALSE(Addressables::Exists("UI/MessageBox"));
    EXPECT_EQ(Addressables::LoadAll<TextAsset>("Flowers").size(), 1u);
    EXPECT_THROW(Addressables::LoadOrThrow<TextAsset>("Flowers/tulip"), ResourceNotFoundException);
}

} // namespace
} // namespace Engine
