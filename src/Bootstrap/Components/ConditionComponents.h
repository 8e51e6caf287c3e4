// Components::…: scene components that decide once, when their object wakes or starts, what it
// shows by region, operating system, progress, language and device: visibility, texts, sprites
// and per-device placement.
#pragma once

#include "src/PlatformControl/PlatformUtil.h"
#include "src/Translation/LanguageType.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Components {

// The region flag the components read (mainland China or not); false when the region is not
// known. Replaceable for tests.
std::function<bool()>& RegionIsCN();

// Active only in the game version of its channel (checked before the first frame).
class VisibleConditionChannel : public Engine::Behaviour {
public:
    enum class GameVersions : std::int32_t { International = 0, ChinaMainland = 1 };
    GameVersions ShowOn = GameVersions::International;

protected:
    void Start() override;
};

// Hidden unless the operating system the game runs on is listed.
class VisibleConditionOS : public Engine::Behaviour {
public:
    enum class OSEnum : std::int32_t { Windows = 0, Android = 1, iOS = 2, Linux = 3, MacOS = 4 };
    std::vector<OSEnum> ShowOn;
    // The operating system of this build.
    static OSEnum Current();

protected:
    void Awake() override;
};

// Active exactly in the mainland China region (checked before the first frame).
class VisibleTaptapArchive : public Engine::Behaviour {
protected:
    void Start() override;
};

// Active exactly when its chapter is finished; MainChapter1 is the only chapter it knows.
class MenuCharaVisibility : public Engine::Behaviour {
public:
    enum class Chapter : std::int32_t { MainChapter1 = 0 };
    Chapter Condition = Chapter::MainChapter1;
    // Whether main chapter 1 is finished; replaceable for tests.
    static std::function<bool()>& IsMainChapter1Finished();

protected:
    void Awake() override;
};

// Sets its label to Chinese in the mainland China region, else to English.
class RegionBasedTextSwitcher : public Engine::Behaviour {
public:
    std::string Chinese, English;

protected:
    void Start() override;
};

// Sets its label to the player's nickname from the save file.
class NicknameComponent : public Engine::Behaviour {
protected:
    void Awake() override;
};

// Shows on its image the sprite of the current language, at the sprite's own size.
class ImageTranslationSwitcher : public Engine::Behaviour {
public:
    struct ImageConfig {
        std::shared_ptr<Engine::Sprite> Sprite;
        Translation::LanguageType Language = Translation::LanguageType::English;
    };
    std::vector<ImageConfig> Configs;

protected:
    void Awake() override;
};

// Places its object by the kind of device: anchored position and scale for desktops, phones
// and pads, each used only when it overrides.
class TransformPlatformConfig : public Engine::Behaviour {
public:
    template <typename T> struct PlatformConfig {
        bool Overrides = false;
        T OnPC{}, OnPhone{}, OnPad{};
        T CurrentPlatformValue() const {
            return ValueFor(PlatformControl::PlatformUtil::CurrentDeviceType());
        }
        T ValueFor(PlatformControl::DeviceType device) const {
            switch (device) {
            case PlatformControl::DeviceType::Pad:
                return OnPad;
            case PlatformControl::DeviceType::Phone:
                return OnPhone;
            default:
                return OnPC;
            }
        }
    };
    PlatformConfig<Engine::Vector2> AnchoredPosition;
    PlatformConfig<Engine::Vector2> LocalScale;

protected:
    void Awake() override;
};

} // namespace Components
