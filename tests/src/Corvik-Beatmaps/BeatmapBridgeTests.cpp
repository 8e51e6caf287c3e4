// Loading charts through libCorvik into models: the callbacks' effects, environment, failures and cleanup.
#include "src/Common/Native/ObjectDisposedException.h"
#include "src/Corvik/Beatmaps/BeatmapBinding.h"
#include "src/Corvik/Beatmaps/BeatmapCBridge.h"
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Beatmaps/BeatmapService.h"
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using namespace Corvik::Beatmaps;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Runs the whole load path without a configurer. The model is taken out before the context is
// disposed and is returned by value, so a test can inspect it with no live context behind it.
BeatmapModel Load(std::string_view chart, const BeatmapContext::EnvironmentMap& env = {}) {
    auto context = CorvikBeatmap::LoadBeatmap(Bytes(chart), env, nullptr);
    BeatmapModel map = context->TakeMap();
    context->Dispose();
    return map;
}

// Tests compare two readings taken around an operation, so only the difference matters. The status
// is checked before the count is returned, so a failed query throws instead of passing for a count
// of 0.
std::int64_t LiveNativeObjects() {
    std::int64_t count = 0;
    Corvik::Util::ExitCodeUtil::ThrowIfFailed(Corvik::Binding::BindingC::GetLiveObjectCount(&count));
    return count;
}

// The message of the failure nested in a failed load.
std::string CauseOf(const BeatmapLoadException& e) {
    // An exception_ptr can be examined only by rethrowing it, and it must not be null. A cause
    // that does not derive from std::exception is not caught here and ends the calling test.
    try {
        std::rethrow_exception(e.Cause());
    } catch (const std::exception& cause) {
        return cause.what();
    }
}

TEST(BeatmapBridge, PropertiesOverwriteThePlaceholderModel) {
    struct Case {
        const char* name;
        std::string properties;
        std::string title, composer, beatmapUid;
        double difficultyValue;
        float previewTime, songOffset;
    };
    // Each case lists the whole expected model state, placeholders included, so a property that
    // lands in the wrong field also shows up.
    const Case cases[] = {
        {"nothing set keeps the placeholders", "", "test", "test", "", 0, -1, 0},
        {"text properties",
         "prp,\"Title\",\"Song\"\nprp,\"Composer\",\"Someone\"\nprp,\"BeatmapUID\",\"id-1\"\n", "Song",
         "Someone", "id-1", 0, -1, 0},
        {"number properties",
         "prp,\"DifficultyValue\",12.7\nprp,\"PreviewTime\",30.5\nprp,\"SongOffset\",0.1\n", "test", "test",
         "", 12.7, 30.5f, 0.1f},
        {"a number the model has no field for", "prp,\"UITheme\",3\n", "test", "test", "", 0, -1, 0},
        {"a deleted property stays", "prp,\"Title\",null\n", "test", "test", "", 0, -1, 0},
        {"delete after set changes nothing", "prp,\"Title\",\"Song\"\nprp,\"Title\",null\n", "Song", "test",
         "", 0, -1, 0},
    };
    for (const auto& c : cases) {
        // The properties come before the tempo, line and note records. The single note at the end
        // therefore reaches the model only if the parser carried on past every property, including
        // the ones that have no effect.
        const BeatmapModel map = Load("ver,3\n" + c.properties + "tmg,0,120,4\nlns,1\nnot,0,0,0,0,0,F,F");
        EXPECT_EQ(map.Title, c.title) << c.name;
        EXPECT_EQ(map.Composer, c.composer) << c.name;
        // An empty expected value means "do not compare": a model starts with a generated
        // BeatmapUID, so the cases that leave it unset cannot name it.
        if (!c.beatmapUid.empty()) {
            EXPECT_EQ(map.BeatmapUID, c.beatmapUid) << c.name;
        }
        // Exact equality works because the value stays double all the way. A detour through float
        // would turn 12.7 into about 12.6999998 and fail here.
        EXPECT_EQ(map.DifficultyValue, c.difficultyValue) << c.name;
        EXPECT_EQ(map.PreviewTime, c.previewTime) << c.name;
        EXPECT_EQ(map.SongOffset, c.songOffset) << c.name;
        EXPECT_EQ(map.Illustrator, "test") << c.name;
        EXPECT_EQ(map.Beatmapper, "test") << c.name;
        EXPECT_EQ(map.Difficulty, "Special") << c.name;
        EXPECT_EQ(map.UITheme, Common::Model::Theme::Dark) << c.name;
        EXPECT_EQ(map.FormatVersionCode, 9) << c.name << ": the version the chart names is not kept";
        EXPECT_EQ(map.NoteList.size(), 1u) << c.name << ": the parse went on";
    }
}

TEST(BeatmapBridge, RecordsCarryTheirTimesInTheFormTheChartGave) {
    // A time is written either as tab-separated beat cells or as plain seconds, and From and To
    // choose independently. In "not,2,0,1 2 4,7.5,1,F,T" the line is 2, the start is the beat {1,
    // 2, 4}, the end is 7.5 seconds, the type is 1, Fake is false and AP is true.
    const BeatmapModel map = Load("ver,9\ntmg,0,120,4\ntmg,4,60,3\nlns,3\n"
                                  "sbo,2,\"mesh.png\",0\n"
                                  "not,2,0,1\t2\t4,7.5,1,F,T\n"
                                  "not,1,-1,0\t0\t1\t1,0\t1\t2\t1,0,T,F\n"
                                  "ani,-1,6,5\t0\t2\t1,22,\"#fff\",\"255\",2,0,11,2,T,\"x\"");
    EXPECT_EQ(map.LineCount, 3);
    ASSERT_EQ(map.BPMList.size(), 2u);
    EXPECT_EQ(map.BPMList[1].Start, 4.0f);
    EXPECT_EQ(map.BPMList[1].BeatsPerBar, 3);
    ASSERT_EQ(map.NoteList.size(), 2u);
    const auto& mixed = map.NoteList[0];
    EXPECT_EQ(mixed.From, (BeatTime{1, 2, 4}));
    // A start given as a beat leaves the seconds field at zero: loading does not convert one form
    // to the other. In the same way, an end given in seconds leaves the optional beat empty.
    EXPECT_EQ(mixed.FromTime, 0.0f);
    EXPECT_FALSE(mixed.To.has_value());
    EXPECT_EQ(mixed.ToTime, 7.5f);
    EXPECT_EQ(mixed.Line, 2);
    EXPECT_EQ(mixed.Type, 1);
    EXPECT_FALSE(mixed.Fake);
    EXPECT_TRUE(mixed.AP);
    // The fourth beat cell is optional in the text. Here all four are given as 0 0 1 1, while the
    // first note gives three.
    EXPECT_EQ(map.NoteList[1].From, (BeatTime{0, 0, 1, 1}));
    EXPECT_EQ(map.NoteList[1].BPM, -1);
    EXPECT_TRUE(map.NoteList[1].Fake);
    ASSERT_EQ(map.AnimationList.size(), 1u);
    // This record mixes the forms the other way round, with a start in seconds and an end in
    // beats. Its numeric codes map to enum values: key 22 is Color, data 2 is Storyboard, press 11
    // is Bezier and ease 2 is IO.
    const auto& animation = map.AnimationList[0];
    EXPECT_FALSE(animation.FromBeat.has_value());
    EXPECT_EQ(animation.FromTime, 6.0f);
    EXPECT_EQ(animation.ToBeat, (BeatTime{5, 0, 2, 1}));
    EXPECT_EQ(animation.Key, AnimationKey::Color);
    EXPECT_EQ(animation.TV, "255");
    EXPECT_EQ(animation.Data, AnimationDataType::Storyboard);
    EXPECT_EQ(animation.Press, AnimationEasePress::Bezier);
    EXPECT_EQ(animation.Ease, AnimationEaseType::IO);
    EXPECT_TRUE(animation.ValueExpression);
    EXPECT_EQ(animation.CustomEaseExpression, "x");
    ASSERT_EQ(map.StoryBoardObjects.size(), 1u);
    // The codes in "sbo,2,...,0" are the type first and the layer last, so 2 gives Mesh and 0
    // gives Background.
    EXPECT_EQ(map.StoryBoardObjects[0].Type, StoryBoardType::Mesh);
    EXPECT_EQ(map.StoryBoardObjects[0].Layer, StoryBoardLayer::Background);
}

TEST(BeatmapBridge, ManyAnimationSegmentsReachTheModelInOrderAlsoWhenTheParseFails) {
    // Enough segments to fill several of the blocks the context keeps them in during a parse of
    // the JSON form, whose record counts the parser does not know; the text form builds them in a
    // list sized by those counts.
    constexpr std::size_t kSegments = 9000;
    std::string chart = "ver,9\ntmg,0,120,4\ntmg,8,60,4\nlns,24\n";
    for (std::size_t i = 0; i < kSegments; ++i) {
        // Every field is derived from i with differing periods, and FV is i itself, so a lost,
        // repeated or swapped segment is noticed. For i = 25 the record has BPM 1, beats {25, 0,
        // 1} to {25, 1, 2}, key 1, FV "25", TV "v4", I1 1, press 9, ease 1, a true flag and an
        // empty custom ease. The check below must use the same formulas.
        chart += fmt::format("ani,{},{}\t0\t1,{}\t1\t2,{},\"{}\",\"v{}\",0,{},{},{},{},\"{}\"\n", i % 2, i, i,
                             i % 24, i, i % 7, i % 24, i % 16, i % 3, i % 5 == 0 ? 'T' : 'F',
                             i % 4 == 0 ? "x*x" : "");
    }
    const auto check = [](const BeatmapModel& map, std::size_t count) {
        // A fatal assertion inside a lambda leaves only the lambda. It stops the loop from
        // indexing past a short list, and the later check calls still run.
        ASSERT_EQ(map.AnimationList.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& animation = map.AnimationList[i];
            const auto n = static_cast<std::int32_t>(i);
            ASSERT_EQ(animation.BPM, n % 2) << i;
            ASSERT_EQ(animation.FromBeat, (BeatTime{n, 0, 1})) << i;
            ASSERT_EQ(animation.ToBeat, (BeatTime{n, 1, 2})) << i;
            ASSERT_EQ(animation.Key, static_cast<AnimationKey>(n % 24)) << i;
            ASSERT_EQ(animation.FV, std::to_string(i)) << i;
            ASSERT_EQ(animation.TV, "v" + std::to_string(i % 7)) << i;
            ASSERT_EQ(animation.Data, AnimationDataType::Line) << i;
            ASSERT_EQ(animation.I1, n % 24) << i;
            ASSERT_EQ(animation.Press, static_cast<AnimationEasePress>(n % 16)) << i;
            ASSERT_EQ(animation.Ease, static_cast<AnimationEaseType>(n % 3)) << i;
            ASSERT_EQ(animation.ValueExpression, i % 5 == 0) << i;
            ASSERT_EQ(animation.CustomEaseExpression, i % 4 == 0 ? "x*x" : "") << i;
        }
    };
    const BeatmapModel fromText = Load(chart);
    check(fromText, kSegments);
    // The JSON text goes through the same entry point as the record text, with nothing telling the
    // loader which form it gets. This is the run that uses the blocks described above.
    check(Load(fromText.ToJson()), kSegments);

    // The segments before a fault stay in the model of the failed parse, as they came.
    BeatmapContext context;
    // The added record has key 24, one past the 0 to 23 that the loop produces. It comes last, so
    // all 9000 good segments have been read when the parse fails.
    const std::string faulty = chart + "ani,0,0\t0\t1,1\t0\t1,24,\"0\",\"1\",0,0,0,0,F,\"\"\n";
    // The context is driven directly here, data first and then the parse. Going through
    // LoadBeatmap would wrap the parse exception and give no access to the partly filled model.
    context.SetData(Bytes(faulty));
    EXPECT_THROW(context.LoadData(), BeatmapParseException);
    check(context.Map(), kSegments);
}

TEST(BeatmapBridge, LinesAreNumberedInTheOrderTheyAreAdded) {
    auto context = BeatmapService::Instance().CreateBeatmapContext();
    // The returned number is the zero-based index of the new line, so it equals the line count
    // from before the call.
    EXPECT_EQ(context->AddLine(), 0);
    EXPECT_EQ(context->AddLine(), 1);
    EXPECT_EQ(context->AddLine(), 2);
    EXPECT_EQ(context->Map().LineCount, 3);
    EXPECT_EQ(Load("ver,9\nlns,3").LineCount, 3);
}

TEST(BeatmapBridge, EnvironmentValuesReachTheParserAndMissingKeysDoNotStopIt) {
    const BeatmapModel map = Load("ver,9\nlns,0\nsbo,1,\"${user.name} / ${user.culture.bcp47}\",1\n"
                                  "sbo,1,\"${game.audio.state}\",1",
                                  {{"user.name", "Ann"}, {"user.culture.bcp47", "en"}});
    ASSERT_EQ(map.StoryBoardObjects.size(), 2u);
    EXPECT_EQ(map.StoryBoardObjects[0].Data, "Ann / en");
    // A placeholder whose key is not in the map stays in the text verbatim and does not become an
    // empty string.
    EXPECT_EQ(map.StoryBoardObjects[1].Data, "${game.audio.state}");

    BeatmapContext context;
    context.SetEnvironment({{"user.name", "Ann"}});
    EXPECT_EQ(context.AllocateAndGetEnvironmentEnvelop("user.nickname"), nullptr);
    EXPECT_EQ(context.AllocateAndGetEnvironmentEnvelop("User.Name"), nullptr) << "keys match exactly";
    // The baseline is read just before the successful lookup, so the envelope is the one native
    // object expected on top of it.
    const std::int64_t before = LiveNativeObjects();
    auto envelope = context.AllocateAndGetEnvironmentEnvelop("user.name");
    ASSERT_NE(envelope, nullptr);
    EXPECT_EQ(envelope->GetString(), "Ann");
    // The handle has to be saved before the wrapper is reset, because it is the only way left to
    // destroy the envelope afterwards.
    void* handle = envelope->NativePtr();
    envelope.reset();
    EXPECT_EQ(LiveNativeObjects(), before + 1) << "the wrapper does not own the envelope";
    // Releasing the envelope is an explicit step: the call reports 0 for success, and the live
    // count then returns to the baseline.
    EXPECT_EQ(context.DestroyEnvironmentEnvelop(handle), 0);
    EXPECT_EQ(LiveNativeObjects(), before);
}

TEST(BeatmapBridge, AFailedLoadNamesItsCauseAndDestroysTheParser) {
    struct Case {
        const char* name;
        std::string chart;
        bool compressed;
        const char* cause;
    };
    const Case cases[] = {
        {"a zero denominator", "ver,9\ntmg,0,120,4\nlns,1\nnot,0,0,0\t0\t1,2\t1\t0,0,F,F", false,
         "line 4 (not): To: the denominator must be positive (found 0)"},
        {"empty data", "", false, "the chart is empty"},
        {"plain bytes marked compressed", "ver,9\nlns,0", true, "not a Zstandard frame"},
        {"a JSON field of the wrong kind", R"({"LineCount": "2"})", false,
         "LineCount: expected an integer, found a text"},
    };
    for (const auto& c : cases) {
        const std::int64_t before = LiveNativeObjects();
        try {
            CorvikBeatmap::LoadBeatmap(Bytes(c.chart), {}, [&](BeatmapContext& context) {
                context.SetCompressedInput(c.compressed);
            });
            // This records the failure without leaving the test, so the leak check and the
            // remaining cases still run.
            ADD_FAILURE() << c.name << " loaded";
        } catch (const BeatmapLoadException& e) {
            EXPECT_STREQ(e.what(), "Failed to load beatmap") << c.name;
            EXPECT_THAT(CauseOf(e), HasSubstr(c.cause)) << c.name;
            EXPECT_THAT(e.FullMessage(), ::testing::StartsWith("Failed to load beatmap: ")) << c.name;
            EXPECT_THAT(e.FullMessage(), ::testing::EndsWith(CauseOf(e))) << c.name;
        }
        // Compared after the handler has finished, when the exception object is gone as well, so
        // nothing it held can count as a leak.
        EXPECT_EQ(LiveNativeObjects(), before) << c.name << ": the native parser was not destroyed";
        // A normal load after each failure shows that the failed parse left no state behind that
        // disturbs the next one.
        EXPECT_EQ(Load("ver,9\nlns,2").LineCount, 2) << "a parse after " << c.name;
    }
}

TEST(BeatmapBridge, AParseFailureKeepsTheNativeStatus) {
    try {
        Load("ver,9\nlns,0\nfoo");
        FAIL() << "loaded";
    } catch (const BeatmapLoadException& e) {
        try {
            // The cause is rethrown to check its concrete type. If it were anything other than
            // BeatmapParseException it would escape this handler and fail the test.
            std::rethrow_exception(e.Cause());
        } catch (const BeatmapParseException& cause) {
            EXPECT_EQ(cause.ErrorCode(), CORVIK_E_INVALID_ARGUMENT);
            EXPECT_THAT(cause.what(), HasSubstr("line 3: unknown record \"foo\""));
        }
    }
}

TEST(BeatmapBridge, TheConfigurerRunsBeforeTheDataAndItsFailuresAreWrapped) {
    const std::string chart = "ver,9\nlns,4";
    // A Zstandard frame carries its own header and can be larger than a very short input, hence
    // the 128 spare bytes. The buffer is cut to the real size after compression.
    std::string frame(chart.size() + 128, '\0');
    const std::int64_t size = Corvik::Binding::BindingC::CompressingCompress(
        CORVIK_COMPRESSING_ZSTD, reinterpret_cast<const std::uint8_t*>(chart.data()), chart.size(),
        reinterpret_cast<std::uint8_t*>(frame.data()), frame.size(), 1);
    // Has to hold before the cast below, since a negative result would become a huge unsigned
    // size.
    ASSERT_GT(size, 0);
    frame.resize(static_cast<std::size_t>(size));
    // The flag is set only inside the configurer. Unless it takes effect before the bytes are
    // parsed, the frame would be read as chart text and the load would fail.
    auto context =
        CorvikBeatmap::LoadBeatmap(Bytes(frame), {}, [](BeatmapContext& c) { c.SetCompressedInput(true); });
    EXPECT_EQ(context->Map().LineCount, 4);

    try {
        // A plain runtime_error shows that wrapping also covers exception types that are not the
        // library's own.
        CorvikBeatmap::LoadBeatmap(Bytes(chart), {}, [](BeatmapContext&) { throw std::runtime_error("no"); });
        FAIL() << "loaded";
    } catch (const BeatmapLoadException& e) {
        EXPECT_EQ(CauseOf(e), "no");
    }
}

TEST(BeatmapBridge, TheServiceRefusesWorkUntilItIsRegistered) {
    auto& service = BeatmapService::Instance();
    EXPECT_TRUE(service.Initialized());
    // The service is a singleton shared by all tests in the process, so the flag must be switched
    // back at the end or later loads would fail.
    service.SetInitialized(false);
    EXPECT_THROW(service.CreateBeatmapContext(), BeatmapException);
    try {
        CorvikBeatmap::LoadBeatmap(Bytes("ver,9\nlns,0"), {}, nullptr);
        // Does not return from the test, unlike FAIL, so the line that restores the flag is still
        // reached.
        ADD_FAILURE() << "loaded";
    } catch (const BeatmapLoadException&) {
        ADD_FAILURE() << "a failure before the parse context exists is not wrapped";
    } catch (const BeatmapException& e) {
        EXPECT_STREQ(e.what(), "Beatmap Service is not working");
    }
    service.SetInitialized(true);
}

TEST(BeatmapBridge, ADisposedContextRefusesToParse) {
    auto context = BeatmapService::Instance().CreateBeatmapContext();
    context->Dispose();
    EXPECT_THROW(context->SetData(Bytes("ver,9\nlns,0")), Common::Native::ObjectDisposedException);
    EXPECT_THROW(context->LoadData(), Common::Native::ObjectDisposedException);
}

// Stand-ins for the line callback that fail the way a managed callback can.
std::int64_t FailingLine(void* ctx) {
    // The exception is stored in the context and only -1 is returned, so nothing is thrown through
    // the native caller. The load later reports the stored exception as its cause.
    BeatmapCBridge::ResolveContext(ctx).RecordCallbackFailure(
        std::make_exception_ptr(std::runtime_error("boom")));
    return -1;
}
std::int64_t StrayLine(void*) {
    // An address with all bits set matches no running parse. With no context to keep the failure
    // in, the load can only report "?" as its cause.
    return BeatmapCBridge::BeatmapAddLine(reinterpret_cast<void*>(~std::uintptr_t{0}));
}

TEST(BeatmapBridge, AFailureInsideACallbackIsTheCauseOfTheFailedLoad) {
    struct Case {
        const char* name;
        CorvikBeatmapAddLineCallback callback;
        const char* cause;
    };
    const Case cases[] = {
        {"a failure kept by the callback", &FailingLine, "boom"},
        {"a context value that names no parse", &StrayLine, "?"},
    };
    for (const auto& c : cases) {
        // Makes sure the singleton exists before the option is changed, so its creation cannot
        // happen after the replacement is installed.
        BeatmapService::Instance();
        // The option is set without naming a context, so it affects every later parse until it is
        // set back.
        BeatmapBinding::BeatmapSetOpt(CORVIK_BEATMAP_OPT_ADD_LINE,
                                      reinterpret_cast<CorvikBeatmapCallback>(c.callback));
        try {
            Load("ver,9\nlns,2");
            ADD_FAILURE() << c.name << " loaded";
        } catch (const BeatmapLoadException& e) {
            EXPECT_EQ(CauseOf(e), c.cause) << c.name;
        }
        // Placed after the handler so that the real callback returns whether the load failed as
        // expected or went through.
        BeatmapBinding::BeatmapSetOpt(CORVIK_BEATMAP_OPT_ADD_LINE, reinterpret_cast<CorvikBeatmapCallback>(
                                                                       &BeatmapCBridge::BeatmapAddLine));
    }
    EXPECT_EQ(Load("ver,9\nlns,2").LineCount, 2);
}

TEST(BeatmapBridge, TimeReadersNameWhatTheyCouldNotRead) {
    // Memory that is no timestamp wrapper: every timestamp entry point refuses it.
    alignas(16) std::uint8_t notAWrapper[64] = {};
    EXPECT_FALSE(BeatmapCBridge::WrapperIsTimestamp(notAWrapper));
    try {
        BeatmapCBridge::UnwrapTimestamp(notAWrapper);
        ADD_FAILURE();
    } catch (const BeatmapException& e) {
        EXPECT_STREQ(e.what(), "fail to read time size");
    }
    try {
        BeatmapCBridge::UnwrapAbsoluteTime(notAWrapper);
        ADD_FAILURE();
    } catch (const BeatmapException& e) {
        EXPECT_STREQ(e.what(), "fail to read time");
    }
    // A null pointer reads as an empty string, whereas a null context is refused with an
    // exception.
    EXPECT_EQ(BeatmapCBridge::ParseUTF8(nullptr), "");
    EXPECT_EQ(BeatmapCBridge::ParseUTF8("é"), "é");
    EXPECT_THROW(BeatmapCBridge::ResolveContext(nullptr), BeatmapException);
}

TEST(BeatmapBridge, ParsesOnSeveralThreadsFindTheirOwnContexts) {
    std::vector<std::thread> threads;
    // The vector is sized before the threads start, so its elements never move, and each thread
    // writes only its own. The -1 would reveal a thread that stored nothing.
    std::vector<std::int32_t> lines(4, -1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        threads.emplace_back([&lines, i] {
            for (int round = 0; round < 20; ++round) {
                // Each thread expects a different count, i + 1, so a callback that found another
                // thread's context would give a wrong number.
                lines[i] = Load("ver,9\nlns," + std::to_string(i + 1)).LineCount;
            }
        });
    }
    for (auto& thread : threads) {
        // All threads must be joined before the results are read, otherwise the read would race
        // with the writes.
        thread.join();
    }
    EXPECT_THAT(lines, ElementsAre(1, 2, 3, 4));
}

} // namespace
