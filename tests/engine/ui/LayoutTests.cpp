// Tests of layout: horizontal, vertical and grid groups for a table of configurations, content
// size fitters, layout element priorities, aspect ratio fitters and when layouts are rebuilt.
#include "UITestSupport.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Engine {
namespace {

using UITest::Near;

// A child of a group: its own size (used when the group does not control it) and, optionally,
// layout sizes given by a LayoutElement (-1 leaves one unset).
struct ChildShape {
    // Without a LayoutElement this is the only size given to the child. Shapes left at the default
    // make 10 by 10 rectangles, as in the grid cases, where the cell size has to replace them.
    Vector2 size{10, 10};
    float minW = -1, prefW = -1, flexW = -1;
    float minH = -1, prefH = -1, flexH = -1;
    bool ignore = false;
    bool inactive = false;
};

// Where a child ended up: x from the container's left edge, y from its top edge, and its size.
struct Placed {
    // y grows downwards here, unlike the rectangle's own space, so the expected values in the
    // tables read from the top of the container.
    float x, y, w, h;
};

// Fixture that gives each test a fresh canvas, helpers to build a container with children, and a
// way to read back where the children landed. The helpers take plain tables of shapes and places,
// so a test can state a configuration and its result side by side.
class LayoutTest : public UITest::UIFixture {
protected:
    // The base set-up runs first, because MakeCanvas is used on the fixture it has prepared.
    void SetUp() override {
        UIFixture::SetUp();
        canvas_ = MakeCanvas("Canvas");
    }

    // Each call makes another container on the same canvas. The table tests destroy theirs at the
    // end of every case, so no earlier container is left beside the next one.
    RectTransform* Container(Vector2 size) {
        RectTransform* rt = MakeRect("Container", canvas_->GetTransform(), {0, 0}, size);
        return rt;
    }

    // Returns the rectangles in the order of the shapes, including ignored and inactive ones, so
    // index i in the result matches index i in an expected list.
    std::vector<RectTransform*> AddChildren(RectTransform* container, const std::vector<ChildShape>& shapes) {
        std::vector<RectTransform*> out;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const ChildShape& s = shapes[i];
            RectTransform* rt = MakeRect("Child " + std::to_string(i), container, {0, 0}, s.size);
            // A LayoutElement is added only when the shape sets something. Zero counts as set,
            // since the unset value is -1. A shape with just a size therefore stays a bare
            // rectangle that offers no layout sizes of its own.
            if (s.minW >= 0 || s.prefW >= 0 || s.flexW >= 0 || s.minH >= 0 || s.prefH >= 0 || s.flexH >= 0 ||
                s.ignore) {
                auto* e = rt->GetGameObject()->AddComponent<LayoutElement>();
                // The six sizes are passed on as they are, so a -1 in the shape reaches the
                // element as an unset value rather than as a size of zero.
                e->SetMinWidth(s.minW);
                e->SetPreferredWidth(s.prefW);
                e->SetFlexibleWidth(s.flexW);
                e->SetMinHeight(s.minH);
                e->SetPreferredHeight(s.prefH);
                e->SetFlexibleHeight(s.flexH);
                e->SetIgnoreLayout(s.ignore);
            }
            // The child is switched off after its element is filled in and is still returned,
            // which keeps the indexes lined up with the expected list.
            if (s.inactive)
                rt->GetGameObject()->SetActive(false);
            out.push_back(rt);
        }
        return out;
    }

    // Measures in the container's local space, so the scale of the canvas cancels out. Corner 0 is
    // the lower left and corner 2 the upper right. Local coordinates count from the pivot, hence
    // the subtraction of the container's own edges: with a centred pivot, a 400 by 300 container
    // has XMin -200 and YMax 150, so a child whose left edge is at -190 and top at 145 reads as x
    // 10, y 5.
    static Placed PlacedIn(const RectTransform* container, const RectTransform* child) {
        const auto corners = child->GetWorldCorners();
        const Vector3 lo = container->InverseTransformPoint(corners[0]);
        const Vector3 hi = container->InverseTransformPoint(corners[2]);
        const Rect c = container->GetRect();
        return {lo.x - c.XMin(), c.YMax() - hi.y, hi.x - lo.x, hi.y - lo.y};
    }

    static void ExpectPlaced(const RectTransform* container, const std::vector<RectTransform*>& children,
                             const std::vector<std::optional<Placed>>& expected) {
        // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
        // goes on and still reaches its clean-up.
        ASSERT_EQ(children.size(), expected.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            // An empty entry means the place is not checked, used for children that the group
            // leaves out.
            if (!expected[i])
                continue;
            const Placed p = PlacedIn(container, children[i]);
            const Placed& e = *expected[i];
            EXPECT_TRUE(Near({p.x, p.y}, {e.x, e.y}, 0.01f)) << "position of child " << i;
            EXPECT_TRUE(Near({p.w, p.h}, {e.w, e.h}, 0.01f)) << "size of child " << i;
        }
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(LayoutTest, RowsAndColumnsPlaceChildrenForEachConfiguration) {
    struct Case {
        const char* what;
        bool vertical;
        Vector2 container;
        RectOffset padding;
        float spacing;
        TextAnchor alignment;
        // Whether the group sets the children's size on each axis, whether it stretches them on
        // each axis, and whether it places them in reverse. The rows below are positional, so five
        // booleans follow the alignment in this order.
        bool controlW, controlH, expandW, expandH, reverse;
        std::vector<ChildShape> children;
        // One entry per child, in the same order; std::nullopt skips a child.
        std::vector<std::optional<Placed>> expected;
    };
    // The first two values are the horizontal sides and the last two the vertical ones. In a 400
    // by 300 container this leaves an area of 380 by 290 starting at 10, 5.
    const RectOffset pad{10, 10, 5, 5};
    // Centred row: the content is 50 + 5 + 100 = 155 wide, so 225 of the 380 is free and the first
    // child starts at 10 + 112.5 = 122.5. Flexible widths: the same 225 splits 1 to 3 into 56.25
    // and 168.75, giving 106.25 and 268.75. With force expand each child gets 112.5. Between
    // minimum and preferred: 400 lies halfway from 200 to 600, so each child is 200 wide. At 150
    // the children stay at 100 each and run past the container.
    const Case cases[] = {
        {"row at preferred sizes",
         false,
         {400, 300},
         pad,
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{.prefW = 50, .prefH = 20}, {.prefW = 100, .prefH = 40}},
         {Placed{10, 5, 50, 20}, Placed{65, 5, 100, 40}}},
        {"row centred both ways",
         false,
         {400, 300},
         pad,
         5,
         TextAnchor::MiddleCenter,
         true,
         true,
         false,
         false,
         false,
         {{.prefW = 50, .prefH = 20}, {.prefW = 100, .prefH = 40}},
         {Placed{122.5f, 140, 50, 20}, Placed{177.5f, 130, 100, 40}}},
        {"row lower right",
         false,
         {400, 300},
         pad,
         5,
         TextAnchor::LowerRight,
         true,
         true,
         false,
         false,
         false,
         {{.prefW = 50, .prefH = 20}, {.prefW = 100, .prefH = 40}},
         {Placed{235, 275, 50, 20}, Placed{290, 255, 100, 40}}},
        {"flexible widths share the space left",
         false,
         {400, 300},
         pad,
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{.prefW = 50, .flexW = 1, .prefH = 20}, {.prefW = 100, .flexW = 3, .prefH = 20}},
         {Placed{10, 5, 106.25f, 20}, Placed{121.25f, 5, 268.75f, 20}}},
        {"force expand counts everyone as flexible",
         false,
         {400, 300},
         pad,
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         false,
         false,
         {{.prefW = 50, .prefH = 20}, {.prefW = 100, .prefH = 20}},
         {Placed{10, 5, 162.5f, 20}, Placed{177.5f, 5, 212.5f, 20}}},
        {"flexible height fills across the row",
         false,
         {400, 300},
         pad,
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{.prefW = 50, .prefH = 20, .flexH = 1}},
         {Placed{10, 5, 50, 290}}},
        {"between minimum and preferred in proportion",
         false,
         {400, 300},
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{.minW = 100, .prefW = 300, .prefH = 10}, {.minW = 100, .prefW = 300, .prefH = 10}},
         {Placed{0, 0, 200, 10}, Placed{200, 0, 200, 10}}},
        {"never below the minimum",
         false,
         {150, 300},
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{.minW = 100, .prefW = 300, .prefH = 10}, {.minW = 100, .prefW = 300, .prefH = 10}},
         {Placed{0, 0, 100, 10}, Placed{100, 0, 100, 10}}},
        {"uncontrolled children keep their sizes, centred",
         true,
         {400, 300},
         {},
         10,
         TextAnchor::UpperCenter,
         false,
         false,
         false,
         false,
         false,
         {{.size = {80, 30}}, {.size = {120, 50}}},
         {Placed{160, 0, 80, 30}, Placed{140, 40, 120, 50}}},
        {"reversed column",
         true,
         {400, 300},
         {},
         10,
         TextAnchor::UpperCenter,
         false,
         false,
         false,
         false,
         true,
         {{.size = {80, 30}}, {.size = {120, 50}}},
         {Placed{160, 60, 80, 30}, Placed{140, 0, 120, 50}}},
        {"column fills its width with flexible children",
         true,
         {400, 300},
         pad,
         4,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{.prefW = 10, .flexW = 1, .prefH = 30}, {.prefW = 10, .flexW = 1, .prefH = 30}},
         {Placed{10, 5, 380, 30}, Placed{10, 39, 380, 30}}},
        {"ignored and inactive children are left out",
         false,
         {400, 300},
         {},
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         false,
         false,
         false,
         {{.prefW = 50, .prefH = 10},
          {.size = {33, 33}, .prefW = 70, .ignore = true},
          {.prefW = 60, .prefH = 10, .inactive = true},
          {.prefW = 40, .prefH = 10}},
         {Placed{0, 0, 50, 10}, std::nullopt, std::nullopt, Placed{55, 0, 40, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* container = Container(c.container);
        // The two branches have different pointer types, so one is cast to the shared base; the
        // other then converts to it. The rest of the case works through the base for rows and
        // columns alike.
        HorizontalOrVerticalLayoutGroup* group =
            c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                             container->GetGameObject()->AddComponent<VerticalLayoutGroup>())
                       : container->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        // Every option in the table is set explicitly, so the results here do not hang on the
        // group's default values.
        group->SetPadding(c.padding);
        group->SetSpacing(c.spacing);
        group->SetChildAlignment(c.alignment);
        group->SetChildControlWidth(c.controlW);
        group->SetChildControlHeight(c.controlH);
        group->SetChildForceExpandWidth(c.expandW);
        group->SetChildForceExpandHeight(c.expandH);
        group->SetReverseArrangement(c.reverse);
        const auto children = AddChildren(container, c.children);
        // Adding the group and its children does not place them by itself; the UI update run here
        // does.
        Frames();
        ExpectPlaced(container, children, c.expected);
        Object::DestroyImmediate(container->GetGameObject());
    }
}

// Places follow from the stride, which is cell plus spacing. The start corner decides where child
// 0 goes, the axis which way the next one goes, and the constraint how many cells fit before the
// line breaks.
TEST_F(LayoutTest, GridsFillCellsFromTheirStartCorner) {
    struct Case {
        const char* what;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        GridLayoutGroup::Constraint constraint;
        // Counts columns or rows, depending on the constraint. The flexible case passes 0, since
        // there the space in the container sets the number per line.
        int constraintCount;
        Vector2 cell, spacing;
        int children;
        // Only the listed children are checked; the chosen ones include those next to a line
        // break.
        std::vector<std::pair<int, Placed>> expected; // child index, place
        Vector2 preferred;                            // the group's preferred size
    };
    using G = GridLayoutGroup;
    // Three columns: the stride is 110 by 60, so child 4 is in column 1 of row 1 at 110, 60, and
    // the preferred size is 3 * 100 + 2 * 10 = 320 by 170. From the lower right, child 4 is alone
    // in the top row and keeps to the right column. Columns first: 300 of height holds three
    // cells, so child 3 opens the second column. Two rows: five children need three columns, so
    // child 3 opens the second row at y 45.
    const Case cases[] = {
        {"three columns, rows first",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         3,
         {100, 50},
         {10, 10},
         7,
         {{0, {0, 0, 100, 50}}, {2, {220, 0, 100, 50}}, {4, {110, 60, 100, 50}}, {6, {0, 120, 100, 50}}},
         {320, 170}},
        {"from the lower right",
         G::Corner::LowerRight,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         2,
         {100, 50},
         {10, 10},
         5,
         {{0, {110, 120, 100, 50}}, {1, {0, 120, 100, 50}}, {4, {110, 0, 100, 50}}},
         {210, 170}},
        {"flexible, columns first",
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         G::Constraint::Flexible,
         0,
         {100, 100},
         {0, 0},
         5,
         {{2, {0, 200, 100, 100}}, {3, {100, 0, 100, 100}}, {4, {100, 100, 100, 100}}},
         {300, 200}},
        {"two rows",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedRowCount,
         2,
         {60, 40},
         {5, 5},
         5,
         {{2, {130, 0, 60, 40}}, {3, {0, 45, 60, 40}}},
         {190, 85}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* container = Container({400, 300});
        auto* grid = container->GetGameObject()->AddComponent<GridLayoutGroup>();
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.constraintCount);
        grid->SetCellSize(c.cell);
        grid->SetSpacing(c.spacing);
        // Default shapes carry no LayoutElement, so the sizes checked below can only come from the
        // grid's cell size.
        const auto children =
            AddChildren(container, std::vector<ChildShape>(static_cast<std::size_t>(c.children)));
        Frames();
        for (const auto& [index, place] : c.expected) {
            const Placed p = PlacedIn(container, children[static_cast<std::size_t>(index)]);
            EXPECT_TRUE(Near({p.x, p.y}, {place.x, place.y}, 0.01f)) << "child " << index;
            EXPECT_TRUE(Near({p.w, p.h}, {place.w, place.h}, 0.01f)) << "child " << index;
        }
        // The preferred size is what the grid reports to a parent or fitter and need not match the
        // block it placed. In the flexible case the cells fill two columns by three rows, 200 by
        // 300, while the preferred size is 300 by 200.
        EXPECT_TRUE(
            Near({LayoutUtility::GetPreferredWidth(container), LayoutUtility::GetPreferredHeight(container)},
                 c.preferred, 0.01f));
        Object::DestroyImmediate(container->GetGameObject());
    }
}

// The fitter and the group sit on the same object: the group adds up its children, padding and
// spacing, and the fitter writes that sum into the rectangle on the axes it is told to fit.
TEST_F(LayoutTest, ContentSizeFitterSizesTheRectangleToItsContent) {
    struct Case {
        const char* what;
        bool vertical;
        // An unconstrained axis keeps the size the container was made with.
        ContentSizeFitter::FitMode horizontal, verticalFit;
        std::vector<ChildShape> children;
        Vector2 expected;
    };
    using Fit = ContentSizeFitter::FitMode;
    // The first column has two gaps of 5, so its height is 10 + 30 + 40 + 50 + 10 + 10 = 150, and
    // its width stays 123. Along the row the minimum widths add up to 71 with padding and one gap,
    // while across it the larger minimum height counts: 10 + 25 + 10 = 45. With no children there
    // is no gap to add, which leaves the padding, 16 by 20.
    const Case cases[] = {
        {"column, preferred height",
         true,
         Fit::Unconstrained,
         Fit::PreferredSize,
         {{.prefW = 50, .prefH = 30}, {.prefW = 80, .prefH = 40}, {.prefW = 20, .prefH = 50}},
         {123, 10 + 30 + 40 + 50 + 10 + 10}},
        {"column, both axes",
         true,
         Fit::PreferredSize,
         Fit::PreferredSize,
         {{.prefW = 50, .prefH = 30}, {.prefW = 80, .prefH = 40}},
         {8 + 80 + 8, 10 + 30 + 40 + 5 + 10}},
        {"row, minimum sizes",
         false,
         Fit::MinSize,
         Fit::MinSize,
         {{.minW = 20, .prefW = 50, .minH = 15, .prefH = 30},
          {.minW = 30, .prefW = 80, .minH = 25, .prefH = 40}},
         {8 + 20 + 5 + 30 + 8, 10 + 25 + 10}},
        {"empty row, padding only", false, Fit::PreferredSize, Fit::PreferredSize, {}, {16, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* container = Container({123, 77});
        // With the pivot on the top edge a change of height moves only the bottom edge, which the
        // check on the top corner below relies on.
        container->SetPivot({0.5f, 1});
        Frames();
        // Corner 1 is the upper left. It is read before the group and fitter exist, so it shows
        // where the edge was at the original size.
        const float topBefore = container->GetWorldCorners()[1].y;
        HorizontalOrVerticalLayoutGroup* group =
            c.vertical ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                             container->GetGameObject()->AddComponent<VerticalLayoutGroup>())
                       : container->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        group->SetPadding({8, 8, 10, 10});
        group->SetSpacing(5);
        auto* fitter = container->GetGameObject()->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(c.horizontal);
        fitter->SetVerticalFit(c.verticalFit);
        AddChildren(container, c.children);
        Frames();
        EXPECT_TRUE(Near(container->GetRect().Size(), c.expected, 0.01f));
        // It grows from its pivot: the top edge stays.
        EXPECT_NEAR(container->GetWorldCorners()[1].y, topBefore, 0.01f);
        Object::DestroyImmediate(container->GetGameObject());
    }
}

// Sizes have to travel upwards through two levels: the cells give the rows their preferred sizes,
// the rows give the column its own, and the fitter applies that to the outer rectangle.
TEST_F(LayoutTest, NestedGroupsAndAFittedLabelAddUp) {
    // A column of two rows, each holding two fixed cells, under a fitter; a label hugging its text.
    RectTransform* outer = Container({10, 10});
    auto* column = outer->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(10);
    auto* fitter = outer->GetGameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int r = 0; r < 2; ++r) {
        RectTransform* row = MakeRect("Row", outer, {}, {1, 1});
        row->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(4);
        // Row 0 prefers 30 + 4 + 50 = 84 by 25 and row 1 prefers 40 + 4 + 50 = 94 by 35. The
        // column takes the wider row, 94, and stacks the heights with its gap: 25 + 10 + 35 = 70.
        AddChildren(row, {{.prefW = 30 + 10.0f * r, .prefH = 20}, {.prefW = 50, .prefH = 25 + 10.0f * r}});
    }
    RectTransform* labelRect = MakeRect("Label", canvas_->GetTransform(), {}, {10, 10});
    auto* label = labelRect->GetGameObject()->AddComponent<Label>();
    // Without wrapping the text stays on one line, so its preferred width grows with its length,
    // as the last check needs.
    label->SetWrapping(false);
    label->SetFontSize(30);
    label->SetText("Hug");
    auto* labelFitter = labelRect->GetGameObject()->AddComponent<ContentSizeFitter>();
    labelFitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    labelFitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Frames();
    EXPECT_TRUE(Near(outer->GetRect().Size(), {40 + 4 + 50, 25 + 10 + 35}, 0.01f));
    const float shortWidth = labelRect->GetRect().width;
    // The exact width depends on the font, so only a loose lower bound is tested here; the precise
    // check compares the rectangle with the preferred width the layout reports.
    EXPECT_GT(shortWidth, 30);
    EXPECT_GT(labelRect->GetRect().height, 30);
    EXPECT_NEAR(shortWidth, LayoutUtility::GetPreferredWidth(labelRect), 0.01f);
    label->SetText("Hug a much longer text");
    Frames();
    // The new text has 22 characters against 3, so a factor of three leaves room for narrow
    // letters and spaces.
    EXPECT_GT(labelRect->GetRect().width, shortWidth * 3);
}

// Two LayoutElements on one object give competing values, and LayoutUtility has to settle on one.
TEST_F(LayoutTest, TheHighestPriorityThatGivesAValueWins) {
    struct Case {
        const char* what;
        int priorityA;
        float preferredA, minA;
        int priorityB;
        float preferredB, minB;
        float expectedPreferred;
    };
    // -1 means the element gives no value, so it drops out whatever its priority: in the second
    // case the element of priority 2 is skipped and 50 stands. In the fourth case the preferred
    // width is 50 but the minimum is 90, and the larger of the two is returned.
    const Case cases[] = {
        {"higher priority wins", 1, 50, -1, 2, 30, -1, 30},
        {"a higher priority without a value does not count", 1, 50, -1, 2, -1, -1, 50},
        {"equal priorities: the larger value", 1, 50, -1, 1, 70, -1, 70},
        {"preferred is at least the minimum", 1, 50, 90, 1, -1, -1, 90},
        {"nothing given is zero", 1, -1, -1, 1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt = Container({1, 1});
        auto* a = rt->GetGameObject()->AddComponent<LayoutElement>();
        a->SetLayoutPriority(c.priorityA);
        a->SetPreferredWidth(c.preferredA);
        a->SetMinWidth(c.minA);
        auto* b = rt->GetGameObject()->AddComponent<LayoutElement>();
        b->SetLayoutPriority(c.priorityB);
        b->SetPreferredWidth(c.preferredB);
        b->SetMinWidth(c.minB);
        // No frame is needed, because the answer is worked out from the components when asked. The
        // values pass through without arithmetic, so an exact comparison holds.
        EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), c.expectedPreferred);
        Object::DestroyImmediate(rt->GetGameObject());
    }
}

// The ratio is width divided by height. The two parent modes differ only in which side of the
// parent limits the size.
TEST_F(LayoutTest, AspectRatioFitterKeepsTheRatioForEachMode) {
    using Mode = AspectRatioFitter::AspectMode;
    struct Case {
        const char* what;
        Mode mode;
        float ratio;
        Vector2 expected;
    };
    // The picture starts at 200 by 80 in a 400 by 300 parent. At ratio 2, keeping the width gives
    // 200 / 2 = 100 of height and keeping the height gives 80 * 2 = 160 of width. At ratio 1,
    // fitting inside stops at the shorter side, 300, and covering goes up to the longer, 400.
    // Ratio 2 fits at the full width, as 400 / 2 = 200 is below 300.
    const Case cases[] = {
        {"width controls height", Mode::WidthControlsHeight, 2, {200, 100}},
        {"height controls width", Mode::HeightControlsWidth, 2, {160, 80}},
        {"fits inside the parent", Mode::FitInParent, 1, {300, 300}},
        {"covers the parent", Mode::EnvelopeParent, 1, {400, 400}},
        {"a wide picture fits by width", Mode::FitInParent, 2, {400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* parent = Container({400, 300});
        RectTransform* rt = MakeRect("Picture", parent, {}, {200, 80});
        auto* fitter = rt->GetGameObject()->AddComponent<AspectRatioFitter>();
        fitter->SetAspectRatio(c.ratio);
        fitter->SetMode(c.mode);
        Frames();
        EXPECT_TRUE(Near(rt->GetRect().Size(), c.expected, 0.01f));
        // Destroying the parent takes the picture with it.
        Object::DestroyImmediate(parent->GetGameObject());
    }
}

// Follows one row through its states: laid out, changed but not yet updated, updated, rebuilt by
// force, and with its group disabled. Each step starts from the places the previous one left.
TEST_F(LayoutTest, ChangesLayOutInTheNextUpdateOrAtOnceWhenForced) {
    RectTransform* container = Container({400, 100});
    container->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(0);
    const auto children = AddChildren(container, {{.prefW = 50, .prefH = 10}, {.prefW = 50, .prefH = 10}});
    Frames();
    ExpectPlaced(container, children, {Placed{0, 0, 50, 10}, Placed{50, 0, 50, 10}});
    // A size change of the first child moves the second in the next UI update.
    children[0]->GetGameObject()->GetComponent<LayoutElement>()->SetPreferredWidth(120);
    // Checked before any update, so the old places must still hold: a setter only marks the layout
    // as changed.
    ExpectPlaced(container, children, {Placed{0, 0, 50, 10}, Placed{50, 0, 50, 10}});
    Frames();
    ExpectPlaced(container, children, {Placed{0, 0, 120, 10}, Placed{120, 0, 50, 10}});
    // Added children and forced rebuilds apply without a frame.
    const auto more = AddChildren(container, {{.prefW = 30, .prefH = 10}});
    LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    // The new child comes after 120 + 50, so it starts at 170.
    EXPECT_TRUE(Near({PlacedIn(container, more[0]).x, PlacedIn(container, more[0]).w}, {170, 30}, 0.01f));
    // A disabled group stops laying out; the children stay where they were.
    container->GetGameObject()->GetComponent<HorizontalLayoutGroup>()->SetEnabled(false);
    children[0]->GetGameObject()->GetComponent<LayoutElement>()->SetPreferredWidth(10);
    Frames();
    // An active group would have moved this child to 10, the new width of the first one.
    EXPECT_NEAR(PlacedIn(container, children[1]).x, 120, 0.01f);
}

// A grid places its cells whatever their layout sizes: a size change of a cell lays nothing out
// but the cell's own size fitter, while leaving the layout (IgnoreLayout) re-lays the grid.
TEST_F(LayoutTest, CellSizeChangesOfAGridReachOnlyTheCellsOwnControllers) {
    RectTransform* container = Container({300, 100});
    auto* grid = container->GetGameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({40, 20});
    grid->SetSpacing({0, 0});
    // The preferred width of 10 differs from the cell width of 40, so a grid that read its
    // children's sizes would show up in the places below.
    const auto cells = AddChildren(
        container, {{.prefW = 10, .prefH = 10}, {.prefW = 10, .prefH = 10}, {.prefW = 10, .prefH = 10}});
    auto* fitted = cells[1]->GetGameObject()->AddComponent<ContentSizeFitter>();
    Frames();
    ExpectPlaced(container, {cells[0], cells[2]}, {Placed{0, 0, 40, 20}, Placed{80, 0, 40, 20}});
    // 70 is wider than the cell, so it would push the later cells along if the grid took any
    // notice.
    cells[0]->GetGameObject()->GetComponent<LayoutElement>()->SetMinWidth(70);
    Frames();
    // The places alone could also match after a needless layout with the same result; the count
    // shows that none was run.
    EXPECT_EQ(Canvas::LastUpdateStats().layoutRoots, 0);
    ExpectPlaced(container, {cells[0], cells[2]}, {Placed{0, 0, 40, 20}, Placed{80, 0, 40, 20}});
    // The fitter sizes its own cell to the preferred width it reads.
    fitted->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    // This update settles the change of mode, so the next one is caused by the new preferred width
    // alone.
    Frames();
    cells[1]->GetGameObject()->GetComponent<LayoutElement>()->SetPreferredWidth(55);
    Frames();
    EXPECT_NEAR(cells[1]->GetRect().width, 55, 0.01f);
    ExpectPlaced(container, {cells[2]}, {Placed{80, 0, 40, 20}});
    cells[1]->GetGameObject()->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Frames();
    // Cell 1 no longer takes a slot, so cell 2 moves from the third, at 80, to the second, at 40.
    ExpectPlaced(container, {cells[2]}, {Placed{40, 0, 40, 20}});
}

// A label's layout change is marked once and handed to the next layout pass: many font sizes in a
// frame lay its row out once, at the last size; a label destroyed while marked leaves nothing
// behind, and one disabled while marked still lets its row close the gap.
TEST_F(LayoutTest, LabelChangesInAFrameLayOutOnceAtTheLastValue) {
    RectTransform* container = Container({600, 100});
    container->GetGameObject()->AddComponent<HorizontalLayoutGroup>()->SetSpacing(0);
    // Wrapping is off so that a label's preferred width follows its font size, which makes every
    // size change matter to the row.
    auto addLabel = [&](const std::string& name) {
        RectTransform* rect = MakeRect(name, container, {}, {10, 10});
        auto* label = rect->GetGameObject()->AddComponent<Label>();
        label->SetWrapping(false);
        label->SetText("Wide");
        return label;
    };
    Label* first = addLabel("First");
    Label* second = addLabel("Second");
    Label* third = addLabel("Third");
    Frames();
    // The first label starts at 0 and there is no spacing, so this is also the first label's width
    // at its initial font size.
    const float secondAt = PlacedIn(container, second->GetRectTransform()).x;
    // Eleven sizes, from 10 to 60. Steps of 5 are exact in a float, so the last one is exactly 60.
    for (float size = 10; size <= 60; size += 5)
        first->SetFontSize(size);
    EXPECT_NEAR(PlacedIn(container, second->GetRectTransform()).x, secondAt, 0.01f);
    Frames();
    // Eleven changes to one label must add up to a single layout root in the update.
    EXPECT_EQ(Canvas::LastUpdateStats().layoutRoots, 1);
    EXPECT_NEAR(PlacedIn(container, second->GetRectTransform()).x,
                LayoutUtility::GetPreferredWidth(first->GetRectTransform()), 0.01f);
    // Makes sure that the label really grew, since the check before it would also pass if neither
    // the width nor the place had changed.
    EXPECT_GT(PlacedIn(container, second->GetRectTransform()).x, secondAt * 1.5f);
    // Marked, then destroyed or disabled before the pass.
    second->SetFontSize(40);
    // The label goes away while its change is still waiting for the next update, so that update
    // must not reach for it. The pointer must not be used after this line.
    Engine::Object::DestroyImmediate(second->GetGameObject());
    third->SetFontSize(50);
    third->GetGameObject()->SetActive(false);
    first->SetFontSize(20);
    Frames();
    // An inactive object is still a child, so the first and third labels remain.
    ASSERT_EQ(container->ChildCount(), 2);
    EXPECT_NEAR(PlacedIn(container, first->GetRectTransform()).w,
                LayoutUtility::GetPreferredWidth(first->GetRectTransform()), 0.01f);
}

// A change lays out again only what it can reach; the rectangles that leaves
// must match a whole rebuild's. Random nested rows, columns and grids of
// sized elements and wrapping labels (whose heights follow their widths),
// changed a few at a time between frames.
TEST_F(LayoutTest, ALayoutOfWhatChangedMatchesAWholeRebuild) {
    // The seed is fixed and the output of std::mt19937 is set by the standard, so a failing round
    // comes back on every run. Taking the remainder, rather than using a standard distribution,
    // keeps the picks the same between library implementations too.
    std::mt19937 rng(26);
    // Returns 0 to n - 1; n must be above zero, so the lists picked from below must not be empty.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    RectTransform* root = Container({600, 400});
    auto* column = root->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(3);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    // Rows, cells and the labels inside nested columns, in the order they were made. Both
    // snapshots walk this list, so their values line up.
    std::vector<RectTransform*> all;
    std::vector<LayoutElement*> elements;
    std::vector<Label*> labels;
    // Holds the four horizontal rows; the nested columns and the root column are not in it, so
    // their spacing stays fixed during the rounds.
    std::vector<HorizontalOrVerticalLayoutGroup*> groups;
    for (int r = 0; r < 6; ++r) {
        RectTransform* row = MakeRect("Row " + std::to_string(r), root, {}, {10, 10});
        all.push_back(row);
        // Rows 2 and 5 are grids and the other four are horizontal.
        if (r % 3 == 2) {
            auto* grid = row->GetGameObject()->AddComponent<GridLayoutGroup>();
            grid->SetCellSize({40, 20});
            grid->SetSpacing({2, 2});
        } else {
            auto* line = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
            line->SetChildControlWidth(true);
            // Rows 0 and 4 set their cells' heights, while rows 1 and 3 leave them alone. Only row
            // 1 forces its cells to expand. The mix runs changes through different paths of the
            // same group type.
            line->SetChildControlHeight(r % 2 == 0);
            line->SetChildForceExpandWidth(r == 1);
            groups.push_back(line);
        }
        for (int c = 0; c < 8; ++c) {
            RectTransform* cell = MakeRect("Cell", row, {}, {20, 12});
            all.push_back(cell);
            if (c == 5 && r % 3 != 2) {
                // A nested column of two labels: its height follows the width its row gives it.
                auto* nested = cell->GetGameObject()->AddComponent<VerticalLayoutGroup>();
                nested->SetChildControlWidth(true);
                nested->SetChildControlHeight(true);
                auto* flexible = cell->GetGameObject()->AddComponent<LayoutElement>();
                // Twice the share of the flexible cells beside it, so a change to a neighbour
                // alters this column's width, and with it the wrapping and height of its labels.
                flexible->SetFlexibleWidth(2);
                elements.push_back(flexible);
                for (int k = 0; k < 2; ++k) {
                    RectTransform* inner = MakeRect("Inner", cell, {}, {10, 10});
                    all.push_back(inner);
                    auto* label = inner->GetGameObject()->AddComponent<Label>();
                    label->SetWrapping(true);
                    label->SetFontSize(11);
                    label->SetText("a nested label that wraps " + std::to_string(k));
                    labels.push_back(label);
                }
            } else if (c % 4 == 3) {
                auto* label = cell->GetGameObject()->AddComponent<Label>();
                label->SetWrapping(true);
                label->SetFontSize(12);
                label->SetText("word by word " + std::to_string(c));
                labels.push_back(label);
            } else {
                auto* e = cell->GetGameObject()->AddComponent<LayoutElement>();
                e->SetPreferredWidth(10.0f + 5.0f * static_cast<float>(c));
                e->SetPreferredHeight(8.0f + static_cast<float>(r));
                // Odd cells pass -1 and stay without a flexible width, so a row mixes cells that
                // take up spare space with cells that do not.
                e->SetFlexibleWidth(c % 2 == 0 ? 1.0f : -1.0f);
                elements.push_back(e);
            }
        }
    }
    Frames();
    // Four numbers per rectangle. The position is included because a rectangle may have the right
    // size in the wrong place. Inactive rectangles are recorded as well, so a rebuild that touched
    // them would be noticed.
    const auto rects = [&] {
        std::vector<float> out;
        for (const RectTransform* rt : all) {
            const Rect r = rt->GetRect();
            for (const float v : {rt->AnchoredPosition().x, rt->AnchoredPosition().y, r.width, r.height})
                out.push_back(v);
        }
        return out;
    };
    // Changes pile up from round to round, so later rounds start from trees with hidden parts,
    // long texts and altered spacing.
    for (int round = 0; round < 40; ++round) {
        for (int change = pick(3) + 1; change > 0; --change) {
            switch (pick(5)) {
            case 0:
                elements[pick(static_cast<int>(elements.size()))]->SetPreferredWidth(
                    static_cast<float>(5 + pick(60)));
                break;
            case 1:
                elements[pick(static_cast<int>(elements.size()))]->SetMinHeight(static_cast<float>(pick(30)));
                break;
            case 2:
                // A single word of 1 to 30 letters followed by a short one, which gives the
                // wrapping a place to break and moves the label between narrow and wide.
                labels[pick(static_cast<int>(labels.size()))]->SetText(std::string(pick(30) + 1, 'w') + " x");
                break;
            case 3: {
                // Flips the object's own flag. This can hide a whole row, a nested column or one
                // label, and a later pick can bring it back.
                GameObject* go = all[pick(static_cast<int>(all.size()))]->GetGameObject();
                if (go->GetTransform() != root)
                    go->SetActive(!go->ActiveSelf());
                break;
            }
            case 4:
                groups[pick(static_cast<int>(groups.size()))]->SetSpacing(static_cast<float>(pick(8)));
                break;
            }
        }
        Frames();
        // Copied before the forced rebuild, which writes to the same rectangles.
        const std::vector<float> partial = rects();
        LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        // Compared without a tolerance: the partial layout must give the same floats as the full
        // one, not just close ones. ASSERT ends the test at the first mismatch, and the round
        // number tells how many steps to replay.
        ASSERT_EQ(partial, rects()) << "round " << round;
    }
}

} // namespace
} // namespace Engine
