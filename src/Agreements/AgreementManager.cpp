// Pending agreements by region and version.
#include "src/Agreements/AgreementManager.h"

#include "src/Agreements/AgreementController.h"
#include "src/PlatformControl/PlatformUtil.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Translation/LanguageManager.h"

#include "src/Quenta/ResourceManager/ResManager.h"

#include "engine/content/Assets.h"

#include <algorithm>
#include <cctype>

namespace Agreements {

namespace {

// Decides which agreement still needs the player's consent by matching the platform's list against
// stored records. An agreement counts if its condition fits the region, and it is settled once a
// record with its ID carries at least its VersionCode. Records come from the Records() function if
// one is set, else from the save file through SaveFileRecords; IsCN() and Dialog() are replaceable
// in the same way. With no save file loaded there are no records, so each enabled agreement is
// still open.
std::vector<AgreementRecord> SaveFileRecords() {
    std::vector<AgreementRecord> records;
    const auto save = PlayerFile::PlayerFile::Instance();
    if (!save)
        return records;
    for (const auto& r : save->Agreements)
        records.push_back({r.ID.value_or(""), r.AcceptTime.value_or(""), r.AgreementUpdateTime.value_or(""),
                           r.AgreementVersion});
    return records;
}

// Returns a copy, because the list searched is a temporary that ends with the loop. The first
// record with the ID wins.
std::optional<AgreementRecord> FindRecord(const std::string& id) {
    auto& seam = AgreementManager::Records();
    for (const auto& record : seam ? seam() : SaveFileRecords())
        if (record.ID == id)
            return record;
    return std::nullopt;
}

// With no function set, the region counts as not CN.
bool RegionCN() {
    auto& isCN = AgreementManager::IsCN();
    return isCN && isCN();
}

} // namespace

bool AgreementData::IsEnabled(bool isCN) const {
    // all_of is true for an empty string, which covers the unconditional case. The unsigned char
    // parameter matters: isspace is undefined for negative char values, as bytes of UTF-8 text can
    // be.
    if (std::all_of(Condition.begin(), Condition.end(), [](unsigned char c) { return std::isspace(c); }))
        return true;
    if (Condition == RegionIsCN)
        return isCN;
    if (Condition == RegionIsNotCN)
        return !isCN;
    // "disabled" has no branch of its own and ends here, as does a misspelt condition, which
    // therefore switches its agreement off.
    return false;
}

std::string AgreementData::Text() const {
    using Translation::LanguageType;
    const LanguageType language = Translation::LanguageTypeExtension::IsChinese(Translation::Lang::Language())
                                      ? LanguageType::ChineseSimplified
                                      : LanguageType::English;
    const auto file = FilesDescription.find(language);
    const std::string name = file == FilesDescription.end() ? std::string() : file->second;
    const std::string uri = "resources:///Agreements/" + name;
    const auto text = Quenta::ResManager::Instance().Load<Engine::TextAsset>(
        uri, Quenta::ResUsage::Temp(0), Quenta::ResManager::DEFAULT_RES_TIME_OUT);
    if (!text)
        throw std::runtime_error("The agreement text '" + uri + "' is missing");
    return text->Text();
}

// The order decides which dialog comes first. Raising a VersionCode asks again everyone whose
// record is lower; changing just the date or the files does not. An ID must stay stable, since
// stored records are found by it.
std::vector<AgreementData> AgreementManager::PlatformAgreements(bool isPC) {
    if (isPC)
        return {};
    using Common::Util::DateTimeOffset;
    using Translation::LanguageType;
    const auto beijing = std::chrono::hours(8);
    return {
        {"privacy_policy-zh",
         2026031701,
         AgreementData::RegionIsCN,
         DateTimeOffset::Make(2026, 3, 17, 0, 0, 0, 0, beijing),
         {{LanguageType::ChineseSimplified, "privacy_policy_zh-cn"},
          {LanguageType::English, "privacy_policy_zh-cn"}}},
        {"privacy_policy-en",
         2025082304,
         AgreementData::RegionIsNotCN,
         DateTimeOffset::Make(2025, 8, 23, 0, 0, 0, 0, beijing),
         {{LanguageType::ChineseSimplified, "privacy_policy_en-us"},
          {LanguageType::English, "privacy_policy_en-us"}}},
        {"eula",
         2025082304,
         "",
         DateTimeOffset::Make(2025, 8, 23, 0, 0, 0, 0, beijing),
         {{LanguageType::ChineseSimplified, "eula_zh-cn"}, {LanguageType::English, "eula_en-us"}}},
    };
}

// The list is built on the first call and then shared; changes through the reference last for the
// rest of the run.
std::vector<AgreementData>& AgreementManager::Agreements() {
    static std::vector<AgreementData> agreements = PlatformAgreements(PlatformControl::PlatformUtil::IsPC());
    return agreements;
}

std::function<std::vector<AgreementRecord>()>& AgreementManager::Records() {
    static std::function<std::vector<AgreementRecord>()> records;
    return records;
}

std::function<bool()>& AgreementManager::IsCN() {
    static std::function<bool()> isCN;
    return isCN;
}

AgreementManager::ShowDialog& AgreementManager::Dialog() {
    static ShowDialog dialog;
    return dialog;
}

// Stops at the first open agreement, so one call shows at most one dialog. The callback goes to
// that dialog and is not called when the answer is true; the caller then has to carry on by
// itself.
bool AgreementManager::IsAllAgreementAccepted(std::function<void()> callback) {
    const bool cn = RegionCN();
    for (const auto& agreement : Agreements()) {
        if (!agreement.IsEnabled(cn))
            continue;
        const auto record = FindRecord(agreement.ID);
        // For the licence at 2025082304, a record with 2025082303 opens the dialog, while an equal
        // or higher one passes.
        if (!record || record->AgreementVersion < agreement.VersionCode) {
            if (Dialog())
                Dialog()(agreement, std::move(callback));
            else
                AgreementController::Show(agreement, std::move(callback));
            return false;
        }
    }
    return true;
}

// An unknown agreement, or one not enabled for the current region, counts as not agreed even if a
// record of it exists.
bool AgreementManager::IsAgreementAgreed(const std::string& id) {
    const auto& list = Agreements();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const AgreementData& a) { return a.ID == id; });
    if (found == list.end() || !found->IsEnabled(RegionCN()))
        return false;
    const auto record = FindRecord(id);
    return record && record->AgreementVersion >= found->VersionCode;
}

// The two policies have opposite region conditions, so at most one of them can answer true for a
// given region.
bool AgreementManager::IsPrivacyPolicyAgreed() {
    return PlatformControl::PlatformUtil::IsPC() || IsAgreementAgreed("privacy_policy-zh") ||
           IsAgreementAgreed("privacy_policy-en");
}

} // namespace Agreements
