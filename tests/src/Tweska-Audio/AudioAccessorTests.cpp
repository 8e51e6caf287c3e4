// The audio players' generated accessors: their rows, and that each ends in the player's own setter.
#include "src/Tweska/Audio/AudioMembers.h"

#include "src/Tweska/CodeGen/RuntimeBridge.h"
#include "tests/src/Sonvare/SonvareBindingSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

namespace {

using namespace Tweska;
using CodeGen::AccessorTable;
using CodeGen::GeneratedAccessors;
using CodeGen::RuntimeBridge;
using Sonvare::Audio::IJuceAudioPlayer;
using Sonvare::Audio::JuceAudioSourcePlayer;
using Sonvare::Audio::JuceKSOSourcePlayer;

// Three owner types, two members and two tables make twelve lookups. Each must find a row under
// that exact owner type, with a function in it and float as its value type.
TEST(AudioAccessors, EveryPlayerTypeHasVolumeAndWeightRowsOfItsOwn) {
    const std::type_index owners[] = {typeid(JuceAudioSourcePlayer), typeid(JuceKSOSourcePlayer),
                                      typeid(IJuceAudioPlayer)};
    for (const std::type_index owner : owners)
        for (const char* member : {"Volume", "VolumeWeight"})
            for (const AccessorTable table : {AccessorTable::Getters, AccessorTable::Setters}) {
                SCOPED_TRACE(std::string(owner.name()) + "." + member);
                const auto* entry = GeneratedAccessors::Find(table, owner, member);
                // Stops the test on a missing row, because the next lines dereference the entry.
                ASSERT_NE(entry, nullptr);
                EXPECT_NE(entry->Function, nullptr);
                EXPECT_EQ(entry->ValueType, std::type_index(typeid(float)));
            }
    // Exact names only.
    GeneratedAccessors::Setter<IJuceAudioPlayer, float> lower = nullptr;
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_FALSE((RuntimeBridge::TryGetSetter<IJuceAudioPlayer, float>("volume", lower)));
}

using AudioAccessorPlayers = SonvareBindingTest::PlayerManagerTest;

// The interface's row and the class's row reach the same player's own setters: what plays
// follows the gain they set.
TEST_F(AudioAccessorPlayers, InterfaceAndClassRowsBothEndInThePlayersOwnSetter) {
    auto player = manager_.CreateJuceAudioSourcePlayer(Sonvare::Model::VolumePreset::Unmanaged, 1.0f);
    GeneratedAccessors::Setter<IJuceAudioPlayer, float> viaInterface = nullptr;
    GeneratedAccessors::Setter<JuceAudioSourcePlayer, float> viaClass = nullptr;
    GeneratedAccessors::Setter<JuceAudioSourcePlayer, float> weightViaClass = nullptr;
    // These are asserts because the pointers start out null and are called below.
    ASSERT_TRUE((RuntimeBridge::TryGetSetter<IJuceAudioPlayer, float>("Volume", viaInterface)));
    ASSERT_TRUE((RuntimeBridge::TryGetSetter<JuceAudioSourcePlayer, float>("Volume", viaClass)));
    ASSERT_TRUE((RuntimeBridge::TryGetSetter<JuceAudioSourcePlayer, float>("VolumeWeight", weightViaClass)));
    // Each write differs from the value before it, so a setter that did nothing would show. 0.5
    // and 0.25 are exact in binary, which makes the float comparison with EXPECT_EQ sound.
    viaInterface(*player, 0.5f);
    EXPECT_EQ(player->Volume(), 0.5f);
    viaClass(*player, 0.25f);
    EXPECT_EQ(player->Volume(), 0.25f);
    weightViaClass(*player, 0.5f);
    EXPECT_EQ(player->VolumeWeight(), 0.5f);
    // Reads through the interface what was last written through the class. 0.25 also shows that
    // setting the weight to 0.5 left the volume alone.
    GeneratedAccessors::Getter<IJuceAudioPlayer, float> read = nullptr;
    ASSERT_TRUE((RuntimeBridge::TryGetGetter<IJuceAudioPlayer, float>("Volume", read)));
    EXPECT_EQ(read(*player), 0.25f);
}

} // namespace
