// The unlock conditions' online side over the cloud client.
#include "src/Integration/CirrovaUnlockSource.h"

#include "src/Integration/Cirrova.h"

#include <memory>

namespace Integration {

std::optional<std::vector<std::string>> CirrovaUnlockSource::InventoryItemIds() const {
    if (!Cirrova::IsEnableAndLogin())
        return std::nullopt;
    std::vector<std::string> ids;
    for (const std::uint32_t item : Inventory::UserItems())
        ids.push_back("item" + std::to_string(item));
    return ids;
}

std::optional<std::string> CirrovaUnlockSource::GameConfigValue(std::string_view) const {
    return std::nullopt;
}

void CirrovaUnlockSource::Install() {
    GameLock::InstallOnline(std::make_shared<CirrovaUnlockSource>());
}

} // namespace Integration
