// MainScene::MainSceneUIController: shows the main menu with a zoom-in from black (0.5 s), leaves
// it for the song list with a zoom-out to black (0.25 s), and comes back to it; a player back from
// a play returns straight to the song list.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class GameObject;
class Transform;
class Image;
} // namespace Engine
namespace GraphicComponents {
class RainController;
}

namespace MainScene {

// The song list behind the menu; the song-selection screens wire it.
struct SongListSeams {
    // Opens the chapter's list (none: the player's last selected chapter) and shows its canvases.
    std::function<void(const std::optional<std::string>& chapterId)> OpenSongList;
    // Switches to the menu music.
    std::function<void()> PlayMenuMusic;
    // Opens the settings screen over the menu.
    std::function<void()> OpenSettings;
    static SongListSeams& Current();
};

class MainSceneUIController : public Engine::Behaviour {
public:
    static inline MainSceneUIController* Instance = nullptr;
    static inline bool IsInSongList = false;
    static inline bool FirstEnter = true;

    static constexpr float ShowDuration = 0.5f;
    static constexpr float OpenListDuration = 0.25f;

    Engine::GameObject* CanvasObject = nullptr;
    Engine::GameObject* BackgroundCanvas = nullptr;
    Engine::Transform* BgTrans = nullptr;
    Engine::Transform* FgTrans = nullptr;
    Engine::Image* Panel = nullptr;
    GraphicComponents::RainController* Rain = nullptr;

    void PostOpenSongList(const std::optional<std::string>& targetChapter);
    void Show();
    void OpenSongList();
    // Opens "Garden" when signed in to the cloud account; otherwise shows the sign-in tip only.
    void OpenGarden();
    bool Exiting() const { return exiting_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Transition { None, Show, OpenList };
    void Apply(float scale, float black);
    Transition transition_ = Transition::None;
    float elapsed_ = 0;
    bool exiting_ = false;
};

} // namespace MainScene
