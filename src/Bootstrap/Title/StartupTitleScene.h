// Title::BuildStartupTitle: puts the splash and the title screen into the scene being built (the
// "Startup" scene, after its boot notices and tasks): the splash plays first; the title appears
// once the splash, agreements and boot notices are through.
#pragma once

#include <string>

namespace Engine {
class Animator;
class GameObject;
class Label;
} // namespace Engine

namespace Title {

class LoginController;
class LaunchScreenController;
class LaunchScreenBackground;

struct StartupTitleObjects {
    Engine::GameObject* Splash = nullptr;
    LoginController* Login = nullptr;
    Engine::Animator* SplashAnimator = nullptr;
    Engine::GameObject* TitleScreen = nullptr; // the start-up animation object, inactive at first
    LaunchScreenController* Launch = nullptr;
    Engine::Animator* TitleAnimator = nullptr;
    LaunchScreenBackground* Background = nullptr;
};

// Seconds of the splash and of the title's intro and start animations. The splash shows the game's
// logo, then the audio engine's (a returning player may skip from AudioLogoShown on; in the China
// region from LogosDone on), then the photosensitivity warning.
constexpr float SplashLength = 6.6f;
constexpr float AudioLogoShown = 2.5f;
constexpr float LogosDone = 3.0f;
constexpr float IntroLength = 3.3f;
constexpr float StartGameLength = 1.0f;

// firstScene: the scene the start opens for a returning player. testHour: −1 for the clock.
// Also lets the deep-link delivery wait for this splash.
StartupTitleObjects BuildStartupTitle(const std::string& firstScene = "MainScene", int testHour = -1);

} // namespace Title
