// GardenViews widgets.
#include "src/GardenViews/GardenWidgets.h"

#include "src/Audio/SndPlayer.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"
#include "src/Util/LogRedaction.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIFactory.h"

#include <map>
#include <set>

namespace GardenViews {

// Builds the garden's interface pieces in code and gives them shared picture loading, error
// reporting and sound. The builders for boxes, labels, buttons and pictures create an object under
// the parent, set it up, then pass it through this function, which pins anchors and pivot to the
// middle. A position is therefore the offset between the two centres, and a size is absolute: in a
// parent 400 wide, x 100 with width 50 covers 275 to 325 from the left edge.
Engine::GameObject* Place(Engine::GameObject* go, Engine::Vector2 pos, Engine::Vector2 size) {
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(pos);
    rect->SetSizeDelta(size);
    return go;
}

// Anchors on opposite corners with a zero size delta make the object match its parent's rectangle
// and follow it when the parent resizes.
void Stretch(Engine::GameObject* go) {
    auto* rect = go->GetRectTransform();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({0, 0});
}

Engine::Image* Box(Engine::Transform* parent, const std::string& name, Engine::Color color, Engine::Vector2 pos,
                   Engine::Vector2 size, bool rounded) {
    Engine::Image* image = nullptr;
    // The rounded form comes from the factory's panel, which takes the colour at creation; the
    // plain form is a bare image that is coloured afterwards.
    if (rounded) {
        image = Engine::UIFactory::CreatePanel(parent, color);
        image->GetGameObject()->SetName(name);
    } else {
        auto* go = Engine::GameObject::CreateUI(name, parent);
        image = go->AddComponent<Engine::Image>();
        image->SetColor(color);
    }
    Place(image->GetGameObject(), pos, size);
    return image;
}

Engine::Label* Text(Engine::Transform* parent, const std::string& name, const std::string& text, float size,
                    Engine::Vector2 pos, Engine::Vector2 box, Engine::TextAnchor align) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, size);
    label->GetGameObject()->SetName(name);
    label->SetAlignment(align);
    // Keeps the text from catching pointer input meant for what lies beneath it.
    label->SetRaycastTarget(false);
    Place(label->GetGameObject(), pos, box);
    return label;
}

Engine::Button* Btn(Engine::Transform* parent, const std::string& name, const std::string& text, Engine::Vector2 pos,
                    Engine::Vector2 size, std::function<void()> onClick) {
    Engine::Button* button = Engine::UIFactory::CreateButton(parent, text);
    button->GetGameObject()->SetName(name);
    Place(button->GetGameObject(), pos, size);
    // An empty handler is not subscribed, so a caller may pass none and attach its own later.
    if (onClick) button->OnClick().Subscribe(std::move(onClick));
    return button;
}

Engine::Label* ButtonLabel(Engine::Button* button) {
    return button->GetGameObject()->GetComponentInChildren<Engine::Label>(true);
}

std::shared_ptr<Engine::Sprite> GardenSprite(const std::string& address) {
    std::string path = address;
    constexpr std::string_view scheme = "resources:///";
    if (path.rfind(scheme, 0) == 0) path = path.substr(scheme.size());
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) path.resize(path.size() - 4);
    static std::map<std::string, std::shared_ptr<Engine::Sprite>> loaded;
    if (const auto found = loaded.find(path); found != loaded.end()) return found->second;
    auto sprite = Engine::Resources::Load<Engine::Sprite>(path);
    if (!sprite) {
        static std::set<std::string> reported;
        // The insert succeeds only the first time a path fails, so a picture requested repeatedly
        // logs one warning.
        if (reported.insert(path).second) Engine::Log::Warning("[Garden] no picture {}", path);
        return Engine::Sprite::Create(Engine::Texture2D::WhiteTexture());
    }
    loaded[path] = sprite;
    return sprite;
}

Engine::Image* Picture(Engine::Transform* parent, const std::string& name, const std::string& address,
                       Engine::Vector2 pos, Engine::Vector2 size) {
    auto* go = Engine::GameObject::CreateUI(name, parent);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetSprite(GardenSprite(address));
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    Place(go, pos, size);
    return image;
}

void PopupAndReturnToMainUI(std::exception_ptr error) {
    std::string what = "unknown error";
    try {
        // Rethrowing is the way to reach the message inside an exception pointer. A null pointer,
        // or an exception not derived from std::exception, leaves "unknown error" in place.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Engine::Log::Error("[Garden] {}", Util::LogRedaction::Redact(what));
    UI::MessageBox::Show(Translation::Lang::Get("nouns.general.info"),
                         Translation::Lang::Get("web.common.error.tip", "error", what), [] {
                             // The scene change sits in the callback handed to the message box,
                             // not in this function's own flow.
                             ScenesControl::Cutscene::Run("MainScene", "Garden",
                                                          ScenesControl::LoadingArgs::BlackLoading());
                         });
}

void PlayUISound(const std::string& name) {
    // Without a player instance the call does nothing, so callers need no check of their own.
    if (auto* player = Audio::SndPlayer::Instance()) player->Play(name, Sonvare::Model::VolumePreset::UIVolume, -1);
}

} // namespace GardenViews
