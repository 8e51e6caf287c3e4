// Each character on a scripted judgement stream through the real judgement: HP after every step,
// then the droplet factor, the failure answer and the score record's extra information.
#include "tests/src/Characters/CharacterSupport.h"

#include "src/Characters/CharacterManager.h"
#include "src/Characters/Drivers/Drivers.h"
#include "src/Characters/OffFieldBuff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CharacterTest;
using Characters::CharacterServices;

namespace {

enum class Op { Judge, SetHP, Run, SetTime };

struct Step {
    Op op;
    HitType type = HitType::Tap;
    JudgeLevel level = JudgeLevel::Miss;
    float value = 0; // HP, seconds or song time; the bias for Judge
    float hpAfter = 0;
};

Step J(HitType type, JudgeLevel level, float hp, float bias = 0) { return {Op::Judge, type, level, bias, hp}; }
Step H(float set, float hp) { return {Op::SetHP, HitType::Tap, JudgeLevel::Miss, set, hp}; }
Step R(float seconds, float hp) { return {Op::Run, HitType::Tap, JudgeLevel::Miss, seconds, hp}; }

struct StreamCase {
    const char* name;
    Characters::CharacterKey id;
    const char* difficulty;
    std::vector<Step> steps;
    float boost;
    bool failed;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class CharacterStreams : public testing::TestWithParam<StreamCase> {
protected:
    void SetUp() override {
        CharacterServices::Current().RecordCount = [] { return 10; };
    }
    void TearDown() override { CharacterServices::Current() = {}; }
    SecretStoreFolder store_;
};

constexpr auto Tap = HitType::Tap;
constexpr auto Drag = HitType::Drag;
constexpr auto Fracture = HitType::Fracture;
constexpr auto Miss = JudgeLevel::Miss;
constexpr auto Good = JudgeLevel::Good;
constexpr auto Perfect = JudgeLevel::Perfect;

const StreamCase kStreams[] = {
    // A missed Drag heals 20 before its damage of 8; the second one is inside the 10 s cooldown.
    {"DazivInitialDragHeals", {"daziv_initial", "default"}, "Cloudburst",
     {H(50, 50), J(Drag, Miss, 62), J(Drag, Miss, 54), R(10.1f, 54), J(Drag, Miss, 66)}, 1.0f, false},
    // A Drag at 99 heals nothing and leaves the cooldown alone.
    {"DazivInitialNoHealAt99", {"daziv_initial", "default"}, "Cloudburst",
     {H(99, 99), J(Drag, Perfect, 99.03f), H(50, 50), J(Drag, Miss, 62)}, 1.0f, false},
    // Below 0 she struggles for 10 s without failing, then recovers 80; a second fall fails.
    {"DazivArcadiaStruggle", {"daziv_arcadia", "default"}, "Cloudburst",
     {H(5, 5), J(Tap, Miss, -3), H(-40, -40), R(10.2f, 40), H(-1, -1)}, 1.24f, true},
    // HP exactly 0 does not start the struggle.
    {"DazivArcadiaZeroFails", {"daziv_arcadia", "default"}, "Cloudburst", {H(0, 0)}, 1.24f, true},
    // A Good starts five stacks that heal 1 HP a second.
    {"DazivArcadiaGoodHeals", {"daziv_arcadia", "default"}, "Cloudburst",
     {H(50, 50), J(Tap, Good, 50), R(2.05f, 52), J(Tap, Good, 52), R(4.0f, 55)}, 1.24f, false},
    // Damage doubled below 30 moon soul: a Good at 100 costs 2 x 12.
    {"SeleneDoubleDamage", {"selene", "default"}, "Cloudburst", {J(Tap, Good, 76), J(Tap, Miss, 60)}, 1.5f, false},
    // Half her maximum is lost; a Fracture refills to the maximum and stops other damage for 1 s.
    {"SolaraMaintenance", {"solara", "default"}, "Cloudburst",
     {R(0.1f, 50), J(Tap, Miss, 42), H(20, 20), J(Fracture, Perfect, 50), J(Tap, Miss, 50),
      // Half a second of maintenance regains 0.5 x (0.5 / 120 x 100) of the lost maximum.
      R(0.5f, 50.208333f), J(Tap, Miss, 50.208333f)},
     1.5f + 0.009f * 0.208333f, false},
    // 150 at the first frame; a Miss costs 8; the maximum is 200.
    {"HonokaOverflow", {"honoka", "default"}, "Cloudburst",
     {R(0.1f, 150), J(Tap, Miss, 142), H(195, 195), H(260, 200)}, 1.75f, false},
    // Three Taps at Good or better double heals; a Drag in between resets the count.
    {"SusanDreamCount", {"susan", "dream"}, "Cloudburst",
     // Heals are min(combo x 0.25, 4) x 0.1 (0.03 for a Drag); the third Tap in a row doubles its own.
     {H(50, 50), J(Tap, Perfect, 50), J(Tap, Good, 50), J(Drag, Perfect, 50.03f), J(Tap, Perfect, 50.105f),
      J(Tap, Perfect, 50.205f), J(Tap, Perfect, 50.455f), J(Drag, Perfect, 50.515f)},
     1.3f, false},
    // Drizzle: a Good at 95 costs min(5, 0.3 x 12) = 3.6.
    {"SusanDreamDrizzleGood", {"susan", "dream"}, "Drizzle", {H(95, 95), J(Tap, Good, 91.4f), J(Tap, Good, 90.0f)},
     1.5f, false},
    // Bleeds 75 once the song time is above 0; a Miss costs 4 while the combo is below 5.
    {"SusanRealityBleeds", {"susan", "reality"}, "Cloudburst", {R(0.05f, 25), J(Tap, Miss, 21)}, 1.5f, false},
    // A negative bias no larger than the window keeps the heal chance below 1: -0.1 s never heals.
    {"HealChanceByBiasSize", {"susan", "dream"}, "Cloudburst",
     {H(50, 50), J(Drag, Perfect, 50, -0.1f), J(Drag, Perfect, 50, 0.1f), J(Drag, Perfect, 50.03f, 0)}, 1.3f, false},
};

} // namespace

TEST_P(CharacterStreams, HPAfterEachStepAndTheEnd) {
    const StreamCase& c = GetParam();
    SweetDreamPlay play(c.id, c.difficulty);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        switch (s.op) {
        case Op::Judge:
            play.Judge(s.type, s.level, s.value);
            break;
        case Op::SetHP:
            play.SetHP(s.value);
            break;
        case Op::Run:
            play.Run(s.value);
            break;
        case Op::SetTime:
            play.SetTime(s.value);
            break;
        }
        EXPECT_NEAR(play.HP(), s.hpAfter, 1e-3f) << "step " << i;
    }
    EXPECT_NEAR(SweetDreamMode::GetGardenBoost(), c.boost, 1e-4f);
    EXPECT_EQ(SweetDreamMode::IsCharacterFailed(), c.failed);
    const auto info = SweetDreamMode::BuildCharacterExtraInfo();
    EXPECT_TRUE(info.contains("hp"));
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterStreams, testing::ValuesIn(kStreams),
                         [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });
