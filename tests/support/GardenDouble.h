// Garden data for the service double: a garden with five pots (one locked, one empty, growing,
// thirsty and ripe plants), eleven items, six plants, the garden and pot upgrades and a shop, all
// scripted as the service answers them. A test peer, not a product.
#pragma once

#include "tests/support/CirrovaDouble.h"

#include <nlohmann/json.hpp>

#include <string>

namespace TestSupport {

struct GardenDoubleData {
    // Dates are relative to the instant "now" given (ISO 8601 texts).
    static nlohmann::json Pots(const std::string& past, const std::string& future) {
        return {{"0", {{"index", 0}, {"level", 1}, {"plant_id", 1}, {"plant_at", past}, {"next_gain_until", future},
                       {"next_water_until", future}, {"water_count", 1}}},
                {"1", {{"index", 1}, {"level", 1}, {"plant_id", 2}, {"plant_at", past}, {"next_gain_until", future},
                       {"next_water_until", past}, {"water_count", 0}}},
                {"2", {{"index", 2}, {"level", 1}, {"plant_id", 3}, {"plant_at", past}, {"next_gain_until", past},
                       {"next_water_until", past}, {"water_count", 2}}},
                {"3", {{"index", 3}, {"level", 1}, {"plant_id", 0}, {"plant_at", past}, {"next_gain_until", past},
                       {"next_water_until", past}, {"water_count", 0}}},
                {"4", {{"index", 4}, {"level", 0}, {"plant_id", 0}, {"plant_at", past}, {"next_gain_until", past},
                       {"next_water_until", past}, {"water_count", 0}}}};
    }
    static nlohmann::json Items() {
        nlohmann::json list = nlohmann::json::object();
        const char* names[] = {"leaf", "stem", "petal", "root", "dew", "pollen", "bark", "moss", "seed", "nectar", "pebble"};
        for (int i = 0; i < 11; ++i) {
            const int id = i + 1;
            list[std::to_string(id)] = {{"id", id},
                                        {"name", std::string("item.name.") + names[i]},
                                        {"description", std::string("item.desc.") + names[i]},
                                        {"icon", std::string("resources:///garden/items/") + names[i] + ".png"},
                                        {"tags", i % 2 == 0 ? nlohmann::json{"stem", names[i]} : nlohmann::json{"function", names[i]}},
                                        {"visibility", id != 11},
                                        {"max_stack", 999},
                                        {"category", "currency"}};
        }
        return {{"list", list}};
    }
    static nlohmann::json Plants() {
        nlohmann::json list = nlohmann::json::object();
        for (int id = 1; id <= 6; ++id)
            list[std::to_string(id)] = {{"id", id},
                                        {"name", "plant.name." + std::to_string(id)},
                                        {"icon", "resources:///garden/plants/plant" + std::to_string(id) + ".png"},
                                        {"tags", {"plant"}},
                                        {"unlock_level", (id + 1) / 2},
                                        {"growth_time", 3600 * id},
                                        {"gain_base", id},
                                        {"require", {{{"tag", "stem"}, {"count", id}}}},
                                        {"can_plant", true}};
        return {{"list", list}};
    }
    static nlohmann::json Upgrades() {
        return {{"list",
                 {{"1", {{"id", 1}, {"unlock_level", 2}, {"unlock_index", 0}, {"category", "garden"},
                         {"require", {{{"tag", "stem"}, {"count", 3}}}}, {"gift", {{{"item_id", 9}, {"count", 2}}}}}},
                  {"2", {{"id", 2}, {"unlock_level", 1}, {"unlock_index", 4}, {"category", "pot"},
                         {"require", {{{"tag", "function"}, {"count", 2}}}}}}}}};
    }
    static nlohmann::json Shop() {
        return {{"items",
                 {{{"id", 11}, {"name", "shop.pack.seeds"}, {"description", "shop.pack.seeds.desc"}, {"icon", "seeds"},
                   {"requirement", {{{"tag", "stem"}, {"count", 2}}}}, {"goods", {{{"item_id", 9}, {"count", 5}}}}},
                  {{"id", 5001}, {"name", "song.redeem"}, {"description", "song"}, {"icon", "song"},
                   {"requirement", {{{"tag", "function"}, {"count", 4}}}}, {"goods", {{{"item_id", 5001}, {"count", 1}}}}}}}};
    }
    static nlohmann::json Garden(const std::string& past, const std::string& future, const std::string& userId) {
        nlohmann::json items = nlohmann::json::object();
        for (int id = 1; id <= 10; ++id) items[std::to_string(id)] = {{"item_id", id}, {"count", id % 4 + 1}};
        return {{"uid", "garden-" + userId}, {"level", 1},       {"water", 42.5},  {"water_limit", 100},
                {"pots", Pots(past, future)},  {"items", items}, {"user_id", userId}};
    }

    // Scripts every garden resource of the double with this data; pot, upgrade and buy succeed.
    static void Script(CirrovaDouble& service, const std::string& past, const std::string& future,
                       const std::string& userId = "u1") {
        service.Script("GET", "/api/v1/game/garden/", DoubleAnswer::Ok(Garden(past, future, userId)));
        service.Script("GET", "/api/v1/game/garden/list", [](const DoubleRequest& request) {
            const std::string type = request.Query.empty() ? std::string() : request.Query.front().second;
            if (type == "item") return DoubleAnswer::Ok(Items());
            if (type == "plant") return DoubleAnswer::Ok(Plants());
            if (type == "upgrade") return DoubleAnswer::Ok(Upgrades());
            return DoubleAnswer::Error(400, "GardenListTypeError", "unknown list type");
        });
        service.Script("POST", "/api/v1/game/garden/pot", DoubleAnswer::Ok({{"plant_id", 3}, {"count", 4}}));
        service.Script("POST", "/api/v1/game/garden/upgrade", DoubleAnswer::Ok({{"code", 0}, {"message", ""}}));
        service.Script("POST", "/api/v1/game/garden/buy", DoubleAnswer::Ok({{"code", 0}, {"message", ""}}));
        service.Script("GET", "/api/v1/game/garden/shop", DoubleAnswer::Ok(Shop()));
        service.Script("POST", "/api/v1/game/garden/checkout",
                       DoubleAnswer::Ok({{"droplet_gained", 1.25}, {"droplet_gained_random_coefficient", 1.1}}));
    }
};

} // namespace TestSupport
