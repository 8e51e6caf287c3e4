// The placed boxes and labels of the result and ranking screens.
#include "src/Ranking/Screens/ScreenParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

namespace Ranking::ScreenParts {

// Builds UI elements in code: each helper creates an object under the given parent, places and
// sizes it through its RectTransform, and returns the component rather than the object, so a
// caller can go on styling it.
Engine::Image* Box(Engine::Transform* parent, const char* name, Engine::Vector2 pos, Engine::Vector2 size,
                   Engine::Color color) {
    Engine::GameObject* o = Engine::GameObject::CreateUI(name, parent);
    o->GetRectTransform()->SetAnchoredPosition(pos);
    o->GetRectTransform()->SetSizeDelta(size);
    auto* image = o->AddComponent<Engine::Image>();
    image->SetColor(color);
    return image;
}

Engine::Label* Text(Engine::Transform* parent, const std::string& text, float size, Engine::Vector2 pos,
                    Engine::Vector2 box, Engine::Color color, Engine::TextAnchor anchor) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, size);
    label->GetRectTransform()->SetAnchoredPosition(pos);
    label->GetRectTransform()->SetSizeDelta(box);
    label->SetAlignment(anchor);
    label->SetColor(color);
    // Text is often laid over something clickable; as a raycast target the label would take the
    // pointer events meant for the element beneath it.
    label->SetRaycastTarget(false);
    return label;
}

} // namespace Ranking::ScreenParts
