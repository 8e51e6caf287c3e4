// GardenViews::ItemTest: the developer check of the item popups: the obtained-items popup with
// one to nine random entries of three fixed items, then two simple requirement popups (10 needed
// with 233 held, which can be confirmed, and 500 needed with 233 held, which cannot); the second's
// answer is told in a message box.
#pragma once

#include "src/Inventory/Inventory.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace GardenViews {

struct ItemTest {
    // The fixed items the check shows.
    static const std::vector<std::string>& TestIDs();
    // One to nine entries: a fixed item each, 1 to 19 units, a yield factor from 0 to 5.
    static std::vector<Inventory::ItemArgument> ObtainedEntries(std::mt19937& random);
    // The two requirement lists, in order.
    static std::vector<std::vector<Inventory::ItemArgument>> Requirements();
    // "你的选择：" and the answer ("true" or "false").
    static std::string AnswerText(bool answer);

    using Tell = std::function<void(const std::string& title, const std::string& content)>;
    // Opens the popups one after the other. tell shows the answer (a message box unless given).
    // The items must be in the catalogue (std::out_of_range otherwise).
    static void Run(Tell tell = {});
};

} // namespace GardenViews
