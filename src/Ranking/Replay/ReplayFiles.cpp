// Ranking::Replay replay files: packing, unpacking and link resolution.
#include "src/Ranking/Replay/ReplayFiles.h"

#include "src/PlatformControl/PlatformPathUtil.h"
#include "src/Ranking/Replay/Asar.h"

#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Ranking::Replay {

namespace fs = std::filesystem;
using Corvik::Storage::Model::ScoreModel;

namespace {

// Packs the three byte arrays of a replay into an archive and back, and resolves the link in a
// score to the place its replay is kept. Loading runs in one line: ParseReplayTypeAndUrl turns the
// link into a path, ReadReplayFile reads the bytes there and UnpackReplay splits them into a
// model. Links are checked strictly before a path is built from them, and a refused link throws.
// The functions keep no state between calls.
std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Characters a query may keep unchanged.
bool IsQueryChar(char c) {
    // '?', '/' and '#' are not in the set, so a query with a second '?' is refused. '%' passes
    // without a check of the digits after it.
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~=&%").find(c) != std::string_view::npos;
}

} // namespace

ScoreModel ReplayModel::ParseMeta() const {
    // An empty Meta throws here too, as an empty text is not a JSON value.
    const auto json = nlohmann::json::parse(Meta.begin(), Meta.end());
    if (json.is_null()) throw std::runtime_error("Failed to parse meta");
    return json.get<ScoreModel>();
}

void ReplayModel::SetMeta(const ScoreModel& score) {
    // Members in the record's order, not sorted by name.
    const std::string text = nlohmann::ordered_json(score).dump();
    Meta.assign(text.begin(), text.end());
}

std::vector<std::uint8_t> ReplayFiles::Pack(const ReplayModel& replay) {
    // UnpackReplay looks these names up letter for letter, so a name changed here must change
    // there as well, and replays already stored would no longer load.
    return AsarArchive::Write(
        {{"input-trace", replay.InputTraceData}, {"hit-objects", replay.HitObjectsRecords}, {"meta", replay.Meta}});
}

std::string ReplayFiles::PackReplay(const ReplayModel& replay, const std::string& fileName) {
    // Checked before the folder is created, so a refused name leaves nothing on disk.
    if (!IsGuid(fileName)) throw std::invalid_argument("replay file names are GUIDs: " + fileName);
    const fs::path folder = fs::path(PlatformControl::PlatformPathUtil::TemporaryCachePath()) / "Orvane" / "scores-pack";
    fs::create_directories(folder);
    const fs::path path = folder / (fileName + ".asar");
    const auto bytes = Pack(replay);
    // The view carries its length explicitly because the archive contains zero bytes, which would
    // end a C string early.
    Engine::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path.string();
}

void ReplayFiles::StoreReplay(const ReplayModel& replay, const std::filesystem::path& path) {
    const auto bytes = Pack(replay);
    Engine::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ReplayModel ReplayFiles::UnpackReplay(const std::vector<std::uint8_t>& packed) {
    // The archive points into packed, but Read copies, so the model stays valid after packed is
    // gone. Entries with other names are ignored.
    const AsarArchive archive(packed);
    ReplayModel model;
    model.InputTraceData = archive.Read("input-trace");
    model.HitObjectsRecords = archive.Read("hit-objects");
    model.Meta = archive.Read("meta");
    return model;
}

bool ReplayFiles::IsGuid(std::string_view t) {
    if (t.size() != 36) return false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The groups have 8, 4, 4, 4 and 12 digits, which puts the hyphens at 8, 13, 18 and 23. A
        // form in braces has 38 characters and already failed the length test.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (t[i] != '-') return false;
        } else if (!std::isxdigit(static_cast<unsigned char>(t[i]))) {
            return false;
        }
    }
    return true;
}

bool ReplayFiles::IsReplayId(std::string_view t) {
    if (t.empty() || t.size() > 128) return false;
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

ReplayFileDescription ReplayFiles::ParseReplayTypeAndUrl(const std::string& inputData, const std::string& storagePath,
                                                         bool isLogin) {
    const auto invalidUri = [] { return ReplayArgumentException("Invalid InputData URI", "InputData"); };
    const auto sep = inputData.find("://");
    // An empty scheme has to be caught here, since all_of below is true for an empty range.
    if (sep == std::string::npos || sep == 0) throw invalidUri();
    const std::string scheme = Lower(std::string_view(inputData).substr(0, sep));
    if (!std::all_of(scheme.begin(), scheme.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }))
        throw invalidUri();
    const std::string rest = inputData.substr(sep + 3);
    const auto slash = rest.find('/');
    const std::string host = Lower(rest.substr(0, slash));
    const std::string pathAndQuery = slash == std::string::npos ? "" : rest.substr(slash);

    if (scheme == LocalScheme) {
        // Only "data/records/<GUID>": a link can never name a file elsewhere.
        const std::string prefix = "/records/";
        // The prefix test must come before substr, which throws its own out_of_range when the path
        // is shorter than the prefix. Anything after the GUID, such as a query or an extension,
        // makes it longer than 36 characters and is refused.
        if (host != "data" || !pathAndQuery.starts_with(prefix) || !IsGuid(pathAndQuery.substr(prefix.size())))
            throw invalidUri();
        return {ReplayType::LocalFilePath,
                (fs::path(storagePath) / "data" / "records" / pathAndQuery.substr(prefix.size())).string()};
    }
    if (isLogin && scheme == "cirrova" && host == "replay") {
        std::string idAndQuery = pathAndQuery;
        // If nothing but slashes is left, find_first_not_of returns npos and the whole text is
        // erased. The id is then empty and IsReplayId refuses it.
        idAndQuery.erase(0, idAndQuery.find_first_not_of('/'));
        const auto q = idAndQuery.find('?');
        // "abc?x=1" splits into "abc" and "x=1". Without a '?', q is npos and the id is the whole
        // text.
        const std::string id = idAndQuery.substr(0, q);
        const std::string query = q == std::string::npos ? "" : idAndQuery.substr(q + 1);
        // The id becomes part of a request path: only identifier characters, a query of URL-safe ones.
        if (!IsReplayId(id) || !std::all_of(query.begin(), query.end(), IsQueryChar)) throw invalidUri();
        return {ReplayType::OnlineHeadId, idAndQuery};
    }
    throw ReplayArgumentException("Invalid URI scheme", "InputData");
}

ReplayFileDescription ReplayFiles::ParseReplayTypeAndUrl(const ScoreModel& score) {
    return ParseReplayTypeAndUrl(score.InputData, PlatformControl::PlatformPathUtil::StoragePath(), false);
}

std::string ReplayFiles::GetReplayFilePath(const ScoreModel& score) {
    const auto d = ParseReplayTypeAndUrl(score);
    if (d.Type == ReplayType::OnlineHeadId) throw ReplayInvalidOperationException("Online replay loading is not allowed.");
    return d.Url;
}

std::vector<std::uint8_t> ReplayFiles::ReadReplayFile(const ScoreModel& score, bool allowOnline) {
    const auto d = ParseReplayTypeAndUrl(score);
    if (d.Type == ReplayType::OnlineHeadId) {
        if (!allowOnline) throw ReplayInvalidOperationException("online replay loading is not allowed.");
        throw ReplayInvalidOperationException("replay.load.general_error");
    }
    // Binary mode keeps the bytes as stored, where text mode could translate line endings on
    // Windows and spoil the archive.
    std::ifstream in(d.Url, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open replay file: " + d.Url);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

ReplayModel ReplayFiles::LoadReplayFile(const ScoreModel& score, bool allowOnline) {
    return UnpackReplay(ReadReplayFile(score, allowOnline));
}

// Tells only that the score has a link. The link is not resolved and no file is opened, so loading
// can still throw after this returns true.
bool ReplayFiles::IsReplayAvailableLocal(const ScoreModel& score) { return !score.InputData.empty(); }

bool ReplayFiles::IsReplayAvailable(const ScoreModel& score, std::string_view expectedChartHash, bool isLogin) {
    if (Lower(score.Grade) == "terminatedfailure") return false;
    // Guards against offering a replay recorded for another chart hash. Letter case does not
    // count, so the same hex text in upper and lower case matches.
    if (Lower(score.ChartHash) != Lower(expectedChartHash)) return false;
    return IsReplayAvailableLocal(score) || (isLogin && !score.InputData.empty());
}

} // namespace Ranking::Replay
