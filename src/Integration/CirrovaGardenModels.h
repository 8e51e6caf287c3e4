// Integration garden models: the garden status, its pots and items, the catalogue entries, the
// requirement and payment records, the action results and the request bodies of the garden and
// shop endpoints, with their JSON names.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Integration {

// Worked out on the device from a pot's record and the time; never on the wire.
enum class PotStatus : std::int32_t { Empty = 0, Default = 1, Water = 2, Harvest = 3, Locked = 4 };

struct GameGardenPotJson {
    std::uint32_t Index = 0;
    std::uint32_t Level = 0;   // 0: still locked
    std::uint32_t PlantId = 0; // 0: empty
    std::string PlantAt;       // ISO 8601 with offset
    std::string NextGainUntil;
    std::string NextWaterUntil;
    std::uint32_t WaterCount = 0;

    // Locked, else Empty, else Harvest once now reaches NextGainUntil, else Water once it reaches
    // NextWaterUntil, else Default. An unreadable date counts as never reached.
    PotStatus StatusAt(std::chrono::system_clock::time_point now) const;
};

struct GameGardenItemJson {
    std::uint32_t ItemId = 0;
    std::uint32_t Count = 0;
    friend bool operator==(const GameGardenItemJson&, const GameGardenItemJson&) = default;
};

struct GameGardenRequireJson {
    std::string Tag;
    std::uint32_t Count = 0;
};

// One payment sent with an action: the requirement's tag and the items chosen for it.
struct GameGardenRequireReq {
    std::string Tag;
    std::vector<GameGardenItemJson> Items;
};

struct GameGarden {
    std::string Uid;
    std::uint32_t Level = 0;
    double Water = 0;
    double WaterLimit = 0;
    std::map<std::uint32_t, GameGardenPotJson> Pots;
    std::map<std::uint32_t, GameGardenItemJson> Items;
    std::optional<std::string> UserId;
    std::optional<std::string> RespondAt;
    std::optional<std::string> ValidateUntil;
};

// The members every catalogue entry carries.
struct GardenCatalogueBase {
    std::uint32_t Id = 0;
    std::optional<std::string> CreatedAt;
    std::optional<std::string> UpdatedAt;
    std::optional<std::string> DeletedAt;
};

struct GameGardenItem : GardenCatalogueBase {
    std::string Name;
    std::string Description;
    std::string Icon;
    std::vector<std::string> Tags;
    bool Visibility = false;
    std::uint32_t MaxStack = 0;
    std::string Category;
};

struct GameGardenPlant : GardenCatalogueBase {
    std::string Name;
    std::string Icon;
    std::vector<std::string> Tags;
    std::uint32_t UnlockLevel = 0;
    std::uint32_t GrowthTime = 0;
    std::uint32_t GainBase = 0;
    std::vector<GameGardenRequireJson> Require; // absent: none
    bool CanPlant = false;
};

struct GameGardenUpgrade : GardenCatalogueBase {
    std::uint32_t UnlockLevel = 0;
    std::uint32_t UnlockIndex = 0;
    std::string Category; // "garden" or "pot"
    std::vector<GameGardenRequireJson> Require;
    std::vector<GameGardenItemJson> Gift; // absent: none
};

// The catalogue list by id ("list" of the list wrapper).
template <typename T> struct GameGardenItemList {
    std::map<std::uint32_t, T> List;
};

struct GameGardenShopListRespItem {
    std::uint32_t Id = 0;
    std::string Name;
    std::string Description;
    std::string Icon;
    std::vector<GameGardenRequireJson> Requirement; // the price
    std::vector<GameGardenItemJson> Goods;
};

struct GameGardenShopListResp {
    std::vector<GameGardenShopListRespItem> Items;
};

// What a harvest yielded.
struct GameGardenPotResp {
    std::uint32_t PlantId = 0;
    std::uint32_t Count = 0;
};

struct DropletResultResponse {
    double DropletGained = 0;
    double DropletGainedRandomCoefficient = 0;
};

// Request bodies: exactly these members, in this order.
nlohmann::ordered_json GardenActionRequest(std::int32_t index, const std::string& action, std::int32_t plantId,
                                           const std::vector<GameGardenRequireReq>& require);
nlohmann::ordered_json GardenUpgradeRequest(const std::string& type, std::int32_t index,
                                            const std::vector<GameGardenRequireReq>& require);
nlohmann::ordered_json GardenBuyRequest(std::uint32_t packId, const std::vector<GameGardenRequireReq>& require);
nlohmann::ordered_json DropletSummaryRequest(const std::string& scoreId);
nlohmann::ordered_json ToWire(const std::vector<GameGardenRequireReq>& require);

// Readers: a negative member of an unsigned type, or a non-numeric number, fails the read.
void from_json(const nlohmann::json& json, GameGardenPotJson& value);
void from_json(const nlohmann::json& json, GameGardenItemJson& value);
void from_json(const nlohmann::json& json, GameGardenRequireJson& value);
void from_json(const nlohmann::json& json, GameGarden& value);
void from_json(const nlohmann::json& json, GameGardenItem& value);
void from_json(const nlohmann::json& json, GameGardenPlant& value);
void from_json(const nlohmann::json& json, GameGardenUpgrade& value);
void from_json(const nlohmann::json& json, GameGardenShopListRespItem& value);
void from_json(const nlohmann::json& json, GameGardenShopListResp& value);
void from_json(const nlohmann::json& json, GameGardenPotResp& value);
void from_json(const nlohmann::json& json, DropletResultResponse& value);
template <typename T> void from_json(const nlohmann::json& json, GameGardenItemList<T>& value) {
    value.List.clear();
    const auto list = json.find("list");
    if (list == json.end() || list->is_null()) return;
    for (const auto& [key, entry] : list->items()) {
        std::size_t used = 0;
        const unsigned long id = std::stoul(key, &used);
        if (used != key.size() || key.empty() || key[0] == '-' || id > 0xFFFFFFFFul)
            throw std::invalid_argument("Not a catalogue id: " + key);
        value.List[static_cast<std::uint32_t>(id)] = entry.template get<T>();
    }
}

} // namespace Integration
