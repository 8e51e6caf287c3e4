// The song reveal over the song list: once the revealed song is selected again, the reveal signal of
// the view's kind is the song list's current preview, so a song audio that plays once after its
// reveal chooses its revealing recording until the list starts another preview.
#include "src/Audio/AudioSelectors.h"
#include "src/GameLockViews/SongReveal.h"
#include "src/SongList/SongListManager.h"
#include "src/SongList/SongListScreen.h"
#include "src/SongList/SongListView.h"
#include "tests/src/SongList/LocalisationSupport.h"
#include "tests/src/SongList/ScreenSupport.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Model/PlayerFileModel.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Storage/VexStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using General::Catalogue::BeatmapUtils;
using General::Catalogue::ChapterData;

// Builds a recording of a single byte. The tag is all a test needs to tell which recording was
// chosen, and the bytes are never played.
std::shared_ptr<Audio::KsoAudio> Clip(std::uint8_t tag) {
    return std::make_shared<Audio::KsoAudio>(
        Audio::KsoAudioClip::FromRawBytes(std::make_shared<const std::vector<std::uint8_t>>(1, tag)));
}

// Brings up the real song list with one song, because the reveal signal is tied to the list's
// current preview. Most of what it touches is global, so TearDown has to undo it piece by piece.
class RevealSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first so that everything later which reads or writes stored data uses the
        // temporary folder instead of a player's real files.
        Storage::VexStore::SetFoldersForTesting({folder_.Path().string(), folder_.Path().string()});
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        SongListTestSupport::UseEnglish();
        Engine::Resources::SetRoot(ORVANE_TEST_CONTENT_DIR);
        PlayerFile::PlayerFile::SetInstance(Model::PlayerFileModel{});
        song_ = SongListTestSupport::MakeSong("alpha", "Alpha", {{"Sprinkle", "5.5"}});
        for (auto& chart : song_->Levels)
            chart.MetaData.AudioUri = "resources:///Songs/first_light/audio";
        BeatmapUtils::Initialize({std::make_shared<ChapterData>(ChapterData{"All", "", "All", {song_}})});
        // Building, stepping, opening and stepping again is a fixed order: the engine gets a step
        // after each stage before the next one depends on it, and the instances are checked only
        // after the last step.
        SongList::SongListScreen::Build();
        Engine::Application::Step();
        SongList::SongListScreen::Open("All");
        Engine::Application::Step();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the body can use both
        // instances without checking them again.
        ASSERT_NE(SongList::SongListManager::Instance, nullptr);
        ASSERT_NE(SongList::SongListView::Instance, nullptr);
        Audio::RevealOnceAudio::RevealSignals().clear();
        // Looks the view up on every call instead of capturing it, and gives null once the list is
        // gone. The address of the preview's token source serves as the preview's identity.
        Audio::RevealOnceAudio::CurrentPreviewSource = []() -> const Engine::CancellationTokenSource* {
            auto* view = SongList::SongListView::Instance;
            return view ? &view->Preview().Source() : nullptr;
        };
    }
    void TearDown() override {
        // A test that stops halfway leaves its reveal view open. It has to be destroyed while the
        // engine is still running, hence before Shutdown.
        if (GameLockViews::SongRevealUI::Current)
            Engine::GameObject::DestroyImmediate(GameLockViews::SongRevealUI::Current->GetGameObject());
        // The hook and the signals are static and outlive the fixture, so a later test would
        // otherwise start with this one's state.
        Audio::RevealOnceAudio::CurrentPreviewSource = nullptr;
        Audio::RevealOnceAudio::RevealSignals().clear();
        Engine::Templates::Clear();
        Engine::Application::Shutdown();
        BeatmapUtils::Reset();
        PlayerFile::PlayerFile::ResetForTesting();
        Storage::VexStore::Dispose();
    }

    // As a member the folder outlives TearDown, so the storage is disposed of before the folder
    // object goes.
    TestSupport::TempFolder folder_{"reveal-signal"};
    std::shared_ptr<General::Catalogue::BeatmapObject> song_;
};

} // namespace

TEST_F(RevealSignalTest, TheRevealingRecordingLastsWhileTheRevealsPreviewIsCurrent) {
    ASSERT_TRUE(SongList::SongListManager::Instance->CurrentSong) << "opening the list selects the song";
    Audio::RevealOnceAudio audio;
    audio.Type = Audio::RevealOnceAudio::RevealType::Flash;
    // The two tags, 9 for the revealing recording and 1 for the normal one, are what the checks
    // below read back as the first byte.
    audio.Revealing = Clip(9);
    audio.Normal = Clip(1);
    auto* view = GameLockViews::SongRevealUI::Show("resources:///Songs/first_light/illustration", "", {}, 1);
    ASSERT_NE(view, nullptr);
    // Called directly, without waiting for the view to run its course. Selecting the song again is
    // what ties the Flash signal to the preview that is now current.
    view->RefreshSongList();
    EXPECT_EQ(audio.Get().GetRawBytes()[0], 9) << "the reveal's preview is the current one";
    // The list starts another preview: from then on the normal recording.
    SongList::SongListView::Instance->SetBGM("resources:///Songs/first_light/audio", false);
    // Nothing in the audio object has changed since the last call. Get decides anew each time by
    // comparing the signal with the current preview, and that is now a different one.
    EXPECT_EQ(audio.Get().GetRawBytes()[0], 1);
    // The outdated signal is also gone from the table, so it cannot match some later preview.
    EXPECT_FALSE(Audio::RevealOnceAudio::RevealSignals().contains(Audio::RevealOnceAudio::RevealType::Flash));
}
