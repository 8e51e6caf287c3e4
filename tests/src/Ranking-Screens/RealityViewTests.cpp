// The player card on a real save: its name and value, the online fetch through the cloud client
// (shown only when above the local value, never made up, a failure ends the loading look), the
// redraw on a rename and the playback look.
#include "src/Ranking/Screens/RealityView.h"

#include "RankingViewSupport.h"
#include "tests/support/SignedInClient.h"

#include "src/PlayerFile/PlayerFile.h"

#include "engine/platform/PlayerPrefs.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

using namespace Ranking;

// A signed-in client whose Reality answer the test completes.
class RealityClient final : public TestSupport::SignedInClient {
public:
    // The task stays open until the test settles it, so the loading look can be checked in
    // between. Each call replaces the source, and a test must settle the current one before it
    // fetches again.
    Engine::Task<double> GetPlayerReality(Engine::CancellationToken) override {
        ++asked;
        answer = std::make_shared<Engine::TaskCompletionSource<double>>();
        return answer->Task();
    }
    std::shared_ptr<Engine::TaskCompletionSource<double>> answer;
    // Counts requests that reached the client, so a fetch refused earlier leaves it unchanged.
    int asked = 0;
};

// The cached value and the running fetch are static and outlive a card. They are cleared before
// and after each test so that no value leaks into the next one.
class PlayerCard : public testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Clock::SetVirtual(0);
        Engine::TaskScheduler::Install();
        RankingViewTests::InstallContent();
        // The preferences are redirected before the player file is set up, so the save is made in
        // the temporary folder.
        Engine::PlayerPrefs::SetPathForTesting(prefs.Path() / "prefs.json");
        PlayerFile::PlayerFile::ResetForTesting();
        PlayerFile::PlayerFile::Initialize();
        RealityView::CachedCloudReality.reset();
        RealityView::FetchTokenSource.reset();
    }
    void TearDown() override {
        PlayerFile::PlayerFile::ResetForTesting();
        Integration::Cirrova::ResetForTesting();
        RealityView::CachedCloudReality.reset();
        RealityView::FetchTokenSource.reset();
        Engine::Application::Shutdown();
        Engine::PlayerPrefs::SetPathForTesting({});
    }
    // Hands ownership to Cirrova and returns a plain pointer for settling answers. It is valid
    // until TearDown resets Cirrova.
    RealityClient* SignIn() {
        auto client = std::make_unique<RealityClient>();
        RealityClient* raw = client.get();
        Integration::Cirrova::SetClient(std::move(client), true);
        Integration::Cirrova::Init().GetResult();
        return raw;
    }
    RankingViewTests::ScoreFolder scores;
    TestSupport::TempFolder prefs{"reality-view"};
};

// Follows one value through its life: refused while signed out, fetched, kept through a failure
// and then taken over by a second card.
TEST_F(PlayerCard, LocalValueAndTheOnlineFetch) {
    RealityView* card = RealityView::Create(nullptr);
    EXPECT_EQ(RealityView::Instance, card);
    EXPECT_EQ(card->UserName->Text(), "Guest");
    EXPECT_EQ(card->Reality->Text(), "0.00");
    EXPECT_FALSE(card->Loading->ActiveSelf());
    EXPECT_FALSE(card->Star->GetGameObject()->ActiveSelf());

    card->FetchCloudReality(); // signed out: nothing happens
    // The token source exists while a fetch is running, so null means that none was started.
    EXPECT_EQ(RealityView::FetchTokenSource, nullptr);

    RealityClient* client = SignIn();
    card->FetchCloudReality();
    EXPECT_TRUE(card->Loading->ActiveSelf());
    // The old number is taken away while loading, so it cannot be mistaken for the answer.
    EXPECT_EQ(card->Reality->Text(), "");
    client->answer->SetResult(12.5);
    // The answer is taken up in a later frame. The token source going back to null marks the end
    // of the fetch, whether it succeeded or failed.
    ASSERT_TRUE(RankingViewTests::RunUntil([&] { return RealityView::FetchTokenSource == nullptr; }));
    // 12.5 is above the local 0.00, so it replaces it, written with two decimals.
    EXPECT_EQ(card->Reality->Text(), "12.50");
    EXPECT_FALSE(card->Loading->ActiveSelf());

    // A failed fetch ends the loading look and keeps the last value.
    card->FetchCloudReality();
    client->answer->SetException(std::make_exception_ptr(Integration::CirrovaException("Down", "no service")));
    ASSERT_TRUE(RankingViewTests::RunUntil([&] { return RealityView::FetchTokenSource == nullptr; }));
    EXPECT_FALSE(card->Loading->ActiveSelf());
    EXPECT_EQ(card->Reality->Text(), "12.50");
    // The signed-out call never reached a client, so only the successful and the failed fetch
    // count.
    EXPECT_EQ(client->asked, 2);

    // A later card shows the cached value at once; a rename redraws it.
    Engine::Object::DestroyImmediate(card->GetGameObject());
    // The first card is gone, so the value can only come from the static cache. No frame runs
    // before the check.
    RealityView* next = RealityView::Create(nullptr);
    EXPECT_EQ(next->Reality->Text(), "12.50");
    PlayerFile::PlayerFile::Instance()->Nickname = "Aster";
    // The card redraws on this notification, so a change of the nickname has to be followed by it.
    PlayerFile::PlayerFile::NotifyNickNameChange();
    EXPECT_EQ(next->UserName->Text(), "Aster");
}

// Asks the client directly as well as through the card, since the card's own sign-in check would
// hide a wrong answer from the client.
TEST_F(PlayerCard, TheOfflineClientNeverMakesAValueUp) {
    Integration::Cirrova::SetClient(std::make_unique<Integration::OfflineCirrovaClient>(), true);
    Integration::Cirrova::Init().GetResult();
    RealityView* card = RealityView::Create(nullptr);
    auto task = Integration::Cirrova::Client().GetPlayerReality({});
    // The task has already failed when it is returned, with no frame run.
    EXPECT_EQ(task.Status(), Engine::TaskStatus::Faulted);
    card->FetchCloudReality(); // not signed in
    RankingViewTests::Frame(5);
    EXPECT_EQ(card->Reality->Text(), "0.00");
    EXPECT_FALSE(RealityView::CachedCloudReality.has_value());
}

// The score has no fields filled in, so the card has to fall back to the guest name. The word for
// playback takes the place of the number.
TEST_F(PlayerCard, PlaybackLook) {
    RealityView* card = RealityView::Create(nullptr);
    Corvik::Storage::Model::ScoreModel score;
    card->SetAsPlayBackAvatar(score);
    EXPECT_EQ(card->UserName->Text(), "Guest");
    EXPECT_EQ(card->Reality->Text(), Translation::Lang::Get("noun.playback"));
    EXPECT_FALSE(card->RealityBar->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(card->Star->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(card->Loading->ActiveSelf());
    // This check takes the parents into account too, so it would fail if the text hung below the
    // hidden bar.
    EXPECT_TRUE(card->Reality->GetGameObject()->ActiveInHierarchy()) << "the word shows without the bar";
}

} // namespace
