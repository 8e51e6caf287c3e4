// The preview music on the Null device: quick song changes leave one player, every earlier decode
// cancelled and its samples freed; a preview plays and, when asked, decodes the full song after 3 s.
#include "src/SongList/SongListPreview.h"

#include "src/Sonvare/Audio/JuceKSOSourcePlayer.h"
#include "src/Sonvare/Audio/JuceDeviceManager.h"
#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Service/PlayerManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using Sonvare::Service::PlayerManager;

std::int64_t SampleMemory() {
    std::int64_t bytes = -1;
    Sonvare::Binding::BindingC::SonvareDiagnosticsGetSampleMemory(&bytes);
    return bytes;
}

std::string Song(const char* slug) {
    return TestSupport::ReadFile(std::filesystem::path(ORVANE_TEST_CONTENT_DIR) / "Songs" / slug / "audio.kso");
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        auto& device = PlayerManager::Instance().DeviceMgr();
        device.SetCurrentOutputDeviceType("Null");
        device.SetCurrentOutputDeviceName("Null Output (Manual Clock)");
        device.Initialize();
    }
};

TEST_F(Preview, FiveQuickSwitchesLeaveOnePlayerAndTheEarlierDecodesCancelled) {
    const std::string songs[] = {Song("first_light"), Song("paper_lanterns"), Song("quicksilver_rain"),
                                 Song("innocent_white"), Song("first_light")};
    for (const auto& s : songs)
        ASSERT_FALSE(s.empty()) << "the content pack's songs";
    const std::int64_t start = SampleMemory();
    const std::size_t playersBefore = PlayerManager::Instance().GetAllHandlers().size();
    {
        SongList::SongListPreview preview(PlayerManager::Instance());
        std::vector<Engine::CancellationToken> tokens;
        for (const auto& s : songs) {
            preview.Play(Bytes(s), true);
            tokens.push_back(preview.Token());
        }
        EXPECT_EQ(PlayerManager::Instance().GetAllHandlers().size(), playersBefore + 1) << "one player";
        for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
            EXPECT_TRUE(tokens[i].IsCancellationRequested()) << i;
        EXPECT_FALSE(tokens.back().IsCancellationRequested());

        // The last one decodes its preview and starts playing.
        for (int i = 0; i < 200 && !(preview.Player()->PreviewDecoded() && preview.Player()->IsPlaying()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(preview.Player()->PreviewDecoded());
        EXPECT_TRUE(preview.Player()->IsPlaying());
        EXPECT_FALSE(preview.Player()->FullSongDecoded()) << "the full song waits 3 s";
        EXPECT_LE(preview.RunningDecodes(), 1);
    }
    EXPECT_EQ(PlayerManager::Instance().GetAllHandlers().size(), playersBefore);
    EXPECT_EQ(SampleMemory(), start) << "every decoded sample is freed";
}

TEST_F(Preview, FullSongFollowsThreeSecondsAfterThePreviewOnlyWhenAsked) {
    const std::string song = Song("first_light");
    const std::int64_t start = SampleMemory();
    for (const bool full : {false, true}) {
        SongList::SongListPreview preview(PlayerManager::Instance());
        preview.Play(Bytes(song), full);
        const auto begin = std::chrono::steady_clock::now();
        while (preview.RunningDecodes() > 0 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(preview.RunningDecodes(), 0);
        EXPECT_TRUE(preview.Player()->PreviewDecoded());
        EXPECT_EQ(preview.Player()->FullSongDecoded(), full);
        if (full) {
            EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(3000));
        }
        // Handed to a play, the player outlives the preview.
        auto player = preview.HandOver();
        preview.Dispose();
        EXPECT_EQ(preview.Player(), nullptr);
        ASSERT_NE(player, nullptr);
        player->Dispose();
    }
    EXPECT_EQ(SampleMemory(), start);
}

} // namespace
