// The body shared by the save upgrade fuzzer and its replay test: any bytes as a save document of
// every older format version, brought up to the current one by the upgrade steps. A document is
// refused with PlayerFileFormatException or, for a grade outside the numbering a step reads,
// std::out_of_range (both stop the start with a notice); an upgraded document holds only grades
// of the current numbering and survives its own writer.
#pragma once

#include "src/PlayerFile/PlayerFile.h"
#include "src/PlayerFile/PlayerFileUpgrade.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace SaveUpgradeFuzz {

// False (a finding) when an upgraded document its own writer cannot give back, or that reads back
// with a grade the current numbering lacks.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    using PlayerFile::PlayerFileUpgrade;
    std::shared_ptr<Model::PlayerFileModel> model;
    try {
        model = Model::PlayerFileModel::Deserialize(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const Model::PlayerFileFormatException&) {
        return true;
    }
    // From version 1 on: version 0's step resets a preference and touches nothing of the document.
    for (std::int32_t version = 1; version < PlayerFile::PlayerFile::LATEST_VERSION_CODE; ++version) {
        auto copy = model->Clone();
        copy->SaveVersionCode = version;
        try {
            PlayerFileUpgrade::UpgradeSummaryLevel(*copy);
            PlayerFileUpgrade::UpgradeFCAPStatus(*copy);
            PlayerFileUpgrade::UpgradeSummaryLevelV4(*copy);
            PlayerFileUpgrade::FixOverUpgradedLevelV4(*copy);
        } catch (const std::out_of_range&) {
            continue;
        }
        copy->SaveVersionCode = PlayerFile::PlayerFile::LATEST_VERSION_CODE;
        try {
            // A grade no step of this version reads stays as it was: the start refuses it here.
            PlayerFileUpgrade::CheckCurrentGrades(*copy);
        } catch (const std::out_of_range&) {
            continue;
        }
        try {
            const std::string written = copy->Serialize();
            const auto again = Model::PlayerFileModel::Deserialize(written);
            PlayerFileUpgrade::CheckCurrentGrades(*again);
            if (again->Serialize() != written)
                return false;
        } catch (...) {
            return false;
        }
    }
    return true;
}

} // namespace SaveUpgradeFuzz
