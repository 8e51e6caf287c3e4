// UI::FontReplaceInspector and UI::FontReplacer: every label gets the current language's font, at
// every scene load and for content made after it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Font;
class Transform;
} // namespace Engine

namespace UI {

// The fonts per language; lives across scene loads and re-fonts all labels after each scene load.
class FontReplaceInspector : public Engine::Behaviour {
public:
    struct FontConfig {
        // The language's numeric value (see TextHooks::CurrentLanguage).
        std::int32_t Language = 0;
        std::shared_ptr<Engine::Font> FontAsset;
    };
    std::vector<FontConfig> Configs;

    static FontReplaceInspector* Instance();
    // Every label of the loaded scenes, inactive ones included, except those tagged
    // "DontReplaceFont".
    void ReplaceFonts();
    // The first entry's font for the current language; nullptr when none (labels keep theirs).
    std::shared_ptr<Engine::Font> CurrentFont() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::SubscriptionId sceneLoaded_ = 0;
};

struct FontReplacer {
    static constexpr const char* DontReplaceTag = "DontReplaceFont";
    static constexpr const char* DontReplaceSuffix = "_DONT_REPLACE_FONT";
    // Re-fonts every label on parent and below (inactive ones too), except tagged ones and those
    // whose own object's name ends with "_DONT_REPLACE_FONT". Without an inspector it only warns.
    static void ReplaceFontsInChild(Engine::Transform* parent);
};

} // namespace UI
