// The play field's lines and notes as engine sprites.
#include "src/Play/PlayView.h"

#include "src/Judgements/PlayJudgements.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/text/TextRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "src/Charts/BeatmapResPack.h"
#include "src/Charts/GameSettings.h"
#include "src/Charts/SharedStoryBoardAsset.h"
#include "src/GamePlay/StoryBoard.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Translation/LanguageManager.h"
#include "src/Play/EffectPools.h"
#include "src/Play/ThemeControllers.h"
#include "src/Quenta/Pooling/ObjectPool.h"

#include <algorithm>
#include <filesystem>
#include <array>
#include <string>

namespace Play {

namespace {

// The content pack's four sprites of each note kind (plain, double, always perfect, both),
// loaded once per view.
class ContentNoteSprites {
public:
    // Gives the note those of its kind's sprites it has not been given yet.
    void Give(GamePlay::HitObject& note) {
        const auto kind = static_cast<std::size_t>(note.Type);
        if (kind >= kinds_.size()) {
            return;
        }
        auto& sprites = kinds_[kind];
        if (!loaded_[kind]) {
            static constexpr const char* kKinds[] = {"Tap", "Hold", "Drag", "Fracture"};
            static constexpr const char* kNames[] = {"Default", "Double", "DefaultAP", "DoubleAP"};
            for (std::size_t i = 0; i < sprites.size(); ++i) {
                sprites[i] = Engine::Resources::Load<Engine::Sprite>(std::string("Sprites/Notes/") + kKinds[kind] +
                                                                     "/" + kNames[i]);
            }
            loaded_[kind] = true;
        }
        std::shared_ptr<Engine::Sprite>* slots[] = {&note.DefaultSprite, &note.DoubleSprite, &note.DefaultAPSprite,
                                                    &note.DoubleAPSprite};
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            if (!*slots[i]) {
                *slots[i] = sprites[i];
            }
        }
    }

private:
    std::array<std::array<std::shared_ptr<Engine::Sprite>, 4>, 4> kinds_{};
    std::array<bool, 4> loaded_{};
};

// A sprite drawn at the given world size, its long side across the line's flow axis.
Engine::SpriteRenderer* AddSprite(Engine::GameObject& object, const std::string& path, float across, float along) {
    auto* renderer = object.AddComponent<Engine::SpriteRenderer>();
    auto sprite = Engine::Resources::Load<Engine::Sprite>(path);
    if (sprite) {
        renderer->SetSprite(sprite);
        const Engine::Rect r = sprite->GetRect();
        const float ppu = sprite->PixelsPerUnit();
        const float w = r.width / ppu;
        const float h = r.height / ppu;
        // The flow axis is the line's local x: the sprite's width goes along y.
        object.GetTransform()->SetLocalEulerAngles({0, 0, 90});
        object.GetTransform()->SetLocalScale({across / w, along / h, 1});
    }
    return renderer;
}

// Shows another sprite on a note's body at the same world size as the one it replaces.
void SwapNoteSprite(Engine::SpriteRenderer& renderer, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (const auto& old = renderer.GetSprite()) {
        const Engine::Rect from = old->GetRect();
        const Engine::Rect to = sprite->GetRect();
        const float ratio = sprite->PixelsPerUnit() / old->PixelsPerUnit();
        auto* t = renderer.GetGameObject()->GetTransform();
        const Engine::Vector3 scale = t->LocalScale();
        if (to.width > 0 && to.height > 0) {
            t->SetLocalScale({scale.x * from.width / to.width * ratio, scale.y * from.height / to.height * ratio, scale.z});
        }
    }
    renderer.SetSprite(sprite);
}

// Returns an effect to its pool when that pool still holds it in use.
void GiveBack(const Quenta::EnumIdentifier& id, Quenta::PooledEntity* entity) {
    if (!Quenta::ObjectPool::IsRegistered(id)) {
        return;
    }
    for (const auto& owned : Quenta::ObjectPool::Context(id).AllObjects()) {
        if (owned.get() == entity && entity->PoolableController->Using()) {
            entity->PoolableController->ReturnToPool();
            return;
        }
    }
}

constexpr const char* kLineTemplate = "Line";

// The pictures many charts share: every sprite of the built-in folder "SharedStoryBoard" by its
// file name (without extension), read once per process when a storyboard first asks for one.
void LoadSharedStoryBoardSprites() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    auto& sprites = Charts::SharedStoryBoardAsset::Sprites();
    for (const std::string& path : Engine::Resources::List("SharedStoryBoard")) {
        const std::filesystem::path file(path);
        if (auto sprite = Engine::Resources::Load<Engine::Sprite>((file.parent_path() / file.stem()).generic_string())) {
            sprites.emplace(file.stem().string(), std::move(sprite));
        }
    }
}

// The note templates by kind: "Tap", "Hold", "Drag", "Fracture".
const char* NoteTemplate(const GamePlay::HitObject& note) {
    switch (note.Type) {
    case GamePlay::HitType::Hold: return "Hold";
    case GamePlay::HitType::Drag: return "Drag";
    case GamePlay::HitType::Fracture: return "Fracture";
    default: return "Tap";
    }
}

// The line and note templates (once per process): a root whose child draws the head bar or the
// note's plain sprite at the play area's current scale.
void RegisterFieldTemplates() {
    if (!Engine::Templates::Exists(kLineTemplate)) {
        Engine::Templates::Register(kLineTemplate, [](Engine::GameObject& root) {
            auto* head = Engine::GameObject::Create("Head");
            head->GetTransform()->SetParent(root.GetTransform(), false);
            AddSprite(*head, "Sprites/Line/Head", PlayView::LineLength * Charts::GameSettings::HorizontalFactor,
                      PlayView::LineThickness * Charts::GameSettings::VerticalFactor);
        });
    }
    for (const char* kind : {"Tap", "Hold", "Drag", "Fracture"}) {
        if (Engine::Templates::Exists(kind)) {
            continue;
        }
        Engine::Templates::Register(kind, [kind = std::string(kind)](Engine::GameObject& root) {
            auto* body = Engine::GameObject::Create("Body");
            body->GetTransform()->SetParent(root.GetTransform(), false);
            // At the note-size setting's scale.
            AddSprite(*body, "Sprites/Notes/" + kind + "/Default",
                      PlayView::NoteWidth * Charts::GameSettings::HorizontalFactor * Charts::GameSettings::NoteScale,
                      PlayView::NoteHeight * Charts::GameSettings::VerticalFactor * Charts::GameSettings::NoteScale);
        });
    }
}

} // namespace

PlayView::PlayView(Judgements::PlayField& field, const Corvik::Beatmaps::BeatmapModel* chart)
    : field_(field), noteLift_(Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror) ? 0.01f : -0.01f) {
    EffectPools::RegisterAnimations();
    root_ = Engine::GameObject::Create("PlayField");
    root_->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    RegisterFieldTemplates();
    for (std::size_t i = 0; i < field.Lines.size(); ++i) {
        auto* object = Engine::Templates::Instantiate(kLineTemplate, root_->GetTransform());
        object->SetName("Line " + std::to_string(i));
        lines_.push_back({object, object->GetComponentInChildren<Engine::SpriteRenderer>(true)});
    }
    ContentNoteSprites contentSprites;
    for (const auto& note : field.Notes) {
        Engine::Transform* parent = root_->GetTransform();
        if (const auto* line = note->Line()) {
            for (std::size_t l = 0; l < field.Lines.size(); ++l) {
                if (field.Lines[l].get() == line) {
                    parent = lines_[l].Object->GetTransform();
                }
            }
        }
        auto* object = Engine::Templates::Instantiate(NoteTemplate(*note), parent);
        object->SetName("Note " + std::to_string(note->Index));
        Part part{object, object->GetComponentInChildren<Engine::SpriteRenderer>(true)};
        // The template shows the plain sprite; chords and always-perfect notes take theirs (a
        // theme controller may have given the note its own).
        contentSprites.Give(*note);
        if (part.Renderer != nullptr && note->FlagSprite() && note->FlagSprite() != part.Renderer->GetSprite()) {
            SwapNoteSprite(*part.Renderer, note->FlagSprite());
        }
        object->SetActive(false);
        notes_.push_back(part);
    }
    if (chart != nullptr) {
        BuildStoryBoards(*chart);
    }
}

void PlayView::BuildMesh(GamePlay::StoryBoard& sb, Engine::GameObject& visual,
                         const std::shared_ptr<Engine::Sprite>& sprite, int order) {
    // A picture on four corners (left-bottom, right-bottom, left-top, right-top) that the chart
    // moves; its material is the object's own.
    auto mesh = std::make_shared<Engine::Mesh>();
    const Engine::Vector3 corners[] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    const Engine::Vector2 uvs[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const int triangles[] = {0, 2, 1, 2, 3, 1};
    mesh->SetVertices(corners);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    visual.AddComponent<Engine::MeshFilter>()->SetMesh(mesh);
    auto* renderer = visual.AddComponent<Engine::MeshRenderer>();
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Shaders/Engine/Sprite"));
    material->SetMainTexture(sprite->GetTexture());
    renderer->SetSharedMaterial(material);
    renderer->SetSortingOrder(order);
    const Engine::Rect r = sprite->GetRect();
    sb.MeshParts = {renderer, mesh.get(), r.width / sprite->PixelsPerUnit(), r.height / sprite->PixelsPerUnit()};
    sb.GameObj = nullptr;
    sb.Size = {1, 1};
    sb.InitializeAnimator(Engine::Color::White());
    meshes_.push_back(std::move(mesh));
}

void PlayView::BuildStoryBoards(const Corvik::Beatmaps::BeatmapModel& chart) {
    using Type = GamePlay::StoryBoard::StoryBoardType;
    using Layer = Corvik::Beatmaps::StoryBoardLayer;
    const float unitsPerPixel = Charts::GameSettings::ScreenHeight > 0 ? Charts::GameSettings::ScreenHeight / 1080.0f : 0.01f;
    for (std::size_t i = 0; i < field_.StoryBoards.size() && i < chart.StoryBoardObjects.size(); ++i) {
        GamePlay::StoryBoard& sb = *field_.StoryBoards[i];
        const auto& entry = chart.StoryBoardObjects[i];
        auto* object = Engine::GameObject::Create("StoryBoard " + std::to_string(i));
        object->GetTransform()->SetParent(root_->GetTransform(), false);
        // Placed in the field's mirrored frame as lines are; drawn by a child turned back, so that
        // pictures and texts read the right way round.
        auto* visual = Engine::GameObject::Create("Visual");
        visual->GetTransform()->SetParent(object->GetTransform(), false);
        visual->GetTransform()->SetLocalEulerAngles({0, 180, 0});
        // Behind the field, with it, or in front of it; later entries over earlier ones.
        const int layer = entry.Layer == Layer::Background ? -1000 : (entry.Layer == Layer::Foreground ? 1000 : 0);
        const int order = layer + static_cast<int>(i);
        if (sb.Type == Type::Text) {
            auto* text = visual->AddComponent<Engine::TextRenderer>();
            text->SetCharacterSize(unitsPerPixel);
            text->SetFontSize(48);
            text->SetAnchor(Engine::TextAnchor::MiddleCenter);
            text->SetRichText(true);
            constexpr std::string_view kLocalised = "@i18n:";
            text->SetText(std::string_view(entry.Data).starts_with(kLocalised)
                              ? Translation::Lang::Get(std::string_view(entry.Data).substr(kLocalised.size()))
                              : entry.Data);
            text->SetSortingOrder(order);
            sb.Text = text;
        } else {
            std::shared_ptr<Engine::Sprite> sprite;
            if (!entry.Data.empty()) {
                if (const auto path = Charts::StoryBoardPicturePath(chart.BeatmapUID, entry.Data)) {
                    sprite = Engine::Resources::Load<Engine::Sprite>(*path);
                }
                if (!sprite) {
                    LoadSharedStoryBoardSprites();
                    sprite = Charts::SharedStoryBoardAsset::TryFetch(
                        entry.Data, static_cast<std::int32_t>(BaseThemeController::Current));
                }
            }
            if (sb.Type == Type::Mesh && sprite) {
                BuildMesh(sb, *visual, sprite, order);
                sb.GameObj = object;
                sb.Trans = object->GetTransform();
                sb.visibleCache = false;
                object->SetActive(false);
                storyboards_.push_back(object);
                continue;
            }
            auto* renderer = visual->AddComponent<Engine::SpriteRenderer>();
            if (sprite) {
                renderer->SetSprite(sprite);
                const Engine::Rect r = sprite->GetRect();
                sb.Size = sb.Type == Type::Mesh ? Engine::Vector2{1, 1}
                                                : Engine::Vector2{r.width / sprite->PixelsPerUnit(),
                                                                  r.height / sprite->PixelsPerUnit()};
            }
            renderer->SetSortingOrder(order);
            sb.Sprite = renderer;
        }
        sb.GameObj = object;
        sb.Trans = object->GetTransform();
        sb.InitializeAnimator(sb.Sprite != nullptr ? sb.Sprite->GetColor() : Engine::Color::White());
        sb.visibleCache = false;
        object->SetActive(false);
        storyboards_.push_back(object);
    }
}

PlayView::~PlayView() {
    // Effects still out go back to their pools, unless the pools went with their scene.
    for (const Held& held : held_) {
        GiveBack(Quenta::EnumIdentifier::Wrap(held.Key), held.Effect);
    }
    for (const Ball& ball : balls_) {
        GiveBack(Quenta::EnumIdentifier::Wrap(UIElement::EarlyLateBall), ball.Effect);
    }
    Engine::Object::Destroy(root_);
}

Engine::Vector3 PlayView::MeetingPoint(const GamePlay::HitObject& note) const {
    const auto* line = note.Line();
    for (std::size_t l = 0; l < lines_.size() && line != nullptr; ++l) {
        if (field_.Lines[l].get() == line) {
            // The line's head at the note's offset across it.
            return lines_[l].Object->GetTransform()->TransformPoint({0, note.y, 0});
        }
    }
    return {};
}

void PlayView::ShowEffect(const Judgements::ShownEffect& effect) {
    if (effect.Note == nullptr) {
        return;
    }
    // A special chart's own effect first, else the pooled one.
    Quenta::PooledEntity* entity = nullptr;
    if (const auto& generate = Judgements::PlayJudgements::OverrideHitEffect) {
        entity = generate(effect.Kind);
    }
    try {
        if (entity == nullptr) {
            entity = Quenta::ObjectPool::Request(effect.Key);
        }
    } catch (const std::exception& e) {
        Engine::Log::Warning("no hit effect {}: {}", static_cast<int>(effect.Key), e.what());
        return;
    }
    const Engine::Vector3 at = MeetingPoint(*effect.Note);
    entity->Transform->SetPosition({at.x, at.y, -0.5f});
    entity->SceneObject->SetActive(true);
    auto* sparks = dynamic_cast<Engine::ParticleSystem*>(entity->MainComponent);
    if (sparks == nullptr) {
        // An effect of another make shows as it is.
        return;
    }
    // The burst's flash and ring, one picture each.
    for (auto* picture : entity->SceneObject->GetComponentsInChildren<Engine::ParticleSystem>()) {
        if (picture != sparks) {
            picture->Emit(1);
        }
    }
    if (effect.BoundNote != nullptr) {
        sparks->Emission().rateOverTime = 40;
        sparks->Play();
        sparks->Emit(18);
        held_.push_back({entity, effect.BoundNote, effect.Key});
    } else {
        sparks->Emit(16);
    }
}

void PlayView::ShowBall(const Judgements::EarlyLateBall& ball, float ballY) {
    Quenta::PooledEntity* entity = nullptr;
    try {
        entity = Quenta::ObjectPool::Request(UIElement::EarlyLateBall);
    } catch (const std::exception& e) {
        Engine::Log::Warning("no early/late ball: {}", e.what());
        return;
    }
    entity->Transform->SetPosition({ball.X, ballY, -0.6f});
    entity->GetMainComponent<Engine::SpriteRenderer>()->SetColor(ball.Colour);
    entity->SceneObject->SetActive(true);
    balls_.push_back({entity, ball.Colour, 0.0f});
}

int PlayView::SparkCount() const {
    int n = 0;
    for (Quenta::PoolContext* pool : Quenta::ObjectPool::Contexts()) {
        for (const auto& entity : pool->AllObjects()) {
            if (auto* sparks = dynamic_cast<Engine::ParticleSystem*>(entity->MainComponent)) {
                n += sparks->ParticleCount();
            }
        }
    }
    return n;
}

void PlayView::Sync() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const GamePlay::LineController& line = *field_.Lines[i];
        auto* t = lines_[i].Object->GetTransform();
        t->SetLocalPosition({line.x, line.y, 0});
        t->SetLocalEulerAngles({0, 0, line.rotation});
        lines_[i].Renderer->SetColor({1, 1, 1, line.alpha});
    }
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        const GamePlay::HitObject& note = *field_.Notes[i];
        const bool shown = note.LayerCache == 0 && note.alpha > 0.0f && note.Status != GamePlay::HitStatus::Completed;
        if (notes_[i].Object->ActiveSelf() != shown) {
            notes_[i].Object->SetActive(shown);
        }
        if (shown) {
            // Just off the line towards its back, at the note's own depth (both turned over
            // under Mirror, seen from behind).
            notes_[i].Object->GetTransform()->SetLocalPosition({note.x, note.y, note.z + noteLift_});
            notes_[i].Renderer->SetColor({1, 1, 1, note.alpha});
            // A theme change gives the note other sprites.
            const auto& sprite = note.FlagSprite();
            if (sprite && sprite != notes_[i].Renderer->GetSprite()) {
                SwapNoteSprite(*notes_[i].Renderer, sprite);
            }
        }
    }
    // Hold effects follow their note's meeting point while it is held, then go back.
    std::size_t kept = 0;
    for (Held& held : held_) {
        if (!held.Effect->PoolableController->Using()) {
            continue; // recycled by a retry
        }
        if (held.Note->Status == GamePlay::HitStatus::Wait) {
            const Engine::Vector3 at = MeetingPoint(*held.Note);
            held.Effect->Transform->SetPosition({at.x, at.y, -0.5f});
            held_[kept++] = held;
        } else {
            auto* sparks = held.Effect->GetMainComponent<Engine::ParticleSystem>();
            sparks->Emission().rateOverTime = 0;
            sparks->Stop(true);
            held.Effect->PoolableController->ReturnToPool();
        }
    }
    held_.resize(kept);
    // Balls fade out over their life; the pool takes them back at its end.
    kept = 0;
    const float dt = Engine::Time::DeltaTime();
    for (Ball& ball : balls_) {
        ball.Age += dt;
        if (!ball.Effect->PoolableController->Using() || ball.Age >= EffectPools::BallSeconds) {
            continue;
        }
        const float alpha = 1.0f - ball.Age / EffectPools::BallSeconds;
        ball.Effect->GetMainComponent<Engine::SpriteRenderer>()->SetColor(
            {ball.Colour.r, ball.Colour.g, ball.Colour.b, ball.Colour.a * alpha});
        balls_[kept++] = ball;
    }
    balls_.resize(kept);
}

Engine::Vector3 PlayView::NoteWorldPosition(std::size_t note) const {
    return notes_[note].Object->GetTransform()->Position();
}

Engine::Vector3 PlayView::LineWorldPosition(std::size_t line) const {
    return lines_[line].Object->GetTransform()->Position();
}

HudView::HudView(PlaySession& session, std::string title, float worldWidth, float worldHeight)
    : session_(session) {
    root_ = Engine::GameObject::Create("Hud");
    // Under Mirror the camera looks from behind: the HUD turns with it, so it reads as always.
    if (Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror)) {
        root_->GetTransform()->SetLocalEulerAngles({0, 180, 0});
    }
    unitsPerPixel_ = worldHeight / 1080.0f;
    const float right = worldWidth / 2 - 40 * unitsPerPixel_;
    const float top = worldHeight / 2 - 30 * unitsPerPixel_;
    score_ = Label("Score", right, top, 64, Engine::TextAnchor::UpperRight);
    accuracy_ = Label("Accuracy", right, top - 80 * unitsPerPixel_, 36, Engine::TextAnchor::UpperRight);
    combo_ = Label("Combo", 0, top, 72, Engine::TextAnchor::UpperCenter);
    comboY_ = top - 36 * unitsPerPixel_;
    tip_ = Label("ComboTip", 0, top - 90 * unitsPerPixel_, 28, Engine::TextAnchor::UpperCenter);
    auto* name = Label("Title", -worldWidth / 2 + 40 * unitsPerPixel_, -worldHeight / 2 + 30 * unitsPerPixel_, 32,
                       Engine::TextAnchor::LowerLeft);
    titleShown_ = title;
    name->SetText(std::move(title));
    title_ = name;
    worldWidth_ = worldWidth;
    top_ = worldHeight / 2;
    progress_ = Bar("ProgressBar", {1, 1, 1, 0.8f});
    hpBar_ = Bar("HPBar", {1, 1, 1, 0.9f});
    hpText_ = Label("HPText", -worldWidth / 2 + 40 * unitsPerPixel_, top - 120 * unitsPerPixel_, 30,
                    Engine::TextAnchor::UpperLeft);
    hpBar_->GetGameObject()->SetActive(false);
    hpText_->GetGameObject()->SetActive(false);
    wordText_ = Label("JudgementWord", 0, top - 150 * unitsPerPixel_, 56, Engine::TextAnchor::UpperCenter);
    earlyLate_ = Label("EarlyLate", 0, top - 215 * unitsPerPixel_, 30, Engine::TextAnchor::UpperCenter);
    wordText_->SetText(std::string());
    earlyLate_->SetText(std::string());
    serial_ = session_.Result().JudgeSerial();
    Sync();
}

HudView::~HudView() { Engine::Object::Destroy(root_); }

Engine::SpriteRenderer* HudView::Bar(const char* name, Engine::Color colour) {
    auto* object = Engine::GameObject::Create(name);
    object->GetTransform()->SetParent(root_->GetTransform(), false);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
    const auto sprite = Engine::Sprite::Create(Engine::Texture2D::WhiteTexture());
    renderer->SetSprite(sprite);
    renderer->SetColor(colour);
    renderer->SetSortingOrder(800);
    barUnit_ = sprite->GetRect().width / sprite->PixelsPerUnit();
    return renderer;
}

// A bar of width w and height h (world units) whose left edge is at x and top edge at y.
void HudView::PlaceBar(Engine::SpriteRenderer* bar, float x, float y, float w, float h) {
    auto* t = bar->GetGameObject()->GetTransform();
    t->SetLocalPosition({x + w / 2, y - h / 2, -1});
    t->SetLocalScale({std::max(w, 0.0f) / barUnit_, h / barUnit_, 1});
}

void HudView::SetVisible(bool visible) { root_->SetActive(visible); }

Engine::TextRenderer* HudView::Label(const char* name, float x, float y, float pixels, Engine::TextAnchor anchor) {
    auto* object = Engine::GameObject::Create(name);
    object->GetTransform()->SetParent(root_->GetTransform(), false);
    object->GetTransform()->SetLocalPosition({x, y, -1});
    auto* label = object->AddComponent<Engine::TextRenderer>();
    label->SetCharacterSize(unitsPerPixel_);
    label->SetFontSize(pixels);
    label->SetAnchor(anchor);
    label->SetColor(Engine::Color::White());
    return label;
}

namespace {

// The statistic counters in the order HudView keeps them.
std::array<std::int32_t, 8> CountsOf(const Judgements::JudgeResultStatistic& s) {
    return {s.Exact, s.Perfect, s.Great, s.Good, s.Bad, s.Miss, s.FractureExact, s.FractureMiss};
}

struct WordLook {
    const char* Text;
    Engine::Color Colour;
};

// The word and colour of each counter: Great and Good both read "Good" (the Great band in the
// Great colour, the rest in the Good colour), fractures read "Exact" or "Miss".
constexpr WordLook kWords[8] = {
    {"Exact", {1.0f, 0.93f, 0.55f, 1}},   {"Perfect", {0.56f, 0.77f, 0.99f, 1}}, {"Good", {0.52f, 1.0f, 0.74f, 1}},
    {"Good", {1.0f, 0.8f, 0.26f, 1}},     {"Bad", {1.0f, 0.33f, 0.22f, 1}},      {"Miss", {0.75f, 0.75f, 0.8f, 1}},
    {"Exact", {1.0f, 0.93f, 0.55f, 1}},   {"Miss", {0.75f, 0.75f, 0.8f, 1}},
};

} // namespace

void HudView::ShowEarlyLate(bool early, Engine::Color colour) {
    earlyLate_->SetText(early ? "Early" : "Late");
    earlyLateColour_ = colour;
    earlyLateAge_ = 0;
}

void HudView::UpdateWord() {
    const auto& result = session_.Result();
    const auto counts = CountsOf(result.Statistic);
    if (result.JudgeSerial() != serial_) {
        serial_ = result.JudgeSerial();
        // The counter that grew last frame names the word (the worst of them when several did).
        int grew = -1;
        for (int i = 0; i < 8; ++i) {
            if (counts[static_cast<std::size_t>(i)] > counts_[static_cast<std::size_t>(i)] &&
                (grew < 0 || i % 6 > grew % 6)) {
                grew = i;
            }
        }
        if (grew >= 0) {
            const WordLook& look = kWords[grew];
            word_ = look.Text;
            wordColour_ = look.Colour;
            wordAge_ = 0;
            wordText_->SetText(word_);
            if (look.Text == std::string_view("Exact")) {
                earlyLateAge_ = WordSeconds; // an Exact is neither early nor late
            }
        }
    }
    counts_ = counts;
    const float dt = Engine::Time::DeltaTime();
    wordAge_ = std::min(wordAge_ + dt, WordSeconds);
    earlyLateAge_ = std::min(earlyLateAge_ + dt, WordSeconds);
    // Pops from 1.25 to 1 in the first sixth of its life, holds, and fades over the last half.
    const float t = wordAge_ / WordSeconds;
    const float pop = 1.0f + 0.25f * std::max(0.0f, 1.0f - t * 6.0f);
    const float fade = t < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.5f) * 2.0f);
    wordText_->GetGameObject()->GetTransform()->SetLocalScale({pop, pop, 1});
    wordText_->SetColor({wordColour_.r, wordColour_.g, wordColour_.b, wordColour_.a * fade});
    const float e = earlyLateAge_ / WordSeconds;
    const float eFade = e < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (e - 0.5f) * 2.0f);
    earlyLate_->SetColor({earlyLateColour_.r, earlyLateColour_.g, earlyLateColour_.b, earlyLateColour_.a * eFade});
}

void HudView::Sync() {
    UpdateWord();
    score_->SetText(std::string(session_.Score().Text()));
    score_->SetColor(session_.Score().TextColour().value_or(Engine::Color::White()));
    accuracy_->SetText(std::string(session_.Accuracy().Text()));
    const auto combo = session_.Combo().CurrentDisplay();
    combo_->SetText(combo >= 3 ? std::string(session_.Combo().Text()) : std::string());
    if (!session_.TitleText.empty() && session_.TitleText != titleShown_) {
        titleShown_ = session_.TitleText;
        title_->SetText(titleShown_);
    }
    title_->SetColor(session_.TitleColour.value_or(Engine::Color::White()));
    tip_->SetText(combo >= 3 || session_.ComboTip() == "AUTOPLAY" ? std::string(session_.ComboTip()) : std::string());
    // The progress of the song along the top edge.
    PlaceBar(progress_, -worldWidth_ / 2, top_, worldWidth_ * std::clamp(session_.Progress(), 0.0f, 1.0f),
             6 * unitsPerPixel_);
    // The hit points, while they can drop: a bar at the left, red at 30 or below.
    const bool hp = session_.HPBarShown();
    if (hpBar_->GetGameObject()->ActiveSelf() != hp) {
        hpBar_->GetGameObject()->SetActive(hp);
        hpText_->GetGameObject()->SetActive(hp);
    }
    if (hp) {
        const float height = 300 * unitsPerPixel_;
        PlaceBar(hpBar_, -worldWidth_ / 2 + 20 * unitsPerPixel_, top_ - 120 * unitsPerPixel_ - height * (1 - session_.HPFill()),
                 10 * unitsPerPixel_, height * std::clamp(session_.HPFill(), 0.0f, 1.0f));
        const Engine::Color colour = session_.HPRed() ? Engine::Color{1, 0, 0, 1} : Engine::Color{1, 1, 1, 1};
        hpBar_->SetColor(colour);
        hpText_->SetText(std::string(session_.HPText()));
        hpText_->SetColor(colour);
    }
}

} // namespace Play
