// Garden data for the service double: a garden with five pots (one locked, one empty, growing,
// thirsty and ripe plants), eleven items, six plants, the garden and pot upgrades and a shop, all
// scripted as the service answers them. A test peer, not a product.
#pragma once

#include "tests/support/CirrovaDouble.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

// Builds garden JSON and scripts it onto a CirrovaDouble in two ways. GardenDoubleData holds no
// state: its builders make the JSON and Script registers fixed answers, so a post there never
// changes what a later GET returns. LiveGardenDouble starts from the same garden but keeps it in
// garden_; its pot, upgrade and checkout handlers edit that copy under mutex_, and the next garden
// GET shows the result. Those handlers capture the LiveGardenDouble itself, so it must outlive the
// service's last request.
struct GardenDoubleData {
    // Dates are relative to the instant "now" given (ISO 8601 texts).
    static nlohmann::json Pots(const std::string& past, const std::string& future) {
        // The two times and plant_id decide each pot's state. Pot 0 has both times ahead, pot 1
        // only its water time behind, pot 2 both behind, pot 3 has level 1 but plant_id 0, and pot
        // 4 has level 0. The states hold only if past lies before the reader's clock and future
        // after it. Each key is the pot's index as text, which LiveGardenDouble relies on to find
        // a pot.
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
    // Odd ids carry the tag "stem" and even ids "function", each followed by the item's own name.
    // Item 2 is named "stem", so its tags are "function" and "stem" and it matches a search for
    // either. Item 11 is the one with visibility false.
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
    // The integer division unlocks plants in pairs: ids 1 and 2 at level 1, 3 and 4 at level 2, 5
    // and 6 at level 3. Growth time, gain and the number of "stem" items required all rise with
    // the id.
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
    // Requirements here name a tag and a count, not items; a post to LiveGardenDouble must name
    // the actual items it pays with. Upgrade 2 has unlock_index 4, the index of the pot that Pots
    // leaves at level 0.
    static nlohmann::json Upgrades() {
        return {{"list",
                 {{"1", {{"id", 1}, {"unlock_level", 2}, {"unlock_index", 0}, {"category", "garden"},
                         {"require", {{{"tag", "stem"}, {"count", 3}}}}, {"gift", {{{"item_id", 9}, {"count", 2}}}}}},
                  {"2", {{"id", 2}, {"unlock_level", 1}, {"unlock_index", 4}, {"category", "pot"},
                         {"require", {{{"tag", "function"}, {"count", 2}}}}}}}}};
    }
    // An entry's own id need not be the item it sells: entry 11 hands out five of item 9, while
    // entry 5001 hands out one of item 5001. The price key is "requirement" here, but "require" in
    // plants and upgrades.
    static nlohmann::json Shop() {
        return {{"items",
                 {{{"id", 11}, {"name", "shop.pack.seeds"}, {"description", "shop.pack.seeds.desc"}, {"icon", "seeds"},
                   {"requirement", {{{"tag", "stem"}, {"count", 2}}}}, {"goods", {{{"item_id", 9}, {"count", 5}}}}},
                  {{"id", 5001}, {"name", "song.redeem"}, {"description", "song"}, {"icon", "song"},
                   {"requirement", {{{"tag", "function"}, {"count", 4}}}}, {"goods", {{{"item_id", 5001}, {"count", 1}}}}}}}};
    }
    static nlohmann::json Garden(const std::string& past, const std::string& future, const std::string& userId) {
        nlohmann::json items = nlohmann::json::object();
        // Counts cycle through 2, 3, 4, 1: item 1 has 2, item 3 has 4, item 4 has 1 and item 9 has
        // 2. Item 11 is left out, so the garden has no entry for it.
        for (int id = 1; id <= 10; ++id) items[std::to_string(id)] = {{"item_id", id}, {"count", id % 4 + 1}};
        return {{"uid", "garden-" + userId}, {"level", 1},       {"water", 42.5},  {"water_limit", 100},
                {"pots", Pots(past, future)},  {"items", items}, {"user_id", userId}};
    }

    // Scripts every garden resource of the double with this data; pot, upgrade and buy succeed.
    static void Script(CirrovaDouble& service, const std::string& past, const std::string& future,
                       const std::string& userId = "u1") {
        service.Script("GET", "/api/v1/game/garden/", DoubleAnswer::Ok(Garden(past, future, userId)));
        // The value of the first query parameter picks the list, whatever that parameter is
        // called. A request without a query gives an empty type and gets the 400 answer.
        service.Script("GET", "/api/v1/game/garden/list", [](const DoubleRequest& request) {
            const std::string type = request.Query.empty() ? std::string() : request.Query.front().second;
            if (type == "item") return DoubleAnswer::Ok(Items());
            if (type == "plant") return DoubleAnswer::Ok(Plants());
            if (type == "upgrade") return DoubleAnswer::Ok(Upgrades());
            return DoubleAnswer::Error(400, "GardenListTypeError", "unknown list type");
        });
        // The same answer comes back for every pot action, whatever the body asks.
        service.Script("POST", "/api/v1/game/garden/pot", DoubleAnswer::Ok({{"plant_id", 3}, {"count", 4}}));
        service.Script("POST", "/api/v1/game/garden/upgrade", DoubleAnswer::Ok({{"code", 0}, {"message", ""}}));
        service.Script("POST", "/api/v1/game/garden/buy", DoubleAnswer::Ok({{"code", 0}, {"message", ""}}));
        service.Script("GET", "/api/v1/game/garden/shop", DoubleAnswer::Ok(Shop()));
        service.Script("POST", "/api/v1/game/garden/checkout",
                       DoubleAnswer::Ok({{"droplet_gained", 1.25}, {"droplet_gained_random_coefficient", 1.1}}));
    }
};

// A garden that remembers what the player did: watering spends a droplet and moves the pot's water
// time on, planting spends the paid items and starts the plant, harvesting gives the plant's
// item and empties the pot, activating opens the pot, the level-up raises the level and gives its
// gifts. Fail makes the next pot action answer with a service error.
class LiveGardenDouble {
public:
    // Icons as the game's content names them.
    static nlohmann::json ContentItems() {
        // Items returns a fresh value, so these edits leave the data that GardenDoubleData::Script
        // serves as it was.
        nlohmann::json items = GardenDoubleData::Items();
        for (auto& [key, item] : items["list"].items()) {
            const std::string name = item["name"].get<std::string>().substr(std::string("item.name.").size());
            item["icon"] = "resources:///Garden/Items/" + name;
        }
        // Leaf and dew are the item forms of plants 1 and 5 (unlocked at garden levels 1 and 3):
        // their descriptions have a where-to-obtain tip.
        items["list"]["1"]["category"] = "plant";
        items["list"]["5"]["category"] = "plant";
        return items;
    }
    static nlohmann::json ContentPlants() {
        nlohmann::json plants = GardenDoubleData::Plants();
        for (auto& [key, plant] : plants["list"].items())
            plant["icon"] = "resources:///Garden/Plants/plant" + key;
        return plants;
    }
    // The pot placeholder and the harvest items of the plants, with the catalogue's items.
    static nlohmann::json CatalogueItems() {
        nlohmann::json items = ContentItems();
        // Tags are given as json::array() because a bare {} would not make an empty list.
        items["list"]["4002"] = {{"id", 4002}, {"name", "garden.pot.empty"}, {"description", ""},
                                 {"icon", "resources:///Garden/Pot"}, {"tags", nlohmann::json::array()},
                                 {"visibility", false}, {"max_stack", 0}, {"category", "placeholder"}};
        return items;
    }

    // The fixed "+00:00" is right only because gmtime_r breaks the time down in UTC. It fills the
    // caller's own struct, so handlers on different threads do not share a buffer. The text has 25
    // characters and fits the 32 byte buffer with its terminator.
    static std::string Iso(std::chrono::system_clock::time_point at) {
        const std::time_t t = std::chrono::system_clock::to_time_t(at);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &tm);
        return text;
    }

    explicit LiveGardenDouble(CirrovaDouble& service) {
        const auto now = std::chrono::system_clock::now();
        past_ = Iso(now - std::chrono::hours(1));
        future_ = Iso(now + std::chrono::hours(5));
        // Filled before any handler is scripted, so that no request can find the garden empty.
        garden_ = GardenDoubleData::Garden(past_, future_, "u1");
        service.Script("GET", "/api/v1/game/garden/", [this](const DoubleRequest&) {
            std::lock_guard lock(mutex_);
            return DoubleAnswer::Ok(garden_);
        });
        // Needs no lock or capture: the lists are rebuilt for each request and do not depend on
        // what the player did.
        service.Script("GET", "/api/v1/game/garden/list", [](const DoubleRequest& request) {
            const std::string type = request.Query.empty() ? std::string() : request.Query.front().second;
            if (type == "item") return DoubleAnswer::Ok(CatalogueItems());
            if (type == "plant") return DoubleAnswer::Ok(ContentPlants());
            if (type == "upgrade") return DoubleAnswer::Ok(GardenDoubleData::Upgrades());
            return DoubleAnswer::Error(400, "GardenListTypeError", "unknown list type");
        });
        // Pot, Upgrade and Checkout take mutex_ themselves. Locking in these lambdas too would
        // deadlock, as std::mutex is not recursive.
        service.Script("POST", "/api/v1/game/garden/pot", [this](const DoubleRequest& request) { return Pot(request); });
        service.Script("POST", "/api/v1/game/garden/upgrade",
                       [this](const DoubleRequest& request) { return Upgrade(request); });
        service.Script("GET", "/api/v1/game/garden/shop", DoubleAnswer::Ok(GardenDoubleData::Shop()));
        service.Script("POST", "/api/v1/game/garden/checkout",
                       [this](const DoubleRequest& request) { return Checkout(request); });
    }

    // What a checkout grants: droplets (added to the garden's balance, up to its cap) and the
    // random coefficient.
    static constexpr double CheckoutGained = 1.25;
    // Only reported in the answer: Checkout adds 1.25 to the water, not 1.25 times 1.1.
    static constexpr double CheckoutRandom = 1.1;

    // Sets a flag that the next pot post clears, so two calls before one post still fail just that
    // post. Upgrades and checkouts do not look at it.
    void FailNextPotAction() {
        std::lock_guard lock(mutex_);
        fail_ = true;
    }
    // Returns a copy, so a test can inspect it while further requests change the garden.
    nlohmann::json Garden() const {
        std::lock_guard lock(mutex_);
        return garden_;
    }
    // The bodies of the checkout posts, in order.
    std::vector<nlohmann::json> Checkouts() const {
        std::lock_guard lock(mutex_);
        return checkouts_;
    }
    // The bodies of the pot and upgrade posts, in order.
    std::vector<nlohmann::json> Posts() const {
        // Includes pot posts that were answered with the scripted failure, since Pot records the
        // body first.
        std::lock_guard lock(mutex_);
        return posts_;
    }

private:
    // Expects a list of entries that each hold an "items" list of item_id and count. The caller
    // must hold mutex_. Each item must already have an entry in the garden, because reading a
    // count from a new, null entry throws. Spending 2 of item 3 at the start takes it from 4 to 2.
    void Spend(const nlohmann::json& require) {
        for (const auto& entry : require)
            for (const auto& item : entry["items"]) {
                auto& owned = garden_["items"][std::to_string(item["item_id"].get<int>())];
                owned["count"] = owned["count"].get<int>() - item["count"].get<int>();
            }
    }
    void Give(int itemId, int count) {
        auto& items = garden_["items"];
        const std::string key = std::to_string(itemId);
        // An item not owned yet starts at 0; without this entry the read of its count below would
        // throw on null.
        if (!items.contains(key)) items[key] = {{"item_id", itemId}, {"count", 0}};
        items[key]["count"] = items[key]["count"].get<int>() + count;
    }

    // The body's "action" selects the work, not the HTTP method, which is POST for all of them:
    // "patch" waters, "post" plants and "get" harvests.
    DoubleAnswer Pot(const DoubleRequest& request) {
        std::lock_guard lock(mutex_);
        const auto body = nlohmann::json::parse(request.Body);
        posts_.push_back(body);
        // The failure is used up here, before the garden is touched, so a retry of the same post
        // runs against an unchanged garden.
        if (fail_) {
            fail_ = false;
            return DoubleAnswer::Error(500, "GardenPotBusy", "the pot is busy");
        }
        // The index must be 0 to 4, as operator[] would add an entry for an unknown key. The
        // reference stays good through Spend and Give, which change only the items.
        auto& pot = garden_["pots"][std::to_string(body["index"].get<int>())];
        const std::string action = body["action"];
        const auto now = std::chrono::system_clock::now();
        if (action == "patch") {
            // One watering costs 1, so the first takes the water from 42.5 to 41.5. The harvest
            // time is left alone.
            garden_["water"] = garden_["water"].get<double>() - 1;
            pot["water_count"] = pot["water_count"].get<int>() + 1;
            pot["next_water_until"] = Iso(now + std::chrono::hours(2));
            return DoubleAnswer::Ok(nlohmann::json::object());
        }
        if (action == "post") {
            Spend(body["require"]);
            pot["plant_id"] = body["plant_id"];
            pot["plant_at"] = Iso(now);
            // The water time comes before the harvest time, so a new plant turns thirsty before it
            // is ripe. Both spans are the same for every plant, whatever growth_time the catalogue
            // gives.
            pot["next_water_until"] = Iso(now + std::chrono::hours(1));
            pot["next_gain_until"] = Iso(now + std::chrono::hours(4));
            return DoubleAnswer::Ok(nlohmann::json::object());
        }
        if (action == "get") {
            // Read before plant_id is cleared, since the gift and the answer both need it. The
            // harvested item has the plant's own id, and the count is twice that id: pot 2 with
            // plant 3 gives 6 of item 3, from 4 to 10. The harvest time is not consulted, so a
            // test need not wait.
            const int plant = pot["plant_id"];
            const int count = plant * 2;
            Give(plant, count);
            pot["plant_id"] = 0;
            return DoubleAnswer::Ok({{"plant_id", plant}, {"count", count}});
        }
        // Actions other than the three above end here. Only plant_id is written; a pot's level is
        // set in Upgrade.
        pot["plant_id"] = 0;
        return DoubleAnswer::Ok(nlohmann::json::object());
    }

    DoubleAnswer Checkout(const DoubleRequest& request) {
        std::lock_guard lock(mutex_);
        // With exceptions turned off, a body that is not JSON is recorded as a discarded value
        // instead of throwing, so each checkout leaves one entry.
        checkouts_.push_back(nlohmann::json::parse(request.Body, nullptr, false));
        // The limit is stored as an integer, so both sides are read as double for std::min. From
        // 42.5 the water goes to 43.75, and from 99.5 it stops at 100, while the answer still
        // reports 1.25.
        garden_["water"] = std::min(garden_["water"].get<double>() + CheckoutGained, garden_["water_limit"].get<double>());
        return DoubleAnswer::Ok({{"droplet_gained", CheckoutGained}, {"droplet_gained_random_coefficient", CheckoutRandom}});
    }

    DoubleAnswer Upgrade(const DoubleRequest& request) {
        std::lock_guard lock(mutex_);
        const auto body = nlohmann::json::parse(request.Body);
        posts_.push_back(body);
        // Payment is taken the same way for both kinds of upgrade, before the type is looked at.
        Spend(body["require"]);
        if (body["type"] == "pot") {
            garden_["pots"][std::to_string(body["index"].get<int>())]["level"] = 1;
        } else {
            // Any type other than "pot" raises the garden's level. The two of item 9 repeat the
            // gift of upgrade 1 in Upgrades, so a change to one needs the other; the first
            // level-up takes item 9 from 2 to 4.
            garden_["level"] = garden_["level"].get<int>() + 1;
            Give(9, 2);
        }
        return DoubleAnswer::Ok({{"code", 0}, {"message", ""}});
    }

    // Guards garden_, posts_, checkouts_ and fail_, which handlers and the test may touch from
    // different threads. It is mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::string past_, future_;
    nlohmann::json garden_;
    std::vector<nlohmann::json> posts_;
    std::vector<nlohmann::json> checkouts_;
    bool fail_ = false;
};

} // namespace TestSupport
