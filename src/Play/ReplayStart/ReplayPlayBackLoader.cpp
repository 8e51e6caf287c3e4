// A stored replay's records turned into the replay device's presses and note judgements.
#include "src/Play/ReplayStart/ReplayPlayBackLoader.h"

#include "engine/input/KeyCode.h"
#include "src/Ranking/Replay/ReplayUtil.h"

#include <algorithm>
#include <cctype>

namespace Play {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::vector<Judgements::InputTraceData>
ReplayPlayBackLoader::TraceEntries(const Ranking::Replay::TraceInputDocument& trace) {
    std::vector<Judgements::InputTraceData> entries;
    entries.reserve(trace.Records.size());
    const std::size_t count = trace.Records.size();
    for (std::size_t k = 0; k < trace.Signatures.size(); ++k) {
        // A group runs from its start index to the next group's start, or to the end.
        const auto start = std::min(static_cast<std::size_t>(std::max(trace.Signatures[k].Index, 0)), count);
        const auto end =
            k + 1 < trace.Signatures.size()
                ? std::min(static_cast<std::size_t>(std::max(trace.Signatures[k + 1].Index, 0)), count)
                : count;
        for (std::size_t i = start; i < end; ++i) {
            const auto& r = trace.Records[i];
            const auto state = static_cast<std::uint8_t>(r.State);
            Judgements::InputTraceData e;
            e.State = static_cast<std::uint8_t>(state >> 4);
            e.VexState = static_cast<std::uint8_t>(state & 0x0F);
            e.Watch = r.Watch;
            e.RawTime = static_cast<float>(r.RawTime);
            e.Signature = trace.Signatures[k].ID;
            e.PositionX = static_cast<float>(r.PositionX);
            e.PositionY = static_cast<float>(r.PositionY);
            entries.push_back(e);
        }
    }
    return entries;
}

std::vector<Judgements::NoteJudgeRecord>
ReplayPlayBackLoader::NoteRecords(const Ranking::Replay::HitObjectDocument& hits) {
    std::vector<Judgements::NoteJudgeRecord> notes;
    notes.reserve(hits.HitObjects.size());
    for (const auto& h : hits.HitObjects) {
        Judgements::NoteJudgeRecord r;
        r.Index = h.ID;
        r.Bias = h.JudgeBias;
        r.StatisticLevel = h.JudgeLevel;
        r.SerialStart = h.JudgeSerialStart;
        // The reader leaves both hold columns at 0 for a note outside the hold list; a hold's end
        // serial follows its start (never 0) and its leave time is -1 when held to the end.
        r.IsHold = h.JudgeSerialEnd != 0 || h.LongNoteLeaveTime != 0;
        if (r.IsHold) {
            r.SerialEnd = h.JudgeSerialEnd;
            r.LeaveTime = h.LongNoteLeaveTime;
        }
        notes.push_back(r);
    }
    return notes;
}

bool ReplayPlayBackLoader::IsKeyboardRecord(std::string_view modifiers) {
    while (true) {
        const auto comma = modifiers.find(',');
        const auto part = Trimmed(modifiers.substr(0, comma));
        if (EqualsIgnoreCase(part, "KeyboardMode"))
            return true;
        if (EqualsIgnoreCase(part, "TouchMode"))
            return false;
        if (comma == std::string_view::npos)
            return false;
        modifiers.remove_prefix(comma + 1);
    }
}

std::string ReplayPlayBackLoader::KeySignatureName(Ranking::Replay::InputTraceMainVersion,
                                                   std::int32_t signature) {
    // Both trace versions this game writes and reads hold the key's Engine::KeyCode value as the
    // signature (the keyboard device reports it so); the legacy key codes use the same numbering.
    return Engine::ToString(static_cast<Engine::KeyCode>(signature));
}

bool ReplayPlayBackLoader::Convert(const Ranking::Replay::ReplayModel& replay,
                                   const Corvik::Storage::Model::ScoreModel& score, ConvertedReplay& out,
                                   Judgements::PlayBackError& error) {
    using Ranking::Replay::ReplayUtil;
    const auto hits = ReplayUtil::ParseHitObjectsRecord(replay.HitObjectsRecords);
    const auto trace = ReplayUtil::ParseInputTraceRecord(replay.InputTraceData);
    out = {};
    const auto entries = TraceEntries(trace);
    if (!Judgements::PlayBackJID::ConvertInputRecords(entries, out.Inputs, error))
        return false;
    out.Notes = NoteRecords(hits);
    out.Keyboard = IsKeyboardRecord(score.Modifiers);
    if (out.Keyboard)
        for (auto& input : out.Inputs)
            input.SignatureName = KeySignatureName(trace.Version, input.Signature);
    return true;
}

} // namespace Play
