// The mode's machinery: handler chains, the off-field store, the buff column, the factors, the HP
// display, the garden factor and the choice of character.
#include "tests/src/Characters/CharacterSupport.h"

#include "src/Characters/CharacterManager.h"
#include "src/Characters/Drivers/Drivers.h"
#include "src/Characters/OffFieldBuff.h"
#include "src/Characters/CharacterProps.h"
#include "tests/support/LogSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace CharacterTest;
using namespace Characters;

namespace {

std::vector<std::string> Stored() {
    return Storage::StorageItems::CharacterOffFieldBuff().value_or(std::vector<std::string>{"<none>"});
}

} // namespace

// Each handler notes its registration index and returns false, so the whole chain runs and calls
// shows the order. For priorities {1, 1, 0, 1} the three at 1 go newest first (3, 1, 0), then the
// one at 0 (index 2).
TEST(BuffHandlerChains, RunHigherPriorityFirstAndNewestFirstAmongEquals) {
    struct Case {
        std::vector<std::int32_t> registered; // priorities in registration order
        std::vector<int> order;               // registration indexes in call order
    };
    const Case cases[] = {
        {{0, 1}, {1, 0}},
        {{1, 0}, {0, 1}},
        {{0, 0, 1}, {2, 1, 0}},
        {{1, 1, 0, 1}, {3, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        auto& manager = BuffHandlerManager::Instance();
        manager.Clear();
        std::vector<int> calls;
        std::vector<BuffHandlerDelegate> handlers;
        for (std::size_t i = 0; i < c.registered.size(); ++i) {
            handlers.push_back(MakeBuffHandler([&calls, i](IBuffHandlerContext&) {
                calls.push_back(static_cast<int>(i));
                return false;
            }));
            manager.Register(BuffHandlerID::MaxHP, handlers.back(), c.registered[i]);
        }
        manager.Invoke<FloatBuffHandlerContext>(BuffHandlerID::MaxHP);
        EXPECT_EQ(calls, c.order);
    }
    // The last case's handlers still refer to its calls list, which is gone by now, so they must
    // be out of the singleton before another test invokes MaxHP.
    BuffHandlerManager::Instance().Clear();
}

TEST(BuffHandlerChains, StopAtTrueRejectTwiceAndUnknownUnregister) {
    auto& manager = BuffHandlerManager::Instance();
    manager.Clear();
    int later = 0;
    const auto stop = MakeBuffHandler([](IBuffHandlerContext&) { return true; });
    const auto after = MakeBuffHandler([&later](IBuffHandlerContext&) { return ++later, false; });
    manager.Register(BuffHandlerID::DropletAdd, after, BuffPriority::BASE);
    // This handler is registered last and with OVERRIDE, so it runs first; its true ends the chain
    // and later stays 0.
    manager.Register(BuffHandlerID::DropletAdd, stop, BuffPriority::OVERRIDE);
    manager.Invoke<FloatBuffHandlerContext>(BuffHandlerID::DropletAdd);
    EXPECT_EQ(later, 0);
    // The same delegate is refused under a second id too: stop already sits under DropletAdd.
    // Unregistering needs the id it was registered with, and it goes by identity, so a new handler
    // that behaves alike is not found.
    EXPECT_THROW(manager.Register(BuffHandlerID::MaxHP, stop, BuffPriority::BASE), std::invalid_argument);
    EXPECT_THROW(manager.Unregister(BuffHandlerID::MaxHP, stop), std::out_of_range);
    EXPECT_THROW(manager.Unregister(BuffHandlerID::DropletAdd, MakeBuffHandler([](IBuffHandlerContext&) { return false; })),
                 std::out_of_range);
    // An id nobody registered gives a fresh context.
    EXPECT_EQ(manager.Invoke<FloatBuffHandlerContext>(BuffHandlerID::DropletBoost).Value, 0.0f);
    manager.Clear();
}

TEST(BuffHandlerChains, MaxHPOfTheCharacters) {
    SecretStoreFolder store;
    struct Case {
        CharacterKey id;
        float run;
        float maxHP;
    };
    const Case cases[] = {
        {{"susan", "dream"}, 0, 100},
        {{"honoka", "default"}, 0, 200},
        {{"solara", "default"}, 0, 50},
    };
    for (const Case& c : cases) {
        SweetDreamPlay play(c.id);
        // Read straight after the start with no frame run, so the limit has to be in force from
        // StartPlay on. The play is destroyed at the end of each pass, which clears the handlers
        // before the next character.
        EXPECT_FLOAT_EQ(CurrentMaxHP(), c.maxHP) << c.id.first;
    }
}

TEST(OffFieldStore, OrderedSetRoundTrip) {
    SecretStoreFolder store;
    auto& buffs = OffFieldBuff::Instance();
    buffs.RemoveOffFieldBuff("solara_sunny");
    EXPECT_FALSE(Storage::StorageItems::CharacterOffFieldBuff().has_value()) << "a removal from nothing writes nothing";
    buffs.AppendOffFieldBuff("solara_sunny");
    buffs.AppendOffFieldBuff("solara_sunny");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"solara_sunny"}));
    buffs.AppendOffFieldBuff("daziv_arcadia_boost");
    buffs.AppendOffFieldBuff("daziv_dream_tear");
    buffs.RemoveOffFieldBuff("daziv_arcadia_boost");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"solara_sunny", "daziv_dream_tear"}));
    // Written past OffFieldBuff to plant a duplicate. The append treats the list as an ordered
    // set: it keeps the first a, drops the second and adds c at the end.
    Storage::StorageItems::SetCharacterOffFieldBuff(std::vector<std::string>{"a", "b", "a"});
    buffs.AppendOffFieldBuff("c");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"a", "b", "c"})) << "duplicates collapse at the next write";
}

TEST(OffFieldStore, UnknownIdsAreSkippedRemovedAndLoggedOnce) {
    SecretStoreFolder store;
    TestSupport::LogCapture log;
    CharacterServices::Current().SRankOrBetterCount = [] { return 59; };
    // Both plays find the same unknown id, planted again each time, under one log capture; the
    // second must drop it without a second message.
    for (int play = 0; play < 2; ++play) {
        Storage::StorageItems::SetCharacterOffFieldBuff(
            std::vector<std::string>{"from_a_later_version", "daziv_arcadia_boost"});
        SweetDreamPlay sweet({"susan", "dream"});
        ASSERT_EQ(SweetDreamMode::CurrentCharacter.size(), 2u) << "the known id still joins the play";
        EXPECT_EQ(Stored(), (std::vector<std::string>{"daziv_arcadia_boost"}));
    }
    const std::string messages = log.Messages();
    const auto first = messages.find("from_a_later_version");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(messages.find("from_a_later_version", first + 1), std::string::npos) << "logged once";
    CharacterServices::Current() = {};
}

// Each row plants a list, starts a play, sets the result by hand and broadcasts it, then compares
// the store. An expected {} is a written empty list, not a missing key, because the planted list
// is written before the play even when it is empty.
TEST(OffFieldStore, ClearedPlaysWriteAndConsumeTheirIds) {
    SecretStoreFolder store;
    struct Case {
        CharacterKey id;
        std::vector<std::string> before;
        Judgements::ResultStatus status;
        std::vector<std::string> after;
    };
    using Judgements::ResultStatus;
    const Case cases[] = {
        {{"daziv_arcadia", "default"}, {}, ResultStatus::Clear, {"daziv_arcadia_boost"}},
        {{"daziv_arcadia", "default"}, {}, ResultStatus::Failed, {}},
        // Solara without a Fracture note leaves the blazing sun.
        {{"solara", "default"}, {"solara_sunny"}, ResultStatus::Clear, {"solara_blazing_sun"}},
        // The assist is consumed by a cleared play with another character; a failed play keeps it.
        {{"susan", "dream"}, {"daziv_arcadia_boost"}, ResultStatus::Clear, {}},
        {{"susan", "dream"}, {"daziv_arcadia_boost"}, ResultStatus::Failed, {"daziv_arcadia_boost"}},
        // The assist waits while Daziv Arcadia herself plays.
        {{"daziv_arcadia", "default"}, {"daziv_arcadia_boost"}, ResultStatus::Failed, {"daziv_arcadia_boost"}},
        {{"honoka", "default"}, {"solara_blazing_sun"}, ResultStatus::Clear, {}},
    };
    for (const Case& c : cases) {
        Storage::StorageItems::SetCharacterOffFieldBuff(c.before);
        SweetDreamPlay play(c.id);
        JudgeResult::Instance().Status = c.status;
        SweetDreamMode::BroadcastResult();
        EXPECT_EQ(Stored(), c.after) << c.id.first;
    }
}

// The assist multiplies the part of the factor above 1 and then adds its own: at 60 S ranks 0.35 +
// 0.5 x 1.25 + 1 = 1.975. The counts include the tier edges 25 and 60, with 59 still in the lower
// tier.
TEST(ArcadiaAssist, TiersAndTheGardenFactor) {
    SecretStoreFolder store;
    struct Case {
        std::int32_t sRanks;
        float boost, add, garden; // with Susan Dream at 100 HP (factor 1.5)
    };
    const Case cases[] = {
        // Below the first tier the assist adds nothing (it does not erase the primary's bonus).
        {10, 0, 0, 1.5f},
        {25, 1.2f, 0.2f, 0.2f + 0.5f * 1.2f + 1},
        {59, 1.2f, 0.2f, 0.2f + 0.5f * 1.2f + 1},
        {60, 1.25f, 0.35f, 0.35f + 0.5f * 1.25f + 1},
        {500, 1.35f, 0.55f, 0.55f + 0.5f * 1.35f + 1},
    };
    for (const Case& c : cases) {
        const auto tier = Drivers::DazivArcadiaOffField::TierOf(c.sRanks);
        EXPECT_FLOAT_EQ(tier.Boost, c.boost);
        EXPECT_FLOAT_EQ(tier.Add, c.add);
        // The count is copied into the lambda because the service stays installed beyond this pass
        // of the loop. It is process-wide, so the end of the test puts the defaults back for the
        // tests that follow.
        CharacterServices::Current().SRankOrBetterCount = [n = c.sRanks] { return n; };
        Storage::StorageItems::SetCharacterOffFieldBuff(std::vector<std::string>{"daziv_arcadia_boost"});
        SweetDreamPlay play({"susan", "dream"});
        EXPECT_NEAR(SweetDreamMode::GetGardenBoost(), c.garden, 1e-5f) << c.sRanks;
        const auto info = SweetDreamMode::BuildCharacterExtraInfo();
        EXPECT_EQ(info.at("daziv.arcadia.assistance"), "true");
    }
    CharacterServices::Current() = {};
}

// Three frames burn 2.5 x (0.05 / 120 x 100) = 0.104, so the cap is about 74.896. The droplets
// scale with what is left of 75: 74.896 x 0.4875 / 75 = 0.487 for sunny and 0.974 for blazing, on
// top of Susan's 1.5.
TEST(SunnyOffField, FreezesThenBreaksAtZero) {
    SecretStoreFolder store;
    struct Case {
        bool blazing;
        float droplets;
    };
    for (const Case c : {Case{false, 0.4875f}, Case{true, 0.975f}}) {
        Storage::StorageItems::SetCharacterOffFieldBuff(
            std::vector<std::string>{c.blazing ? "solara_blazing_sun" : "solara_sunny"});
        SweetDreamPlay play({"susan", "dream"});
        play.Run(0.05f);
        // The spell takes 25 at the first playing frame, and the cap burns 2.5 per percent of the
        // song from then on, pushing HP down with it.
        const float cap = CurrentMaxHP();
        EXPECT_LT(cap, 75.0f);
        EXPECT_NEAR(cap, 75.0f - 2.5f * (3.0f / 60.0f) / 120.0f * 100.0f, 1e-3f);
        EXPECT_FLOAT_EQ(play.HP(), cap);
        play.Judge(HitType::Tap, JudgeLevel::Miss);
        EXPECT_FLOAT_EQ(play.HP(), cap) << "no damage while sunny";
        // Falling to 0 ends the sunny state instead of the play: HP jumps to 75 and the maximum
        // returns to 100. The cap was read before this because the droplet bonus is worked out
        // from the cap as it stood at the break.
        play.SetHP(0);
        EXPECT_FLOAT_EQ(play.HP(), 75.0f) << "three quarters of the full maximum";
        EXPECT_FLOAT_EQ(CurrentMaxHP(), 100.0f);
        const auto info = SweetDreamMode::BuildCharacterExtraInfo();
        EXPECT_NEAR(std::stof(info.at("solara_extra_droplet")), cap * c.droplets / 75.0f, 1e-4f);
        EXPECT_NEAR(SweetDreamMode::GetGardenBoost(), cap * c.droplets / 75.0f + 1.5f, 1e-4f);
        EXPECT_EQ(info.at("solara_did_enter_maintenance"), c.blazing ? "True" : "False");
    }
}

TEST(Buffs, TriggerCooldownStacksAndViews) {
    Modifiers::ModifierManager::SetCache();
    CharacterBuffManager manager(7.0f, 3.0f);
    // Active for 10 s with a cooldown of 15 s, both counted from the trigger. After 720 frames (12
    // s) it has ended but is still cooling; 182 more reach 15.03 s, the 2 extra frames leaving
    // room for rounding in the summed steps.
    CharacterBuff& timed = manager.Create(nullptr, "icon", 10, 15, false);
    ASSERT_TRUE(timed.TryTrigger());
    EXPECT_FALSE(timed.TryTrigger());
    for (int i = 0; i < 60 * 12; ++i)
        manager.Tick(1.0f / 60.0f, true, false);
    EXPECT_FALSE(timed.IsTriggering());
    EXPECT_FALSE(timed.TryTrigger()) << "still cooling 12 s after the trigger";
    for (int i = 0; i < 60 * 3 + 2; ++i)
        manager.Tick(1.0f / 60.0f, true, false);
    EXPECT_TRUE(timed.TryTrigger()) << "15 s after the previous trigger";

    // Stacks stop at the limit: 5 + 5 stays 5. Losing 4 leaves 1, and losing the last one also
    // ends the trigger.
    CharacterBuff& stack = manager.CreateStack(nullptr, "icon", 5, false);
    stack.GainStack(5);
    stack.GainStack(5);
    EXPECT_EQ(stack.CurrentStack, 5);
    ASSERT_NE(stack.bindView, nullptr);
    EXPECT_TRUE(stack.bindView->StackShown);
    stack.LoseStack(4);
    stack.LoseStack(1);
    EXPECT_EQ(stack.CurrentStack, 0);
    EXPECT_FALSE(stack.IsTriggering());

    CharacterBuff& hidden = manager.Create(nullptr, "icon", 1, 0, false);
    hidden.IsVisible = false;
    EXPECT_TRUE(hidden.TryTrigger());
    EXPECT_EQ(hidden.bindView, nullptr);
}

TEST(Buffs, ColumnLayoutAndPooledViewsLetGo) {
    Modifiers::ModifierManager::SetCache();
    CharacterBuffManager manager(7.0f, 3.0f);
    CharacterBuff* buffs[3];
    for (auto*& buff : buffs) {
        buff = &manager.CreateStack(nullptr, "icon", 3, false);
        buff->GainStack(1);
    }
    manager.Tick(1.0f / 60.0f, true, false);
    ASSERT_EQ(manager.Views().size(), 3u);
    // The column starts at the manager's Y and goes down 1.5 per view, in the order the buffs
    // came: 3, 1.5, 0.
    EXPECT_FLOAT_EQ(manager.Views()[0].View->Y, 3.0f);
    EXPECT_FLOAT_EQ(manager.Views()[1].View->Y, 1.5f);
    EXPECT_FLOAT_EQ(manager.Views()[2].View->Y, 0.0f);
    EXPECT_FLOAT_EQ(manager.Views()[0].View->X, 7.0f);
    // A reset hands the views back: the buffs no longer point at them.
    manager.Reset();
    for (auto* buff : buffs)
        EXPECT_EQ(buff->bindView, nullptr);
    CharacterBuff& other = manager.CreateStack(nullptr, "other", 9, false);
    // This buff takes its view after three were handed back. Had buffs[0] kept its pointer, its
    // LoseStack below could write its own count over the 7.
    other.GainStack(7);
    buffs[0]->LoseStack(1);
    EXPECT_EQ(other.bindView->Stack, 7) << "a stale buff must not change the reused view";
    // A momentary buff shows for 1.5 s, then hides over 0.3 s.
    manager.ClearBuffViews();
    CharacterBuff& flash = manager.Create(nullptr, "flash", 0, 0, true);
    flash.TryTrigger();
    // 60 frames are 1 s, inside the 1.5 s of showing; 120 are 2 s, past the 1.8 s at which the
    // hiding is done.
    for (int i = 0; i < 60; ++i)
        manager.Tick(1.0f / 60.0f, true, false);
    EXPECT_EQ(manager.Views().size(), 1u);
    for (int i = 0; i < 60; ++i)
        manager.Tick(1.0f / 60.0f, true, false);
    EXPECT_TRUE(manager.Views().empty());
}

TEST(Buffs, MirrorPutsTheColumnOnTheOtherSide) {
    // Modifier and cache are set before the trigger places the view, and put back at the end
    // because they are global and would mirror later tests' columns as well.
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Mirror, true);
    Modifiers::ModifierManager::SetCache();
    CharacterBuffManager manager(7.0f, 3.0f);
    CharacterBuff& buff = manager.Create(nullptr, "icon", 2, 0, false);
    buff.TryTrigger();
    EXPECT_FLOAT_EQ(buff.bindView->X, -7.0f);
    EXPECT_LT(buff.bindView->ScaleX, 0.0f);
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Mirror, false);
    Modifiers::ModifierManager::SetCache();
}

// Names are matched with their case, and an unknown one such as drizzle gets 1, 1, 60. Drop scales
// damage, so a Good that costs 12 costs 3.6 on Drizzle. GoodLimit is the HP below which a Good
// takes nothing more: from 91.4 it stops at 90, not at 87.8.
TEST(SweetDreamFactors, ByDifficultyName) {
    struct Case {
        const char* name;
        float drop, recover, limit;
    };
    const Case cases[] = {{"Drizzle", 0.3f, 5, 90},  {"Sprinkle", 0.6f, 3, 80},         {"Cloudburst", 1, 1, 60},
                          {"Clear", 1.1f, 0.8f, 50}, {"Special", 1, 1, 60},            {"Cloudburst_Story", 1, 1, 60},
                          {"drizzle", 1, 1, 60}};
    for (const Case& c : cases) {
        const auto f = SweetDreamMode::FactorsOf(c.name);
        EXPECT_FLOAT_EQ(f.Drop, c.drop) << c.name;
        EXPECT_FLOAT_EQ(f.Recover, c.recover) << c.name;
        EXPECT_FLOAT_EQ(f.GoodLimit, c.limit) << c.name;
    }
}

TEST(SweetDreamDisplay, NumbersRedBarAndSmoothing) {
    struct Case {
        float hp;
        std::int32_t shown;
    };
    // Above 0 the number is at least 1, so 0.4 shows 1 and a living player does not see 0. Halves
    // go to the even neighbour: 2.5 shows 2, 3.5 shows 4.
    for (const Case c : {Case{0.4f, 1}, Case{1.0f, 1}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-3.0f, -3}, Case{0.0f, 0}})
        EXPECT_EQ(SweetDreamHPDisplay::NumberOf(c.hp), c.shown) << c.hp;
    SweetDreamHPDisplay display;
    display.interpolator.SetCurrent(100);
    display.Update(20.0f, 1.0f / 60.0f);
    EXPECT_TRUE(display.TrueRed);
    EXPECT_FLOAT_EQ(display.TrueFill, 0.2f);
    display.Update(20.01f, 1.0f / 60.0f);
    EXPECT_FALSE(display.TrueRed);
    FloatInterpolator follower;
    follower.SetCurrent(100);
    EXPECT_FLOAT_EQ(follower.UpdateAndGet(100, 1.0f / 60.0f), 0.0f) << "the first value starts the bar from 0";
}

TEST(SweetDreamChoice, UnknownCharacterPlaysTheFirstOne) {
    SecretStoreFolder store;
    SweetDreamPlay play({"nobody", "none"});
    EXPECT_EQ(SweetDreamMode::CurrentID, (CharacterKey{"daziv_initial", "default"}));
    ASSERT_NE(SweetDreamMode::PrimaryCharacter, nullptr);
    EXPECT_NE(dynamic_cast<Drivers::DazivInitialCharacter*>(SweetDreamMode::PrimaryCharacter), nullptr);
}

// The last argument leaves the modifier off. StartPlay still runs, but SweetDream stays null, so
// Honoka's maximum of 200 does not apply and 150 is cut to 100.
TEST(SweetDreamChoice, ModifierOffLeavesThePlainRules) {
    SecretStoreFolder store;
    SweetDreamPlay play({"honoka", "default"}, "Cloudburst", 400, false);
    EXPECT_EQ(JudgeResult::SweetDream, nullptr);
    play.SetHP(150);
    EXPECT_FLOAT_EQ(play.HP(), 100.0f);
}

TEST(SweetDreamRetry, StartRunsAgainAndBuffsReset) {
    SecretStoreFolder store;
    SweetDreamPlay play({"susan", "reality"});
    play.Run(0.05f);
    EXPECT_FLOAT_EQ(play.HP(), 25.0f);
    // HP goes back to 100 by hand and the play's clock runs on from 0.05 s, so the second loss of
    // 75 comes from ResetAll and not from time starting over.
    JudgeResult::Instance().SetHP(100);
    SweetDreamMode::Instance().ResetAll();
    EXPECT_TRUE(SweetDreamMode::firstUpdate);
    play.Run(0.05f);
    EXPECT_FLOAT_EQ(play.HP(), 25.0f) << "the bleeding happens again after a retry";
}

TEST(SweetDreamExtraInfo, JsonOfTheRecord) {
    SecretStoreFolder store;
    SweetDreamPlay play({"selene", "default"});
    const nlohmann::json json = nlohmann::json::parse(SweetDreamMode::ExtraInfoJson());
    EXPECT_EQ(json["character_id"], "selene");
    EXPECT_EQ(json["character_state"], "default");
    EXPECT_NEAR(json["character_droplet_boost"].get<double>(), 1.5, 1e-6);
    // Values in the extra information are strings, even the numbers, while the droplet boost above
    // is a JSON number.
    EXPECT_EQ(json["character_extra_info"]["hp"], "100");
    EXPECT_EQ(json["character_extra_info"]["selene.moon_soul"], "25");
}

TEST(DazivGarden, HPFollowsThePerfectHeatAndAwakensFrom8Seconds) {
    SecretStoreFolder store;
    // The judgement keeps a reference to its chart: this one outlives the play.
    const auto freshChart = PlayTest::ChartBuilder().Taps(400, 1.0f, 0.25f).Build();
    SweetDreamPlay play({"daziv_garden", "default"});
    play.Run(0.05f);
    // Her HP is the heat in percent, so the expected value is read from PerfectHeat after the
    // frames rather than written as a number.
    EXPECT_FLOAT_EQ(play.HP(), static_cast<float>(JudgeResult::Instance().PerfectHeat()) * 100.0f);
    play.Judge(HitType::Tap, JudgeLevel::Miss);
    EXPECT_FALSE(SweetDreamMode::IsCharacterFailed());
    // Full heat again, at 7.9 s: nothing; at 8 s the awakening summons another character.
    JudgeResult::Instance().Reset(freshChart);
    auto* garden = dynamic_cast<Drivers::DazivGardenCharacter*>(SweetDreamMode::PrimaryCharacter);
    ASSERT_NE(garden, nullptr);
    // SongTime is set directly because Judge uses the helper's own clock, which is still near 0.05
    // s. The limit includes 8.0, and the awakening starts within the judged note, since no frame
    // runs in between.
    SweetDreamMode::SongTime = 7.9f;
    play.Judge(HitType::Tap, JudgeLevel::Perfect);
    EXPECT_EQ(garden->_falseAwakeningChara, nullptr);
    SweetDreamMode::SongTime = 8.0f;
    play.Judge(HitType::Tap, JudgeLevel::Perfect);
    ASSERT_NE(garden->_falseAwakeningChara, nullptr);
    EXPECT_NE(garden->_falseAwakeningCharaID, "daziv_garden");
    garden->ExitFalseAwakening();
    const auto info = SweetDreamMode::BuildCharacterExtraInfo();
    EXPECT_NE(info.at("false_awakenings").find(garden->_falseAwakeningCharaID), std::string::npos);
}

TEST(DazivGarden, NobodyToSummonSkipsTheAwakening) {
    SecretStoreFolder store;
    // With herself the one unlocked character and not a candidate for her own awakening, there is
    // nobody to draw. The 9 s set below is past the 8 s limit, so the time is not what holds it
    // back.
    CharacterServices::Current().IsUnlocked = [](const std::string& id, const std::string&) {
        return id == "daziv_garden";
    };
    SweetDreamPlay play({"daziv_garden", "default"});
    auto* garden = dynamic_cast<Drivers::DazivGardenCharacter*>(SweetDreamMode::PrimaryCharacter);
    ASSERT_NE(garden, nullptr);
    SweetDreamMode::SongTime = 9.0f;
    EXPECT_NO_THROW(play.Judge(HitType::Tap, JudgeLevel::Perfect));
    EXPECT_EQ(garden->_falseAwakeningChara, nullptr);
    EXPECT_FALSE(garden->falseAwakening->IsTriggering());
    CharacterServices::Current() = {};
}

TEST(CharacterTuning, PropDictByCharacter) {
    auto& props = CharacterProps::Instance();
    props.Collect();
    struct Case {
        const char* prefix;
        std::size_t count;
    };
    // The counts are exact, so adding or removing a collected value under one of these prefixes
    // means changing its row. A prefix without values gives an empty dict, whereas GetProp throws
    // for a name that was not collected.
    for (const Case c : {Case{"selene.", 14}, Case{"solara.", 1}, Case{"daziv_garden.", 4}, Case{"daziv_arcadia.", 0}})
        EXPECT_EQ(props.GetPropDict(c.prefix).size(), c.count) << c.prefix;
    EXPECT_FLOAT_EQ(props.GetProp("selene.moon_soul.hp.drop_rate"), 0.016f);
    EXPECT_FLOAT_EQ(props.GetProp("daziv_garden.false.awakening.droplet.boost"), 2.0f);
    EXPECT_FLOAT_EQ(props.GetPropDict("solara.").at("solara.droplet.boost"), 0.009f);
    EXPECT_THROW(props.GetProp("solara.sunny.lost"), std::out_of_range) << "off-field values are not collected";
}
