// GardenViews::ItemTest: its popups, chained through their answers.
#include "src/GardenViews/ItemTest.h"

#include "src/GardenViews/GardenPopups.h"
#include "src/GardenViews/SimpleItemReqUI.h"
#include "src/UI/MessageBox.h"

#include "engine/core/Log.h"

namespace GardenViews {

// Puts the item popups on screen one after another with made-up data, so their look and answers
// can be checked by hand. Run draws the obtained entries, builds the two requirement lists and
// opens the first popup; each popup's callback then opens the next. The first requirement answer
// is logged and does not change the path, while the second is also passed to tell.
const std::vector<std::string>& ItemTest::TestIDs() {
    static const std::vector<std::string> ids{"item1", "item2", "item3"};
    return ids;
}

std::vector<Inventory::ItemArgument> ItemTest::ObtainedEntries(std::mt19937& random) {
    // Both ends of an integer distribution can be drawn, hence the minus one: three ids give
    // indices 0 to 2. An id may come up more than once in a list.
    std::uniform_int_distribution<int> entries(1, 9), item(0, static_cast<int>(TestIDs().size()) - 1), count(1, 19);
    std::uniform_real_distribution<float> factor(0, 5);
    std::vector<Inventory::ItemArgument> list;
    for (int i = entries(random); i > 0; --i)
        list.push_back(Inventory::ItemArgument::Create(Inventory::Item{TestIDs()[static_cast<std::size_t>(item(random))],
                                                                       count(random)},
                                                       factor(random)));
    return list;
}

std::vector<std::vector<Inventory::ItemArgument>> ItemTest::Requirements() {
    return {{Inventory::ItemArgument::Create(Inventory::ItemRequirementByID{TestIDs()[0], 10, 233})},
            {Inventory::ItemArgument::Create(Inventory::ItemRequirementByID{TestIDs()[1], 500, 233})}};
}

std::string ItemTest::AnswerText(bool answer) { return std::string("你的选择：") + (answer ? "true" : "false"); }

void ItemTest::Run(Tell tell) {
    if (!tell)
        tell = [](const std::string& title, const std::string& content) { UI::MessageBox::Show(title, content); };
    std::mt19937 random{std::random_device{}()};
    const auto obtained = ObtainedEntries(random);
    const auto requirements = Requirements();
    // The callbacks run after Run has returned, so they hold copies of the lists and of tell,
    // never references to its locals.
    ItemObtainUI::Open(obtained, [requirements, tell] {
        SimpleItemReqUI::Open(requirements[0], [requirements, tell](bool first) {
            Engine::Log::Info("[Garden] item test: first answer {}", first);
            SimpleItemReqUI::Open(requirements[1], [tell](bool second) {
                Engine::Log::Info("[Garden] item test: second answer {}", second);
                tell("OK", AnswerText(second));
            });
        });
    });
}

} // namespace GardenViews
