// PlayerFile::PlayerFileUpgrade: the upgrade steps, oldest first.
#include "src/PlayerFile/PlayerFileUpgrade.h"

#include "engine/platform/PlayerPrefs.h"

#include <array>
#include <stdexcept>
#include <string>

namespace PlayerFile {

using Model::SummaryLevel;

namespace {

// Rewrites the grade numbers of song records in place, with each renumbering step reading the
// numbers the step before it produced. Upgrade runs the steps oldest first, and all of them test
// the same unchanged SaveVersionCode, so an old save passes through the whole chain while a newer
// one skips the early steps. Grades are range-checked before they index a table. A throw can leave
// earlier records already converted, so callers should work on a copy, as SetInstance is
// documented to do.
std::int32_t Grade(const Model::SongRecord& r) { return static_cast<std::int32_t>(r.BestLevel); }

// max is inclusive: it is the last valid index of the table about to be read.
std::int32_t Checked(std::int32_t value, std::int32_t max, const char* numbering) {
    if (value < 0 || value > max)
        throw std::out_of_range(std::string("grade ") + std::to_string(value) + " is outside " + numbering);
    return value;
}

// SummaryLevelV3 → SummaryLevel: S, A, B, C, F move one place to make room for SS.
constexpr std::array<std::int32_t, 7> kV3ToCurrent = {0, 1, 3, 4, 5, 6, 7};

} // namespace

void PlayerFileUpgrade::UpgradeFlowSpeed(Model::PlayerFileModel& save) {
    if (save.SaveVersionCode > 0) return;
    Engine::PlayerPrefs::SetFloat("FlowSpeed", 0.25f);
}

void PlayerFileUpgrade::UpgradeSummaryLevel(Model::PlayerFileModel& save) {
    if (save.SaveVersionCode > 1) return;
    // SummaryLevelV1 → SummaryLevelV2, the top grades split by a best score of 1,005,000.
    constexpr std::array<std::int32_t, 8> kMax = {0, 1, 3, 5, 7, 8, 9, 10};
    constexpr std::array<std::int32_t, 8> kBelow = {0, 2, 4, 6, 7, 8, 9, 10};
    for (auto& r : *save.SongRecordsV2) {
        const auto old = Checked(Grade(*r), 7, "the first grade numbering");
        // Old grade 2 becomes 3 with a score of 1,005,000 and 4 with 1,004,999.
        r->BestLevel = static_cast<SummaryLevel>(r->BestScore >= 1005000 ? kMax[old] : kBelow[old]);
    }
}

void PlayerFileUpgrade::UpgradeFCAPStatus(Model::PlayerFileModel& save) {
    if (save.SaveVersionCode > 2) return;
    // Folds the split grades back together: 1, 3 and 5 become 1, while 2, 4 and 6 become 2.
    constexpr std::array<std::int32_t, 11> kV2ToV3 = {0, 1, 2, 1, 2, 1, 2, 3, 4, 5, 6};
    for (auto& r : *save.SongRecordsV2)
        r->BestLevel = static_cast<SummaryLevel>(kV2ToV3[Checked(Grade(*r), 10, "the second grade numbering")]);
}

void PlayerFileUpgrade::UpgradeSummaryLevelV4(Model::PlayerFileModel& save) {
    if (save.SaveVersionCode > 4) return;
    for (auto& r : *save.SongRecordsV2)
        r->BestLevel = static_cast<SummaryLevel>(kV3ToCurrent[Checked(Grade(*r), 6, "the third grade numbering")]);
    // Grade bounds of SS, S, A, B, C.
    constexpr std::array<std::int64_t, 5> kBounds = {950000, 850000, 750000, 650000, 600000};
    for (auto& r : *save.SongRecordsV3) {
        std::int32_t level = kV3ToCurrent[Checked(Grade(*r), 6, "the third grade numbering")];
        // Testing starts at the record's own grade, so a score below that bound stops at once and
        // no grade is lowered. Level 5 with 860,000 passes 650,000, 750,000 and 850,000, fails
        // 950,000 and ends at 3.
        if (level >= 2 && level <= 6) {
            // Raise while the score reaches the bound of the grade under test, up to SS.
            for (std::int32_t test = level; test >= 2 && r->BestScore >= kBounds[test - 2]; --test) level = test;
        }
        r->BestLevel = static_cast<SummaryLevel>(level);
    }
}

// Runs after the V4 step, so it also corrects grades that step has just written. A score of
// 999,999 turns M into SS; 1,000,000 keeps M.
void PlayerFileUpgrade::FixOverUpgradedLevelV4(Model::PlayerFileModel& save) {
    if (save.SaveVersionCode > 5) return;
    for (auto& r : *save.SongRecordsV3)
        if (r->BestLevel == SummaryLevel::M && r->BestScore <= 999999) r->BestLevel = SummaryLevel::SS;
}

void PlayerFileUpgrade::CheckCurrentGrades(const Model::PlayerFileModel& save) {
    for (const auto* list : {save.SongRecordsV2.get(), save.SongRecordsV3.get()}) {
        for (const auto& r : *list) {
            bool known = false;
            for (SummaryLevel level : Util::GameRules::AllSummaryLevels)
                known = known || r->BestLevel == level;
            if (!known)
                throw std::out_of_range(std::string("grade ") + std::to_string(Grade(*r)) +
                                        " is outside the current grade numbering");
        }
    }
}

// The order matters because each table expects its predecessor's numbers: in a version 1 save, a
// v2 record of grade 7 goes 7, 10, 6, 7.
void PlayerFileUpgrade::Upgrade(Model::PlayerFileModel& save) {
    UpgradeFlowSpeed(save);
    UpgradeSummaryLevel(save);
    UpgradeFCAPStatus(save);
    UpgradeSummaryLevelV4(save);
    FixOverUpgradedLevelV4(save);
}

} // namespace PlayerFile
