// The interlude song and its 3D scene.
#include "src/Anomalies/Providers/BrightenedDemoniosAP.h"

#include "src/Anomalies/AnomaliesTimings.h"
#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapObject.h"
#include "src/Util/GameRules/GameRuleTypes.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <cmath>
#include <stdexcept>

namespace Anomalies {

using Engine::Color;
using Engine::Vector3;
using EasePress = Util::EaseUtils::EasePress;
using EaseType = Util::EaseUtils::EaseType;
using Util::GameRules::ModifierUtils;

namespace {

// A box of the given size whose faces wind clockwise seen from outside, in one vertex colour.
std::shared_ptr<Engine::Mesh> Box(Vector3 size, Color colour) {
    // Each face gets four vertices of its own, 24 in all, so no vertex is shared across an edge.
    std::vector<Vector3> positions;
    std::vector<int> triangles;
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3& n : normals) {
        // up must not be parallel to n, or the cross product would be zero and the face would
        // collapse to a line. The top and bottom faces therefore take z as their up.
        const Vector3 up = std::fabs(n.y) > 0.5f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
        const Vector3 right = Vector3::Cross(n, up);
        const int base = static_cast<int>(positions.size());
        // The corners run bottom left, top left, top right, bottom right as seen from outside,
        // which gives the clockwise winding. Their components are -1 or 1, so multiplying by half
        // the size puts the box around its own origin: a width of 8 gives x from -4 to 4.
        for (const Vector3 corner : {n - right - up, n - right + up, n + right + up, n + right - up})
            positions.push_back({corner.x * size.x / 2, corner.y * size.y / 2, corner.z * size.z / 2});
        // Two triangles share the diagonal from corner 0 to corner 2. For the third face base is
        // 8, which gives 8, 9, 10 and 8, 10, 11.
        for (int i : {0, 1, 2, 0, 2, 3})
            triangles.push_back(base + i);
    }
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices(positions);
    std::vector<Engine::Color32> colours(positions.size(), Engine::Color32::FromColor(colour));
    mesh->SetColors(std::span<const Engine::Color32>(colours));
    mesh->SetTriangles(triangles);
    // With separate vertices for each face the computed normals stay perpendicular to the faces,
    // so the edges look hard under the light.
    mesh->RecalculateNormals();
    return mesh;
}

// position is the centre of the box in the parent's space. The size goes into a mesh built for
// this call and not into the transform's scale; the material is shared between the boxes.
Engine::GameObject* Place(const char* name, Engine::Transform* parent, Vector3 position, Vector3 size, Color colour,
                          const std::shared_ptr<Engine::Material>& material) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(position);
    go->AddComponent<Engine::MeshFilter>()->SetMesh(Box(size, colour));
    go->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// The label stretches over the canvas width at mid height, with y as its offset from the middle.
// The width delta of -160 leaves 80 units free on each side. It starts with alpha 0 and stays
// unseen until a timing or the summary clip raises the alpha.
Engine::Label* Line(const char* name, Engine::Transform* canvas, float y, float size) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(canvas, "", size);
    label->GetGameObject()->SetName(name);
    Engine::RectTransform* rt = label->GetGameObject()->GetRectTransform();
    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({1, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, y});
    rt->SetSizeDelta({-160, size * 2});
    label->SetAlignment(Engine::TextAnchor::MiddleCenter);
    label->SetColor({1, 1, 1, 0});
    return label;
}

// The scene: a night street of boxes around a standing figure, a photograph lying far down the
// road, a key light, its own camera and a camera canvas for the three lines of text.
void BuildScene(Engine::GameObject& root) {
    Engine::Transform* t = root.GetTransform();
    auto* susan = root.AddComponent<SusanAnomalyComponent>();

    auto* cameraObject = Engine::GameObject::Create("Camera", t);
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(false);
    camera->SetFieldOfView(50);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(120);
    camera->SetDepth(-10);
    camera->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.05f, 0.06f, 0.14f, 1});
    // This is the pose at which the first flight of BuildTimings starts, so the camera does not
    // jump at beat 384.
    cameraObject->GetTransform()->SetLocalPosition({-2.95013f, 3.0931501f, 4.7638173f});
    cameraObject->GetTransform()->SetLocalEulerAngles({27.218f, 161.647f, 0});
    susan->Camera = camera;

    auto* light = Engine::GameObject::Create("Light", t);
    light->GetTransform()->SetLocalEulerAngles({50, 150, 0});
    light->AddComponent<Engine::Light>()->SetColor({1, 0.9f, 0.8f, 1});

    auto lit = std::make_shared<Engine::Material>(Engine::Shader::Find("Shaders/Engine/Lit"));
    // The centre at -0.05 and the thickness of 0.1 put the road's surface at y = 0, the ground
    // level of the houses and the figure. Along z it reaches from -60 to 10.
    Place("Road", t, {0, -0.05f, -25}, {8, 0.1f, 70}, {0.25f, 0.25f, 0.3f, 1}, lit);
    const struct {
        float x, z, w, h, d;
        Color colour;
    } houses[] = {
        {-7, -2, 5, 6, 5, {0.55f, 0.4f, 0.45f, 1}},  {7, -4, 5, 8, 6, {0.4f, 0.45f, 0.6f, 1}},
        {-7, -10, 5, 9, 6, {0.45f, 0.5f, 0.45f, 1}}, {7, -13, 5, 5, 5, {0.6f, 0.5f, 0.35f, 1}},
        {-7, -20, 5, 7, 7, {0.4f, 0.4f, 0.55f, 1}},  {7, -24, 5, 10, 8, {0.5f, 0.35f, 0.4f, 1}},
        {-7, -34, 5, 6, 6, {0.5f, 0.45f, 0.4f, 1}},  {7, -36, 5, 7, 6, {0.35f, 0.45f, 0.5f, 1}},
    };
    // A box is placed by its centre, so half the height as y stands the house on the ground: a
    // house 6 high sits at y = 3.
    for (const auto& h : houses)
        Place("House", t, {h.x, h.h / 2, h.z}, {h.w, h.h, h.d}, h.colour, lit);
    susan->Husband = Place("Husband", t, {0.4f, 0.9f, -3}, {0.6f, 1.8f, 0.4f}, {0.85f, 0.75f, 0.6f, 1}, lit);
    // The photograph lies beyond the last houses, whose far sides end at z = -39. It stays
    // inactive until the event at beat 460 shows it.
    susan->Photo = Place("Photo", t, {-0.6f, 0.2f, -46}, {1.6f, 0.06f, 1.1f}, {0.95f, 0.9f, 0.8f, 1}, lit);
    susan->Photo->SetActive(false);

    // The canvas draws through the scene's own camera, so the words land in the render texture
    // together with the street. The plane distance of 1 must stay beyond the near clip plane of
    // 0.3.
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("Words", Engine::CanvasRenderMode::ScreenSpaceCamera);
    // Under the root the canvas belongs to the scene object that Reset destroys.
    canvas->GetGameObject()->GetTransform()->SetParent(t);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(1);
    Engine::Transform* words = canvas->GetGameObject()->GetTransform();
    susan->Word = Line("Word", words, -380, 56);
    susan->Word2 = Line("Word2", words, 400, 44);
    susan->Word3 = Line("Word3", words, 310, 44);

    // The summary: the closing line fades in over the photograph, the camera settles, and the
    // animation's last frame lets the play's summary go on.
    auto* animator = root.AddComponent<Engine::Animator>();
    auto clip = std::make_shared<Engine::AnimationClip>(3.0f);
    Engine::Label* word = susan->Word;
    // The tracks hold their targets through Engine::Ref and check them on each call, so a track
    // applied after its target is gone does nothing.
    clip->AddTrack<float>(
        [ref = Engine::Ref<Engine::Label>(word)](float a) {
            if (Engine::Label* l = ref.Get()) l->SetColor({1, 1, 1, a});
        },
        {{0, 0}, {1.5f, 1}});
    // The first key is the position set by the event at beat 460, so the move starts without a
    // jump. Rotation has no track and keeps the value that event gave it.
    clip->AddTrack<Vector3>(
        [ref = Engine::Ref<Engine::GameObject>(cameraObject)](Vector3 p) {
            if (Engine::GameObject* c = ref.Get()) c->GetTransform()->SetLocalPosition(p);
        },
        {{0, {-0.6077437f, 4.690881f, -43.727955f}}, {3, {-0.6077437f, 3.9f, -44.6f}}});
    // The event sits at the clip's full length. A change of the length must move the event along,
    // or Finish runs at the wrong moment or is left to the time limit in Update.
    animator->AddState(SusanAnomalyComponent::SummaryState, clip)
        .AddEvent(3.0f, susan, &SusanAnomalyComponent::Finish);
    // The animator stays off so that the clip does not run during the song; StartSummaryAnimation
    // turns it on.
    animator->SetEnabled(false);
}

} // namespace

// --- SusanAnomalyComponent

void SusanAnomalyComponent::RegisterTemplate() {
    // SetupAnomaly comes through here for each rebuilt scene, so a template that is already
    // registered is left as it is.
    if (!Engine::Templates::Exists(TemplatePath)) Engine::Templates::Register(TemplatePath, BuildScene);
}

// The product is taken in double before rounding. With a viewport width of 0.5, a screen width of
// 1921 gives 960.5 and so 960, while 1923 gives 961.5 and so 962.
Engine::Vector2Int SusanAnomalyComponent::TextureSize(int screenWidth, int screenHeight, Engine::Rect viewport) {
    // std::nearbyint rounds half to even in the default rounding mode.
    return {static_cast<int>(std::nearbyint(static_cast<double>(screenWidth) * viewport.width)),
            static_cast<int>(std::nearbyint(static_cast<double>(screenHeight) * viewport.height))};
}

void SusanAnomalyComponent::Initialize(const std::function<std::string(const std::string&)>& text) {
    // A second call on the same component keeps its texture, even if the screen size has changed
    // since. A scene rebuilt by Reset has a new component and measures the screen again.
    if (!_renderTexture) {
        Engine::Camera* main = Engine::Camera::Main();
        // Without a main camera the viewport counts as the full screen.
        const Engine::Rect viewport = main != nullptr ? main->ViewportRect() : Engine::Rect{0, 0, 1, 1};
        const Engine::Vector2Int size = TextureSize(Engine::Screen::Width(), Engine::Screen::Height(), viewport);
        // The lower bound of 1 keeps the texture from having a zero side when the viewport rounds
        // to nothing.
        _renderTexture = std::make_shared<Engine::RenderTexture>(std::max(1, size.x), std::max(1, size.y), 24,
                                                                 Engine::RenderTextureFormat::ARGB32);
        _renderTexture->Create();
    }
    if (Camera != nullptr) Camera->SetTargetTexture(_renderTexture);
    // Without a text service the key itself is shown.
    const auto say = [&](const char* key) { return text ? text(key) : std::string(key); };
    if (Word != nullptr) Word->SetText(say("main_story_1_7.say100"));
    if (Word2 != nullptr) Word2->SetText(say("main_story_1_6.say28"));
    if (Word3 != nullptr) Word3->SetText(say("main_story_1_6.say29"));
}

// Without an animator or the state the length is 0, and the limit in Update shrinks to one second.
float SusanAnomalyComponent::SummaryLength() const {
    auto* animator = GetGameObject()->GetComponent<Engine::Animator>();
    Engine::AnimatorState* state = animator != nullptr ? animator->FindState(SummaryState) : nullptr;
    return state != nullptr ? state->Length() : 0.0f;
}

// Callback has to be set before this call. The time limit starts from zero here and runs even when
// the root has no animator, so the callback is still reached through Update.
void SusanAnomalyComponent::StartSummaryAnimation() {
    summaryRunning_ = true;
    summaryElapsed_ = 0;
    if (auto* animator = GetGameObject()->GetComponent<Engine::Animator>()) animator->SetEnabled(true);
}

void SusanAnomalyComponent::Update() {
    if (!summaryRunning_) return;
    // Unscaled time keeps the limit running when the game's time scale is slowed or zero. With the
    // clip of 3 seconds the limit is reached at 4.
    summaryElapsed_ += Engine::Time::UnscaledDeltaTime();
    // An animation that never reports its end must not hold the summary for ever.
    if (summaryElapsed_ >= SummaryLength() + 1.0f) {
        Engine::Log::Warning("the interlude's summary animation did not finish; the summary goes on");
        Finish();
    }
}

// Both the clip's end event and the time limit in Update lead here; whichever comes first takes
// the callback, and the other finds it empty.
void SusanAnomalyComponent::Finish() {
    summaryRunning_ = false;
    if (!Callback) return;
    // Once a summary: the bound and a late animation event must not continue it twice.
    auto callback = std::move(Callback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; the check
    // above relies on that. Calling the local one also lets the callback set a new Callback
    // without destroying the function that is running.
    Callback = nullptr;
    callback();
}

void SusanAnomalyComponent::OnDestroy() {
    // The camera lets go of the texture before it is released. A target that someone else has set
    // in the meantime is left alone.
    if (Camera != nullptr && Camera->TargetTexture() == _renderTexture) Camera->SetTargetTexture(nullptr);
    if (_renderTexture) _renderTexture->Release();
    _renderTexture.reset();
}

// --- BrightenedDemoniosAnomalyProvider

BrightenedDemoniosAnomalyProvider::Services& BrightenedDemoniosAnomalyProvider::Current() {
    // One set of services serves all providers. It is created on first use and returned by
    // reference, so functions installed later are seen by the next call.
    static Services services;
    return services;
}

const std::vector<Modifiers::Modifier>& BrightenedDemoniosAnomalyProvider::AllowedModifiers() const {
    return ModifierUtils::AllExpectGarden();
}
const std::vector<Modifiers::Modifier>& BrightenedDemoniosAnomalyProvider::DisallowedModifiers() const {
    return ModifierUtils::Empty;
}

bool BrightenedDemoniosAnomalyProvider::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject& level) {
    // The anomaly stays enabled for a chart until the FirstTry status is reported as achieved.
    return !GameLock::HasAchievedStatus(level.BeatmapID,
                                        {static_cast<std::int32_t>(Util::GameRules::SummaryStatus::FirstTry)});
}

void BrightenedDemoniosAnomalyProvider::Initialize(const AnomalyResources& resources) {
    bpm = 177;
    offset = 0.04f;
    // at throws std::out_of_range when the name is missing; a null entry or an object without a
    // raw image ends in the runtime_error below.
    Engine::GameObject* image = resources.at("RenderImage");
    renderImage = image != nullptr ? image->GetComponent<Engine::RawImage>() : nullptr;
    if (renderImage == nullptr) throw std::runtime_error("the anomaly resource RenderImage holds no raw image");
    SetupAnomaly();
}

// Initialize and Reset both build the scene here, and renderImage must be set before.
void BrightenedDemoniosAnomalyProvider::SetupAnomaly() {
    SusanAnomalyComponent::RegisterTemplate();
    const auto& load = Current().LoadTemplate;
    Engine::GameObject* scene = load ? load(SusanAnomalyComponent::TemplateUri)
                                     : Engine::Templates::Instantiate(SusanAnomalyComponent::TemplatePath);
    if (scene == nullptr) throw std::runtime_error("the interlude's scene template could not be made");
    // The scene stands 1000 units off along x. The flights and the summary clip work with local
    // positions, so they do not depend on this offset.
    scene->GetTransform()->SetPosition({1000, 0, 0});
    scene->SetActive(true);
    susanAnomaly = scene->GetComponent<SusanAnomalyComponent>();
    if (susanAnomaly == nullptr) {
        // The instance is destroyed before the throw, so a scene that cannot be used does not stay
        // behind.
        Engine::Object::Destroy(scene);
        throw std::runtime_error("the interlude's scene has no SusanAnomalyComponent");
    }
    // This call makes the render texture, so it must come before the texture is handed to the raw
    // image.
    susanAnomaly->Initialize(Current().Text);
    renderImage->SetTexture(susanAnomaly->GetRenderTexture());
    renderImage->GetGameObject()->SetActive(true);
    // The image is active but fully transparent, and the play field shows through until fadeIn
    // raises the alpha from beat 384.
    renderImage->SetColor({0, 0, 0, 0});
}

// The timings are built once and outlive this rebuild. They work on the new scene because they
// look up susanAnomaly each time they run and keep no pointer into the old one.
void BrightenedDemoniosAnomalyProvider::Reset() {
    if (susanAnomaly != nullptr) Engine::Object::DestroyImmediate(susanAnomaly->GetGameObject());
    // If SetupAnomaly throws, the timings find null here and not a destroyed scene.
    susanAnomaly = nullptr;
    SetupAnomaly();
}

void BrightenedDemoniosAnomalyProvider::SetImageColour(float r, float g, float b, float a) {
    if (renderImage != nullptr) renderImage->SetColor({r, g, b, a});
}

void BrightenedDemoniosAnomalyProvider::MoveCamera(Vector3 fromPosition, Vector3 fromRotation, Vector3 toPosition,
                                                   Vector3 toRotation, float p) {
    if (susanAnomaly == nullptr || susanAnomaly->Camera == nullptr) return;
    Engine::Transform* camera = susanAnomaly->Camera->GetGameObject()->GetTransform();
    // The rotation is blended between two quaternions, not angle by angle. p arrives already
    // eased, so both blends are plain: halfway from x = -2.95 to x = 0.716 the camera is at about
    // -1.117.
    camera->SetLocalRotation(
        Engine::Quaternion::Lerp(Engine::Quaternion::Euler(fromRotation), Engine::Quaternion::Euler(toRotation), p));
    camera->SetLocalPosition(calcVector3(fromPosition, toPosition, p));
}

std::vector<AnomaliesTimings> BrightenedDemoniosAnomalyProvider::BuildTimings() {
    // The script below is written in beats. At 177 BPM a beat lasts 60 / 177, about 0.34 seconds.
    const auto T = [this](float beat) { return ToRealTime(beat); };
    const auto block = [&](float from, float to, EaseType type, EasePress press, AnomaliesStateFunction f) {
        return AnomaliesTimings::AnimationBlock2(T(from), T(to), type, press, std::move(f));
    };
    // The poses are captured by value because the returned function runs long after BuildTimings
    // has ended.
    const auto flight = [this](Vector3 p0, Vector3 r0, Vector3 p1, Vector3 r1) {
        return [this, p0, r0, p1, r1](float p) { MoveCamera(p0, r0, p1, r1, p); };
    };
    // The label is named by a member pointer, since a Label* taken now would dangle after the next
    // Reset.
    const auto word = [this](Engine::Label* SusanAnomalyComponent::*member) {
        return [this, member](float p) {
            // The alpha rises twice as fast as the progress: 0.25 gives 0.5, and from 0.5 on the
            // line is fully visible while the camera flies on.
            if (susanAnomaly != nullptr && susanAnomaly->*member != nullptr)
                (susanAnomaly->*member)->SetColor({1, 1, 1, std::min(2 * p, 1.0f)});
        };
    };
    // The image darkens while it fades: at p = 0.5 it is half grey with alpha 0.25. It starts from
    // white at alpha 0.5, exactly where fadeIn ends, so the two join without a step; change both
    // together.
    const auto fadeOut = [this](float p) { SetImageColour(1 - p, 1 - p, 1 - p, 0.5f - 0.5f * p); };
    const auto fadeIn = [this](float p) { SetImageColour(1, 1, 1, 0.5f * p); };
    const auto flight3 = flight({-0.71421397f, 9.87792f, 3.4233494f}, {10.619f, 170.684f, 0},
                                {-2.250911f, 9.505224f, 8.731297f}, {19.066f, 165.969f, 0});
    // Each flight starts where the one before it ends, apart from the last digits. Moving one end
    // means moving the next start too, or the camera jumps.
    const auto flight4 = flight({-2.2509105f, 9.505224f, 8.731297f}, {19.066f, 165.969f, 0},
                                {2.408444f, 11.55317f, 14.02593f}, {23.985f, 186.121f, 0});
    const auto word2 = word(&SusanAnomalyComponent::Word2);
    const auto word3 = word(&SusanAnomalyComponent::Word3);
    return {
        AnomaliesTimings::Event(T(384),
                                [](float) {
                                    if (const auto& show = ProviderServices::Current().SetPlayUIVisible) show(false);
                                }),
        block(384, 389, EaseType::IO, EasePress::Quad, fadeIn),
        block(384, 400, EaseType::IO, EasePress::Quad,
              flight({-2.95013f, 3.0931501f, 4.7638173f}, {27.218f, 161.647f, 0}, {0.7158515f, 8.55005f, 10.95247f},
                     {10.226f, 177.363f, 0})),
        block(400, 416, EaseType::IO, EasePress::Quad,
              flight({0.7158516f, 8.55005f, 10.952473f}, {10.226f, 177.363f, 0}, {-0.714214f, 9.87792f, 3.423349f},
                     {10.619f, 170.684f, 0})),
        AnomaliesTimings::Event(T(416),
                                [this](float) {
                                    // The figure vanishes at the beat on which the third flight
                                    // and the first line of text begin.
                                    if (susanAnomaly != nullptr && susanAnomaly->Husband != nullptr)
                                        susanAnomaly->Husband->SetActive(false);
                                }),
        block(416, 432, EaseType::IO, EasePress::Quad,
              [flight3, word2](float p) {
                  // One block drives both the camera and the line, so they share the same eased
                  // progress.
                  flight3(p);
                  word2(p);
              }),
        block(432, 448, EaseType::IO, EasePress::Quad,
              [flight4, word3](float p) {
                  flight4(p);
                  word3(p);
              }),
        block(448, 460, EaseType::In, EasePress::Bezier, fadeOut),
        AnomaliesTimings::Event(T(460),
                                [this](float) {
                                    if (susanAnomaly == nullptr) return;
                                    if (susanAnomaly->Photo != nullptr) susanAnomaly->Photo->SetActive(true);
                                    if (susanAnomaly->Camera != nullptr) {
                                        Engine::Transform* camera = susanAnomaly->Camera->GetGameObject()->GetTransform();
                                        // The fade-out that ends at beat 460 has brought the image
                                        // to alpha 0, so this cut to the photograph is not seen.
                                        // The fade-in from the same beat then reveals the new
                                        // view.
                                        camera->SetLocalPosition({-0.6077437f, 4.690881f, -43.727955f});
                                        camera->SetLocalRotation(Engine::Quaternion::Euler(64.543f, 178.639f, -0.001f));
                                    }
                                }),
        AnomaliesTimings::AnimationBlock(T(460), 2, EaseType::In, EasePress::Bezier, fadeIn),
        block(470, 480, EaseType::In, EasePress::Bezier, fadeOut),
    };
}

// The method returns at once, while go may run later. go captures this, so the provider must live
// until the wait is over.
bool BrightenedDemoniosAnomalyProvider::HandleGameEnd(Ranking::ResultReport&) {
    const auto go = [this] {
        // The last fade left the image black and transparent; full white at alpha 1 now covers the
        // screen with the scene, where the song showed it at half strength at most.
        SetImageColour(1, 1, 1, 1);
        if (susanAnomaly == nullptr) {
            // Without a scene there is no animation to wait for, so the summary goes on directly.
            if (const auto& show = Current().ShowSummaryUI) show();
            return;
        }
        // The callback is set before the animation starts, so that Finish has something to run. It
        // captures nothing and looks up the service when it is called.
        susanAnomaly->Callback = [] {
            if (const auto& show = Current().ShowSummaryUI) show();
        };
        susanAnomaly->StartSummaryAnimation();
    };
    // Without the waiting service the summary starts immediately, with no delay.
    if (const auto& wait = ProviderServices::Current().WaitForMusicDone)
        wait(MusicDoneDelay, go);
    else
        go();
    return true;
}

} // namespace Anomalies
