// Every resource of the table is found by its URI in the build's content folder and decodes as its kind.
#include "ContentPackSupport.h"

#include "tests/native/sonvare/SonvareTestSupport.h"

#include "engine/content/Resources.h"
#include "src/Audio/KsoAudioAsset.h"
#include "engine/render/PixelImage.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/General/Catalogue/ChapterDataReader.h"
#include "src/AVG/Script/AVGTaskParser.h"
#include "src/Story/EpisodeManager.h"
#include "src/Story/TipManager.h"
#include "tools/chart/ChartTool.h"
#include "tools/veximg/VeximgPacker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

namespace ContentPackTest {
namespace {

using Engine::BinaryAsset;
using Engine::Resources;

// The resource root and the catalogue are state shared by the whole process. Each test sets the
// root before it runs and clears both afterwards, so that nothing leaks into the next test, even
// when an assertion ended this one early.
class ResourceTableTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot(BuildContent()); }
    void TearDown() override {
        Resources::SetRoot({});
        General::Catalogue::BeatmapUtils::Reset();
    }
};

// Copies the asset's bytes, so the result stays valid without the asset.
std::vector<std::uint8_t> Bytes(const std::shared_ptr<BinaryAsset>& asset) {
    return {asset->Bytes().begin(), asset->Bytes().end()};
}

// A KSO song opens, decodes whole and plays audibly on the manual-clock Null device.
void PlaysOnNullDevice(const std::vector<std::uint8_t>& bytes, const std::string& uri) {
    auto manager = SonvareTest::ManualNullManager();
    SonvareTest::KsoPlayer player;
    // An ASSERT in this helper leaves only the helper. The calling loop records the failure and
    // goes on to the next resource.
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerCreate(player.Slot(), bytes.data(), bytes.size(), 1.0f), SONVARE_OK)
        << uri;
    // Decoding the whole song checks all of it, while the playback below renders only its first
    // 48000 frames.
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerDecodeFullSong(player, nullptr), SONVARE_OK) << uri;
    ASSERT_EQ(SonvareAudioJuceDeviceManagerAddAudioCallback(manager, player), SONVARE_OK);
    ASSERT_EQ(SonvareAudioJuceKSOSourcePlayerPlay(player, 0), SONVARE_OK) << uri;
    const auto out = SonvareTest::RenderFrames(manager, 48000);
    double energy = 0;
    for (float v : out)
        energy += static_cast<double>(v) * v;
    // The root mean square over all rendered samples: silence gives 0 and fails. An empty render
    // fails too, because 0 / 0 is not a number and compares false.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(out.size())), 0.01) << uri << " plays silence";
    EXPECT_EQ(SonvareAudioJuceDeviceManagerRemoveAudioCallback(manager, player), SONVARE_OK);
}

// A sound effect (or, longer, a piece of music) opens as an audio file of a plausible length.
void ReadsAsAudioFile(const std::vector<std::uint8_t>& bytes, const std::string& uri,
                      int64_t minSamples = 1000, int64_t maxSamples = 48000 * 10) {
    SonvareTest::Reader reader;
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderCreate(reader.Slot(), bytes.data(), bytes.size()), SONVARE_OK) << uri;
    int64_t samples = 0;
    ASSERT_EQ(SonvareAudioJuceAudioFormatReaderGetLengthInSamples(reader, &samples), SONVARE_OK);
    // Both bounds are exclusive. By default a length must lie between 1000 and 480000 samples; the
    // music branch passes 480000 and 14400000 instead.
    EXPECT_GT(samples, minSamples) << uri;
    EXPECT_LT(samples, maxSamples) << uri;
}

// The clip opens with FFmpeg and holds 4 s of VP9 frames.
void DecodesAsVideo(const std::filesystem::path& file) {
    AVFormatContext* format = nullptr;
    // FFmpeg allocates the context here and frees it itself when opening fails, so the owner below
    // takes it only after success.
    ASSERT_EQ(avformat_open_input(&format, file.c_str(), nullptr, nullptr), 0) << file;
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> owned(format,
                                                                       [](AVFormatContext* f) { avformat_close_input(&f); });
    // Reads some packets to fill in stream details that the container's header may lack.
    ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(stream, 0);
    const AVCodecParameters* par = format->streams[stream]->codecpar;
    EXPECT_EQ(par->codec_id, AV_CODEC_ID_VP9);
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    ASSERT_NE(codec, nullptr);
    // Declared after the format context, so it is freed before it on every way out.
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> dec(avcodec_alloc_context3(codec),
                                                                   [](AVCodecContext* c) { avcodec_free_context(&c); });
    // The decoder's context starts out blank. It must get the stream's parameters before it is
    // opened.
    ASSERT_GE(avcodec_parameters_to_context(dec.get(), par), 0);
    ASSERT_GE(avcodec_open2(dec.get(), codec, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int frames = 0;
    // One packet may yield no frame or several, so this takes frames until the decoder has none
    // ready. It runs after each packet and once more after the flush.
    const auto receive = [&] {
        while (avcodec_receive_frame(dec.get(), frame) == 0) {
            EXPECT_EQ(frame->width, 640);
            EXPECT_EQ(frame->height, 360);
            ++frames;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        // Packets of other streams, such as sound, are passed over, but their data must be
        // released all the same.
        if (packet->stream_index == stream) {
            EXPECT_GE(avcodec_send_packet(dec.get(), packet), 0);
            receive();
        }
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input is over, so it gives out the frames it still
    // holds back. Without it the count could fall short.
    avcodec_send_packet(dec.get(), nullptr);
    receive();
    // Frame and packet are freed by hand. Only EXPECT checks stand between their allocation and
    // this point, so no early return can skip it.
    av_frame_free(&frame);
    av_packet_free(&packet);
    // 4 s at 30 frames a second.
    EXPECT_EQ(frames, 120);
}

// Walks the table and picks the check by each entry's kind. A new kind needs a branch here and a
// place in the set at the end.
TEST_F(ResourceTableTest, EveryListedResourceIsFoundAndDecodes) {
    const auto& resources = ResourceTable().at("resources");
    ASSERT_FALSE(resources.empty());
    std::set<std::string> kinds;
    for (const auto& entry : resources) {
        const std::string uri = entry.at("uri");
        const std::string kind = entry.at("kind");
        kinds.insert(kind);
        SCOPED_TRACE(uri);
        const std::string location = Location(uri);
        // A missing resource ends the whole test, so entries after it are not checked in that run.
        ASSERT_TRUE(Resources::Exists(location)) << "missing: " << location;
        const auto asset = Resources::Load<BinaryAsset>(location);
        ASSERT_NE(asset, nullptr);
        const auto bytes = Bytes(asset);
        if (kind == "kso") {
            PlaysOnNullDevice(bytes, uri);
        } else if (kind == "chart") {
            const auto loaded = Tools::Chart::Load({bytes, true}, {{"user.name", "Ann"}});
            EXPECT_TRUE(loaded.map.has_value()) << loaded.error;
        } else if (kind == "veximg") {
            const auto picture = Tools::Veximg::Unpack(bytes);
            EXPECT_GT(picture.width, 0);
            EXPECT_GT(picture.height, 0);
        } else if (kind == "png") {
            const auto picture = Engine::PixelImage::DecodePng(bytes);
            EXPECT_GT(picture.width, 0);
        } else if (kind == "sound") {
            ReadsAsAudioFile(bytes, uri);
        } else if (kind == "music") {
            ReadsAsAudioFile(bytes, uri, 48000 * 10, 48000 * 300);
        } else if (kind == "chapters") {
            const auto chapters = General::Catalogue::ReadChapterData(std::string(bytes.begin(), bytes.end()));
            // This fills the shared catalogue, which the fixture's TearDown resets.
            EXPECT_NO_THROW(General::Catalogue::BeatmapUtils::Initialize(chapters));
        } else if (kind == "localisation" || kind == "buildinfo") {
            const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
            EXPECT_TRUE(json.is_object());
        } else if (kind == "pgpkey") {
            const std::string text(bytes.begin(), bytes.end());
            // Searching backwards from position 0 can match only at the start, so the text must
            // begin with this line. The next check makes sure that no private key was packed with
            // it.
            EXPECT_EQ(text.rfind("-----BEGIN PGP PUBLIC KEY BLOCK-----", 0), 0u);
            EXPECT_EQ(text.find("PRIVATE KEY"), std::string::npos);
        } else if (kind == "searchindex") {
            // The SQLite signature is 16 bytes with its closing zero, so the length is given;
            // without it the string would stop at 15. The minimum keeps a shorter file from being
            // read past its end, and such a file then compares unequal.
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 16)),
                      std::string("SQLite format 3\0", 16));
        } else if (kind == "foolchart") {
            const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
            EXPECT_FALSE(json.at("note").empty());
        } else if (kind == "story") {
            // Story scripts are stored compressed, so they are unpacked with the chart tool before
            // parsing.
            const auto text = Tools::Chart::Decompress(bytes);
            EXPECT_FALSE(AVG::AVGTaskParser::Parse(std::string(text.begin(), text.end())).empty());
        } else if (kind == "storylist") {
            const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
            EXPECT_FALSE(json.at("Stories").empty());
        } else if (kind == "storycatalogue") {
            std::map<std::string, std::shared_ptr<Story::Episode>, std::less<>> triggers;
            const auto catalogue = Story::EpisodeManager::ReadCatalogue(std::string(bytes.begin(), bytes.end()), triggers);
            EXPECT_FALSE(catalogue.Chapters.empty());
        } else if (kind == "tipsindex") {
            EXPECT_FALSE(Story::TipManager::ReadIndex(std::string(bytes.begin(), bytes.end())).Tips.empty());
        } else if (kind == "tipscontent") {
            EXPECT_FALSE(Story::TipManager::ReadContent(std::string(bytes.begin(), bytes.end())).Msg.empty());
        } else if (kind == "anomalytiming") {
            const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
            EXPECT_FALSE(json.at("Groups").empty());
        } else if (kind == "ksoaudio") {
            // The loader for this asset type has to be registered before the typed load below.
            Audio::KsoAudioAsset::RegisterLoader();
            const auto audio = Resources::LoadOrThrow<Sonvare::Model::KsoAudio>(location);
            EXPECT_NE(audio->GetState(), "") << "a selector names its state";
            // The normal clip is itself a KSO song, so its raw bytes go through the same playback
            // check.
            PlaysOnNullDevice({audio->GetNormalClip().GetRawBytes().begin(), audio->GetNormalClip().GetRawBytes().end()},
                              uri);
        } else if (kind == "video") {
            // FFmpeg is given a path, so the clip is opened from the build folder and not from the
            // bytes loaded above.
            DecodesAsVideo(BuildContent() / (location + ".webm"));
        } else {
            ADD_FAILURE() << "unknown kind " << kind;
        }
    }
    // Equality works both ways: a kind that vanished from the table fails here, so no branch above
    // can go unused without notice.
    EXPECT_EQ(kinds, (std::set<std::string>{"kso", "chart", "veximg", "png", "sound", "music", "chapters",
                                            "localisation", "buildinfo", "video", "pgpkey", "searchindex",
                                            "foolchart",
                                            "story", "storylist", "storycatalogue", "tipsindex",
                                            "tipscontent", "anomalytiming", "ksoaudio"}));
}

// The reverse of the test above: it starts from the files and looks for each one in the table, so
// a leftover or unlisted file shows up.
TEST_F(ResourceTableTest, EveryGeneratedFileIsListed) {
    std::set<std::string> listed;
    for (const auto& entry : ResourceTable().at("resources"))
        listed.insert(Location(entry.at("uri")));
    for (const auto& file : Resources::List("")) {
        if (file.rfind("Shaders/", 0) == 0)
            continue; // the engine's own shaders, copied from content/
        // Table locations have no extension, so it is cut at the last dot: "UI/A.png" becomes
        // "UI/A". A name without a dot stays whole.
        const auto dot = file.rfind('.');
        EXPECT_TRUE(listed.contains(file.substr(0, dot))) << file << " is not in the resource table";
    }
}

// The placeholders of a text ("{ErrorMessage}", "{0}").
std::set<std::string> Placeholders(const std::string& text) {
    // Matches the innermost braces with at least one character between them, so "{}" is no
    // placeholder. It is static because compiling a regex is slow.
    static const std::regex brace(R"(\{([^{}]+)\})");
    std::set<std::string> names;
    // Group 1 is the name without its braces. The set drops order and repeats, so "{0} of {1}" and
    // "{1}, {0}, {0}" are equal and a translation may reorder them.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), brace); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

TEST_F(ResourceTableTest, EveryKeyIsTranslatedInEnglishAndFrenchWithTheSamePlaceholders) {
    // A missing language file is reported, and an empty object stands in for it, so the first key
    // then fails cleanly. EXPECT is used because ASSERT can't return from a lambda that gives a
    // value.
    const auto load = [](const char* language) {
        const auto asset = Resources::Load<Engine::TextAsset>(std::string("Localization/") + language);
        EXPECT_NE(asset, nullptr) << language;
        return asset ? nlohmann::json::parse(asset->Text()) : nlohmann::json::object();
    };
    const auto en = load("en");
    const auto fr = load("fr");
    int differing = 0;
    for (const std::string key : ResourceTable().at("localisation_keys")) {
        SCOPED_TRACE(key);
        // Both objects are const, and looking up an absent key in a const JSON object is
        // undefined. The contains test must therefore come first and end the test when it fails.
        ASSERT_TRUE(en.contains(key) && en[key].is_string()) << "English lacks the key";
        ASSERT_TRUE(fr.contains(key) && fr[key].is_string()) << "French lacks the key";
        const std::string e = en[key], f = fr[key];
        // Finds no position for an empty text as well as for one of blanks only, so both fail.
        EXPECT_NE(e.find_first_not_of(" \t\r\n"), std::string::npos) << "blank English text";
        EXPECT_NE(f.find_first_not_of(" \t\r\n"), std::string::npos) << "blank French text";
        EXPECT_EQ(Placeholders(e), Placeholders(f));
        differing += e != f;
    }
    // Translated, not copied: names and placeholders-only texts may stay, most texts differ.
    EXPECT_GT(differing * 10, static_cast<int>(ResourceTable().at("localisation_keys").size()) * 8);
}

TEST_F(ResourceTableTest, BuildInfoHasEveryFieldWithItsType) {
    const auto info = nlohmann::json::parse(TestSupport::ReadFile(BuildContent() / "BuildInfo.json"));
    // A missing field makes at() throw, which also fails the test; the expectation covers a field
    // of the wrong type.
    for (const char* text : {"full_tag", "short_tag", "version", "bundle_version", "android_bundle_version_code",
                             "apple_build_number"})
        EXPECT_TRUE(info.at(text).is_string()) << text;
    const auto& v = info.at("structured_version");
    for (const char* number : {"major", "minor", "patch"})
        EXPECT_TRUE(v.at(number).is_number_integer()) << number;
    EXPECT_TRUE(v.at("prerelease").is_string());
    EXPECT_TRUE(v.at("metadata").is_string());
    EXPECT_TRUE(info.at("build_symbols").is_array());
    // The version is rebuilt from its numbers so that the tags can't drift from them. With 1, 2
    // and 3 the short tag is "1.2.3" and the full tag starts with "1.2.3+"; the plus sign keeps
    // "1.2.30+" from matching.
    const std::string version = fmt::format("{}.{}.{}", v.at("major").get<int>(), v.at("minor").get<int>(),
                                            v.at("patch").get<int>());
    EXPECT_EQ(info.at("short_tag"), version);
    EXPECT_EQ(info.at("full_tag").get<std::string>().rfind(version + "+", 0), 0u);
    // A release build: not a prerelease, and no feature word in the metadata.
    EXPECT_EQ(v.at("prerelease"), "");
    // This is a plain substring search, so a longer word that contains "log" or "dev" fails too.
    for (const char* word : {"log", "dev"})
        EXPECT_EQ(v.at("metadata").get<std::string>().find(word), std::string::npos) << word;
}

TEST(ResourceLocationTest, FollowsTheUriRule) {
    // The cases cover an empty host, a space kept as it is, a backslash, an escape and a named
    // host. In the last, "//host/Level/AP" is cut at the slash after the host, and then the
    // leading slash goes. In "hit%2Bdrag" the hex 2B is 43, the plus sign.
    const struct {
        const char* uri;
        const char* location;
    } cases[] = {
        {"resources:///UI/LoadingView", "UI/LoadingView"},
        {"resources:///Anomalies/Electrode Core Summary", "Anomalies/Electrode Core Summary"},
        {"resources:///Snd/UI_Buttons_Pack2\\Button_2_Pack2", "Snd/UI_Buttons_Pack2/Button_2_Pack2"},
        {"resources:///Snd/hit%2Bdrag", "Snd/hit+drag"},
        {"resources://host/Level/AP", "Level/AP"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Location(c.uri), c.location) << c.uri;
}

} // namespace
} // namespace ContentPackTest
