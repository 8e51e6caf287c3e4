// Integration::PlayerFileDescriptionExtension: counts, hash and upload of a save.
#include "src/Integration/Save/PlayerFileDescriptionExtension.h"

#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Ranking/Reality.h"
#include "src/Storage/StorageItems.h"
#include "src/Util/Hashing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace Integration {

namespace {

using Util::GameRules::SummaryLevel;
using Util::GameRules::SummaryStatus;

bool Holds(const Model::SongRecord& record, SummaryStatus status) {
    return std::find(record.AchievedStatus.begin(), record.AchievedStatus.end(), status) != record.AchievedStatus.end();
}

// The merged list can hold null pointers as far as this code assumes, so both users test each
// entry before reading it.
std::vector<std::shared_ptr<Model::SongRecord>> MergedRecords(const Model::PlayerFileModel& save) {
    PlayerFile::PlayerFileScoreManager manager(save.SongRecordsV2, save.SongRecordsV3);
    return manager.GetAllRecords();
}

} // namespace

// The same stored number means different grades in different save formats: 3 becomes M or A up to
// version 1, M in version 2, and A in versions 3 and 4.
SummaryLevel PlayerFileDescriptionExtension::MapGrade(std::int32_t version, std::int32_t g, std::int64_t bestScore) {
    if (version <= 1) {
        switch (g) {
        case 0: return SummaryLevel::R;
        case 1:
        case 2:
        // Grades 1 to 3 are told apart by score alone: 1005000 still gives A and 1005001 gives M.
        case 3: return bestScore > 1005000 ? SummaryLevel::M : SummaryLevel::A;
        case 4: return SummaryLevel::B;
        case 5: return SummaryLevel::C;
        default: return SummaryLevel::F;
        }
    }
    if (version == 2) {
        static constexpr SummaryLevel V2[] = {SummaryLevel::R, SummaryLevel::M, SummaryLevel::A,
                                              SummaryLevel::M, SummaryLevel::A, SummaryLevel::M,
                                              SummaryLevel::A, SummaryLevel::B, SummaryLevel::C};
        // Numbers outside the table, negative ones included, count as F. The bound must follow the
        // table's length.
        return g >= 0 && g < 9 ? V2[g] : SummaryLevel::F;
    }
    if (version == 3 || version == 4) {
        static constexpr SummaryLevel V3[] = {SummaryLevel::R, SummaryLevel::M, SummaryLevel::S,
                                              SummaryLevel::A, SummaryLevel::B, SummaryLevel::C};
        return g >= 0 && g < 6 ? V3[g] : SummaryLevel::F;
    }
    // Other versions store the SummaryLevel number itself, so it passes through without a range
    // check, and reordering that enum would change how these saves are read.
    return static_cast<SummaryLevel>(g);
}

// Merges the records anew on each call, and CreateDescription calls it once per level, so its cost
// grows with both the levels and the records.
std::int32_t PlayerFileDescriptionExtension::GetGradeCount(const Model::PlayerFileModel& save, SummaryLevel level) {
    std::int32_t count = 0;
    for (const auto& record : MergedRecords(save))
        if (record && MapGrade(save.SaveVersionCode, static_cast<std::int32_t>(record->BestLevel), record->BestScore) == level)
            ++count;
    return count;
}

std::string PlayerFileDescriptionExtension::LocalNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const long offset = local.tm_gmtoff; // seconds east of UTC
    // The part below one second in steps of 100 ns, 0 to 9999999. A quarter of a second gives
    // 2500000, printed as ".2500000" and trimmed to ".25".
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() % 1000000000 / 100;
    char head[32];
    std::strftime(head, sizeof head, "%Y-%m-%dT%H:%M:%S", &local);
    std::string text = head;
    // A whole second gets no fraction. The test also guarantees a digit other than 0, so the
    // trimming stops before it reaches the dot.
    if (ticks > 0) {
        char fraction[16];
        std::snprintf(fraction, sizeof fraction, ".%07lld", static_cast<long long>(ticks));
        std::string digits = fraction;
        while (digits.back() == '0') digits.pop_back();
        text += digits;
    }
    // The sign is split off first so that the remainder cannot be negative: -12600 seconds gives
    // 210 minutes and "-03:30".
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[40];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text + zone;
}

std::string PlayerFileDescriptionExtension::ComputePlayerFileHash(const Model::PlayerFileModel& save,
                                                                  const Sources& sources) {
    const std::string installation =
        sources.InstallationID ? sources.InstallationID() : Storage::StorageItems::InstallationID();
    // Because the installation id is part of the input, the same save hashes differently on
    // another installation. Changing what Serialize writes changes the hash too.
    return Util::Sha1Utils::ComputeSHA1(std::string_view(save.Serialize() + installation));
}

PlayerFileDescription PlayerFileDescriptionExtension::CreateDescription(const Model::PlayerFileModel& save,
                                                                        const Sources& sources) {
    PlayerFileDescription d;
    for (const auto& record : MergedRecords(save)) {
        if (!record) continue;
        // Each record counts once, under the first status that matches: one holding both
        // AllPerfect and FullCombo raises only APCount. Complete is counted separately, next to
        // these.
        if (Holds(*record, SummaryStatus::RhythmOfRain))
            ++d.RrCount;
        else if (Holds(*record, SummaryStatus::AllPerfect))
            ++d.APCount;
        else if (Holds(*record, SummaryStatus::FullCombo))
            ++d.FcCount;
        if (Holds(*record, SummaryStatus::Complete)) ++d.CompleteCount;
    }
    // R has no count of its own here and is added to M.
    d.MCount = GetGradeCount(save, SummaryLevel::R) + GetGradeCount(save, SummaryLevel::M);
    d.SSCount = GetGradeCount(save, SummaryLevel::SS);
    d.SCount = GetGradeCount(save, SummaryLevel::S);
    d.ACount = GetGradeCount(save, SummaryLevel::A);
    d.BCount = GetGradeCount(save, SummaryLevel::B);
    d.CCount = GetGradeCount(save, SummaryLevel::C);
    d.FCount = GetGradeCount(save, SummaryLevel::F);
    // The save's own change time wins, then a replaced clock, then the system clock.
    d.Date = save.UpdateAt ? *save.UpdateAt : (sources.Now ? sources.Now() : LocalNow());
    d.RealityValue = Ranking::RealityCalculator::Reality(save);
    d.Hash = ComputePlayerFileHash(save, sources);
    return d;
}

// client and save are held by reference across the suspension, so the caller must keep both alive
// until the task has finished.
Engine::Task<> UpdateSave(RestCirrovaClient& client, Engine::CancellationToken token, const Model::PlayerFileModel& save) {
    // The hash in the description is computed from a second Serialize of the same save, so it
    // describes these bytes only if the save is not changed in between.
    std::string bytes = save.Serialize();
    const std::string meta = PlayerFileDescriptionExtension::CreateDescription(save).ToJson();
    auto upload = client.UpdateSave(std::move(token), std::move(bytes), meta);
    co_await std::move(upload);
}

} // namespace Integration
