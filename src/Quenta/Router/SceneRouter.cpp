// The scene router's static state, set-up, navigation, Back, and the black-fade loading object.
#include "src/Quenta/Router/SceneRouter.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "src/Quenta/Infra/DebugLog.h"

#include <algorithm>

namespace Quenta {

namespace {

// Keeps one process-wide router state and moves between configured scenes through a loading
// object. Setup fills the state and enables the router last, and until then GoTo and Back return
// nothing. GoTo instantiates a loading template, gives it the target scene and activates it; Back
// picks the parent node and goes through GoTo. From there the loading object drives itself: Awake
// starts the cover, ReadyToLoad loads the scene, OnLoaded starts the uncover and FinishLoading
// destroys the object.
struct RouterState {
    bool enabled = false;
    std::unordered_map<EnumIdentifier, SceneRouterNode> nodes;
    // Identifiers in configuration order, for "the first node whose path is ...".
    std::vector<EnumIdentifier> order;
    std::unordered_map<EnumIdentifier, LoadingAnimatorData> animators;
    std::optional<EnumIdentifier> root;
    // Names the target as soon as GoTo runs, so during a load it is already ahead of the scene on
    // screen. Empty when the scene active at Setup matches no node.
    std::optional<EnumIdentifier> current;
    // A copy, so it does not depend on an entry of animators.
    LoadingAnimatorData defaultAnimator;
    // Belongs to the latest navigation: GoTo clears it, and the returned context can then fill it.
    std::any parameters;
    bool quitOnRootNode = true;
};

// A function-local static is built on first use, so callers do not depend on the order in which
// static objects are initialized.
RouterState& State() {
    static RouterState state;
    return state;
}

// Starts with one empty part, so "" gives one part and "a/b" gives two. Back relies on these
// counts to tell top-level nodes from nested ones.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == SceneRouter::PathSeparator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The existence check keeps a template already registered under this name, and lets Setup run
// again after Reset, which does not remove templates.
void RegisterBlackFade() {
    if (Engine::Templates::Exists(SceneRouter::BlackFadeTemplate))
        return;
    Engine::Templates::Register(
        SceneRouter::BlackFadeTemplate,
        [](Engine::GameObject& root) {
            auto* canvas = root.AddComponent<Engine::Canvas>();
            canvas->SetRenderMode(Engine::CanvasRenderMode::ScreenSpaceOverlay);
            // The high order draws the fade above canvases with lower sorting orders.
            canvas->SetSortingOrder(32767);
            auto* panelObject = Engine::GameObject::CreateUI("Panel", root.GetTransform());
            auto* rect = static_cast<Engine::RectTransform*>(panelObject->GetTransform());
            // Anchors at opposite corners with no size delta stretch the panel over its whole
            // parent, whatever the resolution.
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetSizeDelta({0, 0});
            auto* panel = panelObject->AddComponent<Engine::Image>();
            panel->SetColor({0, 0, 0, 0});
            root.AddComponent<BlackFade>()->Panel = panel;
        },
        true);
}

} // namespace

void SceneRouterContext::Parameters(std::any data) {
    State().parameters = std::move(data);
}

bool SceneRouter::Enabled() {
    return State().enabled;
}
const std::unordered_map<EnumIdentifier, SceneRouterNode>& SceneRouter::Nodes() {
    return State().nodes;
}
const std::unordered_map<EnumIdentifier, LoadingAnimatorData>& SceneRouter::LoadingAnimators() {
    return State().animators;
}
// Setup records the root only after storing its node, so the lookup finds it. The pointer refers
// into the state and must not be kept across Reset.
const SceneRouterNode* SceneRouter::RootNode() {
    auto& s = State();
    return s.root ? &s.nodes.at(*s.root) : nullptr;
}
const SceneRouterNode* SceneRouter::CurrentNode() {
    auto& s = State();
    return s.current ? &s.nodes.at(*s.current) : nullptr;
}
const LoadingAnimatorData& SceneRouter::DefaultLoadingAnimator() {
    return State().defaultAnimator;
}
const std::any& SceneRouter::Parameters() {
    return State().parameters;
}
void SceneRouter::SetParameters(std::any data) {
    State().parameters = std::move(data);
}
bool SceneRouter::QuitOnRootNode() {
    return State().quitOnRootNode;
}
void SceneRouter::SetQuitOnRootNode(bool quit) {
    State().quitOnRootNode = quit;
}

SceneRouterNode SceneRouter::MakeNode(EnumIdentifier identifier, std::string path, std::string scene,
                                      bool isRoot) {
    SceneRouterNode node;
    node.Identifier = std::move(identifier);
    // Split must read path before the next line moves it away.
    node.Path = Split(path);
    node.FullPath = std::move(path);
    node.Scene = std::move(scene);
    node.IsRoot = isRoot;
    return node;
}

void SceneRouter::Setup(const SceneRouterConfig& config) {
    auto& s = State();
    if (s.enabled)
        return;
    RegisterBlackFade();
    s.defaultAnimator = LoadingAnimatorData{EnumIdentifier(), BlackFadeTemplate};
    for (const auto& node : config.SceneNodes) {
        // Checked before the insertion, so a second root is not stored itself.
        if (node.IsRoot && s.root)
            return;
        if (!s.nodes.emplace(node.Identifier, node).second)
            throw SceneRouterKeyException("An item with the same key has already been added. Key: " +
                                          node.Identifier.ToString());
        s.order.push_back(node.Identifier);
        if (node.IsRoot)
            s.root = node.Identifier;
    }
    const std::string active = Engine::SceneManager::GetActiveScene().Name();
    // The first configured node wins when several share the active scene. With no match current
    // stays empty, and Back throws until a GoTo sets it.
    const auto current = std::find_if(config.SceneNodes.begin(), config.SceneNodes.end(),
                                      [&](const SceneRouterNode& node) { return node.Scene == active; });
    if (current != config.SceneNodes.end())
        s.current = current->Identifier;
    else
        DebugLog::LogWarning(
            "Current scene '" + active +
            "' is not included in this scene notes, SceneRouter.Back() won't work properly in this scene.");
    for (const auto& animator : config.LoadingAnimators)
        s.animators.insert_or_assign(animator.Identifier, animator);
    // Set last, so an early return or an exception above leaves navigation switched off.
    s.enabled = true;
}

std::optional<SceneRouterContext> SceneRouter::GoTo(const SceneRouterNode& node,
                                                    const LoadingAnimatorData* loadingAnimator) {
    auto& s = State();
    if (!s.enabled)
        return std::nullopt;
    const LoadingAnimatorData& animator = loadingAnimator ? *loadingAnimator : s.defaultAnimator;
    const auto identifier = node.Identifier;
    const std::string scene = node.Scene;
    auto* loading = Engine::Templates::Instantiate(animator.Template);
    // The target scene is filled in while the object is inactive, so it is in place before the
    // activation below.
    loading->SetActive(false);
    if (auto* component = loading->GetComponent<Quenta::LoadingAnimator>())
        component->TargetScene = scene;
    // Clears the previous navigation's data before the caller receives the context. Data attached
    // through that context arrives only after the loading object has been activated.
    s.parameters.reset();
    s.current = identifier;
    loading->SetActive(true);
    return SceneRouterContext();
}

const SceneRouterNode& SceneRouter::FindNode(const EnumIdentifier& identifier) {
    auto& s = State();
    const auto found = s.nodes.find(identifier);
    if (found == s.nodes.end()) {
        DebugLog::LogError("The specific scene node '" + identifier.ToString() + "' is not found.");
        throw SceneRouterKeyException("The given key '" + identifier.ToString() +
                                      "' was not present in the dictionary.");
    }
    return found->second;
}

std::optional<SceneRouterContext> SceneRouter::Back(const LoadingAnimatorData* loadingAnimator) {
    auto& s = State();
    if (!s.enabled)
        return std::nullopt;
    const SceneRouterNode* current = CurrentNode();
    if (!current)
        throw Engine::InvalidOperationException("The current scene is not a node of the scene router.");
    const SceneRouterNode* root = RootNode();
    // The root's path "" and a path such as "main" both have one part and so no parent to look up.
    if (current->Path.size() < 2) {
        if (s.quitOnRootNode && current->IsRoot && root && current->Identifier == root->Identifier) {
            Engine::Application::Quit();
            return std::nullopt;
        }
        return root ? GoTo(*root, loadingAnimator) : std::nullopt;
    }
    // Rejoins all parts but the last: "main/shop/item" gives "main/shop", and "/shop" gives "",
    // which is the root's full path.
    std::string parent;
    for (std::size_t i = 0; i + 1 < current->Path.size(); ++i)
        parent += (i ? "/" : "") + current->Path[i];
    // Walks configuration order rather than the unordered map, so the choice is predictable when
    // two nodes share a path.
    for (const auto& identifier : s.order)
        if (const auto& node = s.nodes.at(identifier); node.FullPath == parent)
            return GoTo(node, loadingAnimator);
    DebugLog::LogWarning("The parent node of scene node '" + current->Identifier.ToString() +
                         "' is not configured, the router will navigate to the root node.");
    return root ? GoTo(*root, loadingAnimator) : std::nullopt;
}

const LoadingAnimatorData* SceneRouter::FindAnimator(const EnumIdentifier& identifier) {
    auto& s = State();
    const auto found = s.animators.find(identifier);
    if (found == s.animators.end()) {
        DebugLog::LogError("Specific loading animator '" + identifier.ToString() + "' is not configured.");
        return nullptr;
    }
    return &found->second;
}

// An unknown identifier is logged by FindAnimator and leaves the current default in place.
void SceneRouter::SetDefault(const EnumIdentifier& identifier) {
    if (const auto* animator = FindAnimator(identifier))
        State().defaultAnimator = *animator;
}

bool SceneRouter::ValidateLoadingTemplate(const std::string& templatePath) {
    bool valid = false;
    if (Engine::Templates::Exists(templatePath)) {
        // Components can be inspected only on an instance, so a temporary one is made and
        // destroyed before returning.
        auto* probe = Engine::Templates::Instantiate(templatePath);
        valid = probe->GetComponent<Quenta::LoadingAnimator>() != nullptr;
        Engine::Object::DestroyImmediate(probe);
    }
    if (!valid)
        DebugLog::LogError("The loading template must have a LoadingAnimator component on its root object.");
    return valid;
}

// Pointers and references obtained earlier from the router's accessors into its nodes or animators
// become invalid here.
void SceneRouter::Reset() {
    State() = RouterState();
}

void LoadingAnimator::Awake() {
    // Must precede any load: the load replaces the current scenes, and the loading object has to
    // outlive them to uncover the new one.
    Engine::GameObject::DontDestroyOnLoad(GetGameObject());
    AboutToLoad();
}

void LoadingAnimator::ReadyToLoad() {
    operation_ = Engine::SceneManager::LoadSceneAsync(TargetScene, Engine::LoadSceneMode::Single);
    // The callback holds a reference it checks on completion, so a loading object destroyed in the
    // meantime gets no OnLoaded call.
    Engine::Ref<LoadingAnimator> self = this;
    const auto loaded = [self] {
        if (auto* animator = self.Get())
            animator->OnLoaded();
    };
    // An operation that is already done calls OnLoaded within ReadyToLoad, so callers must have
    // their own state ready beforehand.
    if (operation_->IsDone())
        loaded();
    else
        operation_->Completed.Subscribe([loaded](Engine::AsyncOperation&) { loaded(); });
}

void LoadingAnimator::FinishLoading() {
    Engine::Object::Destroy(GetGameObject());
}

void BlackFade::AboutToLoad() {
    phase_ = Phase::Covering;
    elapsed_ = 0.0f;
    if (Panel)
        Panel->SetColor({0, 0, 0, 0});
}

void BlackFade::OnLoaded() {
    phase_ = Phase::Uncovering;
    elapsed_ = 0.0f;
}

void BlackFade::Update() {
    // Idle and Loading have nothing to animate; during Loading the panel stays at the opaque
    // colour last set.
    if (phase_ != Phase::Covering && phase_ != Phase::Uncovering)
        return;
    elapsed_ += Engine::Time::DeltaTime();
    // Clamped so that a long frame ends the fade exactly at full or zero alpha. After 0.25 s, t is
    // 0.5 and eased 0.25, giving alpha 0.25 while covering and 0.75 while uncovering.
    const float t = std::min(elapsed_ / FadeSeconds, 1.0f);
    const float eased = t * t;
    const float alpha = phase_ == Phase::Covering ? eased : 1.0f - eased;
    if (Panel)
        Panel->SetColor({0, 0, 0, alpha});
    if (t < 1.0f)
        return;
    if (phase_ == Phase::Covering) {
        // Set before ReadyToLoad, which may call OnLoaded at once and move the phase to
        // Uncovering. Assigning Loading afterwards would overwrite that and the panel would stay
        // black.
        phase_ = Phase::Loading;
        ReadyToLoad();
    } else {
        phase_ = Phase::Idle;
        FinishLoading();
    }
}

} // namespace Quenta
