// The chart parser through its entry points: both chart forms, compression, the checks, callbacks and
// environment.
#include "tests/native/corvik-beatmap/ParserRecorder.h"

#include <gmock/gmock.h>

using namespace CorvikBeatmapTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The callback table belongs to the process, not to a parser, and some tests null or replace an
// entry. Registering the whole table before and after each test keeps such a change from reaching
// the next one.
class BeatmapParser : public ::testing::Test {
protected:
    void SetUp() override { RegisterRecorder(); }
    void TearDown() override { RegisterRecorder(); }
};

// One chart in both forms; the JSON gives every field the text form has.
const std::string kSampleText = "# a comment line\n"
                                "ver,9\n"
                                "prp,\"Title\",\"Sample\"\n"
                                "prp,\"Composer\",null\n"
                                "prp,\"SongOffset\",0.25\n"
                                "tmg,0,120,4\n"
                                "tmg,2,240,4\n"
                                "lns,2\n"
                                "sbo,0,\"bg.png\",0\n"
                                "sbo, 1 ,\"Hi ${user.name}, ${missing}!\",2\n"
                                "\n"
                                "not,0,0,1\t2\t4,1\t2\t4,0,F,F\n"
                                "not,1,-1,0\t0\t1\t1,0\t1\t1\t1,0,T,T\r\n"
                                "not,0,0,0.5,2\t0\t1,1,F,F\n"
                                "ani,0,0\t0\t1,1\t0\t1,0,\"0\",\"1\",0,0,2,1,F,\"\"\n"
                                "ani,-1,0\t0\t1\t1,3.5,22,\"#fff\",\"oklch(0.7 0.1 90)\",2,1,0,0,T,\"x*x\"";

// Fields left out here stand for the values the text form writes out: the first note has no Type,
// Fake or AP and still gives "0 0 0", and the second segment has no Press or Ease. A time may come
// as cells (From, FromBeat) or as seconds (FromTime, ToTime). ShowUponPlay, Contributors and the
// two empty lists are accepted without a call.
const std::string kSampleJson = R"json({
  "FormatVersionCode": 9, "Title": "Sample", "Composer": null, "SongOffset": 0.25,
  "BPMList": [{"Start": 0, "BPM": 120, "BeatsPerBar": 4}, {"Start": 2, "BPM": 240, "BeatsPerBar": 4}],
  "LineCount": 2,
  "StoryBoardObjects": [{"Type": 0, "Data": "bg.png", "Layer": 0},
                        {"Type": 1, "Data": "Hi ${user.name}, ${missing}!", "ShowUponPlay": true, "Layer": 2}],
  "NoteList": [{"Line": 0, "BPM": 0, "From": [1, 2, 4], "To": [1, 2, 4]},
               {"Line": 1, "BPM": -1, "From": [0, 0, 1, 1], "To": [0, 1, 1, 1], "Fake": true, "AP": true},
               {"Line": 0, "BPM": 0, "From": null, "FromTime": 0.5, "To": [2, 0, 1], "Type": 1}],
  "AnimationList": [{"BPM": 0, "FromBeat": [0, 0, 1], "ToBeat": [1, 0, 1], "Key": 0, "FV": "0", "TV": "1",
                     "Data": 0, "I1": 0, "Press": 2, "Ease": 1},
                    {"BPM": -1, "FromBeat": [0, 0, 1, 1], "ToTime": 3.5, "Key": 22, "FV": "#fff",
                     "TV": "oklch(0.7 0.1 90)", "Data": 2, "I1": 1, "ValueExpression": true,
                     "CustomEaseExpression": "x*x"}],
  "Contributors": [{"UserName": "ann", "UUID": "u", "LastEditTime": "t", "EditCount": 2}],
  "LineList": [], "PerformanceList": []
})json";

// Holds for an environment that knows user.name as Ann and nothing else. "lns,2" becomes two
// "line" calls, a null property becomes "del", and the lookups for a storyboard text come before
// the "sbo" line that shows their result. The second lookup finds nothing, so ${missing} stays in
// the text.
const std::vector<std::string> kSampleCalls = {
    "num FormatVersionCode 9",
    "str Title 'Sample'",
    "del Composer",
    "num SongOffset 0.25",
    "bpm 0 120 4",
    "bpm 2 240 4",
    "line",
    "line",
    "sbo 0 'bg.png' 0",
    "env user.name",
    "env missing",
    "sbo 1 'Hi Ann, ${missing}!' 2",
    "not 0 0 [1 2 4] [1 2 4] 0 0 0",
    "not 1 -1 [0 0 1 1] [0 1 1 1] 0 1 1",
    "not 0 0 0.5 [2 0 1] 1 0 0",
    "ani 0 [0 0 1] [1 0 1] 0 '0' '1' 0 0 2 1 0 ''",
    "ani -1 [0 0 1 1] 3.5 22 '#fff' 'oklch(0.7 0.1 90)' 2 1 0 0 1 'x*x'",
};

TEST_F(BeatmapParser, BothFormsPlainAndCompressedGiveTheSameCallsInOrder) {
    struct Case {
        const char* name;
        std::string bytes;
        bool compressed;
    };
    const Case cases[] = {
        {"text", kSampleText, false},
        {"JSON", kSampleJson, false},
        {"compressed text", Compress(kSampleText), true},
        {"compressed JSON", Compress(kSampleJson), true},
        {"text after a byte-order mark", "\xEF\xBB\xBF" + kSampleText, false},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        // Without this entry the first placeholder would stay as well and the expected "Hi Ann"
        // would not appear.
        recorder.environment = {{"user.name", "Ann"}};
        const ParseResult result = Parse(recorder, c.bytes, c.compressed);
        EXPECT_EQ(result.status, 0) << c.name << ": " << result.error;
        // Comparing the whole list catches a missing, an extra and a misplaced call alike.
        EXPECT_EQ(recorder.calls, kSampleCalls) << c.name;
        EXPECT_TRUE(recorder.wrapperErrors.empty()) << c.name;
    }
}

TEST_F(BeatmapParser, RefusesFaultyChartsNamingTheFault) {
    const std::string head = "ver,9\ntmg,0,120,4\nlns,1\n";
    // Supplies BPM 0, a start at 0 s and an end at 1 s; the cases go on from the Key field.
    const std::string animation = "ani,0,0,1,";
    // The error is a fragment of the message. Some cases include the line prefix to check the
    // position, others just the field and its fault.
    struct Case {
        std::string chart;
        std::string error;
    };
    // The third cell of a beat time is its denominator and an optional fourth names the tempo
    // segment, which a negative BPM makes compulsory. At 1e-30 BPM a beat lasts 6e31 s, so
    // 2147483647 of them come to about 1.3e41 s, past the float limit of about 3.4e38. In an
    // animation, Data picks what I1 counts: 0 a line, 1 a note, 2 a storyboard object. The bytes
    // ED A0 80 would encode a surrogate, which UTF-8 forbids.
    const Case cases[] = {
        // Beat times.
        {head + "not,0,0,1\t0\t0,2\t0\t1,0,F,F",
         "line 4 (not): From: the denominator must be positive (found 0)"},
        {head + "not,0,0,0,1\t0\t-4,0,F,F", "line 4 (not): To: the denominator must be positive (found -4)"},
        {head + "not,0,0,0\t0,1,0,F,F", "From: a beat time has 3 or 4 cells, not 2"},
        {head + "not,0,0,0\t0\t1\t0\t0,1,0,F,F", "From: a beat time has 3 or 4 cells, not 5"},
        {head + "not,0,0,0\t0\t1\t5,1,0,F,F",
         "From: tempo index 5 does not exist (the chart has 1 tempo segments)"},
        {head + "not,0,-1,0\t0\t1,1,0,F,F",
         "From: with a negative BPM the beat time names its tempo segment"},
        {"ver,9\ntmg,0,1e-30,4\nlns,1\nnot,0,0,2147483647\t0\t1,0,0,F,F",
         "From: the beat time lies beyond the single-precision range"},
        // Indices and kinds.
        {head + "not,0,1,0,1,0,F,F", "BPM: tempo index 1 does not exist (the chart has 1 tempo segments)"},
        {head + "not,3,0,0,1,0,F,F", "Line: line 3 does not exist (the chart has 1 lines)"},
        {head + "not,-1,0,0,1,0,F,F", "Line: line -1 does not exist"},
        {head + "not,0,0,0,1,3,F,F", "Type: 3 is not a note type (0 to 2)"},
        {head + animation + "24,\"0\",\"1\",0,0,0,0,F,\"\"", "Key: 24 is not an animation key (0 to 23)"},
        {head + animation + "0,\"0\",\"1\",3,0,0,0,F,\"\"", "Data: 3 is not a target kind (0 to 2)"},
        {head + animation + "0,\"0\",\"1\",0,0,16,0,F,\"\"", "Press: 16 is not an easing family (0 to 15)"},
        {head + animation + "0,\"0\",\"1\",0,0,0,3,F,\"\"", "Ease: 3 is not an easing direction (0 to 2)"},
        {head + animation + "0,\"0\",\"1\",1,0,0,0,F,\"\"",
         "I1: note 0 does not exist (the chart has 0 before this segment)"},
        {head + animation + "0,\"0\",\"1\",0,1,0,0,F,\"\"", "I1: line 1 does not exist"},
        {head + "sbo,3,\"\",0", "Type: 3 is not a storyboard type (0 to 2)"},
        {head + "sbo,0,\"\",-1", "Layer: -1 is not a storyboard layer (0 to 2)"},
        // Times and numbers.
        {head + "not,0,0,2,1,0,F,F", "To: ends at 1 s, before From at 2 s"},
        {head + "not,0,0,nan,1,0,F,F", "From: nan s is out of the single-precision range"},
        {head + "not,0,0,1e39,1e39,0,F,F", "From: 1e+39 s is out of the single-precision range"},
        {head + "not,0,0,one,1,0,F,F", "From: \"one\" is not seconds or a beat time"},
        {head + "not,0,99999999999,0,1,0,F,F", "BPM: 99999999999 is out of the 32-bit range"},
        {"ver,9\ntmg,0,0,4\nlns,0", "line 2 (tmg): BPM: 0 is not a positive tempo"},
        {"ver,9\ntmg,0,-60,4\nlns,0", "BPM: -60 is not a positive tempo"},
        {"ver,9\nlns,65537", "LineCount: 65537 is not a line count (0 to 65536)"},
        // Fields.
        {head + "not,0,0,0,1,0,F,F,F", "line 4 (not): the record has more fields than it takes"},
        {head + "not,0,0,0,1,0,F", "AP: the field is missing"},
        {head + "not,0,0,0,1,0,X,F", "Fake: \"X\" is not T or F"},
        {head + animation + "0,\"a\\x\",\"1\",0,0,0,0,F,\"\"", "FV: unknown escape \\x"},
        {head + animation + "0,\"\\u0000\",\"1\",0,0,0,0,F,\"\"", "FV: the text holds a NUL character"},
        {head + animation + "0,\"\\ud800\",\"1\",0,0,0,0,F,\"\"",
         "FV: an escaped high surrogate without its low"},
        {head + animation + "0,\"0\" x,\"1\",0,0,0,0,F,\"\"", "FV: unexpected characters after the closing"},
        {head + animation + "0,\"0\",1,0,0,0,0,F,\"\"", "TV: expected a text in quotation marks or null"},
        {head + "sbo,0,\"unterminated,0", "Data: the text has no closing quotation mark"},
        {head + "sbo,0,\"tab\there\",0",
         "Data: a control character inside a text must be written as an escape"},
        {head + "sbo,0,\"\xff\",0", "Data: the text is not valid UTF-8 (byte 0)"},
        {head + "sbo,0,\"\xed\xa0\x80\",0", "Data: the text is not valid UTF-8 (byte 0)"},
        // Records.
        {"tmg,0,120,4\nlns,0", "line 1 (tmg): the chart text must start with a \"ver\" record"},
        {"ver,9\nlns,1\ntmg,0,120,4", "line 3 (tmg): a \"tmg\" record after \"lns\" records"},
        {"ver,9\nlns,1\nlns,1", "a \"lns\" record after \"lns\" records"},
        {"ver,9\nnot,0,0,0,0,0,F,F", "a \"not\" record before the \"lns\" record"},
        {"ver,9\nfoo,1", "line 2: unknown record \"foo\""},
        {"ver,9", "the chart text has no \"lns\" record"},
        {"ver,10\nlns,0", "FormatVersionCode: chart format 10 is not one this game reads (1 to 9)"},
        {"ver,0\nlns,0", "chart format 0 is not one this game reads"},
        {"ver,9\nprp,\"Genre\",\"x\"\nlns,0", "line 2 (prp): unknown property \"Genre\""},
        {"ver,9\nprp,\"UITheme\",7\nlns,0", "UITheme: 7 is not a theme (0 to 6)"},
        {"ver,9\nprp,\"Title\",3\nlns,0", "Title: expects a text, not a number"},
        {"ver,9\nprp,\"SongOffset\",\"x\"\nlns,0", "SongOffset: expects a number, not a text"},
        {" \n\t\r\n", "the chart is empty"},
        // The JSON form.
        {R"({"LineCount": 1, "NoteList": [{"Line": "0"}]})",
         "NoteList[0].Line: expected an integer, found a text"},
        {R"({"LineCount": 1, "BPMList": [{"BPM": 120}], "NoteList": [{}, {"From": [1, 0, 0]}]})",
         "NoteList[1].From: the denominator must be positive (found 0)"},
        {R"({"LineCount": 1, "BPMList": [{"BPM": 120}], "NoteList": [{"From": [0, 0, 1.5]}]})",
         "NoteList[0].From[2]: expected an integer, found a number"},
        {R"({"LineCount": 1, "BPMList": [{"BPM": 120}], "NoteList": [{"From": [0, 0, 1, 2]}]})",
         "NoteList[0].From: tempo index 2 does not exist"},
        {R"({"LineCount": 1, "BPMList": [{"BPM": 120}], "NoteList": [{"From": "1:2"}]})",
         "NoteList[0].From: expected a beat time (a list of 3 or 4 integers) or null, found a text"},
        {R"({"NoteList": [{"Fak": true}]})", "NoteList[0]: unknown field \"Fak\""},
        {R"({"Titel": "x"})", "unknown field \"Titel\""},
        {R"({"AnimationList": [{"BPM": -1, "Data": 2, "I1": 0}]})",
         "AnimationList[0].I1: storyboard object 0 does not exist"},
        {R"({"BPMList": [{"Start": 0}]})", "BPMList[0].BPM: 0 is not a positive tempo"},
        {R"({"StoryBoardObjects": {"Type": 0}})", "StoryBoardObjects: expected a list, found an object"},
        {R"({"PerformanceList": [{}]})", "PerformanceList: this obsolete list is not read any more"},
        {R"({"LineCount": 100000})", "LineCount: 100000 is not a line count"},
        {R"({"FormatVersionCode": 12})", "chart format 12 is not one this game reads"},
        {R"({"UITheme": 1.5})", "UITheme: 1.5 is not a theme"},
        {R"({"Title": 3})", "Title: expected a text, found an integer"},
        {R"({"Title": })", "JSON: parse error at line 1, column 11"},
        {R"({"Title": "\u0000"})", "Title: the text holds a NUL character"},
        {std::string(40, '[') + std::string(40, ']'), "JSON: nested deeper than 32 levels"},
        {"[1, 2]", "expected an object, found a list"},
    };
    // The recorder starts empty for each chart, but its calls are not compared: a fault late in a
    // chart may follow calls already made.
    for (const auto& c : cases) {
        Recorder recorder;
        const ParseResult result = Parse(recorder, c.chart);
        EXPECT_EQ(result.status, CORVIK_E_INVALID_ARGUMENT) << c.chart;
        // The chart is printed on a failure because the cases have no names.
        EXPECT_THAT(result.error, HasSubstr(c.error)) << c.chart;
    }
}

TEST_F(BeatmapParser, ReadsEveryShapeOfARecordAlikeWhereverItsLineEnds) {
    // Records written compactly are read on a shortcut, others by the general reader, and the
    // last line of a chart (no line feed after it) always by the general reader: each record
    // must give its call whichever way it was read.
    const std::string head = "ver,9\ntmg,0,120,4\ntmg,4,60,3\nlns,3\nsbo,0,\"a\",0\nnot,0,0,0,0,0,F,F\n";
    struct Case {
        std::string record;
        std::string call;
    };
    const Case cases[] = {
        {"not,1,0,1\t2\t4,3\t0\t4,1,T,F", "not 1 0 [1 2 4] [3 0 4] 1 1 0"},
        {"not,2,-1,0\t0\t1\t1,0\t1\t1\t1,2,F,T", "not 2 -1 [0 0 1 1] [0 1 1 1] 2 0 1"},
        {"not,0,1,1234567\t9999999\t7654321,1234570\t0\t1,0,F,F",
         "not 0 1 [1234567 9999999 7654321] [1234570 0 1] 0 0 0"},
        {"not,0,0,00000001\t-0\t0000002,2\t0\t1,0,F,F", "not 0 0 [1 0 2] [2 0 1] 0 0 0"},
        {"not,0,0,-3\t0\t1,12345678\t0\t1,0,F,F", "not 0 0 [-3 0 1] [12345678 0 1] 0 0 0"},
        {"not, 1 , 0 ,1 \t 2\t4 ,3\t0\t4 , 1 , T , F ", "not 1 0 [1 2 4] [3 0 4] 1 1 0"},
        {"not,0,0,0.5,2\t0\t1,1,F,F", "not 0 0 0.5 [2 0 1] 1 0 0"},
        {"not,0,0,2,2,0,F,F", "not 0 0 2 2 0 0 0"},
        {"ani,0,1\t0\t4,2\t0\t4,5,\"-12.30\",\"7.5\",1,0,15,2,T,\"x*x\"",
         "ani 0 [1 0 4] [2 0 4] 5 '-12.30' '7.5' 1 0 15 2 1 'x*x'"},
        {"ani,-1,0\t0\t1\t0,1\t0\t1\t1,23,\"\",\"\",2,-1,0,0,F,\"\"",
         "ani -1 [0 0 1 0] [1 0 1 1] 23 '' '' 2 -1 0 0 0 ''"},
        {"ani,0,0\t0\t1,1\t0\t1,0,\"é\",\"\\u00e9\",0,0,0,0,F,\"a\\\"b\"",
         "ani 0 [0 0 1] [1 0 1] 0 'é' 'é' 0 0 0 0 0 'a\"b'"},
        {"ani,0,0\t0\t1,1\t0\t1,0,\"a,b\",null,0,1,0,0,F,\"\x7f ~\"",
         "ani 0 [0 0 1] [1 0 1] 0 'a,b' '' 0 1 0 0 0 '\x7f ~'"},
        {"ani,0,0,1.5,22,\"#fff\",\"0\",0,2,0,0,T,\"\"", "ani 0 0 1.5 22 '#fff' '0' 0 2 0 0 1 ''"},
        {"ani,0,0\t0\t1,1\t0\t1,0,\"0123456789abcdef\",\"0123456789abcdefghijklmnopqrstuvwxyz-+.\",0,0,0,0,T,"
         "\"sin(t * 3.14159) * 0.5 + 0.25\"",
         "ani 0 [0 0 1] [1 0 1] 0 '0123456789abcdef' '0123456789abcdefghijklmnopqrstuvwxyz-+.' 0 0 0 0 1 "
         "'sin(t * 3.14159) * 0.5 + 0.25'"},
        {"ani,0,0\t0\t1,1\t0\t1,0,\"0123456789abcdefghijé\",\"0123456789abcdef\\\\\",0,0,0,0,F,\"\"",
         "ani 0 [0 0 1] [1 0 1] 0 '0123456789abcdefghijé' '0123456789abcdef\\' 0 0 0 0 0 ''"},
    };
    for (const auto& c : cases) {
        // The three letters that open a record also open the line recorded for it, so one tag
        // serves to filter the calls.
        const std::string tag = c.record.substr(0, 3);
        // The empty ending makes the record the last line of the chart with no line feed after it.
        for (const char* end : {"\n", "\r\n", ""}) {
            Recorder recorder;
            const std::string chart = head + c.record + end;
            const ParseResult result = Parse(recorder, chart);
            // Must stop the test on failure: the erase below needs a recorded note to be there.
            ASSERT_EQ(result.status, 0) << c.record << ": " << result.error;
            auto calls = recorder.Only(tag);
            // The head has a note of its own, whose call comes first. It has no segment, so "ani"
            // calls need no such removal.
            if (tag == "not") {
                calls.erase(calls.begin());
            }
            // ElementsAre with one value also demands that there is exactly one call.
            EXPECT_THAT(calls, ElementsAre(c.call)) << c.record << " ending in \"" << end << "\"";
            EXPECT_TRUE(recorder.wrapperErrors.empty()) << c.record;
        }
    }
}

TEST_F(BeatmapParser, NamesTheLineOfAFaultAmongRecordsReadOnTheShortcut) {
    const std::string head = "ver,9\ntmg,0,120,4\nlns,2\n"
                             "not,0,0,0\t0\t1,1\t0\t1,0,F,F\n"
                             "# a comment\n"
                             "\n"
                             "not,1,0,1\t0\t1,2\t0\t1,0,F,F\r\n"
                             "ani,0,0\t0\t1,1\t0\t1,0,\"0\",\"1\",1,1,0,0,F,\"\"\n";
    // The third member is how many "ani" calls may be made; the head accounts for one of them.
    struct Case {
        std::string line;
        std::string error;
        size_t animations;
    };
    const Case cases[] = {
        {"ani,0,0\t0\t1,1\t0\t1,24,\"0\",\"1\",0,0,0,0,F,\"\"\n",
         "line 9 (ani): Key: 24 is not an animation key (0 to 23)", 1},
        {"ani,0,0\t0\t1,1\t0\t1,0,\"0\",\"1\",1,2,0,0,F,\"\"\nani,0,0\t0\t1,1\t0\t1,0,\"0\",\"1\",0,0,0,0,F,"
         "\"\"\n",
         "line 9 (ani): I1: note 2 does not exist (the chart has 2 before this segment)", 1},
        {"ani,0,0\t0\t1,1\t0\t1,0,\"0\",\"1\",0,0,0,0,X,\"\"\n",
         "line 9 (ani): ValueExpression: \"X\" is not T or F", 1},
        {"ani,0,1\t0\t1,0\t0\t1,0,\"0\",\"1\",0,0,0,0,F,\"\"\r\n",
         "line 9 (ani): ToBeat: ends at 0 s, before", 1},
        {"not,0,0,0\t0\t1,1\t0\t1,0,F,F\n", "line 9 (not): a \"not\" record after \"ani\" records", 1},
        {"ani,0,0\t0\t1,1\t0\t1,0,\"0\",\"1\",0,0,0,0,F,\"\",\n",
         "line 9 (ani): the record has more fields than it takes", 1},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        const ParseResult result = Parse(recorder, head + c.line);
        EXPECT_EQ(result.status, CORVIK_E_INVALID_ARGUMENT) << c.line;
        EXPECT_THAT(result.error, HasSubstr(c.error)) << c.line;
        // The head's notes are valid and come before the fault, so both have been reported by the
        // time the parse fails.
        EXPECT_EQ(recorder.Only("not").size(), 2u) << c.line;
        EXPECT_EQ(recorder.Only("ani").size(), c.animations) << c.line << ": a call after the fault";
    }
}

TEST_F(BeatmapParser, ReadingTextsInPlaceLeavesTheChartAsItWas) {
    // Both segments hold texts free of escapes, one of them empty, which a reader can hand on
    // without building a copy.
    const std::string chart = "ver,9\ntmg,0,120,4\nlns,1\n"
                              "ani,0,0\t0\t1,1\t0\t1,0,\"-1.5\",\"2\",0,0,0,0,T,\"x\"\n"
                              "ani,0,0\t0\t1,1\t0\t1,0,\"\",\"#fff\",0,0,0,0,F,\"\"\n";
    const std::vector<std::string> expected = {"ani 0 [0 0 1] [1 0 1] 0 '-1.5' '2' 0 0 0 0 1 'x'",
                                               "ani 0 [0 0 1] [1 0 1] 0 '' '#fff' 0 0 0 0 0 ''"};
    // The plain chart is read from the bytes that were set, the compressed one from what they
    // inflate to; both have to survive a parse unchanged.
    for (const bool compressed : {false, true}) {
        const std::string bytes = compressed ? Compress(chart) : chart;
        // Driven by hand because Parse() destroys its parser after one load, and this test needs
        // two loads of the same parser.
        CorvikHandle parser = nullptr;
        ASSERT_EQ(CorvikBeatmapBeatmapCreate(&parser), 0);
        Recorder recorder;
        ASSERT_EQ(CorvikBeatmapBeatmapSetContext(parser, &recorder), 0);
        ASSERT_EQ(
            CorvikBeatmapBeatmapSetData(parser, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            0);
        ASSERT_EQ(CorvikBeatmapBeatmapSetCompressedInput(parser, compressed ? 1 : 0), 0);
        // The second round reads what the first one left behind. Had the first overwritten a
        // quotation mark or a separator, the second would fail or give other texts.
        for (int round = 0; round < 2; ++round) {
            // Each round is compared on its own, so the lines of the round before must go.
            recorder.calls.clear();
            ASSERT_EQ(CorvikBeatmapBeatmapLoadData(parser), 0) << LastError();
            EXPECT_EQ(recorder.Only("ani"), expected)
                << (compressed ? "compressed" : "plain") << " round " << round;
        }
        ASSERT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);
    }
}

TEST_F(BeatmapParser, StopsCallingBackAtTheFirstFault) {
    Recorder recorder;
    // The second note has type 9, outside 0 to 2, and the third is valid again. Calls are made
    // while the chart is being read, so the first note is reported before the fault is found and
    // is not taken back; whoever receives the callbacks has to discard such partial results when
    // the status is negative.
    const ParseResult result =
        Parse(recorder, "ver,9\ntmg,0,120,4\nlns,1\nnot,0,0,0,0,0,F,F\nnot,0,0,0,0,9,F,F\n"
                        "not,0,0,0,0,0,F,F");
    EXPECT_EQ(result.status, CORVIK_E_INVALID_ARGUMENT);
    EXPECT_THAT(recorder.Only("not"), ElementsAre("not 0 0 0 0 0 0 0"));
}

TEST_F(BeatmapParser, CompressedInputMustMatchItsMark) {
    struct Case {
        const char* name;
        std::string bytes;
        bool compressed;
        int64_t status;
        const char* error;
    };
    // Made once, since two cases need it: whole, and cut to its first half.
    const std::string frame = Compress(kSampleText);
    // The status tells the two kinds of fault apart. Bytes marked as compressed that cannot be
    // inflated give CORVIK_E_COMPRESSION. An unmarked frame gives CORVIK_E_INVALID_ARGUMENT, and
    // so does a valid frame with nothing in it, which fails as an empty chart does after inflating
    // well.
    const Case cases[] = {
        {"plain bytes marked compressed", kSampleText, true, CORVIK_E_COMPRESSION,
         "marked as compressed but is not a Zstandard frame"},
        {"a frame not marked", frame, false, CORVIK_E_INVALID_ARGUMENT,
         "is a Zstandard frame but is not marked as compressed"},
        {"a truncated frame", frame.substr(0, frame.size() / 2), true, CORVIK_E_COMPRESSION,
         "compressed chart: "},
        {"a frame of nothing", Compress(""), true, CORVIK_E_INVALID_ARGUMENT, "the chart is empty"},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        const ParseResult result = Parse(recorder, c.bytes, c.compressed);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_THAT(result.error, HasSubstr(c.error)) << c.name;
        // Even the truncated frame gives no call, so nothing is reported from the part that could
        // still be inflated.
        EXPECT_TRUE(recorder.calls.empty()) << c.name;
    }
}

TEST_F(BeatmapParser, ReplacesEnvironmentPlaceholdersInStoryboardTexts) {
    // Besides the text shown, each case lists the lookups it may cause, in order.
    struct Case {
        const char* data;
        int type;
        const char* shown;
        std::vector<std::string> queries;
    };
    // A name used twice is looked up once. "$${" yields a plain "${" without a lookup, and a name
    // with a space, an empty name or an unclosed brace is left as written, also without one. An
    // empty value replaces its placeholder with nothing, whereas an unknown name leaves it
    // standing. Types 0 and 2 keep their text untouched; type 1 alone is filled in.
    const Case cases[] = {
        {"Hello ${user.name}!", 1, "Hello Ann!", {"env user.name"}},
        {"${user.name} and ${user.name}", 1, "Ann and Ann", {"env user.name"}},
        {"${game.audio.state}", 1, "${game.audio.state}", {"env game.audio.state"}},
        {"$${user.name}", 1, "${user.name}", {}},
        {"${user name} ${} ${user.name", 1, "${user name} ${} ${user.name", {}},
        {"${empty}|", 1, "|", {"env empty"}},
        {"${user.name}.png", 0, "${user.name}.png", {}},
        {"${user.name}", 2, "${user.name}", {}},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        // "empty" is present with no text, which differs from game.audio.state, a key that is not
        // there at all.
        recorder.environment = {{"user.name", "Ann"}, {"empty", ""}};
        // Read before the parse so that the check at the end sees just what this parse added.
        const int64_t before = LiveObjects();
        // Zero lines are enough here, because a storyboard object does not refer to a line.
        const std::string chart = "ver,9\nlns,0\nsbo," + std::to_string(c.type) + ",\"" + c.data + "\",1";
        const ParseResult result = Parse(recorder, chart);
        ASSERT_EQ(result.status, 0) << result.error;
        EXPECT_EQ(recorder.Only("env"), c.queries) << c.data;
        EXPECT_THAT(recorder.Only("sbo"),
                    ElementsAre("sbo " + std::to_string(c.type) + " '" + c.shown + "' 1"));
        // Each envelope handed out by AllocateEnvelop must come back through DestroyEnvelop, and
        // the parser itself is gone by now, so the count has to be what it was.
        EXPECT_EQ(LiveObjects(), before) << "envelopes left behind for " << c.data;
    }
}

TEST_F(BeatmapParser, WithoutEnvironmentCallbacksPlaceholdersStay) {
    // Both are removed together, as an envelope that was allocated needs the other callback to be
    // released. The fixture registers them again afterwards.
    Unregister(CORVIK_BEATMAP_OPT_ALLOCATE_ENVIRONMENT_ENVELOP);
    Unregister(CORVIK_BEATMAP_OPT_DESTROY_ENVIRONMENT_ENVELOP);
    Recorder recorder;
    recorder.environment = {{"user.name", "Ann"}};
    ASSERT_EQ(Parse(recorder, "ver,9\nlns,0\nsbo,1,\"Hi ${user.name}\",1").status, 0);
    // The parse succeeds without the pair: no "env" line appears although the environment knows
    // the name, and the placeholder is passed on as it was written.
    EXPECT_THAT(recorder.calls, ElementsAre("num FormatVersionCode 9", "sbo 1 'Hi ${user.name}' 1"));
}

TEST_F(BeatmapParser, AFailingCallbackEndsTheParseWithItsStatus) {
    Recorder recorder;
    recorder.failAt = 3; // the third tempo segment
    // Differs from the recorder's default of -7, so the value seen at the end must be the one set
    // here.
    recorder.failStatus = -77;
    // Position 0 is the format version and positions 1 to 3 are the tempo segments, which is why
    // failAt 3 hits the third.
    const ParseResult result = Parse(recorder, "ver,9\ntmg,0,120,4\ntmg,1,120,4\ntmg,2,120,4\nlns,1");
    EXPECT_EQ(result.status, -77);
    EXPECT_THAT(result.error, HasSubstr("the callback for tempo segments failed with status -77"));
    // The failing call is counted too. The "line" call that "lns,1" would give must not follow it.
    EXPECT_EQ(recorder.calls.size(), 4u);
}

TEST_F(BeatmapParser, AMissingRecordCallbackIsRefusedBeforeParsing) {
    // A note callback is required, unlike the environment pair, which a parse can do without.
    Unregister(CORVIK_BEATMAP_OPT_ADD_NOTE);
    Recorder recorder;
    const ParseResult result = Parse(recorder, kSampleText);
    EXPECT_EQ(result.status, CORVIK_E_WRONG_STATE);
    EXPECT_THAT(result.error, HasSubstr("no callback registered for notes (option 2)"));
    // Empty even of the format version, which would otherwise come first: the table is checked
    // before the chart is reported at all.
    EXPECT_TRUE(recorder.calls.empty());
}

// A note callback that tries every timestamp entry point on both of its times.
std::vector<int64_t> probes;
// Must have the same signature as AddNote, since it is registered for the same option and called
// through that type.
int64_t ProbeNote(void*, int32_t, int32_t, CorvikHandle start, CorvikHandle end, int32_t, int32_t, int32_t) {
    double seconds = 0;
    int32_t cells[4] = {};
    // Elements of a braced list are evaluated from left to right, so the answers stand in the
    // order of the calls. The sixth offers room for 2 cells although the start has 3; the seventh
    // passes no place for the seconds.
    probes = {
        CorvikBeatmapTimestampWrapperIsTimestamp(start),
        CorvikBeatmapTimestampWrapperIsTimestamp(end),
        CorvikBeatmapTimestampWrapperUnwrapAbsoluteTime(start, &seconds),
        CorvikBeatmapTimestampWrapperTimestampSize(end),
        CorvikBeatmapTimestampWrapperUnwrapTimestamp(end, cells, 4),
        CorvikBeatmapTimestampWrapperUnwrapTimestamp(start, cells, 2),
        CorvikBeatmapTimestampWrapperUnwrapAbsoluteTime(end, nullptr),
        CorvikBeatmapTimestampWrapperIsTimestamp(nullptr),
    };
    return 0;
}

TEST_F(BeatmapParser, TimestampWrappersAnswerOnlyForTheirOwnForm) {
    // Replaces the note callback alone; the other entries still record.
    ASSERT_EQ(
        CorvikBeatmapSetOpt(CORVIK_BEATMAP_OPT_ADD_NOTE, reinterpret_cast<CorvikBeatmapCallback>(&ProbeNote)),
        0);
    Recorder recorder;
    // The start is a beat time of three cells and the end is given in seconds, so one note covers
    // both forms. At 120 BPM the start, one beat in, lies at 0.5 s, before the end at 1.5 s.
    ASSERT_EQ(Parse(recorder, "ver,9\ntmg,0,120,4\nlns,1\nnot,0,0,1\t0\t2,1.5,0,F,F").status, 0);
    // The start answers 1 and the end 0 to the form query. Asking either for the other form gives
    // CORVIK_E_WRONG_STATE, and so does asking the end for its size. Too little room has a status
    // of its own, while a null result pointer and a null wrapper are argument errors.
    EXPECT_THAT(probes,
                ElementsAre(1, 0, CORVIK_E_WRONG_STATE, CORVIK_E_WRONG_STATE, CORVIK_E_WRONG_STATE,
                            CORVIK_E_BUFFER_TOO_SMALL, CORVIK_E_INVALID_ARGUMENT, CORVIK_E_INVALID_ARGUMENT));
}

TEST_F(BeatmapParser, ParserObjectsCheckTheirArguments) {
    CorvikHandle parser = nullptr;
    ASSERT_EQ(CorvikBeatmapBeatmapCreate(&parser), 0);
    // Taken while the parser is alive, so it includes that parser.
    const int64_t live = LiveObjects();
    EXPECT_EQ(CorvikBeatmapBeatmapSetCompressedInput(parser, 2), CORVIK_E_INVALID_ARGUMENT);
    // Null data is refused when a length claims there are bytes, but accepted with length 0. That
    // leaves an empty chart, and the fault then shows on loading.
    EXPECT_EQ(CorvikBeatmapBeatmapSetData(parser, nullptr, 5), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikBeatmapBeatmapSetData(parser, nullptr, 0), 0);
    EXPECT_EQ(CorvikBeatmapBeatmapLoadData(parser), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_THAT(LastError(), HasSubstr("the chart is empty"));
    EXPECT_EQ(CorvikBeatmapBeatmapCreate(nullptr), CORVIK_E_INVALID_ARGUMENT);

    CorvikHandle envelope = nullptr;
    // A live handle of another kind: the entry points must check what a handle refers to, not
    // merely that it is not null.
    ASSERT_EQ(CorvikGameModelBytesWrapperCreate(&envelope, nullptr, 0), 0);
    EXPECT_EQ(CorvikBeatmapBeatmapLoadData(envelope), CORVIK_E_INVALID_ARGUMENT);
    // The same check the other way round, with a parser where a timestamp wrapper is expected.
    EXPECT_EQ(CorvikBeatmapTimestampWrapperIsTimestamp(parser), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikGameModelDataEnvelopDestroy(&envelope), 0);

    // The table has ten options, 0 to 9, so 10 and -1 are the nearest values outside it.
    EXPECT_EQ(CorvikBeatmapSetOpt(10, nullptr), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikBeatmapSetOpt(-1, nullptr), CORVIK_E_INVALID_ARGUMENT);

    ASSERT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);
    EXPECT_EQ(parser, nullptr);
    // One fewer than before: the envelope created in between has been destroyed as well, so the
    // parser makes the whole difference.
    EXPECT_EQ(LiveObjects(), live - 1);
    // The first destroy set the handle to null, and destroying a null handle succeeds, so cleaning
    // up twice does no harm.
    EXPECT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);
}

TEST_F(BeatmapParser, AParserParsesAgainAndKeepsItsCopyOfTheData) {
    CorvikHandle parser = nullptr;
    ASSERT_EQ(CorvikBeatmapBeatmapCreate(&parser), 0);
    Recorder recorder;
    ASSERT_EQ(CorvikBeatmapBeatmapSetContext(parser, &recorder), 0);
    {
        // Lives in a block of its own so that the string is gone before the first load.
        std::string chart = "ver,9\nlns,1";
        ASSERT_EQ(
            CorvikBeatmapBeatmapSetData(parser, reinterpret_cast<const uint8_t*>(chart.data()), chart.size()),
            0);
        // Overwrites the characters at the same length before the string goes away. A parser that
        // had kept the pointer would then meet x's in place of the chart.
        chart.assign(chart.size(), 'x');
    }
    EXPECT_EQ(CorvikBeatmapBeatmapLoadData(parser), 0);
    EXPECT_EQ(CorvikBeatmapBeatmapLoadData(parser), 0);
    // The recorder is not cleared between the loads, so each of them adds one "line" call.
    EXPECT_EQ(recorder.Only("line").size(), 2u);
    ASSERT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);
}

// The record counts of a parser that holds bytes, asked before any parse.
struct Counts {
    int64_t status;
    int64_t notes;
    int64_t animations;
};

Counts CountsBeforeParsing(CorvikHandle parser) {
    // -2 is neither a count nor the -1 that stands for unknown, so a result the call failed to
    // write shows up in the comparison.
    Counts counts{0, -2, -2};
    counts.status = CorvikBeatmapBeatmapRecordCounts(parser, &counts.notes, &counts.animations);
    return counts;
}

// The caller owns the parser and must destroy it. No context is set, so a test that loads the
// chart with recording callbacks has to set one first; counting the records needs none.
CorvikHandle ParserOf(const std::string& bytes, bool compressed) {
    CorvikHandle parser = nullptr;
    // EXPECT is used because ASSERT would need a function that returns void.
    EXPECT_EQ(CorvikBeatmapBeatmapCreate(&parser), 0);
    EXPECT_EQ(
        CorvikBeatmapBeatmapSetData(parser, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    EXPECT_EQ(CorvikBeatmapBeatmapSetCompressedInput(parser, compressed ? 1 : 0), 0);
    return parser;
}

// A chart of many records of uneven lengths, some lines led by spaces, others commented out.
std::string LongTextChart(int notes, int animations) {
    std::string chart = "ver,9\ntmg,0,120,4\nlns,3\n";
    for (int i = 0; i < notes; ++i) {
        // The line index stays within the three declared lines. The end lies i % 13 sixteenths
        // after the start, so for i = 12 the note runs from 12 to 12 + 12/16 and for i = 13 it has
        // no length; it never ends before it starts. Notes 5, 102, 199 and so on are led by
        // spaces.
        chart += (i % 97 == 5 ? "   " : "") + std::string("not,") + std::to_string(i % 3) + ",0," +
                 std::to_string(i) + "\t0\t1," + std::to_string(i) + "\t" + std::to_string(i % 13) +
                 "\t16,0,F,F\n";
        // Every 211th note, beginning with the first, is followed by a commented-out note and an
        // empty line. With 3000 notes that makes 15 lines that look like notes and must not be
        // counted.
        chart += i % 211 == 0 ? "# not,0,0,0,0,0,F,F\n\n" : "";
    }
    for (int i = 0; i < animations; ++i) {
        // The text runs through lengths 0 to 22, so record boundaries fall at ever different
        // offsets. These lines end in "\r\n" while the notes end in "\n", and segments 3, 92, 181
        // and so on are led by a space.
        chart += (i % 89 == 3 ? " " : "") + std::string("ani,0,") + std::to_string(i) + "\t0\t1," +
                 std::to_string(i + 1) + "\t0\t1,0,\"" + std::string(static_cast<size_t>(i % 23), '7') +
                 "\",\"1\",0,0,0,0,F,\"\"\r\n";
    }
    return chart;
}

TEST_F(BeatmapParser, RecordCountsAnswerForTheTextFormAndAreUnknownOtherwise) {
    struct Case {
        const char* name;
        std::string bytes;
        bool compressed;
        int64_t notes;
        int64_t animations;
    };
    const std::string longChart = LongTextChart(3000, 4500);
    // Unknown is -1 for both counts, and 0 is a real answer, as for the chart with no notes or
    // segments. JSON gives -1 though it can be parsed. Input that cannot be read at all, such as
    // white space or a frame cut to 20 bytes, gives -1 too and is not an error at this point.
    const Case cases[] = {
        {"text", kSampleText, false, 3, 2},
        {"compressed text", Compress(kSampleText), true, 3, 2},
        {"text after a byte-order mark", "\xEF\xBB\xBF" + kSampleText, false, 3, 2},
        {"a long text with spaced and commented lines", longChart, false, 3000, 4500},
        {"the long text compressed", Compress(longChart), true, 3000, 4500},
        {"a text without notes or segments", "ver,9\nlns,1", false, 0, 0},
        {"JSON", kSampleJson, false, -1, -1},
        {"compressed JSON", Compress(kSampleJson), true, -1, -1},
        {"nothing but white space", " \r\n\t", false, -1, -1},
        {"plain bytes marked compressed", kSampleText, true, -1, -1},
        {"a frame not marked", Compress(kSampleText), false, -1, -1},
        {"a truncated frame", Compress(kSampleText).substr(0, 20), true, -1, -1},
    };
    for (const auto& c : cases) {
        CorvikHandle parser = ParserOf(c.bytes, c.compressed);
        const Counts counts = CountsBeforeParsing(parser);
        // Holds for the unreadable inputs as well: their fault is reported by the load, not by the
        // count.
        EXPECT_EQ(counts.status, 0) << c.name << ": " << LastError();
        EXPECT_EQ(counts.notes, c.notes) << c.name;
        EXPECT_EQ(counts.animations, c.animations) << c.name;
        ASSERT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);
        // The cases with unknown counts are left out, as several of them do not parse.
        if (c.notes >= 0) {
            // Known counts are those of the parse.
            Recorder recorder;
            ASSERT_EQ(Parse(recorder, c.bytes, c.compressed).status, 0) << c.name;
            // The counts come before any check of the records, so a parse that succeeds is what
            // confirms them.
            EXPECT_EQ(recorder.Only("not").size(), static_cast<size_t>(c.notes)) << c.name;
            EXPECT_EQ(recorder.Only("ani").size(), static_cast<size_t>(c.animations)) << c.name;
        }
    }
}

TEST_F(BeatmapParser, AParseAfterItsRecordsWereCountedIsTheSame) {
    struct Case {
        const char* name;
        std::string bytes;
        bool compressed;
    };
    const std::string frame = Compress(kSampleText);
    // Two of the cases fail to load. Counting beforehand must not change their status or message
    // either.
    const Case cases[] = {
        {"text", kSampleText, false},
        {"compressed text", frame, true},
        {"compressed JSON", Compress(kSampleJson), true},
        {"plain bytes marked compressed", kSampleText, true},
        {"a truncated frame", frame.substr(0, frame.size() / 2), true},
    };
    for (const auto& c : cases) {
        Recorder counted;
        counted.environment = {{"user.name", "Ann"}};
        CorvikHandle parser = ParserOf(c.bytes, c.compressed);
        ASSERT_EQ(CorvikBeatmapBeatmapSetContext(parser, &counted), 0);
        // Has to come before the first load, since the test is about what counting leaves behind
        // in the parser.
        ASSERT_EQ(CountsBeforeParsing(parser).status, 0) << c.name;
        const int64_t status = CorvikBeatmapBeatmapLoadData(parser);
        // Kept now, because the second load may fail too and replace the text.
        const std::string error = status < 0 ? LastError() : std::string();
        // Parsed again: the inflated chart kept for the first parse is not needed twice.
        counted.calls.clear();
        // The calls compared at the end are those of this second load, so both the state left by
        // counting and that left by the first load are covered.
        EXPECT_EQ(CorvikBeatmapBeatmapLoadData(parser), status) << c.name;
        ASSERT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);

        // The reference: a new parser that was never asked for counts, with the same environment
        // so that the placeholders are filled alike.
        Recorder plain;
        plain.environment = counted.environment;
        const ParseResult result = Parse(plain, c.bytes, c.compressed);
        EXPECT_EQ(status, result.status) << c.name;
        EXPECT_EQ(error, result.error) << c.name;
        EXPECT_EQ(counted.calls, plain.calls) << c.name;
    }
}

TEST_F(BeatmapParser, RecordCountsFollowTheBytesLastSet) {
    const std::string other = "ver,9\nlns,1\nnot,0,0,0,0,0,F,F\n";
    CorvikHandle parser = ParserOf(Compress(kSampleText), true);
    // Counting may keep the inflated chart for the parse to come, so new bytes have to drop
    // whatever was derived from these.
    EXPECT_EQ(CountsBeforeParsing(parser).notes, 3);
    ASSERT_EQ(
        CorvikBeatmapBeatmapSetData(parser, reinterpret_cast<const uint8_t*>(other.data()), other.size()), 0);
    // Still marked compressed: these bytes are no frame.
    EXPECT_EQ(CountsBeforeParsing(parser).notes, -1);
    // Changing the mark alone has to renew the answer too: the bytes stay the same, yet the count
    // goes from unknown to 1.
    ASSERT_EQ(CorvikBeatmapBeatmapSetCompressedInput(parser, 0), 0);
    const Counts counts = CountsBeforeParsing(parser);
    EXPECT_EQ(counts.notes, 1);
    EXPECT_EQ(counts.animations, 0);
    ASSERT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);
}

// A note callback that asks its parser for the record counts of the running parse.
CorvikHandle countedParser = nullptr;
// Gathers one entry per note; the test empties it before each run so that the plain and the
// compressed chart do not mix.
std::vector<Counts> countsInParse;
// The context it receives is the recorder, not the parser, so the parser has to be reached through
// the global handle.
int64_t CountingNote(void*, int32_t, int32_t, CorvikHandle, CorvikHandle, int32_t, int32_t, int32_t) {
    countsInParse.push_back(CountsBeforeParsing(countedParser));
    return 0;
}

TEST_F(BeatmapParser, RecordCountsAnswerFromACallbackOfTheRunningParse) {
    ASSERT_EQ(CorvikBeatmapSetOpt(CORVIK_BEATMAP_OPT_ADD_NOTE,
                                  reinterpret_cast<CorvikBeatmapCallback>(&CountingNote)),
              0);
    for (const bool compressed : {false, true}) {
        countsInParse.clear();
        // Stored before the load starts, because the first note already asks through it.
        countedParser = ParserOf(compressed ? Compress(kSampleText) : kSampleText, compressed);
        Recorder recorder;
        ASSERT_EQ(CorvikBeatmapBeatmapSetContext(countedParser, &recorder), 0);
        ASSERT_EQ(CorvikBeatmapBeatmapLoadData(countedParser), 0) << LastError();
        // The sample has three notes, so the callback ran for each of them. Were the list empty,
        // the loop below would pass without checking anything.
        ASSERT_EQ(countsInParse.size(), 3u);
        for (const Counts& counts : countsInParse) {
            EXPECT_EQ(counts.status, 0);
            // The totals of the chart, not the number read so far: the first note already sees 3
            // notes, and 2 segments although no segment has been reported yet.
            EXPECT_EQ(counts.notes, 3) << compressed;
            EXPECT_EQ(counts.animations, 2) << compressed;
        }
        // Also sets the global handle back to null, so nothing refers to the parser after its run.
        ASSERT_EQ(CorvikBeatmapBeatmapDestroy(&countedParser), 0);
    }
}

TEST_F(BeatmapParser, RecordCountsCheckTheirArguments) {
    CorvikHandle parser = ParserOf(kSampleText, false);
    int64_t notes = 0;
    int64_t animations = 0;
    // Each result pointer is checked by itself and the message names the one that is null, so the
    // two cannot be confused.
    EXPECT_EQ(CorvikBeatmapBeatmapRecordCounts(parser, nullptr, &animations), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_THAT(LastError(), HasSubstr("null out pointer: notes"));
    EXPECT_EQ(CorvikBeatmapBeatmapRecordCounts(parser, &notes, nullptr), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_THAT(LastError(), HasSubstr("null out pointer: animations"));
    EXPECT_EQ(CorvikBeatmapBeatmapRecordCounts(nullptr, &notes, &animations), CORVIK_E_INVALID_ARGUMENT);

    // An envelope is a valid handle but not a parser, and must be refused just as null is.
    CorvikHandle envelope = nullptr;
    ASSERT_EQ(CorvikGameModelBytesWrapperCreate(&envelope, nullptr, 0), 0);
    EXPECT_EQ(CorvikBeatmapBeatmapRecordCounts(envelope, &notes, &animations), CORVIK_E_INVALID_ARGUMENT);
    EXPECT_EQ(CorvikGameModelDataEnvelopDestroy(&envelope), 0);
    ASSERT_EQ(CorvikBeatmapBeatmapDestroy(&parser), 0);
}

} // namespace

// JSON charts at the edges of what the quick reader takes: long decimals, signed zeros, a field
// given twice, escaped names, trailing bytes, surrogate halves, numbers out of range. Each reads
// as the tree reader has always read it.
TEST_F(BeatmapParser, JsonChartsAtTheQuickReadersEdgesReadAsTheyAlwaysHave) {
    struct Case {
        std::string chart;
        std::vector<std::string> properties;
    };
    const Case read[] = {
        {R"({"SongOffset": 0.19223372036854775808})", {"num SongOffset 0.19223372036854774"}},
        {R"({"SongOffset": 1.184467440737095516165})", {"num SongOffset 1.1844674407370954"}},
        {R"({"SongOffset": -0})", {"num SongOffset 0"}},
        {R"({"SongOffset": -0.0})", {"num SongOffset -0"}},
        {R"({"Title": "a", "Title": "b"})", {"str Title 'b'"}},
        {R"({"Ti\u0074le": "x\ty"})", {"str Title 'x\ty'"}},
        {R"({"Title": "\ud83c\udfb5"})", {"str Title '\xF0\x9F\x8E\xB5'"}},
    };
    for (const auto& c : read) {
        Recorder recorder;
        const ParseResult result = Parse(recorder, c.chart);
        EXPECT_EQ(result.status, 0) << c.chart << ": " << result.error;
        // Filtered by name, because a parse may report other number properties that are not part
        // of the case.
        std::vector<std::string> properties = recorder.Only("num SongOffset");
        for (const std::string& line : recorder.Only("str ")) {
            properties.push_back(line);
        }
        EXPECT_EQ(properties, c.properties) << c.chart;
    }
    // Record fields are matched as written: a key spelled with an escape is still its field.
    const std::pair<std::string, std::string> records[] = {
        {R"({"BPMList": [{"Start": 0, "B\u0050M": 120, "BeatsPerBar": 4}]})", "bpm 0 120 4"},
        {R"({"BPMList": [{"Start": 0, "BPM": 120, "Beats\u0050erBar": 3}]})", "bpm 0 120 3"},
        {R"({"BPMList": [{"BPM": 90, "\u0053tart": 2, "BeatsPerBar": 4}]})", "bpm 2 90 4"},
    };
    for (const auto& [chart, call] : records) {
        Recorder recorder;
        const ParseResult result = Parse(recorder, chart);
        EXPECT_EQ(result.status, 0) << chart << ": " << result.error;
        EXPECT_THAT(recorder.Only("bpm"), ElementsAre(call)) << chart;
    }
    // 3000000000 is an integer but exceeds 2147483647, so it is out of range, while
    // 18446744073709551616 is 2 to the power of 64, fits no 64-bit integer and is reported as a
    // plain number. The repeated BPM fails since the later 0 replaces 120. The second chart
    // opening stands at column 16, after the 14 characters of the first and a space.
    const std::pair<std::string, std::string> refused[] = {
        {R"({"Title": "x"} {})", "JSON: parse error at line 1, column 16: syntax error while parsing value - "
                                 "unexpected '{'; expected end of input"},
        {R"({"Title": "\udc00"})", "surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF"},
        {R"({"Title": "a
b"})",
         "JSON: parse error at line 2, column 0: syntax error while parsing value - invalid string: "
         "control character U+000A (LF) must be escaped"},
        {R"({"LineCount": 3000000000})", "LineCount: 3000000000 is out of the 32-bit range"},
        {R"({"LineCount": 18446744073709551616})", "LineCount: expected an integer, found a number"},
        {R"({"BPMList": [{"Start": 0, "BPM": 120, "BPM": 0}]})", "BPMList[0].BPM: 0 is not a positive tempo"},
        {R"({"LineCount": 1, "BPMList": [{"BPM": 120}], "NoteList": [{"From": [0, 0, 1, 0, 0]}]})",
         "NoteList[0].From: a beat time has 3 or 4 cells, not 5"},
    };
    for (const auto& [chart, error] : refused) {
        Recorder recorder;
        const ParseResult result = Parse(recorder, chart);
        EXPECT_EQ(result.status, CORVIK_E_INVALID_ARGUMENT) << chart;
        // Parse errors are matched with their line and column, so a quicker reader has to report
        // the same position and wording, not merely refuse the chart.
        EXPECT_THAT(result.error, HasSubstr(error)) << chart;
    }
}
