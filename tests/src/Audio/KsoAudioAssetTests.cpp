// Song audio assets: selector documents (each type, and the faults a document can have) and the
// built-in resources loading recordings and selectors by one URI.
#include "src/Audio/AudioSelectors.h"
#include "src/Audio/KsoAudioAsset.h"

#include "engine/content/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace Audio;

namespace {

std::shared_ptr<KsoAudio> Clip(std::uint8_t tag) {
    // Wraps a single tag byte as raw clip data, which is enough to recognise a recording after it
    // has passed through a parsed selector.
    return std::make_shared<KsoAudio>(
        KsoAudioClip::FromRawBytes(std::make_shared<const std::vector<std::uint8_t>>(1, tag)));
}

// A clip without bytes gives 0. The recordings in these tests use tags from 1 up, so 0 cannot be
// mistaken for one of them.
std::uint8_t TagOf(const KsoAudioClip& clip) { return clip.GetRawBytes().empty() ? 0 : clip.GetRawBytes()[0]; }

// Recordings "resources:///a" … tagged 1 …; anything else is missing.
std::shared_ptr<KsoAudio> Recordings(const std::string& uri) {
    static const std::map<std::string, std::uint8_t> tags = {
        {"resources:///a", 1}, {"resources:///b", 2}, {"resources:///c", 3}};
    const auto found = tags.find(uri);
    // Null tells Parse that the URI names nothing, which it reports as "names no song audio".
    return found == tags.end() ? nullptr : Clip(found->second);
}

// Returns the fault text, or no text when the document parses, in which case the search for the
// expected fault fails. Any other exception type escapes and fails the test.
std::string MessageOf(std::string_view text) {
    try {
        KsoAudioAsset::Parse(text, Recordings);
    } catch (const KsoAudioFormatException& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(KsoAudioAsset, ReadsEachSelectorType) {
    Modifiers::ModifierManager::ClearModifiers();
    const auto modifier = KsoAudioAsset::Parse(
        R"({"Type":"AudioBaseOnModifier","TriggerOn":["Mirror","Dance"],"NormalAudio":"resources:///a","AnomalyAudio":"resources:///b"})",
        Recordings);
    const auto* byModifier = dynamic_cast<const AudioBaseOnModifier*>(modifier.get());
    ASSERT_NE(byModifier, nullptr);
    EXPECT_EQ(byModifier->TriggerOn,
              (std::vector<Modifiers::Modifier>{Modifiers::Modifier::Mirror, Modifiers::Modifier::Dance}));
    EXPECT_EQ(modifier->GetState(), "normal");
    // Only Dance is set, not Mirror, which shows that one listed modifier is enough to trigger the
    // anomaly clip.
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Dance, true);
    EXPECT_EQ(modifier->GetState(), "anomaly");
    EXPECT_EQ(TagOf(modifier->Get()), 2);
    Modifiers::ModifierManager::ClearModifiers();

    const auto time = KsoAudioAsset::Parse(
        R"({"Type":"AudioBaseOnTime","Periods":[{"StartTime":[18,0,0],"EndTime":[23,59,59.9],"AudioFile":"resources:///b","State":"night"}],
            "DefaultPeriod":{"AudioFile":"resources:///a","State":"day"}})",
        Recordings);
    const auto* byTime = dynamic_cast<const AudioBaseOnTime*>(time.get());
    ASSERT_NE(byTime, nullptr);
    ASSERT_EQ(byTime->Periods.size(), 1u);
    // The seconds part may be fractional and is kept as a float, so 59.9 in the document must
    // equal 59.9f exactly.
    EXPECT_EQ(byTime->Periods[0].EndTime, (AudioBaseOnTime::TimeOfDay{23, 59, 59.9f}));
    EXPECT_EQ(TagOf(time->GetClipByStateID("night")), 2);
    // The default period supplies the normal clip for a time-based selector.
    EXPECT_EQ(TagOf(time->GetNormalClip()), 1);

    const auto reveal = KsoAudioAsset::Parse(
        R"({"Type":"RevealOnceAudio","RevealType":"LifeGarden","Revealing":"resources:///c","Normal":"resources:///a"})",
        Recordings);
    const auto* byReveal = dynamic_cast<const RevealOnceAudio*>(reveal.get());
    ASSERT_NE(byReveal, nullptr);
    EXPECT_EQ(byReveal->Type, RevealOnceAudio::RevealType::LifeGarden);
    // The field holds a whole KsoAudio rather than a clip, so a further Get is needed to reach the
    // recording.
    EXPECT_EQ(TagOf(byReveal->Revealing->Get()), 3);

    const auto story = KsoAudioAsset::Parse(
        R"({"Type":"DovezevureAudio","NormalAudio":"resources:///a","AnomalyAudio":"resources:///b"})", Recordings);
    ASSERT_NE(dynamic_cast<const DovezevureAudio*>(story.get()), nullptr);
    EXPECT_EQ(TagOf(story->GetClipByStateID("anomaly")), 2);
}

TEST(KsoAudioAsset, RejectsBadDocumentsWithTheirFault) {
    // The padding alone is as long as the limit, so the complete document exceeds it. Its field
    // "x" is also unknown, so expecting the size fault fixes the order: size is checked before
    // fields.
    const std::string big = R"({"Type":"DovezevureAudio","NormalAudio":"resources:///a","AnomalyAudio":"resources:///b","x":")" +
                            std::string(KsoAudioAsset::MaxDocumentBytes, 'x') + "\"}";
    std::string manyPeriods = R"({"Type":"AudioBaseOnTime","DefaultPeriod":{"AudioFile":"resources:///a","State":"d"},"Periods":[)";
    // The loop includes its upper bound, giving 65 entries against a limit of 64. The comma is
    // left out before the first entry only, which keeps the JSON valid.
    for (std::size_t i = 0; i <= KsoAudioAsset::MaxListEntries; ++i)
        manyPeriods += std::string(i ? "," : "") +
                       R"({"StartTime":[1,0,0],"EndTime":[2,0,0],"AudioFile":"resources:///a","State":"s"})";
    manyPeriods += "]}";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not JSON"},
        {"{\"Type\":", "not JSON"},
        {"[1,2]", "the document is not an object"},
        {"{}", "the document has no \"Type\""},
        {R"({"Type":7})", "the document.Type is not a text"},
        {R"({"Type":"AudioBaseOnWeather"})", "unknown type \"AudioBaseOnWeather\""},
        {R"({"Type":"DovezevureAudio","NormalAudio":"resources:///a"})", "DovezevureAudio has no \"AnomalyAudio\""},
        {R"({"Type":"DovezevureAudio","NormalAudio":"resources:///a","AnomalyAudio":"resources:///b","Extra":1})",
         "DovezevureAudio has an unknown field \"Extra\""},
        {R"({"Type":"DovezevureAudio","NormalAudio":"resources:///a","AnomalyAudio":"resources:///zzz"})",
         "DovezevureAudio.AnomalyAudio \"resources:///zzz\" names no song audio"},
        {R"({"Type":"DovezevureAudio","NormalAudio":"/etc/passwd","AnomalyAudio":"resources:///b"})",
         "is not a built-in resource"},
        {R"({"Type":"DovezevureAudio","NormalAudio":"resources:///","AnomalyAudio":"resources:///b"})",
         "is not a built-in resource"},
        {R"({"Type":"AudioBaseOnModifier","TriggerOn":["Sideways"],"NormalAudio":"resources:///a","AnomalyAudio":"resources:///b"})",
         "AudioBaseOnModifier.TriggerOn[0] names no modifier \"Sideways\""},
        {R"({"Type":"AudioBaseOnModifier","TriggerOn":"Mirror","NormalAudio":"resources:///a","AnomalyAudio":"resources:///b"})",
         "AudioBaseOnModifier.TriggerOn is not a list"},
        {R"({"Type":"AudioBaseOnTime","Periods":[{"StartTime":[25,0,0],"EndTime":[2,0,0],"AudioFile":"resources:///a","State":"s"}],"DefaultPeriod":{"AudioFile":"resources:///a","State":"d"}})",
         "AudioBaseOnTime.Periods[0].StartTime has a part out of range"},
        {R"({"Type":"AudioBaseOnTime","Periods":[{"StartTime":[1,0],"EndTime":[2,0,0],"AudioFile":"resources:///a","State":"s"}],"DefaultPeriod":{"AudioFile":"resources:///a","State":"d"}})",
         "AudioBaseOnTime.Periods[0].StartTime is not [hours, minutes, seconds]"},
        {R"({"Type":"AudioBaseOnTime","Periods":[],"DefaultPeriod":{"AudioFile":"resources:///a"}})",
         "AudioBaseOnTime.DefaultPeriod has no \"State\""},
        {R"({"Type":"RevealOnceAudio","RevealType":"Slow","Revealing":"resources:///c","Normal":"resources:///a"})",
         "RevealOnceAudio.RevealType names no reveal type \"Slow\""},
        {big, "larger than 65536 bytes"},
        {manyPeriods, "AudioBaseOnTime.Periods has more than 64 entries"},
    };
    for (const auto& [text, fault] : cases) {
        const std::string message = MessageOf(text);
        // The document is cut to 120 characters so that a failure on the oversized cases stays
        // readable.
        EXPECT_NE(message.find(fault), std::string::npos) << text.substr(0, 120) << "\n gave: " << message;
    }
}

class KsoAudioContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID in the directory name keeps test processes running at the same time out
        // of each other's files.
        root_ = std::filesystem::temp_directory_path() /
                ("orvane-ksoaudio-" + std::to_string(::getpid()));
        // A directory left by an earlier process with the same ID would otherwise mix old files
        // into this content.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Songs");
        // Each recording file holds just its tag byte: 1 for normal, 2 for anomaly.
        Write("Songs/normal.kso", "\x01");
        Write("Songs/anomaly.kso", "\x02");
        Write("Songs/audio.ksoaudio",
              R"({"Type":"AudioBaseOnModifier","TriggerOn":["Mirror"],"NormalAudio":"resources:///Songs/normal","AnomalyAudio":"resources:///Songs/anomaly"})");
        // The normal audio here is itself a selector document, so loading has to resolve one
        // document from within another.
        Write("Songs/nested.ksoaudio",
              R"({"Type":"DovezevureAudio","NormalAudio":"resources:///Songs/audio","AnomalyAudio":"resources:///Songs/anomaly"})");
        // This document names its own URI as normal audio, so a loader that simply followed
        // references would never finish.
        Write("Songs/loop.ksoaudio",
              R"({"Type":"DovezevureAudio","NormalAudio":"resources:///Songs/loop","AnomalyAudio":"resources:///Songs/anomaly"})");
        Write("Songs/broken.ksoaudio", R"({"Type":"DovezevureAudio","NormalAudio":"resources:///Songs/none","AnomalyAudio":"resources:///Songs/anomaly"})");
        // The loader and the root must both be in place before a test loads anything. This runs
        // for every test of the fixture, so registering again has to be harmless.
        KsoAudioAsset::RegisterLoader();
        Engine::Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The root is reset before its directory is deleted, so resources never point at a removed
        // folder.
        Engine::Resources::SetRoot({});
        std::filesystem::remove_all(root_);
    }
    // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
    // statement, so the file is complete before anything loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path, std::ios::binary) << text; }
    std::filesystem::path root_;
};

TEST_F(KsoAudioContentTest, OneUriGivesTheRecordingOrTheSelector) {
    // The name has no extension: Songs/normal finds the .kso recording, while Songs/audio below
    // finds the .ksoaudio document.
    const auto plain = Engine::Resources::Load<KsoAudio>("Songs/normal");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetState(), "");
    EXPECT_EQ(TagOf(plain->Get()), 1);

    const auto selector = Engine::Resources::Load<KsoAudio>("Songs/audio");
    ASSERT_NE(dynamic_cast<const AudioBaseOnModifier*>(selector.get()), nullptr);
    Modifiers::ModifierManager::ClearModifiers();
    EXPECT_EQ(TagOf(selector->Get()), 1);
    // The selector is already loaded, yet its next Get gives the other clip, so the choice is made
    // at each call and not at load time.
    Modifiers::ModifierManager::Set(Modifiers::Modifier::Mirror, true);
    EXPECT_EQ(TagOf(selector->Get()), 2);
    Modifiers::ModifierManager::ClearModifiers();

    const auto nested = Engine::Resources::Load<KsoAudio>("Songs/nested");
    ASSERT_NE(nested, nullptr);
    // The modifiers were cleared above, so the inner selector answers with its normal recording,
    // tag 1.
    EXPECT_EQ(TagOf(nested->GetClipByStateID("normal")), 1) << "a selector naming a selector";
}

TEST_F(KsoAudioContentTest, ASelectorNamingItselfOrAMissingRecordingFailsToLoad) {
    for (const char* path : {"Songs/loop", "Songs/broken"}) {
        try {
            Engine::Resources::LoadOrThrow<KsoAudio>(path);
            // A non-fatal failure, so the second path is still tried when the first one wrongly
            // loads.
            ADD_FAILURE() << path << " loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Song audio document"), std::string::npos) << e.what();
        }
    }
}
