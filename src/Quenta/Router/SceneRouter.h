// Quenta::SceneRouter: the framework's navigator over a tree of scene nodes with slash-separated
// paths; each navigation instantiates a loading object (a LoadingAnimator) that covers the
// screen, loads the target scene and uncovers it; Back goes to the parent node by path.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "src/Quenta/Infra/EnumIdentifier.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quenta {

// A node identifier the router does not know, or one configured twice.
class SceneRouterKeyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SceneRouterNode {
    EnumIdentifier Identifier;
    // FullPath split on '/', empty parts kept (the root's path is one empty part).
    std::vector<std::string> Path;
    std::string FullPath;
    std::string Scene;
    bool IsRoot = false;
};

struct LoadingAnimatorData {
    EnumIdentifier Identifier;
    // The loading object's template path (Engine::Templates).
    std::string Template;
};

struct SceneRouterConfig {
    std::vector<SceneRouterNode> SceneNodes;
    std::vector<LoadingAnimatorData> LoadingAnimators;
};

// Returned by a navigation: attaches data to it.
class SceneRouterContext {
public:
    void Parameters(std::any data);
};

// The root component of a loading object template. When its object wakes it survives scene
// loads and AboutToLoad runs; ReadyToLoad starts loading TargetScene (replacing the current
// scenes) and OnLoaded runs when that completes; FinishLoading destroys the loading object.
class LoadingAnimator : public Engine::Behaviour {
public:
    std::string TargetScene;
    // The load's progress, 0 before it starts.
    float Progress() const { return operation_ ? operation_->Progress() : 0.0f; }

protected:
    virtual void AboutToLoad() = 0;
    virtual void OnLoaded() = 0;
    void ReadyToLoad();
    void FinishLoading();
    void Awake() override;

private:
    std::shared_ptr<Engine::AsyncOperation> operation_;
};

// Fades a full-screen panel to opaque black over 0.5 s (quadratic ease-in), loads, then fades it
// back to transparent over 0.5 s and destroys itself.
class BlackFade : public LoadingAnimator {
public:
    static constexpr float FadeSeconds = 0.5f;
    Engine::Image* Panel = nullptr;

protected:
    void AboutToLoad() override;
    void OnLoaded() override;
    void Update() override;

private:
    enum class Phase { Idle, Covering, Loading, Uncovering };
    Phase phase_ = Phase::Idle;
    float elapsed_ = 0.0f;
};

class SceneRouter {
public:
    static constexpr char PathSeparator = '/';
    // The template of the default loading object, registered by Setup unless it exists.
    static constexpr const char* BlackFadeTemplate = "BlackFade";

    static bool Enabled();
    static const std::unordered_map<EnumIdentifier, SceneRouterNode>& Nodes();
    static const std::unordered_map<EnumIdentifier, LoadingAnimatorData>& LoadingAnimators();
    static const SceneRouterNode* RootNode();
    static const SceneRouterNode* CurrentNode();
    static const LoadingAnimatorData& DefaultLoadingAnimator();
    static const std::any& Parameters();
    static void SetParameters(std::any data);
    static bool QuitOnRootNode();
    static void SetQuitOnRootNode(bool quit);

    // Registers the configuration once. A second root node stops the set-up there and leaves the
    // router disabled; an identifier configured twice throws SceneRouterKeyException.
    static void Setup(const SceneRouterConfig& config);

    template <typename T>
    static SceneRouterNode Node(T identifier, std::string path, std::string scene, bool isRoot = false) {
        return MakeNode(EnumIdentifier::Wrap(identifier), std::move(path), std::move(scene), isRoot);
    }
    template <typename T> static SceneRouterNode Root(T identifier, std::string scene) {
        return MakeNode(EnumIdentifier::Wrap(identifier), "", std::move(scene), true);
    }
    template <typename T> static LoadingAnimatorData LoadingAnimator(T identifier, std::string templatePath) {
        return {EnumIdentifier::Wrap(identifier), std::move(templatePath)};
    }

    // Navigates to node behind the loading animator (the default one when none); none while the
    // router is not enabled.
    static std::optional<SceneRouterContext> GoTo(const SceneRouterNode& node,
                                                  const LoadingAnimatorData* loadingAnimator = nullptr);
    // The node registered under scene; an unknown one throws SceneRouterKeyException.
    template <typename T>
    static std::optional<SceneRouterContext> GoTo(T scene,
                                                  const LoadingAnimatorData* loadingAnimator = nullptr) {
        return GoTo(FindNode(EnumIdentifier::Wrap(scene)), loadingAnimator);
    }
    // To the parent node by path; from the root (or a one-part path) to the root, or quits the
    // application from the root while QuitOnRootNode. Throws Engine::InvalidOperationException in
    // a scene that is no node of the configuration.
    static std::optional<SceneRouterContext> Back(const LoadingAnimatorData* loadingAnimator = nullptr);

    template <typename T> static void SetLoadingAnimator(T animator) {
        SetDefault(EnumIdentifier::Wrap(animator));
    }
    // The configured loading animator, or nullptr.
    template <typename T> static const LoadingAnimatorData* GetLoadingAnimator(T animator) {
        return FindAnimator(EnumIdentifier::Wrap(animator));
    }
    // Parameters as a T; std::bad_any_cast when they are another type.
    template <typename T> static T FetchParameters() { return std::any_cast<T>(Parameters()); }
    // True when the template's root object carries a LoadingAnimator.
    static bool ValidateLoadingTemplate(const std::string& templatePath);

    // Back to the state before any Setup (tests).
    static void Reset();

private:
    static SceneRouterNode MakeNode(EnumIdentifier identifier, std::string path, std::string scene,
                                    bool isRoot);
    static const SceneRouterNode& FindNode(const EnumIdentifier& identifier);
    static const LoadingAnimatorData* FindAnimator(const EnumIdentifier& identifier);
    static void SetDefault(const EnumIdentifier& identifier);
};

} // namespace Quenta
