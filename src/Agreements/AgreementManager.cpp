// Pending agreements by region and version.
#include "src/Agreements/AgreementManager.h"

#include <algorithm>
#include <cctype>

namespace Agreements {

namespace {
std::optional<AgreementRecord> FindRecord(const std::string& id) {
    auto& records = AgreementManager::Records();
    if (!records)
        return std::nullopt;
    for (const auto& record : records())
        if (record.ID == id)
            return record;
    return std::nullopt;
}
bool RegionCN() {
    auto& isCN = AgreementManager::IsCN();
    return isCN && isCN();
}
} // namespace

bool AgreementData::IsEnabled(bool isCN) const {
    if (std::all_of(Condition.begin(), Condition.end(), [](unsigned char c) { return std::isspace(c); }))
        return true;
    if (Condition == RegionIsCN)
        return isCN;
    if (Condition == RegionIsNotCN)
        return !isCN;
    return false;
}

std::vector<AgreementData>& AgreementManager::Agreements() {
    // Desktop builds show no agreement (the list of the mobile builds is not carried).
    static std::vector<AgreementData> agreements;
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

bool AgreementManager::IsAllAgreementAccepted(std::function<void()> callback) {
    const bool cn = RegionCN();
    for (const auto& agreement : Agreements()) {
        if (!agreement.IsEnabled(cn))
            continue;
        const auto record = FindRecord(agreement.ID);
        if (!record || record->AgreementVersion < agreement.VersionCode) {
            if (Dialog())
                Dialog()(agreement, std::move(callback));
            return false;
        }
    }
    return true;
}

bool AgreementManager::IsAgreementAgreed(const std::string& id) {
    const auto& list = Agreements();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const AgreementData& a) { return a.ID == id; });
    if (found == list.end() || !found->IsEnabled(RegionCN()))
        return false;
    const auto record = FindRecord(id);
    return record && record->AgreementVersion >= found->VersionCode;
}

} // namespace Agreements
