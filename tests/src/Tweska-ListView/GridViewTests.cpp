// Tests of the grid proxy, the nested grid row and the content size fitter.
#include "ListViewSupport.h"

#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "src/Tweska/BuiltinUI/VexGridViewProxy.h"
#include "src/Tweska/BuiltinUI/VexSubGridView.h"
#include "src/Tweska/Core/VexContentSizeFitter.h"

#include <string>
#include <vector>

namespace ListViewTest {
namespace {

using Tweska::BuiltinUI::VexGridViewProxy;
using Tweska::Core::VexListView;

using Grid = std::vector<std::vector<std::string>>;

// The proxy holds its rows by pointer. Copying them out by value lets a test compare the whole
// grid with a literal using ==.
Grid Shape(const VexGridViewProxy<std::string>& proxy) {
    Grid out;
    for (const auto& row : proxy.Rows())
        out.push_back(*row);
    return out;
}

// Gives each test a fresh outer list without items. The proxies under test fill it, one outer item
// per grid row.
class GridView : public ListFixture {
protected:
    VexListView* outer_ = nullptr;
    void SetUp() override {
        // The base set-up has to come first, since it starts the engine and registers the row
        // template that MakeList uses.
        ListFixture::SetUp();
        outer_ = MakeList({1920, 1080}, 0);
    }
};

// Seven items cut by three give rows of 3, 3 and 1. Cut again by four they give 4 and 3, so the
// outer list must shrink from three items to two.
TEST_F(GridView, SetCutsRowsAndColumnCountRecuts) {
    VexGridViewProxy<std::string> proxy(*outer_, 3);
    proxy.Set({"a", "b", "c", "d", "e", "f", "g"});
    EXPECT_EQ(Shape(proxy), (Grid{{"a", "b", "c"}, {"d", "e", "f"}, {"g"}}));
    EXPECT_EQ(outer_->Items().size(), 3u);
    proxy.SetColumnCount(4);
    EXPECT_EQ(Shape(proxy), (Grid{{"a", "b", "c", "d"}, {"e", "f", "g"}}));
    EXPECT_EQ(outer_->Items().size(), 2u);
    // Compares addresses, not contents: the outer item has to hold the very vector the proxy
    // edits, so that a later change to the row needs no new outer item.
    EXPECT_EQ(outer_->Items()[1].Get<std::vector<std::string>>(), proxy.Rows()[1].get())
        << "the outer item is the row list itself";
}

// Removing "b" pulls "d" up into the first row and "g" into the second, leaving "h" alone in the
// third. Removing "f" leaves the first row as it was, and "z" is not in the grid, so nothing
// moves.
TEST_F(GridView, RemoveShiftsLaterItemsBack) {
    struct Case {
        std::string removed;
        Grid expected;
    };
    const Case cases[] = {
        {"b", {{"a", "c", "d"}, {"e", "f", "g"}, {"h"}}},
        {"h", {{"a", "b", "c"}, {"d", "e", "f"}, {"g"}}},
        {"f", {{"a", "b", "c"}, {"d", "e", "g"}, {"h"}}},
        {"z", {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h"}}},
    };
    for (const Case& c : cases) {
        // The cases share one outer list. Set has to replace what the case before left there, or
        // the count of 3 below would grow.
        VexGridViewProxy<std::string> proxy(*outer_, 3);
        proxy.Set({"a", "b", "c", "d", "e", "f", "g", "h"});
        proxy.Remove(c.removed);
        EXPECT_EQ(Shape(proxy), c.expected) << c.removed;
        EXPECT_EQ(outer_->Items().size(), 3u) << "the outer list is not told";
    }
}

// With one column, removing "a" moves "b" into the first row and leaves the second empty. Emptied
// rows stay in the grid, so the last Remove has to search rows that hold nothing.
TEST_F(GridView, RemovingFromRowsThatEmptiedDoesNotFail) {
    VexGridViewProxy<std::string> proxy(*outer_, 1);
    proxy.Set({"a", "b"});
    proxy.Remove("a");
    proxy.Remove("b");
    EXPECT_EQ(Shape(proxy), (Grid{{}, {}}));
    proxy.Remove("a");
    EXPECT_EQ(Shape(proxy), (Grid{{}, {}}));
}

// "c" fills the short row, so the outer count stays at 1. "d" finds that row full and starts a
// second one, which also adds an outer item.
TEST_F(GridView, AddGrowsAShortLastRowOrStartsANewOne) {
    VexGridViewProxy<std::string> proxy(*outer_, 3);
    proxy.Set({"a", "b"});
    proxy.Add("c");
    EXPECT_EQ(Shape(proxy), (Grid{{"a", "b", "c"}}));
    EXPECT_EQ(outer_->Items().size(), 1u);
    proxy.Add("d");
    EXPECT_EQ(Shape(proxy), (Grid{{"a", "b", "c"}, {"d"}}));
    EXPECT_EQ(outer_->Items().size(), 2u);
    // Add also has to work on a proxy that was never given items through Set, where there is no
    // last row to look at.
    VexGridViewProxy<std::string> empty(*outer_, 2);
    empty.Add("x");
    EXPECT_EQ(Shape(empty), (Grid{{"x"}}));
}

// The constructor and SetColumnCount refuse the same values. The setter must check before it
// recuts, since the old count and the old rows have to survive the exception.
TEST_F(GridView, ColumnCountBelowOneIsRefused) {
    for (int columns : {0, -3}) {
        EXPECT_THROW(VexGridViewProxy<std::string>(*outer_, columns), std::invalid_argument) << columns;
        VexGridViewProxy<std::string> proxy(*outer_, 2);
        proxy.Set({"a", "b", "c"});
        EXPECT_THROW(proxy.SetColumnCount(columns), std::invalid_argument) << columns;
        EXPECT_EQ(proxy.ColumnCount(), 2);
        EXPECT_EQ(Shape(proxy), (Grid{{"a", "b"}, {"c"}})) << "nothing changed";
    }
}

// A grid row whose nested list shows its items; events go to the outer list.
TEST_F(GridView, SubGridRowFillsItsNestedListAndForwardsScrolling) {
    Engine::Templates::Register(
        "Tests/GridRow",
        [](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({0, 1});
            rect->SetSizeDelta({1920, 100});
            root.AddComponent<Tweska::BuiltinUI::VexSubGridView>();
        },
        true);
    auto* go = Engine::GameObject::CreateUI("Outer");
    go->GetRectTransform()->SetSizeDelta({1920, 1080});
    auto* outer = go->AddComponent<VexListView>();
    outer->SetItemTemplate("Tests/GridRow");
    // Set up by hand at this point so that the pooled rows exist for the loop below, before the
    // proxy brings any data.
    outer->SetUp();
    auto* subObject = Engine::GameObject::CreateUI("Sub");
    subObject->GetRectTransform()->SetSizeDelta({1000, 100});
    auto* sub = subObject->AddComponent<VexListView>();
    sub->SetVertical(false);
    sub->SetItemTemplate(RowTemplate);
    // The rows share a single nested list, so what it shows depends on which row was bound last.
    // That is why the test binds one row itself before it looks at the content. The casts hold
    // because the template adds a VexSubGridView.
    for (auto* row : outer->GetDisplayingItems()) {
        auto* grid = static_cast<Tweska::BuiltinUI::VexSubGridView*>(row);
        grid->SetSubListView(sub);
        grid->SetMixedListView(outer);
    }
    VexGridViewProxy<int> proxy(*outer, 4);
    std::vector<int> items(40);
    for (int i = 0; i < 40; ++i)
        items[std::size_t(i)] = i;
    proxy.Set(items);
    Engine::Application::Step();

    auto* first = static_cast<Tweska::BuiltinUI::VexSubGridView*>(outer->RowOf(0));
    ASSERT_NE(first, nullptr);
    // 40 items in four columns make ten rows. Row 2 starts at item 2 * 4 = 8 and ends at 11.
    first->SetBinding(outer->Items()[2]);
    ASSERT_EQ(sub->Items().size(), 4u);
    EXPECT_EQ(*sub->Items()[0].Get<int>(), 8);
    EXPECT_EQ(*sub->Items()[3].Get<int>(), 11);

    // A delta of -1 asks for a step forward. The outer list has 1000 of content in a view of 1080,
    // so its target cannot leave 0, and the nested list must not take the event instead.
    auto wheel = Pointer({0, 0});
    wheel.ScrollDelta = {0, -1};
    first->OnScroll(wheel);
    EXPECT_FLOAT_EQ(outer->IntendingPosition(), 0.0f) << "10 rows of 100 fit: the target is clamped to 0";
    EXPECT_FLOAT_EQ(sub->IntendingPosition(), sub->Position()) << "the nested list does not scroll";
}

// The second number caps the preferred width: 500 under a cap of 300 gives 300, while 200 stays
// 200. A cap of 0 means no cap, so 500 stays 500.
TEST_F(GridView, ContentSizeFitterCapsThePreferredSize) {
    struct Case {
        float preferred, splitBy, expected;
    };
    const Case cases[] = {{500, 300, 300}, {200, 300, 200}, {500, 0, 500}};
    for (const Case& c : cases) {
        auto* go = Engine::GameObject::CreateUI("Fitted");
        // The starting size of 10 matches none of the expected widths, so a fitter that did
        // nothing would fail, and the height can be seen to stay put.
        go->GetRectTransform()->SetSizeDelta({10, 10});
        go->AddComponent<Engine::LayoutElement>()->SetPreferredWidth(c.preferred);
        auto* fitter = go->AddComponent<Tweska::Core::VexContentSizeFitter>();
        fitter->SetHorizontalFit({true, c.splitBy});
        // Lays out at once, so the sizes can be read without running a frame.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(go->GetRectTransform());
        EXPECT_FLOAT_EQ(go->GetRectTransform()->GetRect().width, c.expected)
            << c.preferred << " " << c.splitBy;
        EXPECT_FLOAT_EQ(go->GetRectTransform()->GetRect().height, 10.0f) << "the other axis is not fitted";
        Engine::Object::DestroyImmediate(go);
    }
}

} // namespace
} // namespace ListViewTest
