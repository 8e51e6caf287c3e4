// Agreements::AgreementManager: which agreements (privacy policies, licence) the player must still
// accept, by region and by the version of the accepted record. Desktop builds carry none.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Agreements {

struct AgreementData {
    static constexpr const char* RegionIsCN = "region is cn";
    static constexpr const char* RegionIsNotCN = "region is not cn";
    static constexpr const char* Disabled = "disabled";

    std::string ID;
    std::int32_t VersionCode = 0;
    std::string Condition;
    // Empty or blank: always; "region is cn" / "region is not cn" by the region; anything else: never.
    bool IsEnabled(bool isCN) const;
};

// One accepted agreement in the save file.
struct AgreementRecord {
    std::string ID;
    std::string AcceptTime;
    std::string AgreementUpdateTime;
    std::int32_t AgreementVersion = 0;
};

class AgreementManager {
public:
    // Shows the dialog of an agreement to accept; it calls back after acceptance.
    using ShowDialog = std::function<void(const AgreementData& agreement, std::function<void()> callback)>;

    // The agreements of this platform: none on desktop systems.
    static std::vector<AgreementData>& Agreements();
    // The save file's records; empty until the save file is wired in.
    static std::function<std::vector<AgreementRecord>()>& Records();
    static std::function<bool()>& IsCN();
    static ShowDialog& Dialog();

    // True when no enabled agreement needs acceptance; otherwise shows the first that does with
    // callback and answers false.
    static bool IsAllAgreementAccepted(std::function<void()> callback);
    static bool IsAgreementAgreed(const std::string& id);
};

} // namespace Agreements
