// The eat game's scene object: the rules on the frames, touches in, pictures and sounds out.
#include "src/Fool/FoolGamePlay.h"

#include "engine/animation/Animator.h"
#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/postprocessing/PostProcessVolume.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/Audio/SndPlayer.h"
#include "src/Configurations/ConfigurationDaemon.h"
#include "src/Configurations/ConfigurationModelExtension.h"
#include "src/Fool/FoolBGM.h"
#include "src/ScenesControl/Cutscene.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/MessageBox.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace Fool {

namespace {

// The index is the track number, so the order has to match Tracks: D plays track 0 and K plays
// track 3.
constexpr Engine::KeyCode Keys[FoolGame::MAX_TRACK] = {Engine::KeyCode::D, Engine::KeyCode::F, Engine::KeyCode::J,
                                                       Engine::KeyCode::K};
// The volume's weight while the intro plays or the music is stopped. BuildShop gives the volume
// the same 0.01 at the start; DropStart raises it to 1.
constexpr float LoveWeightCalm = 0.01f;

// The note spacing of the player's flow speed: (speed + 1) × 1.5, so 1.875 to 3.375.
float NoteSpacing() {
    // Stays in force when the configuration throws, which gives the smallest spacing: (0.25 + 1) ×
    // 1.5 = 1.875 units per beat.
    float speed = 0.25f;
    try {
        speed = Configurations::ConfigurationModelExtension::GetNoteFlowSpeed(
            Configurations::VexCfg::Config().GameplaySetting);
    } catch (const std::exception&) {
        // no configuration (a scene built alone): the default speed
    }
    return (speed + 1) * 1.5f;
}

// Without a sound player in the scene the request is dropped silently, so the rules' events can
// fire in a scene built alone.
void PlaySnd(const std::string& name, Sonvare::Model::VolumePreset preset) {
    if (auto* snd = Audio::SndPlayer::Instance())
        snd->Play(name, preset, -1.0f);
}

} // namespace

// Prepares the game but does not start it: Update waits for the music first. The scene references
// must be filled before this runs, since LoadChart reads the positions of the tracks.
void FoolGamePlay::Start() {
    Engine::Input::SetMultiTouchEnabled(true);
    Instance = this;
    // Statics outlive the scene, so a restart by Retry in the middle of love mode would otherwise
    // begin with the flag still set.
    LoveMode = false;
    if (LevelText)
        LevelText->SetText(Translation::Lang::Get("fool2025.eat.count", "count", 0));
    LoadChart();
    // BindEvents dereferences game_, so a chart that failed to load ends the setup here; Update
    // then returns at once on every frame for the same reason.
    if (!game_)
        return;
    BindEvents();
    if (HPBar)
        HPBar->SetFillAmount(1);
    SetEatMask(0);
    if (Loading)
        Loading->SetActive(true);
}

// Builds the rules from the chart asset. Anything thrown on the way (missing asset, parse error, a
// chart the rules refuse) is logged and leaves game_ null, which the other methods take as "no
// game".
void FoolGamePlay::LoadChart() {
    try {
        const auto text = Engine::Resources::LoadOrThrow<Engine::TextAsset>(Chart);
        const auto bytes = text->Bytes();
        // The string_view borrows the asset's bytes without copying them, so text and bytes must
        // stay alive until the chart is parsed.
        auto levels = BuildLevels(FoolChartModel::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        std::array<float, FoolGame::MAX_TRACK> trackX{};
        for (int k = 0; k < FoolGame::MAX_TRACK; ++k)
            trackX[static_cast<std::size_t>(k)] = Tracks[static_cast<std::size_t>(k)]->Position().x;
        // A Seed set before Start makes the endless draws and the voices repeatable from run to
        // run.
        const std::uint32_t seed = Seed.value_or(std::random_device{}());
        game_ = std::make_unique<FoolGame>(std::move(levels), trackX, seed);
    } catch (const std::exception& e) {
        Engine::Log::Error("The eat game's chart {} is not playable: {}", Chart, e.what());
        return;
    }
    // Gives bindings_ the same shape as the chart, with null for "not on screen". UpdateNotes
    // indexes it by (level, bite, note) without a bounds check, so the chart's levels, bites and
    // notes must keep their counts from here on.
    bindings_.clear();
    for (const auto& level : game_->Levels()) {
        auto& l = bindings_.emplace_back();
        for (const auto& bite : level.Beats)
            l.emplace_back(bite.size(), nullptr);
    }
    Engine::Log::Info("The eat game has {} levels", game_->AuthoredLevels());
}

// Connects the decisions of the rules to the scene. The lambdas hold a bare this, which works
// because this object owns game_ and the events are destroyed together with it.
void FoolGamePlay::BindEvents() {
    auto& on = game_->On();
    on.Hit = [this](const FoolNote& note) { ShowHit(note); };
    on.EatSound = [] { PlaySnd("eat", Sonvare::Model::VolumePreset::SndVolume); };
    on.BadHit = [this](float x) { ShowBad(x); };
    on.Combo = [this](int combo, int voice) { ShowCombo(combo, voice); };
    // The counterpart of IntroResume: the pair switches the bloom and the two loops in opposite
    // directions, so a change to one usually needs its mirror in the other.
    on.DropStart = [this] {
        if (LoveVolume)
            LoveVolume->SetWeight(1);
        if (BGM) {
            BGM->PlayDrop();
            BGM->PauseIntro();
        }
    };
    on.IntroResume = [this] {
        if (BGM) {
            BGM->PauseDrop();
            BGM->PlayIntro();
        }
        if (LoveVolume)
            LoveVolume->SetWeight(LoveWeightCalm);
    };
    on.MusicStop = [this] {
        if (LoveVolume)
            LoveVolume->SetWeight(LoveWeightCalm);
        if (BGM) {
            BGM->StopIntro();
            BGM->StopDrop();
        }
    };
    on.LevelComplete = [this] { LevelCompleted(); };
    on.Failed = [this] { Failed(); };
    on.LoveChanged = [this](bool love) { SetLove(love); };
}

// Runs once, from the first Update that finds the music ready. The rules stay in BeforePreparing
// until the help box is closed; Update passes on no touches in that state.
void FoolGamePlay::BeginAfterLoading() {
    // Set first because this flag is what keeps Update from coming back here on the next frame.
    started_ = true;
    if (Loading)
        Loading->SetActive(false);
    if (BGM)
        BGM->PlayIntro();
    Engine::Log::Info("The eat game is ready");
    waitingForHelp_ = true;
    // The box can still be open when the scene goes away, so its callback holds a Ref and asks
    // whether the game still exists before touching it.
    Engine::Ref<FoolGamePlay> self = this;
    UI::MessageBox::Show(Translation::Lang::Get("mainmenu.help"), Translation::Lang::Get("fool2025.duck.help"),
                         [self] {
                             if (auto* game = self.Get()) {
                                 game->waitingForHelp_ = false;
                                 game->SetPreparing();
                             }
                         });
}

// Both ways into a level end here: the help box before the first one and the success panel's
// HandBack before the later ones.
void FoolGamePlay::SetPreparing() {
    if (!game_)
        return;
    game_->SetPreparing();
    // The completed count starts at 0, so the level in play is one higher: with 0 completed the
    // log says level 1.
    Engine::Log::Info("The eat game plays level {}", game_->CompletedLevels() + 1);
}

// Runs the scene anew instead of resetting fields by hand; BuildShop then makes a fresh
// FoolGamePlay. Being static, it needs no live game object, and a failed scene change ends in the
// log.
void FoolGamePlay::Retry() {
    try {
        ScenesControl::Cutscene::Run(SceneName, "", ScenesControl::LoadingArgs::Default());
    } catch (const std::exception& e) {
        Engine::Log::Error("The eat game did not restart: {}", e.what());
    }
}

// The order within a frame matters: touches go in first so that Frame judges them in the same
// frame, and the notes and bars are drawn afterwards from the state it leaves.
void FoolGamePlay::Update() {
    if (!game_)
        return;
    // While the music loads, the notes of the first level are already placed, but Frame is not
    // called and no game time passes. A scene without a BGM counts as ready.
    if (!started_) {
        if (!BGM || BGM->Ready())
            BeginAfterLoading();
        UpdateNotes();
        return;
    }
    const float dt = Engine::Time::DeltaTime();
    const auto status = game_->GameStatus();
    if (status == FoolGame::Status::Preparing || status == FoolGame::Status::Playing)
        CollectTouches();
    game_->Frame(dt);
    UpdateNotes();
    if (HPBar)
        HPBar->SetFillAmount(game_->HPFill());
    // LevelCompleted has just set the mask back to 0 from inside Frame. Writing the progress while
    // the status is Succeed would undo that.
    if (game_->GameStatus() != FoolGame::Status::Succeed)
        SetEatMask(game_->EatProgress());
    // Runs whatever the status is, so sparkles and the combo popup finish even after the level has
    // ended.
    UpdateEffects(dt);
}

// Turns this frame's input into touches for the rules. The signatures keep the sources apart: a
// finger passes its FingerId, the mouse -1 and the keys -2 to -5 (K is track 3, so -2 - 3 = -5).
void FoolGamePlay::CollectTouches() {
    const Engine::Camera* camera = Engine::Camera::Main();
    // Without a main camera a screen point has no world position and is dropped. The keys below do
    // not go through here and keep working.
    const auto touchAt = [&](int signature, Engine::Vector2 screen) {
        if (!camera)
            return;
        const Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        std::vector<int> hit;
        // Colliders other than the four tracks are ignored. A point beside the tracks gives an
        // empty list and is still handed to the rules, which need the touch to judge it as a miss.
        for (Engine::Collider2D* collider : Engine::Physics2D::OverlapPointAll({world.x, world.y})) {
            Engine::Transform* t = collider->GetTransform();
            for (int k = 0; k < FoolGame::MAX_TRACK; ++k)
                if (Tracks[static_cast<std::size_t>(k)] == t)
                    hit.push_back(k);
        }
        game_->Touch(signature, world.x, std::move(hit));
    };
    bool touched = false;
    for (const Engine::Touch& touch : Engine::Input::Touches()) {
        if (touch.Phase != Engine::TouchPhase::Began)
            continue;
        touched = true;
        touchAt(touch.FingerId, touch.Position);
    }
    // A mouse click is a touch of its own (unless it is a touch's simulated click).
    if (!touched && Engine::Input::GetMouseButtonDown(0)) {
        const Engine::Vector3 mouse = Engine::Input::MousePosition();
        touchAt(-1, {mouse.x, mouse.y});
    }
    // A key has no screen point, so it reports the centre of its track as x; the cross of a bad
    // key press then appears on that track.
    for (int k = 0; k < FoolGame::MAX_TRACK; ++k)
        if (Engine::Input::GetKeyDown(Keys[k]))
            game_->Touch(-2 - k, Tracks[static_cast<std::size_t>(k)]->Position().x, {k});
}

// Takes an object from the pool or makes a new one. Sprite and order are applied to new objects
// only, so one pool must serve one kind of picture. The caller sets the position, and a reused
// object keeps its old scale until someone writes it.
Engine::GameObject* FoolGamePlay::Spawn(std::vector<Engine::GameObject*>& pool,
                                        const std::shared_ptr<Engine::Sprite>& sprite, Engine::Transform* parent,
                                        int order) {
    Engine::GameObject* object = nullptr;
    if (!pool.empty()) {
        object = pool.back();
        pool.pop_back();
        object->GetTransform()->SetParent(parent, false);
    } else {
        object = Engine::GameObject::Create("Pooled", parent);
        auto* renderer = object->AddComponent<Engine::SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingOrder(order);
    }
    // UpdateEffects leaves its objects with alpha 0 when they go back to the pool, so without this
    // a reused one would be invisible.
    object->GetComponent<Engine::SpriteRenderer>()->SetColor(Engine::Color::White());
    object->SetActive(true);
    return object;
}

// Matches the note objects to the rules each frame: a note that comes into view gets an object
// from the pool, one that leaves gives it back. Notes of other levels and of bites already eaten
// count as not shown, so a change of level clears the old notes without extra code.
void FoolGamePlay::UpdateNotes() {
    const float spacing = NoteSpacing();
    // The anchor's x is used as a height because the track lines are turned by 90 degrees: their
    // local x axis runs up the screen.
    const float baseY = NoteAnchor ? NoteAnchor->LocalPosition().x : 1.0f;
    // TryUpdate needs a mutable note, and note.y is read back below. The cast is well defined
    // because FoolGame's own vector is not const.
    auto& levels = const_cast<std::vector<FoolLevel>&>(game_->Levels());
    const int current = game_->LevelIndex();
    for (int li = 0; li < static_cast<int>(levels.size()); ++li) {
        auto& level = levels[static_cast<std::size_t>(li)];
        for (int bi = 0; bi < static_cast<int>(level.Beats.size()); ++bi) {
            auto& bite = level.Beats[static_cast<std::size_t>(bi)];
            for (int ni = 0; ni < static_cast<int>(bite.size()); ++ni) {
                FoolNote& note = bite[static_cast<std::size_t>(ni)];
                Engine::GameObject*& binding =
                    bindings_[static_cast<std::size_t>(li)][static_cast<std::size_t>(bi)][static_cast<std::size_t>(ni)];
                // The cheap tests come first, so TryUpdate runs just for the current level from
                // its current bite on.
                const bool shown = li == current && bi >= level.BeatIndex &&
                                   note.TryUpdate(game_->CurrentBeat(), spacing, baseY);
                if (shown && !binding) {
                    binding = Spawn(notePool_, NoteSprite, TrackLines[static_cast<std::size_t>(note.TrackIndex)], 10);
                    // Cancels the 90 degree turn of the track line, so the picture stands upright.
                    // It is set again on reuse together with the scale.
                    binding->GetTransform()->SetLocalEulerAngles({0, 0, -90});
                    binding->GetTransform()->SetLocalScale({1.1f, 1.1f, 1});
                } else if (!shown && binding) {
                    binding->SetActive(false);
                    notePool_.push_back(binding);
                    binding = nullptr;
                }
                if (binding)
                    binding->GetTransform()->SetLocalPosition({note.y, 0, 0});
            }
        }
    }
}

// Computes the place from the beat distance and not from a bound object, so it does not matter
// whether the note still has one. With spacing 1.875 and the anchor at 1, a note one beat ahead
// lies 2.875 along its line, and a note on the current beat lies at 1.
Engine::Vector3 FoolGamePlay::NoteWorldPosition(const FoolNote& note) const {
    const float spacing = NoteSpacing();
    const float baseY = NoteAnchor ? NoteAnchor->LocalPosition().x : 1.0f;
    const float y = (note.BeatIndex - game_->CurrentBeat()) * spacing + baseY;
    return TrackLines[static_cast<std::size_t>(note.TrackIndex)]->TransformPoint({y, 0, 0});
}

void FoolGamePlay::ShowHit(const FoolNote& note) {
    if (EatAnimator)
        EatAnimator->Play("Eat", 0, 0);
    Engine::GameObject* sparkle = Spawn(hitPool_, HitSprite, nullptr, 30);
    Engine::Vector3 at = NoteWorldPosition(note);
    at.z = -1;
    sparkle->GetTransform()->SetPosition(at);
    // The sparkle grows from 1.2 to 2 while it fades over 0.3 s. The pool pointer tells
    // UpdateEffects where to return the object.
    effects_.push_back({sparkle, 0, 0.3f, {1.2f, 1.2f, 1}, {2, 2, 2}, &hitPool_});
}

void FoolGamePlay::ShowBad(float x) {
    Engine::GameObject* cross = Spawn(badPool_, BadSprite, nullptr, 30);
    const float y = NoteAnchor ? TrackLines[0]->TransformPoint({NoteAnchor->LocalPosition().x, 0, 0}).y : -3;
    cross->GetTransform()->SetPosition({x, y, -1});
    effects_.push_back({cross, 0, 0.35f, {1.4f, 1.4f, 1}, {1, 1, 1}, &badPool_});
}

void FoolGamePlay::UpdateEffects(float dt) {
    for (auto it = effects_.begin(); it != effects_.end();) {
        it->age += dt;
        // Halfway through its 0.3 s a sparkle has p = 0.5, so scale 1.6 and alpha 0.5. The clamp
        // keeps a long frame from overshooting the final scale.
        const float p = std::clamp(it->age / it->life, 0.0f, 1.0f);
        auto* t = it->object->GetTransform();
        t->SetLocalScale(it->scaleFrom + (it->scaleTo - it->scaleFrom) * p);
        it->object->GetComponent<Engine::SpriteRenderer>()->SetColor({1, 1, 1, 1 - p});
        if (p >= 1) {
            it->object->SetActive(false);
            it->pool->push_back(it->object);
            // erase returns the next element, so the iterator is advanced in the other branch
            // only.
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
    // The combo popup: scale 4 to 1 and red clear to red in 0.5 s; after 0.3 s more, scale 1 to
    // 0.6 and red to red clear in 0.5 s.
    if (ComboText && comboAge_ >= 0) {
        comboAge_ += dt;
        const auto quadOut = [](float p) {
            p = std::clamp(p, 0.0f, 1.0f);
            return 1 - (1 - p) * (1 - p);
        };
        float scale, alpha;
        // Covers the growth and the pause together: from 0.5 s to 0.8 s quadOut is clamped to 1,
        // which holds scale 1 and full red. At 0.25 s k is 0.75 and the scale 1.75.
        if (comboAge_ < 0.8f) {
            const float k = quadOut(comboAge_ / 0.5f);
            scale = 4 + (1 - 4) * k;
            alpha = k;
        } else {
            const float k = quadOut((comboAge_ - 0.8f) / 0.5f);
            scale = 1 + (0.6f - 1) * k;
            alpha = 1 - k;
        }
        ComboText->GetRectTransform()->SetLocalScale({scale, scale, 1});
        ComboText->SetColor({1, 0, 0, alpha});
        if (comboAge_ >= 1.3f) {
            // A negative age marks the popup as idle; ShowCombo sets it to 0 again, which also
            // restarts a popup that is still running.
            comboAge_ = -1;
            ComboText->GetGameObject()->SetActive(false);
        }
    }
}

void FoolGamePlay::ShowCombo(int combo, int voice) {
    if (ComboText) {
        ComboText->SetText("x" + std::to_string(combo));
        ComboText->GetGameObject()->SetActive(true);
        comboAge_ = 0;
    }
    PlaySnd("tts/good" + std::to_string(voice), Sonvare::Model::VolumePreset::BGMVolume);
}

void FoolGamePlay::LevelCompleted() {
    SetEatMask(0);
    // The list must not be empty here: the upper bound of the clamp would be -1, below its lower
    // bound. A stage beyond the list shows the last picture.
    if (SuccessChara && !CharaStages.empty())
        SuccessChara->SetSprite(CharaStages[static_cast<std::size_t>(
            std::clamp(game_->CharaStage(), 0, static_cast<int>(CharaStages.size()) - 1))]);
    if (LevelText)
        LevelText->SetText(Translation::Lang::Get("fool2025.eat.count", "count", game_->CompletedLevels()));
    // Endless turns true once the completed count reaches the number of authored levels, so the
    // fire is lit from then on; nothing in this class puts it out.
    if (game_->Endless() && Fire)
        Fire->SetActive(true);
    if (SucceedPanel)
        SucceedPanel->SetActive(true);
    Engine::Log::Info("The eat game's level {} is eaten", game_->CompletedLevels());
}

void FoolGamePlay::Failed() {
    if (ResultText)
        ResultText->SetText(Translation::Lang::Get("fool2025.eat.result", "time", fmt::format("{:.1f}", game_->TotalTime()),
                                                   "count", game_->CompletedLevels()));
    if (FailPanel)
        FailPanel->SetActive(true);
    Engine::Log::Info("The eat game is over after {} levels", game_->CompletedLevels());
}

// The sound belongs to entering love mode and is not played on leaving it. The static LoveMode
// follows the rules' own flag for code that has no game object at hand.
void FoolGamePlay::SetLove(bool love) {
    if (love)
        PlaySnd("fool_oh", Sonvare::Model::VolumePreset::BGMVolume);
    if (Daziv)
        Daziv->SetSprite(love ? LoveHead : NormalHead);
    if (LoveField)
        LoveField->SetActive(love);
    LoveMode = love;
}

void FoolGamePlay::SetEatMask(float progress) {
    if (!EatMask)
        return;
    Engine::Vector3 p = EatMask->Position();
    // The mask travels from 1.44 at progress 0 through 0 at one half down to -1.44 at 1.
    p.y = 1.44f - 2.88f * std::clamp(progress, 0.0f, 1.0f);
    EatMask->SetPosition(p);
    // Its cover hides what is eaten: from the mask up to the top of the cake (1.56).
    if (EatMask->Children().empty())
        return;
    Engine::Transform* cover = EatMask->Children().front();
    auto* look = cover->GetGameObject()->GetComponent<Engine::SpriteRenderer>();
    if (!look || !look->GetSprite())
        return;
    // The height of the sprite in world units at scale 1. For a sprite 200 pixels tall at 100
    // pixels per unit this is 2, so a cover of height 3 gets scale 1.5.
    const float unit = look->GetSprite()->GetRect().height / look->GetSprite()->PixelsPerUnit();
    const float height = std::max(0.0f, 1.56f - p.y);
    const Engine::Vector3 scale = cover->LocalScale();
    cover->SetLocalScale({scale.x, height / unit, 1});
    // The cover is placed by its centre, so moving it up by half its height keeps its lower edge
    // on the mask. At progress 0.5 it is 1.56 tall and centred 0.78 above the mask.
    cover->SetLocalPosition({0, height / 2, 0});
}

void FoolGamePlay::OnDestroy() {
    // Another game object may have taken over Instance in its Start by now, and its entry must not
    // be cleared.
    if (Instance == this)
        Instance = nullptr;
    Engine::Input::SetMultiTouchEnabled(false);
}

} // namespace Fool
