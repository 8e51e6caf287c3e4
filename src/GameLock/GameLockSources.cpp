// The default (empty) sources of unlock conditions and the installed ones.
#include "src/GameLock/GameLockSources.h"

#include <atomic>

namespace GameLock {

// The base classes are usable sources themselves: they hold no data and answer every question with
// "nothing", so readers need no special case for a source that was not installed.
bool SaveSource::HasMark(std::string_view) const {
    return false;
}
std::optional<ChartRecord> SaveSource::GetRecord(std::string_view) const {
    return std::nullopt;
}

std::optional<std::string> CatalogueSource::ChartOfGroup(const GameLockConfigGroup&) const {
    return std::nullopt;
}
std::optional<std::string> CatalogueSource::SongOfChart(std::string_view) const {
    return std::nullopt;
}
std::vector<std::string> CatalogueSource::ChartsOfSong(std::string_view) const {
    return {};
}
std::optional<std::string> CatalogueSource::DifficultyOfChart(std::string_view) const {
    return std::nullopt;
}
// Null here covers both an unknown chart and a chart without a group; DifficultyOfChart tells the
// two apart.
std::shared_ptr<const GameLockConfigGroup> CatalogueSource::GroupOfChart(std::string_view) const {
    return nullptr;
}
std::vector<std::string> CatalogueSource::SongsOfChapter(std::string_view) const {
    return {};
}
std::shared_ptr<const GameLockConfigGroup> CatalogueSource::GroupOfSong(std::string_view) const {
    return nullptr;
}

std::optional<std::vector<std::string>> OnlineSource::InventoryItemIds() const {
    return std::nullopt;
}
std::optional<std::string> OnlineSource::GameConfigValue(std::string_view) const {
    return std::nullopt;
}

namespace {

// A function-local static is built on first use, so the slot is ready even when another static
// initialiser asks for it. It is returned by reference because the atomic calls below need the
// address of the one shared pointer.
std::shared_ptr<const SaveSource>& SaveSlot() {
    static std::shared_ptr<const SaveSource> slot = std::make_shared<SaveSource>();
    return slot;
}
std::shared_ptr<const CatalogueSource>& CatalogueSlot() {
    static std::shared_ptr<const CatalogueSource> slot = std::make_shared<CatalogueSource>();
    return slot;
}

std::shared_ptr<const OnlineSource>& OnlineSlot() {
    static std::shared_ptr<const OnlineSource> slot = std::make_shared<OnlineSource>();
    return slot;
}

} // namespace

// The atomic load hands out a counted copy, so an install in between cannot free the source under
// its reader. Two calls may return different sources; keep one pointer where answers must agree.
std::shared_ptr<const SaveSource> Save() {
    return std::atomic_load(&SaveSlot());
}
std::shared_ptr<const CatalogueSource> Catalogue() {
    return std::atomic_load(&CatalogueSlot());
}

std::shared_ptr<const OnlineSource> Online() {
    return std::atomic_load(&OnlineSlot());
}

// Null is turned into a fresh default, so the slot never holds null and callers can write
// Online()->... unchecked. The replaced source goes when its last reader lets go.
void InstallOnline(std::shared_ptr<const OnlineSource> source) {
    std::atomic_store(&OnlineSlot(), source ? std::move(source) : std::make_shared<OnlineSource>());
}
void InstallSave(std::shared_ptr<const SaveSource> source) {
    std::atomic_store(&SaveSlot(), source ? std::move(source) : std::make_shared<SaveSource>());
}
void InstallCatalogue(std::shared_ptr<const CatalogueSource> source) {
    std::atomic_store(&CatalogueSlot(), source ? std::move(source) : std::make_shared<CatalogueSource>());
}

} // namespace GameLock
