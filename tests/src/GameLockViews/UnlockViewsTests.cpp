// The unlock views: what the conditions popup lists for a group, and the lock overlay's tip and
// redeem flow over fake services (offline, cancelled, refused, paid).
#include "src/GameLockViews/ConditionView.h"
#include "src/GameLockViews/SongReveal.h"
#include "src/GameLockViews/UnlockTip.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "src/GameLock/GameLockSources.h"
#include "src/Translation/LanguageManager.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using namespace GameLock;
using namespace GameLockViews;
using T = UnlockConditionType;
using P = GameLockParameterType;

// An in-memory save for the tests: a mark is held exactly when it is in the set, so a test decides
// which conditions are met by filling `marks`.
class Marks : public SaveSource {
public:
    // The transparent comparator std::less<> lets contains() take the string_view directly. With
    // the default comparator HasMark would first have to build a std::string.
    std::set<std::string, std::less<>> marks;
    bool HasMark(std::string_view mark) const override { return marks.contains(mark); }
};

GameLockConfig::UnlockCondition Condition(T type, std::vector<GameLockData::ParameterData> params = {}) {
    return {type, {std::move(params)}};
}
GameLockConfig::UnlockCondition Played(const char* mark) { return Condition(T::PlayOnce, {{P::Mark, mark}}); }
// The id stays text, so a test can hand over malformed ids and leave the parsing to
// UnlockTip::RedeemId. The mark beside it gives the condition a second parameter that must not be
// mistaken for the id.
GameLockConfig::UnlockCondition Redeem(const char* id) {
    return Condition(T::Redeem, {{P::Mark, "5001"}, {P::RedeemID, id}});
}

class UnlockViewsTest : public ::testing::Test {
protected:
    // The language manager is shared by the whole process, so it is initialized only if no earlier
    // suite did it, with the content root set first. The language is set in either case, because
    // another suite may have left a different one.
    static void SetUpTestSuite() {
        auto& manager = Translation::LanguageManager::Instance();
        if (!manager.Initialized()) {
            Engine::Resources::SetRoot(ORVANE_CONTENT_SOURCE_DIR);
            manager.Initialize(Translation::LanguageType::English);
        }
        manager.SetLanguage(Translation::LanguageType::English);
    }
    // GoogleTest builds a new fixture for each test, so the save installed here starts without
    // marks. TearDown uninstalls it so that no later test reads this one's marks.
    void SetUp() override { InstallSave(save); }
    void TearDown() override { InstallSave(nullptr); }
    std::shared_ptr<Marks> save = std::make_shared<Marks>();
};

TEST_F(UnlockViewsTest, OneAlternativeCountsItsMetConditionsInTheTitle) {
    save->marks = {"a", "b"};
    GameLockConfigGroup group;
    // One entry of Configs is one alternative, and the conditions inside it belong together. With
    // marks a and b held, two of its three conditions are met, which gives the " (2/3)" in the
    // title.
    group.Configs.push_back({{Played("a"), Played("b"), Played("c")}});
    const ConditionListing listing = ConditionListing::Of(group, nullptr);
    EXPECT_EQ(listing.Title, Translation::Lang::Get("UnlockConditionType.Title") + " (2/3)");
    ASSERT_EQ(listing.Rows.size(), 3u);
    EXPECT_TRUE(listing.Rows[0].Achieved);
    EXPECT_TRUE(listing.Rows[1].Achieved);
    EXPECT_FALSE(listing.Rows[2].Achieved);
    EXPECT_FALSE(listing.BossBackground);
    EXPECT_FALSE(listing.ComingSoon);
    // A met row is struck through and fainter (alpha 60 against A0 in hexadecimal). The expected
    // text leaves the tags open, so a closing tag added to the row text would fail here.
    EXPECT_EQ(ConditionRowText(listing.Rows[0]), "<s><color=#FFFFFF60>" + listing.Rows[0].Content);
    EXPECT_EQ(ConditionRowText(listing.Rows[2]), "<color=#FFFFFFA0>" + listing.Rows[2].Content);
}

TEST_F(UnlockViewsTest, AlternativesAreSeparatedAndTheTitleHasNoCounter) {
    GameLockConfigGroup group;
    group.Configs.push_back({{Played("a")}});
    group.Configs.push_back({{Condition(T::Zidazodaveve), Redeem("7")}});
    group.Configs.push_back({{Condition(T::ComingSoon, {{P::Mark, "unlock.condition.coming_soon"}})}});
    const ConditionListing listing = ConditionListing::Of(group, nullptr);
    EXPECT_EQ(listing.Title, Translation::Lang::Get("UnlockConditionType.Title"));
    // Three alternatives with 1, 2 and 1 conditions make four condition rows, and two "or" rows
    // stand between them: a, or, Zidazodaveve, Redeem, or, ComingSoon. Hence the separators at 1
    // and 4, and a Total of 4 against 6 rows.
    ASSERT_EQ(listing.Rows.size(), 6u);
    const std::string orText = Translation::Lang::Get("Term.Or");
    EXPECT_EQ(listing.Rows[1].Content, orText);
    EXPECT_FALSE(listing.Rows[1].Achieved);
    EXPECT_EQ(listing.Rows[3].Content, "") << "a Redeem condition is listed with an empty text";
    EXPECT_EQ(listing.Rows[4].Content, orText);
    EXPECT_EQ(listing.Total, 4) << "the separators are no conditions";
    EXPECT_TRUE(listing.BossBackground);
    EXPECT_TRUE(listing.ComingSoon);
}

// Without a config the overlay stays hidden whatever `reverse` says. With one, it shows while the
// group is locked, and `reverse` turns that round. `open` has no alternatives and counts as
// unlocked; `closed` needs a mark the empty save lacks.
TEST_F(UnlockViewsTest, OverlayVisibilityAndTheRedeemSearch) {
    GameLockConfigGroup open, closed;
    closed.Configs.push_back({{Played("never")}});
    const struct {
        const GameLockConfigGroup* config;
        bool reverse;
        bool shown;
    } cases[] = {{nullptr, false, false}, {nullptr, true, false}, {&closed, false, true},
                 {&closed, true, false},  {&open, false, false},  {&open, true, true}};
    for (const auto& c : cases)
        EXPECT_EQ(UnlockTip::OverlayShown(c.config, c.reverse), c.shown) << (c.config == &open) << c.reverse;

    GameLockConfigGroup second;
    second.Configs.push_back({{Played("x")}});
    // The Redeem condition is placed second in the second alternative, so a search that stops at
    // the first alternative, or at the first condition of each, would miss it.
    second.Configs.push_back({{Played("y"), Redeem("12")}});
    const auto* redeem = UnlockTip::FirstRedeem(second);
    ASSERT_NE(redeem, nullptr) << "the search covers every alternative";
    EXPECT_EQ(UnlockTip::RedeemId(*redeem), 12u);
    EXPECT_EQ(UnlockTip::FirstRedeem(closed), nullptr);
}

TEST_F(UnlockViewsTest, RedeemIdsAreUnsigned32BitNumbers) {
    // 4294967295 is 2^32 - 1, the largest id that fits; the next number must be refused rather
    // than wrap to 0.
    EXPECT_EQ(UnlockTip::RedeemId(Redeem("4294967295")), 4294967295u);
    // The C library's number parsers would let several of these through: they accept a minus sign,
    // skip leading blanks and stop quietly at the first letter. The whole text has to be digits.
    for (const char* bad : {"4294967296", "-1", "", "12a", " 3"})
        EXPECT_THROW(UnlockTip::RedeemId(Redeem(bad)), std::invalid_argument) << '"' << bad << '"';
    // A missing RedeemID parameter fails in the same way as a malformed one, and the mark "5001"
    // is not taken in its place.
    EXPECT_THROW(UnlockTip::RedeemId(Condition(T::Redeem, {{P::Mark, "5001"}})), std::invalid_argument);
}

// The flow over services that record what they were asked.
class UnlockFlowTest : public UnlockViewsTest {
protected:
    // The services are one shared object, so the present set is saved and then cleared before the
    // fakes go in. The fakes capture `this` and read the fixture's fields when called, so a test
    // may change signedIn, fetchFails or payment up to that moment.
    void SetUp() override {
        UnlockViewsTest::SetUp();
        auto& s = UnlockTipServices::Current();
        saved_ = s;
        s = {};
        s.SignedIn = [this] { return signedIn; };
        // Id 12 is the one entry this shop knows. Any other id gives a failed task instead of
        // throwing from the call, so the error reaches the flow where it takes the task's result.
        s.GetRedeem = [this](std::uint32_t id) -> Engine::Task<Integration::GameGardenShopListRespItem> {
            asked.push_back("shop " + std::to_string(id));
            if (id != 12)
                return Engine::Task<Integration::GameGardenShopListRespItem>::FromException(
                    std::out_of_range("the shop lists no entry " + std::to_string(id)));
            Integration::GameGardenShopListRespItem item;
            item.Id = 12;
            item.Requirement = {{"coin", 3}};
            return Engine::Task<Integration::GameGardenShopListRespItem>::FromResult(item);
        };
        // The record shows how the flow turned the shop's requirement {"coin", 3} into an item
        // requirement: type "tag", target "coin", need 3, written as "tag:coinx3". The returned
        // task stays open until the test completes `payment`, which holds the flow in the middle.
        s.ChoosePayment = [this](const std::string& title, const std::vector<Inventory::ItemRequirement>& require) {
            asked.push_back("pay " + title + " " + require.at(0).Type + ":" + require.at(0).Target + "x" +
                            std::to_string(require.at(0).Need));
            return payment.Task();
        };
        s.PostBuy = [this](std::uint32_t id, const UnlockTipServices::Payments&) {
            asked.push_back("post " + std::to_string(id));
            return Engine::Task<>::CompletedTask();
        };
        s.FetchItems = [this](Engine::CancellationToken) {
            asked.push_back("fetch");
            return fetchFails ? Engine::Task<>::FromException(std::runtime_error("network down"))
                              : Engine::Task<>::CompletedTask();
        };
        s.RefreshSongList = [this] { asked.push_back("refresh"); };
        s.ShowLoading = [this](bool shown) { asked.push_back(shown ? "loading on" : "loading off"); };
        // The confirm action is kept, not run, so a test can check the state before and after the
        // player confirms.
        s.ShowMessage = [this](const std::string&, const std::string& content, std::function<void()> confirm) {
            messages.push_back(content);
            onConfirm = std::move(confirm);
        };
        s.OpenSettings = [this](const std::string& page) { asked.push_back("settings " + page); };
        s.PlaySound = [this](const std::string& name) { asked.push_back("sound " + name); };
        s.ShowConditions = [this](const GameLockConfigGroup&, const GameLockContext&) { asked.push_back("conditions"); };
    }
    // The fakes point into this fixture, so the saved services must be back before it is
    // destroyed.
    void TearDown() override {
        UnlockTipServices::Current() = saved_;
        UnlockViewsTest::TearDown();
    }
    std::shared_ptr<GameLockConfigGroup> WithRedeem(const char* id) {
        auto group = std::make_shared<GameLockConfigGroup>();
        group->Configs.push_back({{Redeem(id)}});
        return group;
    }
    Integration::GameGardenRequireReq Coins() { return {"coin", {}}; }

    bool signedIn = true;
    bool fetchFails = false;
    Engine::TaskCompletionSource<std::optional<UnlockTipServices::Payments>> payment;
    std::vector<std::string> asked;
    std::vector<std::string> messages;
    std::function<void()> onConfirm;

private:
    UnlockTipServices saved_;
};

TEST_F(UnlockFlowTest, WithoutRedeemTheConditionsShow) {
    auto group = std::make_shared<GameLockConfigGroup>();
    group->Configs.push_back({{Played("a")}});
    // With no Redeem condition in the group, neither the loading screen nor the shop is touched,
    // and the flow is over when the call returns.
    ASSERT_TRUE(UnlockTip::ShowUnlockTip(group, {}));
    EXPECT_EQ(asked, std::vector<std::string>{"conditions"});
    EXPECT_FALSE(UnlockTip::Running());
}

TEST_F(UnlockFlowTest, OfflineTheBoxLeadsToTheSignInPage) {
    signedIn = false;
    ASSERT_TRUE(UnlockTip::ShowUnlockTip(WithRedeem("12"), {}));
    EXPECT_EQ(messages, std::vector<std::string>{Translation::Lang::Get("song.redeem.offline")});
    // The sign-in check comes before everything else: nothing is loaded or asked from the shop,
    // and the settings page opens only on confirming.
    EXPECT_TRUE(asked.empty());
    ASSERT_TRUE(onConfirm);
    onConfirm();
    EXPECT_EQ(asked, std::vector<std::string>{"settings User"});
}

TEST_F(UnlockFlowTest, CancellingThePaymentPostsNothing) {
    ASSERT_TRUE(UnlockTip::ShowUnlockTip(WithRedeem("12"), {}));
    EXPECT_TRUE(UnlockTip::Running());
    EXPECT_FALSE(UnlockTip::ShowUnlockTip(WithRedeem("12"), {})) << "a second tap starts no second flow";
    // An empty result stands for a cancelled payment. Completing the source resumes the flow
    // inside this call, so the checks can follow at once. The loading screen must still be taken
    // down, and "shop 12" appears once although the tip was asked for twice.
    payment.SetResult(std::nullopt);
    EXPECT_EQ(asked, (std::vector<std::string>{"loading on", "shop 12",
                                               "pay " + Translation::Lang::Get("song.redeem.title") + " tag:coinx3",
                                               "loading off"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(UnlockTip::Running());
}

TEST_F(UnlockFlowTest, AnUnknownShopIdShowsTheErrorAndPostsNothing) {
    ASSERT_TRUE(UnlockTip::ShowUnlockTip(WithRedeem("99"), {}));
    // The failed shop task ends the flow before the payment step, yet "loading off" still comes.
    EXPECT_EQ(asked, (std::vector<std::string>{"loading on", "shop 99", "loading off"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("the shop lists no entry 99"), std::string::npos) << messages[0];
    EXPECT_FALSE(UnlockTip::Running());
}

// Once the purchase is posted, a failed fetch must not look like a failed purchase. In the second
// case both fetches fail, and the list refresh and the sound still follow, with a "pending" note
// in place of an error.
TEST_F(UnlockFlowTest, APaidSongRefreshesTheListAndAFailedFetchIsTriedAgainWithoutAnError) {
    const struct {
        bool fetchFails;
        std::vector<std::string> fetches;
        bool pendingNote;
    } cases[] = {{false, {"fetch"}, false}, {true, {"fetch", "fetch"}, true}};
    for (const auto& c : cases) {
        asked.clear();
        messages.clear();
        // The previous round has already completed its source, so each round needs a new one, put
        // in place before the flow asks for its task.
        payment = {};
        fetchFails = c.fetchFails;
        ASSERT_TRUE(UnlockTip::ShowUnlockTip(WithRedeem("12"), {}));
        payment.SetResult(UnlockTipServices::Payments{Coins()});
        std::vector<std::string> expected{"loading on", "shop 12",
                                          "pay " + Translation::Lang::Get("song.redeem.title") + " tag:coinx3", "post 12"};
        expected.insert(expected.end(), c.fetches.begin(), c.fetches.end());
        expected.insert(expected.end(), {"refresh", "sound garden_rate", "loading off"});
        EXPECT_EQ(asked, expected) << c.fetchFails;
        const std::vector<std::string> note{Translation::Lang::Get("song.redeem.pending")};
        EXPECT_EQ(messages, c.pendingNote ? note : std::vector<std::string>{}) << "no error after the purchase";
        EXPECT_FALSE(UnlockTip::Running());
    }
}

} // namespace

// The reveal and riddle views' own rules (no song list around them).
namespace {

class RevealViewsTest : public UnlockViewsTest {
protected:
    // The views are reachable through static pointers and would outlive the test. They are
    // destroyed at once, while the test's save is still installed.
    void TearDown() override {
        for (Engine::Component* view : std::initializer_list<Engine::Component*>{SongRevealUI::Current, SomniloquyView::Current})
            if (view)
                Engine::GameObject::DestroyImmediate(view->GetGameObject());
        UnlockViewsTest::TearDown();
    }
};

TEST_F(RevealViewsTest, AnInvalidRevealTypeOpensNothing) {
    // Both values lie outside the reveal types, and the refusal has to come before a view becomes
    // current.
    for (const std::int32_t type : {-1, 3})
        EXPECT_THROW(SongRevealUI::Show("resources:///Songs/none", "", {}, type), std::out_of_range) << type;
    EXPECT_EQ(SongRevealUI::Current, nullptr);
}

TEST_F(RevealViewsTest, TheRevealOutsideTheSongListEndsWithItsCallbackOnce) {
    int called = 0;
    // Neither the song resource nor the title art exists, and the view must open all the same.
    // Type 1 is Flash.
    SongRevealUI* view = SongRevealUI::Show("resources:///Songs/none", "no_such_title_art", [&called] { ++called; }, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Type(), SongRevealUI::RevealType::Flash);
    EXPECT_LT(SongRevealUI::TimingOf(SongRevealUI::RevealType::Flash).Reveal,
              SongRevealUI::TimingOf(SongRevealUI::RevealType::Flash).End);
    view->RefreshSongList();
    EXPECT_TRUE(view->Revealed());
    // The second EndUI must not run the callback again.
    view->EndUI();
    view->EndUI();
    EXPECT_EQ(called, 1);
}

TEST_F(RevealViewsTest, TheRiddleClosesOnlyAfterItsOpeningAndOnce) {
    int called = 0;
    SomniloquyView* view = SomniloquyView::Show("Olu vesa", "The rain remembers", [&called] { ++called; });
    // Until Ready is called, Close has no effect and is not remembered: a new Close is needed
    // afterwards. The callback belongs to FinishClose and runs once, even when that is called
    // twice.
    view->Close();
    EXPECT_FALSE(view->IsClosing()) << "a tap during the opening is ignored";
    view->Ready();
    view->Close();
    EXPECT_TRUE(view->IsClosing());
    view->FinishClose();
    view->FinishClose();
    EXPECT_EQ(called, 1);
}

} // namespace
