// Integration garden models: JSON readers, the request bodies and the pot status.
#include "src/Integration/CirrovaGardenModels.h"
#include "src/Integration/OfflineStorage.h"

#include <limits>
#include <stdexcept>

namespace Integration {

namespace {

using nlohmann::json;

std::uint32_t U32(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return 0;
    if (!found->is_number_integer()) throw std::invalid_argument(std::string("Not a whole number: ") + name);
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > std::numeric_limits<std::uint32_t>::max()) throw std::out_of_range(std::string("Too large: ") + name);
        return static_cast<std::uint32_t>(value);
    }
    const auto value = found->get<std::int64_t>();
    if (value < 0) throw std::out_of_range(std::string("Negative unsigned member: ") + name);
    if (value > std::numeric_limits<std::uint32_t>::max()) throw std::out_of_range(std::string("Too large: ") + name);
    return static_cast<std::uint32_t>(value);
}

double Number(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return 0;
    if (!found->is_number()) throw std::invalid_argument(std::string("Not a number: ") + name);
    return found->get<double>();
}

std::string Text(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return {};
    return found->get<std::string>();
}

std::optional<std::string> OptionalText(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return std::nullopt;
    return found->get<std::string>();
}

bool Flag(const json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && !found->is_null() && found->get<bool>();
}

template <typename T> std::vector<T> List(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return {};
    return found->template get<std::vector<T>>();
}

template <typename T> std::map<std::uint32_t, T> IdMap(const json& object, const char* name) {
    std::map<std::uint32_t, T> out;
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) return out;
    for (const auto& [key, entry] : found->items()) {
        std::size_t used = 0;
        if (key.empty() || key[0] == '-' || key[0] == '+') throw std::invalid_argument("Not an index: " + key);
        const unsigned long id = std::stoul(key, &used);
        if (used != key.size() || id > std::numeric_limits<std::uint32_t>::max())
            throw std::invalid_argument("Not an index: " + key);
        out[static_cast<std::uint32_t>(id)] = entry.template get<T>();
    }
    return out;
}

void ReadBase(const json& object, GardenCatalogueBase& value) {
    value.Id = U32(object, "id");
    value.CreatedAt = OptionalText(object, "created_at");
    value.UpdatedAt = OptionalText(object, "updated_at");
    value.DeletedAt = OptionalText(object, "deleted_at");
}

bool Reached(std::chrono::system_clock::time_point now, const std::string& date) {
    const auto instant = OfflineStorage::ParseDate(date);
    return instant && now >= *instant;
}

} // namespace

PotStatus GameGardenPotJson::StatusAt(std::chrono::system_clock::time_point now) const {
    if (Level == 0) return PotStatus::Locked;
    if (PlantId == 0) return PotStatus::Empty;
    if (Reached(now, NextGainUntil)) return PotStatus::Harvest;
    if (Reached(now, NextWaterUntil)) return PotStatus::Water;
    return PotStatus::Default;
}

nlohmann::ordered_json ToWire(const std::vector<GameGardenRequireReq>& require) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& payment : require) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const auto& item : payment.Items)
            items.push_back(nlohmann::ordered_json{{"item_id", item.ItemId}, {"count", item.Count}});
        out.push_back(nlohmann::ordered_json{{"tag", payment.Tag}, {"items", std::move(items)}});
    }
    return out;
}

nlohmann::ordered_json GardenActionRequest(std::int32_t index, const std::string& action, std::int32_t plantId,
                                           const std::vector<GameGardenRequireReq>& require) {
    return nlohmann::ordered_json{{"index", index}, {"action", action}, {"plant_id", plantId}, {"require", ToWire(require)}};
}

nlohmann::ordered_json GardenUpgradeRequest(const std::string& type, std::int32_t index,
                                            const std::vector<GameGardenRequireReq>& require) {
    return nlohmann::ordered_json{{"type", type}, {"index", index}, {"require", ToWire(require)}};
}

nlohmann::ordered_json GardenBuyRequest(std::uint32_t packId, const std::vector<GameGardenRequireReq>& require) {
    return nlohmann::ordered_json{{"pack_id", packId}, {"require", ToWire(require)}};
}

nlohmann::ordered_json DropletSummaryRequest(const std::string& scoreId) {
    return nlohmann::ordered_json{{"score_id", scoreId}};
}

void from_json(const json& j, GameGardenPotJson& v) {
    v.Index = U32(j, "index");
    v.Level = U32(j, "level");
    v.PlantId = U32(j, "plant_id");
    v.PlantAt = Text(j, "plant_at");
    v.NextGainUntil = Text(j, "next_gain_until");
    v.NextWaterUntil = Text(j, "next_water_until");
    v.WaterCount = U32(j, "water_count");
}

void from_json(const json& j, GameGardenItemJson& v) {
    v.ItemId = U32(j, "item_id");
    v.Count = U32(j, "count");
}

void from_json(const json& j, GameGardenRequireJson& v) {
    v.Tag = Text(j, "tag");
    v.Count = U32(j, "count");
}

void from_json(const json& j, GameGarden& v) {
    v.Uid = Text(j, "uid");
    v.Level = U32(j, "level");
    v.Water = Number(j, "water");
    v.WaterLimit = Number(j, "water_limit");
    v.Pots = IdMap<GameGardenPotJson>(j, "pots");
    v.Items = IdMap<GameGardenItemJson>(j, "items");
    v.UserId = OptionalText(j, "user_id");
    v.RespondAt = OptionalText(j, "respond_at");
    v.ValidateUntil = OptionalText(j, "validate_until");
}

void from_json(const json& j, GameGardenItem& v) {
    ReadBase(j, v);
    v.Name = Text(j, "name");
    v.Description = Text(j, "description");
    v.Icon = Text(j, "icon");
    v.Tags = List<std::string>(j, "tags");
    v.Visibility = Flag(j, "visibility");
    v.MaxStack = U32(j, "max_stack");
    v.Category = Text(j, "category");
}

void from_json(const json& j, GameGardenPlant& v) {
    ReadBase(j, v);
    v.Name = Text(j, "name");
    v.Icon = Text(j, "icon");
    v.Tags = List<std::string>(j, "tags");
    v.UnlockLevel = U32(j, "unlock_level");
    v.GrowthTime = U32(j, "growth_time");
    v.GainBase = U32(j, "gain_base");
    v.Require = List<GameGardenRequireJson>(j, "require");
    v.CanPlant = Flag(j, "can_plant");
}

void from_json(const json& j, GameGardenUpgrade& v) {
    ReadBase(j, v);
    v.UnlockLevel = U32(j, "unlock_level");
    v.UnlockIndex = U32(j, "unlock_index");
    v.Category = Text(j, "category");
    v.Require = List<GameGardenRequireJson>(j, "require");
    v.Gift = List<GameGardenItemJson>(j, "gift");
}

void from_json(const json& j, GameGardenShopListRespItem& v) {
    v.Id = U32(j, "id");
    v.Name = Text(j, "name");
    v.Description = Text(j, "description");
    v.Icon = Text(j, "icon");
    v.Requirement = List<GameGardenRequireJson>(j, "requirement");
    v.Goods = List<GameGardenItemJson>(j, "goods");
}

void from_json(const json& j, GameGardenShopListResp& v) { v.Items = List<GameGardenShopListRespItem>(j, "items"); }

void from_json(const json& j, GameGardenPotResp& v) {
    v.PlantId = U32(j, "plant_id");
    v.Count = U32(j, "count");
}

void from_json(const json& j, DropletResultResponse& v) {
    v.DropletGained = Number(j, "droplet_gained");
    v.DropletGainedRandomCoefficient = Number(j, "droplet_gained_random_coefficient");
}

} // namespace Integration
