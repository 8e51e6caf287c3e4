// Font replacement per language.
#include "src/UI/FontControl/FontReplacer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "src/UI/TextHooks.h"

namespace UI {

namespace {
// Gives labels the font configured for the current language. Live holds the inspector that awoke
// last, and Instance returns nullptr once it is destroyed. The inspector re-fonts all labels at
// its start and after each scene load, while ReplaceFontsInChild uses the same CurrentFont for
// objects made in between, such as message boxes.
Engine::Ref<FontReplaceInspector>& Live() {
    static Engine::Ref<FontReplaceInspector> live;
    return live;
}
} // namespace

FontReplaceInspector* FontReplaceInspector::Instance() { return Live().Get(); }

void FontReplaceInspector::Awake() {
    Live() = this;
    if (GetTransform()->Parent() == nullptr)
        Engine::GameObject::DontDestroyOnLoad(GetGameObject());
    // The handler captures this, so OnDestroy must unsubscribe it before the inspector is gone.
    sceneLoaded_ = Engine::SceneManager::SceneLoaded().Subscribe(
        [this](Engine::Scene, Engine::LoadSceneMode) { ReplaceFonts(); });
}

// Covers the labels already there, for which no later scene load would come.
void FontReplaceInspector::Start() { ReplaceFonts(); }

void FontReplaceInspector::OnDestroy() { Engine::SceneManager::SceneLoaded().Unsubscribe(sceneLoaded_); }

std::shared_ptr<Engine::Font> FontReplaceInspector::CurrentFont() const {
    const std::int32_t language = TextHooks::CurrentLanguage();
    for (const FontConfig& config : Configs)
        if (config.Language == language)
            return config.FontAsset;
    return nullptr;
}

void FontReplaceInspector::ReplaceFonts() {
    const std::shared_ptr<Engine::Font> font = CurrentFont();
    if (!font)
        return;
    for (Engine::Label* label : Engine::FindObjectsOfType<Engine::Label>(true))
        if (!label->CompareTag(FontReplacer::DontReplaceTag))
            label->SetFont(font);
}

void FontReplacer::ReplaceFontsInChild(Engine::Transform* parent) {
    FontReplaceInspector* inspector = FontReplaceInspector::Instance();
    if (!inspector) {
        Engine::Log::Warning("字体替换组件未生成，若您当前处于调试模式则可忽略此警告。");
        return;
    }
    const std::shared_ptr<Engine::Font> font = inspector->CurrentFont();
    if (!font)
        return;
    // Inactive labels must be included: MessageBox::Build calls this while its new box is still
    // inactive.
    for (Engine::Label* label : parent->GetGameObject()->GetComponentsInChildren<Engine::Label>(true)) {
        if (label->CompareTag(DontReplaceTag) || label->Name().ends_with(DontReplaceSuffix))
            continue;
        label->SetFont(font);
    }
}

} // namespace UI
