// Agreements::AgreementManager: which agreements (privacy policies, licence) the player must still
// accept, by region and by the version of the accepted record in the save file. Desktop builds
// carry none.
#pragma once

#include "src/Common/Util/DateTime.h"
#include "src/Translation/LanguageType.h"

#include <cstdint>
#include <functional>
#include <map>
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
    // When the text last changed; shown in the dialog.
    Common::Util::DateTimeOffset UpdateTime{};
    // The text's file under "Agreements/" by language (ChineseSimplified and English).
    std::map<Translation::LanguageType, std::string> FilesDescription;

    // Empty or blank: always; "region is cn" / "region is not cn" by the region; anything else: never.
    bool IsEnabled(bool isCN) const;
    // The text of the current language (the Chinese file for a Chinese language, else the English
    // one), read from the built-in resources; throws when it cannot be read.
    std::string Text() const;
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

    // The agreements of a platform, in the order they are shown: none on desktop systems; else the
    // mainland privacy policy, the privacy policy for everyone else and the licence.
    static std::vector<AgreementData> PlatformAgreements(bool isPC);
    // The agreements of this platform: none on desktop systems.
    static std::vector<AgreementData>& Agreements();
    // The accepted records; when unset, those of the current save file.
    static std::function<std::vector<AgreementRecord>()>& Records();
    static std::function<bool()>& IsCN();
    // Shows an agreement; when unset, a fresh copy of the "AgreementCanvas" dialog.
    static ShowDialog& Dialog();

    // True when no enabled agreement needs acceptance; otherwise shows the first that does with
    // callback and answers false.
    static bool IsAllAgreementAccepted(std::function<void()> callback);
    static bool IsAgreementAgreed(const std::string& id);
    // True on desktop systems; else whether either privacy policy is agreed.
    static bool IsPrivacyPolicyAgreed();
};

} // namespace Agreements
