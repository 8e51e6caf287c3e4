// Tests of the built-in resources: path rules, resolution, typed loaders, the cache, async loads and
// load-all.
#include "engine/content/Resources.h"

#include "engine/content/Addressables.h"

#include "ContentTestSupport.h"
#include "FramePump.h"

#include "engine/tasks/CancellationToken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>

namespace Engine {
namespace {

using Testing::FixtureContent;
using Testing::LogCapture;

// Works on the fixture content; tests that need special files point the root at a fresh folder,
// and TearDown sets it back to the default in both cases.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(FixtureContent()); }
    void TearDown() override { Resources::SetRoot({}); }
    Testing::FramePump frames_;
};

TEST_F(ResourcesTest, LoadsTextAndBytesByPathWithOrWithoutExtension) {
    const auto en = Resources::Load<TextAsset>("Localization/en");
    ASSERT_NE(en, nullptr);
    // The name is the file's name without folder and extension.
    EXPECT_EQ(en->Name(), "en");
    EXPECT_EQ(en->Text(), Testing::ReadFile(FixtureContent() / "Localization/en.json"));
    // Another path that finds the same file gives the same object.
    EXPECT_EQ(Resources::Load<TextAsset>("Localization/en.json"), en);

    const auto icu = Resources::LoadOrThrow<TextAsset>("ICU/icudtl.dat");
    // Binary content survives in a text asset: the size is still 8 although byte 3 is zero, so
    // reading must not stop at a zero byte.
    EXPECT_EQ(icu->Bytes().size(), 8u);
    EXPECT_EQ(icu->Bytes()[3], 0u);
}

TEST_F(ResourcesTest, ResolvesEachTypeByItsExtensions) {
    struct Case {
        const char* path;
        bool asText;
        // No value means that the load must give null.
        std::optional<std::string> expected; // file found, relative to the root
    };
    // An exact file name is tried first, then the type's own extensions in their registered order.
    // That is why "Data/both" is the .txt file as text, while as bytes, where any extension will
    // do, it is the .json file.
    const Case cases[] = {
        {"Data/both", true, "Data/both.txt"},       // the loader's first extension wins
        {"Data/both.json", true, "Data/both.json"}, // an exact file wins over everything
        {"Data/table", true, "Data/table.csv"},
        {"Icons/star", true, std::nullopt},      // .png is no text extension
        {"Icons/star", false, "Icons/star.png"}, // any extension, but only one dot after the name
        {"Icons/star.big", false, "Icons/star.big.png"},
        {"Data/both", false, "Data/both.json"}, // any extension: alphabetical
        {"Data", false, std::nullopt},          // a folder is not a file
        {"Localization/fr", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} as {}", c.path, c.asText ? "text" : "bytes"));
        // Stays empty when the load gives null, so a missing file and an empty file compare
        // differently.
        std::optional<std::string> bytes;
        if (c.asText) {
            if (auto asset = Resources::Load<TextAsset>(c.path))
                bytes = asset->Text();
        } else if (auto asset = Resources::Load<BinaryAsset>(c.path)) {
            // Turned into a string so that both asset types go through one comparison below.
            bytes = std::string(asset->Bytes().begin(), asset->Bytes().end());
        }
        if (c.expected)
            EXPECT_EQ(bytes, Testing::ReadFile(FixtureContent() / *c.expected));
        else
            EXPECT_EQ(bytes, std::nullopt);
    }
}

TEST_F(ResourcesTest, UnsafePathsAreRefusedWithAClearError) {
    // A root with a file beside it that an escaping path would reach.
    const auto folder = Testing::FreshTestFolder();
    // Really exists next to the root, so a path that escaped would load something and the test
    // would notice.
    Testing::WriteFile(folder / "secret.txt", "secret");
    // Exists as well, so "./a/b" and "a/./b" are refused for their form and not because there is
    // nothing to find.
    Testing::WriteFile(folder / "root" / "a" / "b.txt", "inside");
    Resources::SetRoot(folder / "root");

    // The path with a zero byte is built with its length of 8; without it the string would end at
    // the zero and become the valid path "a/b".
    const std::string paths[] = {
        "../secret", "a/../../secret", "/etc/passwd", (folder / "secret.txt").string(),
        "a\\b",      "a//b",           "a/",          "",
        "./a/b",     "a/./b",          "..",          std::string("a/b\0.txt", 8),
        "a/b\n.txt"};
    for (const auto& path : paths) {
        // Quoted because some of the paths contain control characters.
        SCOPED_TRACE(QuoteForMessage(path));
        // A fresh capture per path, so the message found below belongs to this path and not to an
        // earlier one.
        LogCapture log;
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_NE(log.Messages().find("Invalid content path"), std::string::npos);
        EXPECT_THROW(Resources::LoadOrThrow<TextAsset>(path), InvalidResourcePathException);
        EXPECT_FALSE(Resources::Exists(path));
        auto task = Resources::LoadAsync<TextAsset>(path);
        // No frames run in this test, so the task must already have failed when LoadAsync returns:
        // the path is checked before any work is queued.
        EXPECT_TRUE(Testing::FailedWith<InvalidResourcePathException>(task));
    }
    // Names that merely look odd are fine.
    Testing::WriteFile(folder / "root" / "Anomalies" / "Electrode Core Summary.txt", "ok");
    // Only a whole segment of ".." is refused; a name that starts with two dots, or uses letters
    // outside ASCII, is an ordinary name.
    Testing::WriteFile(folder / "root" / "曲" / "..name.txt", "ok");
    EXPECT_NE(Resources::Load<TextAsset>("Anomalies/Electrode Core Summary"), nullptr);
    EXPECT_NE(Resources::Load<TextAsset>("曲/..name"), nullptr);
}

TEST_F(ResourcesTest, MissingResourcesGiveNullOrANamedError) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<TextAsset>("UI/Nowhere"), nullptr);
    // A missing file is silent, unlike an invalid path, so callers can probe for optional content
    // without filling the log.
    EXPECT_EQ(log.Messages(), "");
    EXPECT_FALSE(Resources::Exists("UI/Nowhere"));
    EXPECT_TRUE(Resources::Exists("UI/MessageBox"));
    // Caught by hand instead of with EXPECT_THROW, because the message has to be checked for the
    // path.
    try {
        Resources::LoadOrThrow<TextAsset>("UI/Nowhere");
        ADD_FAILURE() << "no exception";
    } catch (const ResourceNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("'UI/Nowhere'"), std::string::npos) << e.what();
    }

    auto task = Resources::LoadAsync<TextAsset>("UI/Nowhere");
    // A well-formed path is looked up in the background, so here the failure arrives only once
    // frames run.
    ASSERT_TRUE(frames_.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(Testing::FailedWith<ResourceNotFoundException>(task));
}

TEST_F(ResourcesTest, CacheSharesLiveAssetsAndForgetsOnUnload) {
    auto first = Resources::Load<TextAsset>("UI/MessageBox");
    EXPECT_EQ(Resources::Load<TextAsset>("UI/MessageBox"), first);
    // The same file as another type is another asset.
    EXPECT_NE(Resources::Load<BinaryAsset>("UI/MessageBox"), nullptr);

    EXPECT_TRUE(Resources::Unload(first));
    // The second call finds nothing to forget and says so.
    EXPECT_FALSE(Resources::Unload(first));
    auto second = Resources::Load<TextAsset>("UI/MessageBox");
    // The first object is still held here, so the new one cannot have been given the same address
    // by chance.
    EXPECT_NE(second, first);
    EXPECT_EQ(first->Text(), second->Text()); // holders keep a working object

    // Once nobody holds it, the asset is gone and the next load makes a new one.
    std::weak_ptr<TextAsset> watch = second;
    first.reset();
    second.reset();
    // The cache itself does not keep assets alive; it only watches them.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Resources::Folder().LoadedCount(), 0u);
    // Entries of dead assets stay in the cache, uncounted by LoadedCount, until this call sweeps
    // them. At least one is expected because the bytes loaded above may have left an entry too; a
    // second sweep finds none.
    EXPECT_GE(Resources::UnloadUnused(), 1u);
    EXPECT_EQ(Resources::UnloadUnused(), 0u);
    EXPECT_NE(Resources::Load<TextAsset>("UI/MessageBox"), nullptr);
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnTheMainThreadOnlyWhenFramesRun) {
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> resumedOnMain{false};
    // The lambda is kept in a variable because a coroutine's captures live in the lambda object:
    // calling a temporary would leave them dangling once the coroutine is suspended.
    auto load = [&]() -> Task<std::shared_ptr<TextAsset>> {
        auto asset = co_await Resources::LoadAsync<TextAsset>("Localization/ja");
        // Records where the coroutine resumes after the load, which is the thread that code
        // following a co_await will run on.
        resumedOnMain = std::this_thread::get_id() == mainThread;
        co_return asset;
    };
    auto task = load();

    // The file is read on a worker, but nothing completes until the main thread runs a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Even if the worker has finished by now, the result is held back until a frame delivers it.
    EXPECT_FALSE(task.IsCompleted());

    ASSERT_TRUE(frames_.RunUntil([&] { return task.IsCompleted(); }));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(resumedOnMain);
    const auto asset = task.GetResult();
    EXPECT_NE(asset->Text().find("もう一度"), std::string::npos);
    // The cache is shared with blocking loads.
    EXPECT_EQ(Resources::Load<TextAsset>("Localization/ja"), asset);
}

TEST_F(ResourcesTest, AsyncLoadCanBeCancelled) {
    CancellationTokenSource before;
    before.Cancel();
    auto early = Resources::LoadAsync<TextAsset>("UI/MessageBox", before.Token());
    // A token cancelled beforehand gives a task that is cancelled on return, without a frame.
    EXPECT_TRUE(early.IsCanceled());

    CancellationTokenSource during;
    auto late = Resources::LoadAsync<TextAsset>("UI/MessageBox", during.Token());
    // No frame has run since the load began, so it cannot have completed yet; the cancellation has
    // to win even if the worker has already read the file.
    during.Cancel();
    ASSERT_TRUE(frames_.RunUntil([&] { return late.IsCompleted(); }));
    EXPECT_TRUE(late.IsCanceled());
}

// A type whose objects must be made on the main thread, like a texture.
struct GpuThing {
    std::string bytes;
    // Set by the registered loader, which compares its own thread with the test's.
    bool madeOnMainThread = false;
};

// A type whose loader fails for files that say so.
struct Picky {};

TEST_F(ResourcesTest, RegisteredLoadersRunOnTheThreadTheyAskFor) {
    const auto mainThread = std::this_thread::get_id();
    Resources::RegisterLoader<GpuThing>(
        {"PNG"}, // normalised to ".png"
        [mainThread](const LoadedFile& file) {
            // The thread id is captured by value, because the registered loader can outlast this
            // test's locals.
            return std::make_shared<GpuThing>(GpuThing{file.bytes, std::this_thread::get_id() == mainThread});
        },
        LoaderThread::MainThread);
    // Shared ownership for the same reason: the loader below keeps its own reference. It is atomic
    // because a worker writes it while the test runs.
    auto textMadeOnWorker = std::make_shared<std::atomic<bool>>(false);
    // Without a thread argument an asynchronous load calls the loader on a worker.
    Resources::RegisterLoader<Picky>({".txt"}, [=](const LoadedFile& file) -> std::shared_ptr<Picky> {
        *textMadeOnWorker = std::this_thread::get_id() != mainThread;
        return file.Name() == "MessageBox" ? std::make_shared<Picky>() : nullptr;
    });

    auto gpu = Resources::LoadAsync<GpuThing>("Icons/star");
    auto picky = Resources::LoadAsync<Picky>("UI/MessageBox");
    // Both loads share the frames; the one made on the main thread needs them to be created at
    // all.
    ASSERT_TRUE(frames_.RunUntil([&] { return gpu.IsCompleted() && picky.IsCompleted(); }));
    ASSERT_TRUE(gpu.IsCompletedSuccessfully());
    EXPECT_TRUE(gpu.GetResult()->madeOnMainThread);
    // A PNG file begins with one non-text byte followed by the letters "PNG", so this shows the
    // loader was given the file's raw bytes.
    EXPECT_EQ(gpu.GetResult()->bytes.substr(1, 3), "PNG");
    ASSERT_TRUE(picky.IsCompletedSuccessfully());
    EXPECT_TRUE(*textMadeOnWorker);

    // A blocking load of a main-thread type from a worker is an error, not a crash.
    Resources::Unload(gpu.GetResult());
    std::exception_ptr fromWorker;
    std::thread([&] {
        try {
            Resources::LoadOrThrow<GpuThing>("Icons/star");
        } catch (...) {
            // Carried over to the test's thread, since an exception that leaves a thread's
            // function ends the program. The join makes it readable afterwards.
            fromWorker = std::current_exception();
        }
    }).join();
    EXPECT_THROW(std::rethrow_exception(fromWorker), ResourceLoadException);
}

TEST_F(ResourcesTest, LoaderFailuresAndUnknownTypesAreErrors) {
    // Replaces the loader for this type. It can fail in two ways: by throwing for .json files and
    // by returning null for others.
    Resources::RegisterLoader<Picky>({".json", ".txt"}, [](const LoadedFile& file) -> std::shared_ptr<Picky> {
        if (file.extension == ".json")
            throw std::runtime_error("bad header");
        return nullptr;
    });
    struct Case {
        const char* path;
        const char* message;
    };
    // "Localization/en" resolves to a .json file and so meets the throw; "UI/MessageBox" is a .txt
    // file and meets the null.
    for (const Case c : {Case{"Localization/en", "bad header"}, Case{"UI/MessageBox", "made nothing"}}) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(Resources::Load<Picky>(c.path), nullptr);
        // The log must name the path as the caller wrote it, together with the cause.
        EXPECT_NE(log.Messages().find(c.path), std::string::npos) << log.Messages();
        EXPECT_NE(log.Messages().find(c.message), std::string::npos) << log.Messages();
        // Both kinds of failure arrive as the same exception type, so callers need not know what a
        // loader throws; the asynchronous load below reports it too.
        EXPECT_THROW(Resources::LoadOrThrow<Picky>(c.path), ResourceLoadException);
        auto task = Resources::LoadAsync<Picky>(c.path);
        ASSERT_TRUE(frames_.RunUntil([&] { return task.IsCompleted(); }));
        EXPECT_TRUE(Testing::FailedWith<ResourceLoadException>(task));
    }

    // Has no loader. Loading one is an error even though the file exists, while loading all of
    // them gives an empty list.
    struct Unregistered {};
    EXPECT_THROW(Resources::LoadOrThrow<Unregistered>("UI/MessageBox"), ResourceLoadException);
    EXPECT_TRUE(Resources::LoadAll<Unregistered>("").empty());
}

TEST_F(ResourcesTest, LoadAllTakesTheTypesFilesUnderAFolderInPathOrder) {
    // A trailing slash is accepted for a folder, although it is refused in the path of a single
    // asset.
    const auto texts = Resources::LoadAll<TextAsset>("Localization/");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->Name(), "en");
    EXPECT_EQ(texts[1]->Name(), "ja");
    // Loading a folder goes through the same cache as single loads.
    EXPECT_EQ(texts[0], Resources::Load<TextAsset>("Localization/en"));

    EXPECT_EQ(Resources::LoadAll<TextAsset>("Icons").size(), 0u);
    // Bytes take files of any extension, so the images that were no text assets are found here.
    EXPECT_EQ(Resources::LoadAll<BinaryAsset>("Icons").size(), 2u);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
    // A path that leaves the root gives an empty list here instead of an exception.
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("../content").empty());

    // The whole root, recursively, without hidden files and folders.
    const auto folder = Testing::FreshTestFolder();
    // Written before "a/z.txt" but expected after it: the order is by path, not by creation.
    Testing::WriteFile(folder / "b.txt", "b");
    Testing::WriteFile(folder / "a" / "z.txt", "z");
    Testing::WriteFile(folder / ".git" / "HEAD.txt", "hidden");
    Testing::WriteFile(folder / "a" / ".gitkeep", "");
    // On POSIX systems a backslash is an ordinary character in a file name, so such a file can
    // exist, but no content path may name it; the listing leaves it out and logs that.
    Testing::WriteFile(folder / "a" / "back\\slash.txt", "refused");
    Resources::SetRoot(folder);
    LogCapture log;
    EXPECT_EQ(Resources::List(""), (std::vector<std::string>{"a/z.txt", "b.txt"}));
    EXPECT_NE(log.Messages().find("backslash"), std::string::npos);
    const auto all = Resources::LoadAll<TextAsset>("");
    // An assertion, because the next line indexes the list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Text(), "z");
}

// Uses no fixture because it needs the roots unset. It changes the environment of the whole
// process and therefore saves both variables first.
TEST(ResourcesRoot, DefaultsFollowTheEnvironment) {
    const char* names[] = {"ORVANE_CONTENT_DIR", "ORVANE_ADDRESSABLES_DIR"};
    std::optional<std::string> saved[2];
    for (int i = 0; i < 2; ++i)
        if (const char* value = std::getenv(names[i]))
            saved[i] = value;
    // No value removes the variable, which is different from setting it to an empty string; the
    // cases below need both.
    const auto set = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    };
    // Done once, before the loop: with no root set, each Root() call has to follow the environment
    // as it is at that moment.
    Resources::SetRoot({});
    Addressables::SetRoot({});
    const char* compiled = ORVANE_TEST_CONTENT_DIR;
    struct Case {
        std::optional<std::string> contentDir;
        std::optional<std::string> addressablesDir;
        std::filesystem::path resources;
        std::filesystem::path addressables;
    };
    // Addressables follow the content folder, as its "addressables" subfolder, unless their own
    // variable is set. An empty variable counts as unset.
    const Case cases[] = {
        {std::nullopt, std::nullopt, compiled, std::filesystem::path(compiled) / "addressables"},
        {"/opt/orvane/content", std::nullopt, "/opt/orvane/content", "/opt/orvane/content/addressables"},
        {"/opt/orvane/content", "/srv/bundles", "/opt/orvane/content", "/srv/bundles"},
        {"", "", compiled, std::filesystem::path(compiled) / "addressables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resources.string());
        set("ORVANE_CONTENT_DIR", c.contentDir);
        set("ORVANE_ADDRESSABLES_DIR", c.addressablesDir);
        // Compared as normalised text, so the folders need not exist on the machine.
        EXPECT_EQ(Resources::Root().lexically_normal(), c.resources.lexically_normal());
        EXPECT_EQ(Addressables::Root().lexically_normal(), c.addressables.lexically_normal());
    }
    // Puts back what was there before, including the absence of a variable.
    for (int i = 0; i < 2; ++i)
        set(names[i], saved[i]);
}

} // namespace
} // namespace Engine
