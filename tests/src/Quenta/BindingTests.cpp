// Text binding: placeholders resolved to binding fields by path, labels rebuilt once per frame
// after the updates, formats, failures; and the value formatter.
#include "src/Quenta/Infra/EnumIdentifier.h"
#include "src/Quenta/UI/Binding/Binding.h"
#include "tests/src/Quenta/QuentaFixture.h"
#include "tests/support/LogSupport.h"

#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuentaTest {

// The order matters: the values 0 and 1 are what the tests expect for A and S, as in the text S/1.
enum class Grade { A, S };

// Has its own field table, so that a path such as top1.name can go from the view's table into this
// one.
struct Entry {
    std::shared_ptr<Quenta::Binding<std::string>> name =
        std::make_shared<Quenta::Binding<std::string>>("nobody");
    QUENTA_BINDING_FIELDS(Entry, QUENTA_BIND(Entry, name))
};

// Offers one field for each kind of lookup. The null bindings score, date and grade are filled
// when the view wakes, while the null Entry in empty is not, so paths through it fail.
class Board : public Quenta::BindingView {
public:
    std::shared_ptr<Quenta::Binding<int>> score;
    // This formatter truncates instead of rounding: 0.9876 * 100 is 98.76, and int makes it 98,
    // shown as 98%.
    std::shared_ptr<Quenta::Binding<double>> accuracy = std::make_shared<Quenta::Binding<double>>(
        0.9876, Quenta::FormatterDelegate<double>(
                    [](const double& a) { return std::to_string(int(a * 100)) + "%"; }));
    std::shared_ptr<Quenta::Binding<Common::Util::DateTime>> date;
    std::shared_ptr<Quenta::Binding<Grade>> grade;
    // Needs a variable to show, so the test that uses it assigns it before the view wakes.
    std::shared_ptr<Quenta::VarBinding<std::int32_t>> combo;
    std::shared_ptr<Entry> top1 = std::make_shared<Entry>();
    std::shared_ptr<Entry> empty;
    // Listed in the table although it is no binding, so the lookup finds the name but must refuse
    // its type.
    int plain = 0;

    // The view's culture, read when its labels are linked.
    std::string culture;
    std::string Formatter() const override { return culture; }
    const Quenta::BindingTable& RuntimeBindingFields() const override { return BindingFields(); }
    QUENTA_BINDING_FIELDS(Board, QUENTA_BIND(Board, score), QUENTA_BIND(Board, accuracy),
                          QUENTA_BIND(Board, date), QUENTA_BIND(Board, grade), QUENTA_BIND(Board, combo),
                          QUENTA_BIND(Board, top1), QUENTA_BIND(Board, empty), QUENTA_BIND(Board, plain))
};

} // namespace QuentaTest

QUENTA_ENUM_NAMES(QuentaTest::Grade, A, S);

namespace {

using QuentaTest::Board;

class Bindings : public QuentaTest::EngineFixture {
protected:
    // A view whose labels hold the given template texts; it wakes (and parses them) at once.
    Board* MakeView(const std::vector<std::string>& texts, const std::string& culture = "") {
        Engine::GameObject* root = Engine::UIFactory::CreateCanvas("View")->GetGameObject();
        // Labels, view and culture are put in place while the root is inactive, because activation
        // links the labels and reads the culture. Set later, the culture would come too late for
        // them.
        root->SetActive(false);
        for (const std::string& text : texts)
            labels.push_back(Engine::UIFactory::CreateLabel(root->GetTransform(), text));
        Board* view = root->AddComponent<Board>();
        view->culture = culture;
        root->SetActive(true);
        return view;
    }
    // Pointers in the order of the template texts. The engine owns the labels, so an entry must
    // not be used once its object is destroyed.
    std::vector<Engine::Label*> labels;
    // A shared variable outlives the views that show it (it is an asset).
    Quenta::IntVar variable{3};
};

TEST_F(Bindings, LabelsShowTheirTemplateUntilTheFirstRebuildAfterTheFrame) {
    Board* view = MakeView({"Score: {{score:N0}} pts", "{{ score }} and {{score}}", "{{top1.name}} leads"});
    EXPECT_EQ(labels[0]->Text(), "Score: {{score:N0}} pts");
    ASSERT_NE(view->score, nullptr) << "an empty field is filled with a new binding";
    Frames(1);
    EXPECT_EQ(labels[0]->Text(), "Score: 0 pts");
    EXPECT_EQ(labels[2]->Text(), "nobody leads");
    view->score->SetValue(1234567);
    // Two changes before one frame cause a single rebuild with the last value, so 1234567 never
    // shows.
    view->score->SetValue(12345);
    EXPECT_EQ(Quenta::BindingViewGuard::Scheduled(), 2u) << "two labels, each once";
    EXPECT_EQ(labels[0]->Text(), "Score: 0 pts");
    Frames(1);
    EXPECT_EQ(labels[0]->Text(), "Score: 12,345 pts");
    EXPECT_EQ(labels[1]->Text(), "12345 and 12345");
    // The second label names score twice but is registered once, which makes two components and
    // not three.
    EXPECT_EQ(view->score->Components.size(), 2u);
    view->top1->name->SetValue("Mira");
    Frames(1);
    EXPECT_EQ(labels[2]->Text(), "Mira leads");
}

TEST_F(Bindings, UnresolvedPathsWarnAndShowNothing) {
    // The capture starts before the view is made, so that warnings given while the labels are
    // linked are caught too.
    TestSupport::LogCapture log;
    MakeView({"{{missing}} points", "{{score : N0}}|", "{{plain}}!", "{{empty.name}}?", "{{score.x}}"});
    Frames(1);
    EXPECT_EQ(labels[0]->Text(), " points");
    EXPECT_EQ(labels[1]->Text(), "|") << "only the ends of the placeholder are trimmed";
    EXPECT_EQ(labels[2]->Text(), "!");
    EXPECT_EQ(labels[3]->Text(), "?");
    // One message per failing label, in label order. In 'score ' the space before the colon stays
    // part of the name, and score.x fails because a binding has no fields to go into.
    EXPECT_EQ(log.Messages(), "Could not find the binding 'missing'\n"
                              "Could not find the binding 'score '\n"
                              "the type of binding 'plain' must be Binding<T>\n"
                              "Could not find the binding 'empty.name'\n"
                              "Could not find the binding 'score.x'\n");
}

// A label of a megabyte (a localised text may be anything) is parsed in one pass: the old
// recursive matcher overflowed the stack on it, so the parse runs in a child process.
TEST_F(Bindings, MegabyteLabelsAndPlaceholdersOnOneLineOnly) {
    // The child reports through its exit code, as changes it makes are not seen by the parent. The
    // filler is 1,048,576 characters long. A line break inside the braces leaves that text as it
    // is, and a placeholder after it is still found.
    EXPECT_EXIT(
        {
            const std::string filler(1 << 20, 'x');
            MakeView({filler + "{{score}}" + filler, "{{" + filler + "\n}}{{score}}", "{{score\n}}"});
            Frames(1);
            const bool ok = labels[0]->Text() == filler + "0" + filler &&
                            labels[1]->Text() == "{{" + filler + "\n}}0" && labels[2]->Text() == "{{score\n}}";
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Bindings, FormattersDatesEnumsAndVariables) {
    // Built by hand instead of with MakeView, because combo must be assigned between adding the
    // view and activating it.
    Engine::GameObject* root = Engine::UIFactory::CreateCanvas("View")->GetGameObject();
    root->SetActive(false);
    for (const char* text :
         {"{{accuracy}}", "{{accuracy:N2}}", "{{date:yyyy-MM-dd}}", "{{grade}}/{{grade:D}}", "x{{combo}}"})
        labels.push_back(Engine::UIFactory::CreateLabel(root->GetTransform(), text));
    Board* view = root->AddComponent<Board>();
    view->combo = std::make_shared<Quenta::VarBinding<std::int32_t>>(&variable);
    root->SetActive(true);
    // date and grade start out null and are created by the activation above, so they can be set
    // from here on.
    view->date->SetValue(Common::Util::DateTime::Make(2026, 3, 9, 18, 5, 0));
    view->grade->SetValue(QuentaTest::Grade::S);
    Frames(1);
    EXPECT_EQ(labels[0]->Text(), "98%");
    EXPECT_EQ(labels[1]->Text(), "98%") << "the format is ignored for texts";
    EXPECT_EQ(labels[2]->Text(), "2026-03-09");
    // Without a format an enum shows its name; D shows its number, here 1 for S.
    EXPECT_EQ(labels[3]->Text(), "S/1");
    EXPECT_EQ(labels[4]->Text(), "x3");
    // The change is made on the shared variable, not on the view, and still reaches the label at
    // the next rebuild.
    variable.SetValueTyped(42);
    Frames(1);
    EXPECT_EQ(labels[4]->Text(), "x42");
}

TEST_F(Bindings, NumbersAreWrittenInTheViewsCulture) {
    Board* view = MakeView({"{{score:N2}} / {{score}}"}, "fr");
    view->score->SetValue(1234);
    Frames(1);
    // French groups with a narrow no-break space and uses a decimal comma. Without a format there
    // is no grouping, so the second number stays 1234.
    EXPECT_EQ(labels[0]->Text(), "1\u202F234,00 / 1234");
}

TEST_F(Bindings, ADestroyedLabelIsDroppedAtTheNextChange) {
    Board* view = MakeView({"{{score}}", "{{score}}!"});
    Frames(1);
    Engine::Object::DestroyImmediate(labels[0]->GetGameObject());
    // The change itself removes the destroyed label from the binding's components, which go from
    // two to one before any frame runs.
    view->score->SetValue(7);
    EXPECT_EQ(view->score->Components.size(), 1u);
    Frames(1);
    EXPECT_EQ(labels[1]->Text(), "7!");
}

TEST(BindingFormatTest, NumbersDatesAndEnumsInTheInvariantCulture) {
    using Quenta::DisplayValue;
    struct Case {
        DisplayValue value;
        const char* format;
        const char* text;
    };
    // Rounding to 15 digits comes first: 1.005 is stored slightly below that value but reads
    // 1.00500000000000, so F2 gives 1.01, and 0.1 + 0.2 loses its trailing 4. Grouping follows
    // rounding, so 999.5 becomes 1,000. In a picture, # drops a missing digit where 0 writes it:
    // 0.5 gives .5 with #.##.
    const Case cases[] = {
        {std::int64_t{1234567}, "N0", "1,234,567"},
        {std::int64_t{-1234}, "N2", "-1,234.00"},
        {0.98765, "N2", "0.99"},
        {0.98765, "P1", "98.8 %"},
        // Halves round away from zero, on the value's first 15 significant digits.
        {12.5, "F0", "13"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.125, "F2", "0.13"},
        {1.005, "F2", "1.01"},
        {0.1 + 0.2, "F17", "0.30000000000000000"},
        {9.995, "N2", "10.00"},
        {999.5, "N0", "1,000"},
        {2.5, "#,##0", "3"},
        {0.0, "F0", "0"},
        {12.5, "F3", "12.500"},
        {std::int64_t{42}, "D5", "00042"},
        {std::int64_t{42}, "", "42"},
        {0.1, "", "0.1"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.5, "0.##", "0.5"},
        {0.5, "#.##", ".5"},
        {99.0, "0.0 pts", "99.0 pts"},
        {true, "", "True"},
        {std::string("N0 text"), "N0", "N0 text"},
        {DisplayValue{}, "N0", ""},
        {Common::Util::DateTime::Make(2026, 12, 28, 7, 4, 9, 250000), "yy/M/d HH:mm:ss.fff",
         "26/12/28 07:04:09.250"},
        {Common::Util::DateTime::Make(2026, 12, 28, 15, 4, 9), "h:mm tt", "3:04 PM"},
        {Quenta::EnumValue{typeid(QuentaTest::Grade), 0}, "", "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quenta::FormatDisplayValue(c.value, c.format, ""), c.text) << c.format;
    // D is for whole numbers and enums; a floating-point value with it throws instead of being
    // rounded.
    EXPECT_THROW(Quenta::FormatDisplayValue(1.5, "D2", ""), std::invalid_argument);
}

TEST(BindingFormatTest, NumbersTakeTheSeparatorsOfTheCulture) {
    using Quenta::DisplayValue;
    struct Case {
        DisplayValue value;
        const char* format;
        const char* culture;
        const char* text;
    };
    // In a picture such as #,##0.00 the comma and point are symbols, not output: es-ES writes
    // 1.234,50. The decimal separator changes even without a format, as in 0,1, while texts and
    // this date stay the same in every culture.
    const Case cases[] = {
        {1234.5, "N2", "fr", "1\u202F234,50"},
        {2.5, "F0", "fr", "3"},
        {std::int64_t{1234567}, "N0", "de-DE", "1.234.567"},
        {0.98765, "P1", "de-DE", "98,8 %"},
        {1234.5, "#,##0.00", "es-ES", "1.234,50"},
        {1234.5, "N2", "en", "1,234.50"},
        {0.1, "", "fr", "0,1"},
        {std::int64_t{42}, "", "fr", "42"},
        {std::string("1,5 texts stay"), "N2", "fr", "1,5 texts stay"},
        {Common::Util::DateTime::Make(2026, 12, 28, 7, 4, 9), "yyyy-MM-dd", "fr", "2026-12-28"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quenta::FormatDisplayValue(c.value, c.format, c.culture), c.text) << c.format << " " << c.culture;
}

} // namespace
