// Shared set-up of the list-view tests: a headless engine, a display of a chosen size, a recording row type.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Tweska/Core/VexListViewItem.h"
#include "tests/support/DisplaySupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ListViewTest {

// A display of a fixed size, so that fling scaling is known.
using TestSupport::FixedDisplay;

// A row that records what the list tells it.
class RecordingRow : public Tweska::Core::VexListViewItem {
public:
    void OnSelect(Engine::PointerEventData* pointerEvent) override {
        SelectCalls.push_back(Index());
        LastEvent = pointerEvent;
        if (OnSelected)
            OnSelected(*this);
    }
    void UpdateAppearance() override { ++Redraws; }
    void AdjustAppearance(float position) override { LastAdjust = position; }

    std::vector<int> SelectCalls;
    Engine::PointerEventData* LastEvent = nullptr;
    int Redraws = 0;
    float LastAdjust = -1;
    // Runs inside OnSelect (selection handlers may call back into the list).
    static inline std::function<void(RecordingRow&)> OnSelected;
};

constexpr const char* RowTemplate = "Tests/ListRow";
constexpr const char* BareTemplate = "Tests/BareRow";

// Rows 100 high (or wide), anchored at the top-left corner of the list.
inline void RegisterTemplates() {
    Engine::Templates::Register(
        RowTemplate,
        [](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({0, 1});
            rect->SetSizeDelta({100, 100});
            root.AddComponent<RecordingRow>();
        },
        true);
    Engine::Templates::Register(
        BareTemplate,
        [](Engine::GameObject& root) {
            root.GetRectTransform()->SetSizeDelta({100, 100});
        },
        true);
}

// Registers a template of rows 100 high, stretched across the list and hanging from its top, with an
// image for the pointer to hit; dress adds the rest (the row's VexListViewItem last).
inline void RegisterImageRowTemplate(const char* path, std::function<void(Engine::GameObject&)> dress) {
    Engine::Templates::Register(
        path,
        [dress = std::move(dress)](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            rect->SetAnchorMin({0, 1});
            rect->SetAnchorMax({1, 1});
            rect->SetPivot({0.5f, 1});
            rect->SetSizeDelta({0, 100});
            root.AddComponent<Engine::Image>();
            dress(root);
        },
        true);
}

class ListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
        Engine::Platform::SetDisplayInfoBackend(std::make_shared<FixedDisplay>(1920, 1080));
        RegisterTemplates();
        RecordingRow::OnSelected = nullptr;
    }
    void TearDown() override {
        RecordingRow::OnSelected = nullptr;
        Engine::Platform::SetDisplayInfoBackend(nullptr);
        Engine::Templates::Clear();
        Engine::Application::Shutdown();
    }

    // A list of the given view size whose configuration is set by configure before set-up.
    Tweska::Core::VexListView*
    MakeList(Engine::Vector2 size, int items,
             const std::function<void(Tweska::Core::VexListView&)>& configure = {}) {
        auto* go = Engine::GameObject::CreateUI("List");
        go->GetRectTransform()->SetSizeDelta(size);
        auto* list = go->AddComponent<Tweska::Core::VexListView>();
        list->SetItemTemplate(RowTemplate);
        if (configure)
            configure(*list);
        for (int i = 0; i < items; ++i)
            list->Add(i);
        return list;
    }

    static std::vector<RecordingRow*> ActiveRows(const Tweska::Core::VexListView& list) {
        std::vector<RecordingRow*> out;
        for (auto* row : list.GetDisplayingItems())
            if (row->GetGameObject()->ActiveSelf())
                out.push_back(static_cast<RecordingRow*>(row));
        return out;
    }

    static RecordingRow* Row(const Tweska::Core::VexListView& list, int index) {
        return static_cast<RecordingRow*>(list.RowOf(index));
    }

    static Engine::PointerEventData Pointer(Engine::Vector2 position) {
        Engine::PointerEventData data(nullptr);
        data.Position = position;
        return data;
    }
};

} // namespace ListViewTest
