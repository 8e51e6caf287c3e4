// Dialogs driven by frames: registration and lookup, 0.25 s fades, results after the fade-out,
// dropped closes, sorting orders, singleton reuse and awaited results.
#include "src/Quenta/UI/ManagedUI.h"
#include "src/Quenta/UI/UIManager.h"
#include "tests/src/Quenta/QuentaFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace QuentaTest {

// A yes/no question with a text parameter.
class Question : public Quenta::ManagedUI<Question, std::string, bool> {
public:
    // Both counters are static and outlive the dialogs, so that they can span several openings.
    // The fixture sets them back to 0 before each test.
    inline static int wakes = 0;
    inline static int closes = 0;
    std::string asked;

protected:
    void Begin() override { ++wakes; }
    void AboutToClose() override { ++closes; }
    void AboutToOpen(std::string parameter) override { asked = std::move(parameter); }
};

// A notice with a shared-pointer parameter and no result.
class Notice : public Quenta::ManagedUI<Notice, std::shared_ptr<std::string>> {
public:
    std::shared_ptr<std::string> shown;
    // Tells an opening that passed a null pointer from one where AboutToOpen was not called, as
    // shown is null in both cases.
    bool gotParameter = false;

protected:
    void Begin() override {}
    void AboutToClose() override {}
    void AboutToOpen(std::shared_ptr<std::string> parameter) override {
        gotParameter = true;
        shown = std::move(parameter);
    }
};

class Picker : public Quenta::ManagedUIReturnValueOnly<Picker, int> {
protected:
    void Begin() override {}
    void AboutToClose() override {}
    void AboutToOpen() override {}
};

enum class Screens { Settings, About };

} // namespace QuentaTest

QUENTA_ENUM_NAMES(QuentaTest::Screens, Settings, About);

namespace {

using namespace QuentaTest;
using Quenta::UI;
using Quenta::UIManager;

// Registers a template under path whose root gets a canvas, a group and the dialog D. The dialog
// goes on last, so the other two are there when it is added.
template <typename D> void RegisterDialog(const std::string& path) {
    Engine::Templates::Register(
        path,
        [](Engine::GameObject& root) {
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<Engine::CanvasGroup>();
            root.AddComponent<D>();
        },
        true);
}

class Dialogs : public QuentaTest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The manager's registrations and sorting order are static state; without this reset the
        // Setup of an earlier test would make the next one do nothing.
        UIManager::Reset();
        Question::wakes = Question::closes = 0;
        RegisterDialog<Question>("UI/Question");
        RegisterDialog<Notice>("UI/Notice");
        RegisterDialog<Picker>("UI/Picker");
        RegisterDialog<Quenta::SimpleManagedUI>("UI/About");
        // A template without a dialog component, for the descriptor that has to be refused.
        Engine::Templates::Register("UI/Plain", [](Engine::GameObject&) {}, true);
    }
    void TearDown() override {
        UIManager::Reset();
        EngineFixture::TearDown();
    }
    // Relies on the templates registered in SetUp, since FromResources looks into the template
    // when it builds a descriptor. The null entry in the list shows that Setup skips such entries.
    static void SetupAll(Quenta::UIMode questionMode = Quenta::UIMode::Default) {
        auto question = UI::FromResources("UI/Question");
        question->Mode = questionMode;
        UIManager::Setup({question, nullptr, UI::FromResources("UI/Notice"), UI::FromResources("UI/Picker"),
                          UI::FromResources(Screens::About, "UI/About")});
    }
    // Includes inactive objects and returns null if there is none. It is used with one live dialog
    // per type, so the result is unambiguous.
    template <typename D> static D* Live() { return Engine::FindObjectOfType<D>(true); }
    // Frames until the predicate holds; the number run.
    static int FramesUntil(const std::function<bool()>& done, int max = 40) {
        // The predicate is tested after each frame, so the smallest result is 1. The -1 after max
        // frames matches no expected count and makes the comparison fail.
        for (int n = 1; n <= max; ++n) {
            Frames(1);
            if (done())
                return n;
        }
        return -1;
    }
};

TEST_F(Dialogs, ADialogFadesInAndOutAndHandsItsResultToTheOpenerBeforeItGoes) {
    SetupAll();
    // An optional keeps "no answer yet" apart from the answer false.
    std::optional<bool> answer;
    Question::Open("Quit?", [&](bool yes) { answer = yes; });
    Question* q = Live<Question>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->asked, "Quit?");
    EXPECT_TRUE(q->IsOpening());
    EXPECT_TRUE(q->GetGroup()->Enabled());
    EXPECT_EQ(q->GetGroup()->Alpha(), 0.0f) << "the start value shows at once";
    EXPECT_EQ(FramesUntil([&] { return !q->IsOpening(); }), 2) << "0.25 s at 1/8 s a frame";
    EXPECT_FALSE(q->GetGroup()->Enabled()) << "the group is only on while a fade runs";
    // The Ref can still be asked after the dialog is destroyed, when q itself must no longer be
    // used.
    Engine::Ref<Question> ref = q;
    q->Close(true);
    EXPECT_TRUE(q->IsClosing());
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(FramesUntil([&] { return answer.has_value(); }), 2);
    EXPECT_TRUE(*answer);
    // The result came at the end of the fade-out with the dialog still there; it takes one more
    // frame until it is gone.
    Frames(1);
    EXPECT_FALSE(ref.IsAlive()) << "a Default dialog is destroyed";
}

TEST_F(Dialogs, ACloseWhileOpeningIsDroppedAndALaterOneGoesThrough) {
    SetupAll();
    int calls = 0;
    Question::Open("?", [&](bool) { ++calls; });
    Question* q = Live<Question>();
    q->Close(false);
    EXPECT_EQ(Question::closes, 1) << "AboutToClose still ran";
    EXPECT_FALSE(q->IsClosing());
    // Six frames would cover the rest of the fade-in and a whole fade-out of two frames each, so a
    // close that was merely postponed would show up in calls.
    Frames(6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(UIManager::CurrentSortingOrder(), 1001) << "the dropped close gave nothing back";
    q->Close(true);
    Frames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(UIManager::CurrentSortingOrder(), 1000);
}

TEST_F(Dialogs, ASingletonDialogIsDeactivatedAndReusedAndWakesOnce) {
    SetupAll(Quenta::UIMode::Singleton);
    Question::Open("first");
    Question* q = Live<Question>();
    Frames(3);
    q->Close(true);
    // After the fade-out the same object is kept, inactive and in the scene that survives scene
    // loads, ready for the next opening.
    Frames(3);
    ASSERT_TRUE(q->IsAlive());
    EXPECT_FALSE(q->GetGameObject()->ActiveSelf());
    EXPECT_EQ(q->GetGameObject()->GetScene(), Engine::SceneManager::DontDestroyOnLoadScene());
    Question::Open("second");
    EXPECT_EQ(Live<Question>(), q);
    EXPECT_EQ(q->asked, "second");
    EXPECT_TRUE(q->IsOpening()) << "fades in again";
    // Begin belongs to the life of the object, not to an opening: two openings of one singleton
    // leave the count at 1.
    EXPECT_EQ(Question::wakes, 1);
}

TEST_F(Dialogs, SortingOrdersGoUpPerOpeningAndDownPerClose) {
    SetupAll();
    Question::Open("A");
    Question* a = Live<Question>();
    Notice::Open(std::make_shared<std::string>("B"));
    Notice* b = Live<Notice>();
    Frames(3);
    EXPECT_EQ(a->GetCanvas()->SortingOrder(), 1000);
    EXPECT_EQ(b->GetCanvas()->SortingOrder(), 1001);
    // The counter stands at 1002 after A and B. This close takes it back to 1001 at once, without
    // a frame, so the picker opens with 1001 and raises it to 1002 again.
    a->Close(true);
    Picker::Open();
    Picker* c = Live<Picker>();
    EXPECT_EQ(c->GetCanvas()->SortingOrder(), 1001) << "the same order as B";
    EXPECT_EQ(UIManager::CurrentSortingOrder(), 1002);
}

TEST_F(Dialogs, WithoutTransitionTheResultArrivesInsideClose) {
    SetupAll();
    std::optional<bool> answer;
    // The type key is the ManagedUI base with its parameter and result types, not Question itself.
    // Going through the context gives access to WithoutTransition.
    UIManager::Get(typeid(Quenta::ManagedUI<Question, std::string, bool>))
        ->SetParameter<std::string>("now")
        .WithoutTransition()
        .Open<bool>([&](bool yes) { answer = yes; });
    Question* q = Live<Question>();
    EXPECT_FALSE(q->IsOpening());
    EXPECT_FALSE(q->GetGroup()->Enabled());
    // No frame runs between this call and the checks, so the callback must have been called inside
    // Close.
    q->Close(false);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(*answer);
}

TEST_F(Dialogs, AnAwaitedResultIsTheLastCloseOfOneFadeOut) {
    SetupAll();
    auto task = Question::OpenAsync("Sure?");
    Question* q = Live<Question>();
    Frames(3);
    q->Close(false);
    Frames(1);
    // The first close is halfway through its two-frame fade. This one replaces the result false
    // with true, but the sorting order was already given back and stays at 1000.
    q->Close(true);
    EXPECT_EQ(UIManager::CurrentSortingOrder(), 1000) << "not given back twice";
    ASSERT_TRUE(Engine::Application::RunUntil([&] { return task.IsCompleted(); }, 10));
    EXPECT_TRUE(task.GetResult());
    auto noResult = Notice::OpenAsync(nullptr);
    Notice* n = Live<Notice>();
    // Null is a valid parameter here: AboutToOpen is still called, with an empty pointer.
    EXPECT_TRUE(n->gotParameter);
    EXPECT_EQ(n->shown, nullptr) << "an absent reference stays absent";
    Frames(3);
    n->Close();
    ASSERT_TRUE(Engine::Application::RunUntil([&] { return noResult.IsCompleted(); }, 10));
    EXPECT_TRUE(noResult.IsCompletedSuccessfully());
}

TEST_F(Dialogs, ADialogDestroyedWhileOpenCancelsItsAwaitedResult) {
    SetupAll();
    auto task = Question::OpenAsync("?");
    Frames(3);
    Engine::Object::DestroyImmediate(Live<Question>()->GetGameObject());
    // No frame has run since the destruction, so the task is completed by it and a waiting caller
    // is not left hanging.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCanceled());
    (void)task.Exception();
}

TEST_F(Dialogs, RegistrationAndLookupRules) {
    EXPECT_FALSE(UIManager::Get(typeid(Quenta::ManagedUI<Question, std::string, bool>)).has_value())
        << "nothing before Setup";
    EXPECT_THROW(Question::Open("x"), std::logic_error);
    SetupAll();
    EXPECT_TRUE(UIManager::Configured());
    UIManager::Setup({UI::FromResources(Screens::Settings, "UI/Question")});
    // Setup works once until Reset. Settings was named only in the ignored second call, so its
    // identifier is unknown.
    EXPECT_THROW(UIManager::Get(Screens::Settings), std::out_of_range) << "a second Setup registers nothing";
    EXPECT_THROW(UIManager::Get(Quenta::BuiltinUI::AnonymousUI), std::out_of_range) << "anonymous: by type only";
    EXPECT_TRUE(UIManager::Get(Screens::About).has_value()) << "a simple dialog by identifier";
    // Simple dialogs share one type, so a lookup by that type gives an empty result, while a type
    // that is no dialog at all throws.
    EXPECT_FALSE(UIManager::Get(typeid(Quenta::SimpleManagedUI)).has_value());
    EXPECT_THROW(UIManager::Get(typeid(int)), std::out_of_range);
    EXPECT_EQ(UIManager::Get(typeid(Quenta::ManagedUI<Question, std::string, bool>))->Ui->ReturnValueType,
              std::optional<std::type_index>(typeid(bool)));
}

TEST_F(Dialogs, DescriptorsNeedADialogAndSimpleDialogsAnIdentifier) {
    struct Case {
        std::function<void()> build;
        const char* message;
    };
    // The second case names a template that is not registered and reports its full path; the other
    // two report the last part of theirs.
    const Case cases[] = {
        {[] { UI::FromResources("UI/Plain"); }, "UI 'AnonymousUI'(Plain) must have a ManagedUI component."},
        {[] { UI::FromResources(Screens::Settings, "UI/Missing"); },
         "UI 'Settings'(UI/Missing) must have a ManagedUI component."},
        {[] { UI::FromResources("UI/About"); }, "SimpleManagedUI 'AnonymousUI'(About) must have an identifier."},
    };
    for (const Case& c : cases) {
        // Caught by hand because the message text is compared, not just the exception type.
        try {
            c.build();
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Building a descriptor creates an instance to look for the dialog component; it must be gone
    // again even when the check throws.
    EXPECT_EQ(Engine::FindObjectsOfType<Engine::GameObject>(true).size(), 0u) << "probes leave nothing";
    // An entry without a path becomes a null descriptor instead of being left out, so positions in
    // the result match the list.
    auto list = UI::FromUIList({{"UI/Question", Quenta::UIMode::Singleton}, {std::nullopt, Quenta::UIMode::Default}});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Mode, Quenta::UIMode::Singleton);
    EXPECT_EQ(list[1], nullptr);
}

TEST_F(Dialogs, TheFirstOfTwoRegistrationsOfATypeWinsAndDuplicateIdsFailSetup) {
    auto first = UI::FromResources("UI/Question");
    auto second = UI::FromResources("UI/Question");
    second->Mode = Quenta::UIMode::Singleton;
    UIManager::Setup({first, second});
    EXPECT_EQ(UIManager::Get(typeid(Quenta::ManagedUI<Question, std::string, bool>))->Ui, first.get());
    // Needed before the next call, as a second Setup would otherwise return without looking at the
    // duplicate identifiers.
    UIManager::Reset();
    EXPECT_THROW(UIManager::Setup({UI::FromResources(Screens::About, "UI/About"),
                                   UI::FromResources(Screens::About, "UI/About")}),
                 std::invalid_argument);
    // The Setup that threw leaves the manager unconfigured.
    EXPECT_FALSE(UIManager::Configured());
}

TEST_F(Dialogs, ParameterMismatchesAndRefusedOpeningsAreOnlyLogged) {
    SetupAll();
    auto context = UIManager::Get(typeid(Quenta::ManagedUI<Notice, std::shared_ptr<std::string>>));
    // The dialog expects a shared pointer. A value of another type is not stored and nothing is
    // thrown, so the opening below goes ahead without a parameter.
    context->SetParameter<std::string>("not a pointer");
    EXPECT_FALSE(context->Parameter.has_value());
    context->Open();
    Notice* n = Live<Notice>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->shown, nullptr) << "opened with no parameter";
    auto question = UIManager::Get(typeid(Quenta::ManagedUI<Question, std::string, bool>));
    question->SetParameter<std::string>("?");
    // The question returns a bool, and this callback takes nothing, so the opening is refused with
    // a null result and no dialog appears. The same context can still open afterwards without a
    // callback.
    EXPECT_EQ(question->Open([] {}), nullptr) << "a callback without the result type";
    EXPECT_EQ(Live<Question>(), nullptr);
    EXPECT_NE(question->Open(), nullptr) << "no callback: opens";
    // The expected text contains the full template name of std::string, so it depends on how the
    // standard library in use spells that type.
    EXPECT_EQ(Question().EditorName(), "bool Question(basic_string<char, std::char_traits<char>, std::allocator<char> > parameter);");
}

} // namespace
