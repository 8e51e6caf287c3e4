// PlayerFile::PlayerFileUpgrade: brings a save document of an older format version up to the
// current one (grade renumberings of the song records, the flow-speed preference reset).
#pragma once

#include "src/Model/PlayerFileModel.h"

#include <cstdint>

namespace PlayerFile {

// The format version each change introduced; a document whose version is below a change's
// number predates it.
enum class BreakChangeVersion : std::int32_t {
    FlowSpeedBreakChange = 1,
    SummaryLevelBreakChange = 2,
    FCAPStatusBreakChange = 3,
    V3ScoreBreakChange = 4,
    V4GradeBreakChange = 5,
    V4FixOverUpgradedLevel = 6,
    StoryFlagFeature = 7,
};

// Each step compares the version the document was read with (not raised between steps). A grade
// outside the numbering a step reads throws std::out_of_range; the steps neither change
// SaveVersionCode nor save.
struct PlayerFileUpgrade {
    static void Upgrade(Model::PlayerFileModel& save);
    static void UpgradeFlowSpeed(Model::PlayerFileModel& save);
    static void UpgradeSummaryLevel(Model::PlayerFileModel& save);
    static void UpgradeFCAPStatus(Model::PlayerFileModel& save);
    static void UpgradeSummaryLevelV4(Model::PlayerFileModel& save);
    static void FixOverUpgradedLevelV4(Model::PlayerFileModel& save);
    // Throws std::out_of_range for a record whose grade is none of the current numbering's (a
    // document of the current version, or one just upgraded).
    static void CheckCurrentGrades(const Model::PlayerFileModel& save);
};

} // namespace PlayerFile
