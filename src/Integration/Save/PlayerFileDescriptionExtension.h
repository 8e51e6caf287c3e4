// Integration::PlayerFileDescriptionExtension: the description of a local save (counts over its
// merged chart records, its last change, its Reality, its hash on this installation) and the
// upload of a save with its description.
#pragma once

#include "src/Integration/CirrovaModels.h"
#include "src/Integration/CirrovaRestClient.h"
#include "src/Model/PlayerFileModel.h"
#include "src/Util/GameRules/GameRuleTypes.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Integration {

struct PlayerFileDescriptionExtension {
    // The installation id the hash is salted with (StorageItems::InstallationID unless replaced)
    // and the clock of a save without UpdateAt (the system clock unless replaced).
    struct Sources {
        std::function<std::string()> InstallationID;
        std::function<std::string()> Now; // the local time with its offset, in the wire's date form
    };
    static PlayerFileDescription CreateDescription(const Model::PlayerFileModel& save, const Sources& sources = {});
    // How many merged records have the grade level once their stored grade is mapped by the
    // save's format version.
    static std::int32_t GetGradeCount(const Model::PlayerFileModel& save, Util::GameRules::SummaryLevel level);
    // SHA-1 of the save's compact JSON followed by the installation id, 40 lower-case hex digits.
    static std::string ComputePlayerFileHash(const Model::PlayerFileModel& save, const Sources& sources = {});
    // A stored grade mapped by a save format version.
    static Util::GameRules::SummaryLevel MapGrade(std::int32_t saveVersionCode, std::int32_t storedGrade,
                                                 std::int64_t bestScore);
    // The current local time with its offset ("2025-04-01T20:15:30.25+08:00").
    static std::string LocalNow();
};

// Uploads a save with its description (POST "v1/game/save": the file part and "meta").
Engine::Task<> UpdateSave(RestCirrovaClient& client, Engine::CancellationToken token, const Model::PlayerFileModel& save);

} // namespace Integration
