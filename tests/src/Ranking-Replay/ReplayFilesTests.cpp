// Replay files as ASAR archives, and the replay links of score records.
#include "src/Ranking/Replay/Asar.h"
#include "src/Ranking/Replay/ReplayFiles.h"

#include "src/PlatformControl/PlatformPathUtil.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using namespace Ranking::Replay;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Copies with memcpy because the offset need not be aligned for a 32-bit read. The bytes are taken
// in host order, and the caller must leave at least four bytes after the offset.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The member lengths 5 and 2 fix the offsets that the layout test expects: 0 for the trace, 5 for
// the hit objects and 7 for the meta.
ReplayModel Sample() {
    ReplayModel m;
    m.InputTraceData = {1, 2, 3, 4, 5};
    m.HitObjectsRecords = {9, 8};
    Corvik::Storage::Model::ScoreModel score;
    score.ChartID = "chart";
    score.Score = 991234;
    m.SetMeta(score);
    return m;
}

// Checks the packed bytes field by field without the project's own reader first. A round trip
// alone would miss a mistake that writer and reader share.
TEST(AsarArchive, StandardLayout) {
    const auto bytes = ReplayFiles::Pack(Sample());
    // Size pickle: payload 4, then the header pickle's size; the header pickle holds its payload
    // size, the JSON length and the JSON padded to 4 bytes.
    EXPECT_EQ(U32(bytes, 0), 4u);
    const std::uint32_t headerSize = U32(bytes, 4);
    // The header pickle's payload size does not count its own four bytes, hence the difference of
    // 4.
    EXPECT_EQ(U32(bytes, 8), headerSize - 4);
    const std::uint32_t jsonSize = U32(bytes, 12);
    // The 8 covers the payload size and the JSON length. A JSON text of 45 bytes, for example,
    // pads to 48 and gives a header size of 56.
    EXPECT_EQ(headerSize, 8 + ((jsonSize + 3) & ~3u));
    // The JSON starts at 16, after four 32-bit fields. The ordered parser keeps the order in the
    // file; the default nlohmann type sorts keys and would put hit-objects first, hiding the real
    // order.
    const auto header = nlohmann::ordered_json::parse(std::string(bytes.begin() + 16, bytes.begin() + 16 + jsonSize));
    std::vector<std::string> names;
    for (const auto& [name, entry] : header["files"].items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"input-trace", "hit-objects", "meta"}));
    // Offsets are decimal text while sizes are plain numbers, so the two are compared with
    // different types. Offsets count from the start of the data area, not of the archive.
    EXPECT_EQ(header["files"]["input-trace"]["offset"], "0");
    EXPECT_EQ(header["files"]["hit-objects"]["offset"], "5");
    EXPECT_EQ(header["files"]["meta"]["offset"], "7");
    EXPECT_EQ(header["files"]["hit-objects"]["size"], 2);
    // The 8-byte size pickle comes before the header pickle, so the first member begins right
    // after both.
    const std::size_t data = 8 + headerSize;
    EXPECT_EQ(Bytes(bytes.begin() + data, bytes.begin() + data + 5), (Bytes{1, 2, 3, 4, 5}));

    const auto back = ReplayFiles::UnpackReplay(bytes);
    EXPECT_EQ(back.InputTraceData, Sample().InputTraceData);
    EXPECT_EQ(back.HitObjectsRecords, Sample().HitObjectsRecords);
    EXPECT_EQ(back.ParseMeta().Score, 991234);
}

// A replay archive and its three members as separate files, for the independent reader
// (asar_reader.py) that ctest runs after this case.
TEST(AsarArchive, WritesASampleForOtherReaders) {
    ReplayModel m;
    // The product is cut to its low byte, so the pattern wraps: i = 37 gives 259, stored as 3. The
    // length 1001 is not a multiple of four, so the members after it start at unaligned offsets.
    for (int i = 0; i < 1001; ++i) m.InputTraceData.push_back(static_cast<std::uint8_t>(i * 7));
    m.HitObjectsRecords = {0, 255, 3};
    Corvik::Storage::Model::ScoreModel score;
    score.ChartID = "364be32e-f685-4efb-80b5-64281c93939d";
    score.Username = "Zoë";
    score.Score = 1004321;
    m.SetMeta(score);
    // The reader names its own folder, so that a parallel run of this case writes elsewhere.
    const char* chosen = std::getenv("ORVANE_ASAR_SAMPLE_DIR");
    const fs::path out = chosen ? fs::path(chosen) : fs::path(ORVANE_TEST_OUTPUT_DIR) / "asar-sample";
    fs::create_directories(out);
    const auto bytes = ReplayFiles::Pack(m);
    auto write = [&](const char* name, const Bytes& b) {
        // Building the string from a range keeps zero bytes, such as the first one in the hit
        // objects; a C string would end there.
        TestSupport::WriteFile(out / name, std::string(b.begin(), b.end()));
    };
    write("replay.asar", bytes);
    write("input-trace", m.InputTraceData);
    write("hit-objects", m.HitObjectsRecords);
    write("meta", m.Meta);
    EXPECT_EQ(ReplayFiles::UnpackReplay(bytes).Meta, m.Meta);
}

// Separates two kinds of refusal: a well-formed archive that lacks a member raises the not-found
// exception, while a damaged structure raises the format exception.
TEST(AsarArchive, RefusesBrokenArchivesAndMissingEntries) {
    const auto good = ReplayFiles::Pack(Sample());
    EXPECT_THROW(ReplayFiles::UnpackReplay(AsarArchive::Write({{"input-trace", {1}}, {"hit-objects", {2}}})),
                 AsarEntryNotFoundException);
    // Returns a patched copy, so each case differs from the good archive in one field only.
    auto withU32 = [&](std::size_t at, std::uint32_t v) {
        Bytes b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // In order: an archive cut inside its header, a size pickle payload other than 4, a header
    // size near 4 GiB, a JSON length that disagrees with the header size, and a missing last byte.
    const Bytes broken[] = {
        Bytes(good.begin(), good.begin() + 12), withU32(0, 5), withU32(4, 0xFFFFFFF0), withU32(12, 0xFFFF),
        Bytes(good.begin(), good.end() - 1), // meta runs past the end
    };
    // The constructor itself must throw, before an entry is asked for. The braces matter: with
    // parentheses the statement would declare a new variable named b.
    for (const auto& b : broken) EXPECT_THROW(AsarArchive{b}, AsarFormatException);
    // An entry whose offset is not a decimal text.
    std::string json = R"({"files":{"meta":{"size":1,"offset":"-1"}}})";
    // Built by hand, since the writer makes its own offsets. The JSON is 43 bytes and pads to 44,
    // so the three fields that follow are 52, 48 and 43, written low byte first.
    Bytes b = {4, 0, 0, 0};
    const std::uint32_t padded = (static_cast<std::uint32_t>(json.size()) + 3) & ~3u;
    for (std::uint32_t v : {8 + padded, 4 + padded, static_cast<std::uint32_t>(json.size())})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    b.insert(b.end(), json.begin(), json.end());
    // Adds the JSON padding and the single data byte that the entry's size of 1 claims. The offset
    // is then the only defect left to refuse.
    b.resize(16 + padded + 1, 0);
    EXPECT_THROW(AsarArchive{b}, AsarFormatException);
}

// The text null is valid JSON, so the parser accepts it and the refusal has to come from a
// separate check of the result.
TEST(ReplayMeta, NullMetaIsRefused) {
    ReplayModel m;
    const std::string null = "null";
    m.Meta.assign(null.begin(), null.end());
    try {
        m.ParseMeta();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Failed to parse meta");
    }
}

// The accepted link is parsed signed out and the refused ones signed in. Local links thus need no
// sign-in, and a sign-in does not excuse a bad one.
TEST(ReplayLinks, LocalLinksNameOnlyRecordFiles) {
    const std::string guid = "0b5c2a3e-6f4d-4c1a-9e8b-7d6f5a4b3c2d";
    const auto d = ReplayFiles::ParseReplayTypeAndUrl(std::string(ReplayFiles::LocalPrefix) + guid, "/store", false);
    EXPECT_EQ(d.Type, ReplayType::LocalFilePath);
    EXPECT_EQ(d.Url, "/store/data/records/" + guid);

    // Covers parent folders before and after a GUID, a doubled slash leading to an absolute path,
    // another root, a query, an empty name and text that is no link.
    const std::string refused[] = {
        "orvanedocument://data/records/../../secrets.db",
        "orvanedocument://data/records/" + guid + "/../x",
        "orvanedocument://data//etc/passwd",
        "orvanedocument://other/records/" + guid,
        "orvanedocument://data/records/" + guid + "?x",
        "orvanedocument://data/records/",
        "not a link",
    };
    for (const auto& link : refused) {
        try {
            ReplayFiles::ParseReplayTypeAndUrl(link, "/store", true);
            ADD_FAILURE() << link;
        } catch (const ReplayArgumentException& e) {
            EXPECT_STREQ(e.what(), "Invalid InputData URI") << link;
            EXPECT_EQ(e.ParamName, "InputData");
        }
    }
}

// The word replay is matched without regard to case, and the query stays part of the resulting id.
TEST(ReplayLinks, CloudLinksNeedASignInAndAValidId) {
    const auto d = ReplayFiles::ParseReplayTypeAndUrl("cirrova://REPLAY/abc_123?v=2&k=x", "/store", true);
    EXPECT_EQ(d.Type, ReplayType::OnlineHeadId);
    EXPECT_EQ(d.Url, "abc_123?v=2&k=x");
    // A well-formed cloud link without a sign-in gives the same scheme message as a foreign
    // scheme. The id message appears only once the scheme is accepted, and an escaped slash is
    // refused like a plain one.
    const struct {
        const char* link;
        bool login;
        const char* message;
    } cases[] = {
        {"cirrova://replay/abc", false, "Invalid URI scheme"},
        {"https://replay/abc", true, "Invalid URI scheme"},
        {"cirrova://replay/../../admin", true, "Invalid InputData URI"},
        {"cirrova://replay/a%2F..", true, "Invalid InputData URI"},
        {"cirrova://replay/abc?x=<script>", true, "Invalid InputData URI"},
        {"cirrova://replay/", true, "Invalid InputData URI"},
    };
    for (const auto& c : cases) {
        try {
            ReplayFiles::ParseReplayTypeAndUrl(c.link, "/store", c.login);
            ADD_FAILURE() << c.link;
        } catch (const ReplayArgumentException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.link;
        }
    }
}

// Starts from a score that passes and breaks one condition at a time. The chart hashes match
// despite their different case.
TEST(ReplayLinks, Availability) {
    Corvik::Storage::Model::ScoreModel s;
    s.ChartHash = "ABCD";
    s.InputData = "cirrova://replay/x";
    s.Grade = "S";
    EXPECT_TRUE(ReplayFiles::IsReplayAvailable(s, "abcd")); // a non-empty link counts, signed out too
    EXPECT_FALSE(ReplayFiles::IsReplayAvailable(s, "abce"));
    s.Grade = "terminatedFAILURE";
    EXPECT_FALSE(ReplayFiles::IsReplayAvailable(s, "abcd"));
    // Restores the grade so that the empty link alone explains the next refusal.
    s.Grade = "S";
    s.InputData.clear();
    EXPECT_FALSE(ReplayFiles::IsReplayAvailable(s, "abcd"));
    s.InputData = "cirrova://replay/x";
    // Being available does not mean being readable: the same link that counts as a replay above
    // cannot be read while signed out.
    EXPECT_THROW(ReplayFiles::ReadReplayFile(s, false), ReplayArgumentException); // signed out: invalid scheme
}

TEST(ReplayFilesOnDisk, PackWritesAGuidArchiveInTheCache) {
    TestSupport::TempFolder folder("replayfiles");
    TestSupport::ScopedEnv cache("XDG_CACHE_HOME", (folder.Path() / "cache").string());
    TestSupport::ScopedEnv data("XDG_DATA_HOME", (folder.Path() / "data").string());
    TestSupport::ScopedEnv config("XDG_CONFIG_HOME", (folder.Path() / "config").string());
    // Has to follow the three environment overrides, so that paths are worked out again from the
    // temporary folders and not from earlier values.
    PlatformControl::PlatformPathUtil::ResetForTesting();
    const std::string guid = "0b5c2a3e-6f4d-4c1a-9e8b-7d6f5a4b3c2d";
    const auto path = ReplayFiles::PackReplay(Sample(), guid);
    EXPECT_EQ(fs::path(path).filename(), guid + ".asar");
    EXPECT_EQ(fs::path(path).parent_path().filename(), "scores-pack");
    const std::string written = TestSupport::ReadFile(path);
    const auto back = ReplayFiles::UnpackReplay(Bytes(written.begin(), written.end()));
    EXPECT_EQ(back.InputTraceData, Sample().InputTraceData);
    EXPECT_EQ(back.ParseMeta().ChartID, "chart");
    // The GUID becomes a file name, so text with a path in it must be refused before it can name a
    // file outside the pack folder.
    EXPECT_THROW(ReplayFiles::PackReplay(Sample(), "../escape"), std::invalid_argument);

    // A stored replay read back through its local link.
    const fs::path records = fs::path(PlatformControl::PlatformPathUtil::StoragePath()) / "data" / "records";
    fs::create_directories(records);
    // Stored records carry the bare GUID as their name, without the .asar ending that the packed
    // file has, because the local link ends in the GUID alone.
    fs::copy_file(path, records / guid);
    Corvik::Storage::Model::ScoreModel score;
    score.InputData = std::string(ReplayFiles::LocalPrefix) + guid;
    EXPECT_EQ(ReplayFiles::GetReplayFilePath(score), (records / guid).string());
    EXPECT_EQ(ReplayFiles::LoadReplayFile(score, false).InputTraceData, Sample().InputTraceData);
    // Drops the paths that point into the temporary folder, so later tests in the same process do
    // not inherit them.
    PlatformControl::PlatformPathUtil::ResetForTesting();
}

} // namespace
