/*
 * Keeps the unlock conditions of the character forms and announces a form once it has opened. A
 * notifier waits a moment, then compares the unlock state of the forms with marks in the save: an
 * unlocked form without a mark queues a popup, a locked form with one loses it. The popup writes
 * the mark as it opens, then redraws itself every frame from two clocks, one for the opening and
 * one for the closing. Closing gives the turn to the next queued popup before the fade is over, so
 * two popups can be alive at once.
 */
#include "src/CharacterViews/CharacterUnlocks.h"

#include "engine/content/Assets.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Audio/SndPlayer.h"
#include "src/Corvik/Images/Veximg.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Translation/LanguageManager.h"
#include "src/UI/Popup/PopupSequence.h"
#include "src/Util/AudioAnimation/AudioAnimationUtils.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace CharacterViews {

namespace {

using Characters::CharacterData;
using Characters::CharacterForm;
using Characters::CharacterManager;
using GameLock::GameLockConfig;
using GameLock::GameLockConfigGroup;
using GameLock::GameLockParameterType;
using GameLock::UnlockConditionType;

std::shared_ptr<const GameLockConfigGroup> Single(UnlockConditionType type,
                                                  std::vector<GameLock::GameLockData::ParameterData> parameters) {
    auto group = std::make_shared<GameLockConfigGroup>();
    GameLockConfig alternative;
    alternative.Conditions.push_back({type, {std::move(parameters)}});
    group->Configs.push_back(std::move(alternative));
    return group;
}

std::shared_ptr<const GameLockConfigGroup> CompleteChart(const char* chartId) {
    return Single(UnlockConditionType::Complete, {{GameLockParameterType::Chart, chartId}});
}

// Each form opens with a completed chart of the pack; Daziv Garden with the garden's own rule.
const std::map<std::pair<std::string, std::string>, std::shared_ptr<const GameLockConfigGroup>>& Configs() {
    // Built on the first call and kept for the rest of the run, so callers share the same const
    // groups. The key is the exact pair of ids: {"susan", "dream"} and {"susan", "reality"} are
    // separate entries with a chart each.
    static const std::map<std::pair<std::string, std::string>, std::shared_ptr<const GameLockConfigGroup>> configs = {
        {{"daziv_arcadia", "default"}, CompleteChart("9b5f3e17-c2d8-4a64-8f1b-2e7d0c5a9b63")},
        {{"daziv_garden", "default"}, Single(UnlockConditionType::DazivGarden, {})},
        {{"selene", "default"}, CompleteChart("e2c7a4d9-6b1f-4e38-a5c0-7d9b3f1e8a24")},
        {{"solara", "default"}, CompleteChart("5a0e9c3b-7d2f-4186-b9e4-1c8f6a2d5e70")},
        {{"honoka", "default"}, CompleteChart("3f7a2c8e-9d41-4b65-8e0f-a1c6d3b7e592")},
        {{"susan", "dream"}, CompleteChart("d28f82c7-7244-4d8f-8525-78f677f50f01")},
        {{"susan", "reality"}, CompleteChart("4b8e2f61-93c7-4d05-a1e8-7c5f0d2b9a36")},
    };
    return configs;
}

// Fast start, soft stop: 0.5 gives 1 - 0.5 * 0.5 = 0.75. Thanks to the clamp, Part can be asked at
// any time: it yields 0 before a part begins and 1 after it ends.
float QuadOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t);
}
// Steeper than QuadOut: 0.1 already gives 1 - 2^-1 = 0.5. At t = 1 the power would leave about
// 0.999, so the end is returned as exactly 1.
float ExpoOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}
// Progress of a part that starts at `from` and lasts `length`.
float Part(float now, float from, float length) { return QuadOut((now - from) / length); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The portrait stands left of the middle; the title and the name to its right.
constexpr float PortraitX = -380;

std::string ResourcePath(const std::string& uri) {
    constexpr std::string_view scheme = "resources:///";
    return uri.starts_with(scheme) ? uri.substr(scheme.size()) : uri;
}

} // namespace

std::shared_ptr<Corvik::Images::Veximg> LoadCharacterPicture(const std::string& uri) {
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(ResourcePath(uri));
    if (!asset) {
        Engine::Log::Warning("The character picture {} is missing", uri);
        return nullptr;
    }
    // A parsing error ends as null, just like a missing asset, so callers need one null check and
    // can still build their screen.
    try {
        return Corvik::Images::Veximg::FromTextAsset(*asset);
    } catch (const std::exception& e) {
        Engine::Log::Warning("The character picture {} was not read: {}", uri, e.what());
        return nullptr;
    }
}

std::shared_ptr<const GameLockConfigGroup> UnlockConfigOf(const std::string& id, const std::string& form) {
    static const auto open = std::make_shared<const GameLockConfigGroup>();
    const auto it = Configs().find({id, form});
    return it == Configs().end() ? open : it->second;
}

std::string FullKeyName(const std::string& id, const std::string& form) { return "chara_" + id + "_" + form; }

// For susan and dream this gives "chara_susan_dream_unlocked". The text is the key in the save, so
// changing its format would make forms already announced look new.
std::string UnlockedMark(const std::string& id, const std::string& form) { return FullKeyName(id, form) + "_unlocked"; }

void CharacterUnlockNotify::Update() {
    if (started_)
        return;
    // Counts down from Delay: with frames of 0.2 s tick_ goes 0.3, 0.1, -0.1, and the check runs
    // on the third.
    tick_ -= Engine::Time::DeltaTime();
    if (tick_ > 0)
        return;
    started_ = true;
    Check();
}

// The mark of a newly unlocked form is not set here but in Open, so a form whose popup never got
// to open is queued again by the next check.
void CharacterUnlockNotify::Check() {
    for (const CharacterData& chara : CharacterManager::All()) {
        for (const CharacterForm& form : chara.Forms) {
            if (chara.ID == CharacterManager::DefaultCharacter && form.ID == CharacterManager::DefaultForm)
                continue;
            const std::string mark = UnlockedMark(chara.ID, form.ID);
            bool unlocked = false;
            try {
                unlocked = CharacterManager::IsUnlocked(chara.ID, form.ID);
            } catch (const std::exception& e) {
                Engine::Log::Error("The unlock of {} was not checked: {}", mark, e.what());
                // Leaves the mark as it was. Taking a failed check for "locked" would clear the
                // mark and announce the form a second time later.
                continue;
            }
            if (unlocked) {
                if (!PlayerFile::PlayerFile::HasMark(mark))
                    CharacterUnlockUI::EnqueuePopup(chara, form);
            } else if (PlayerFile::PlayerFile::HasMark(mark)) {
                PlayerFile::PlayerFile::SetMark(mark, false);
            }
        }
    }
}

void CharacterUnlockUI::EnqueuePopup(const CharacterData& chara, const CharacterForm& form) {
    // The lambda keeps references, not copies, and runs when the popup's turn comes, so both
    // objects must stay alive and in place until then.
    UI::PopupSequence::Enqueue([&chara, &form] { Open(chara, form); });
}

void CharacterUnlockUI::Open(const CharacterData& chara, const CharacterForm& form) {
    // Announced from the moment it opens: closing the game now does not announce it again.
    PlayerFile::PlayerFile::SetMark(UnlockedMark(chara.ID, form.ID), true);
    Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("CharacterUnlockUI");
    canvas->SetSortingOrder(20000);
    auto* ui = canvas->GetGameObject()->AddComponent<CharacterUnlockUI>();
    ui->Build(chara, form);
    Current = ui;
    if (auto* sounds = Audio::SndPlayer::Instance())
        sounds->Play("character_unlocked", Sonvare::Model::VolumePreset::BGMVolume, -1.0f);
    Util::AudioAnimationUtils::FadeOutAllAudios();
    Engine::Log::Info("Character unlocked: {} ({})", chara.ID, form.ID);
}

void CharacterUnlockUI::Build(const CharacterData& chara, const CharacterForm& form) {
    Engine::GameObject* root = GetGameObject();
    group_ = root->AddComponent<Engine::CanvasGroup>();
    Engine::Transform* parent = root->GetTransform();
    veil_ = Engine::UIFactory::CreatePanel(parent, {0.03f, 0.02f, 0.07f, 0.92f});
    veil_->GetGameObject()->SetName("CharacterUnlockVeil");
    auto* veilRect = veil_->GetGameObject()->GetRectTransform();
    veilRect->SetAnchorMin({0, 0});
    veilRect->SetAnchorMax({1, 1});
    veilRect->SetSizeDelta({0, 0});
    veil_->GetGameObject()->AddComponent<Engine::Button>()->OnClick().Subscribe([this] { TryClose(); });
    // The rain: a pale wash over the lower half that settles from a stretched start.
    Engine::Image* rain = Engine::UIFactory::CreatePanel(parent, {0.55f, 0.65f, 0.95f, 0.16f});
    rain->GetGameObject()->SetName("Rain");
    rain_ = rain->GetGameObject()->GetRectTransform();
    rain_->SetAnchorMin({0, 0});
    rain_->SetAnchorMax({1, 0.6f});
    // With the pivot on the bottom edge, the vertical scale in Apply stretches the wash upwards:
    // at 1.5 its 0.6 of the height reaches 0.9.
    rain_->SetPivot({0.5f, 0});
    rain_->SetSizeDelta({0, 0});
    character_ = Engine::UIFactory::CreatePanel(parent, {1, 1, 1, 1});
    character_->GetGameObject()->SetName("Character");
    auto* rect = character_->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    // Anchor and pivot both sit at the top centre, so y in Apply is the offset of the portrait's
    // top edge from the top of the canvas, negative downwards.
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({600, 800});
    // Lets taps through to the veil, whose button closes the popup; the rain and both labels do
    // the same.
    character_->SetRaycastTarget(false);
    rain->SetRaycastTarget(false);
    picture_ = LoadCharacterPicture(form.Illustration);
    if (picture_) {
        character_->SetSprite(picture_->ToSprite(true));
        character_->SetNativeSize();
    }
    title_ = Engine::UIFactory::CreateLabel(parent, Translation::Lang::Get("character.unlocked.title"), 64);
    title_->GetGameObject()->SetName("Title");
    title_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    auto* titleRect = title_->GetGameObject()->GetRectTransform();
    titleRect->SetAnchorMin({0.5f, 0.5f});
    titleRect->SetAnchorMax({0.5f, 0.5f});
    titleRect->SetSizeDelta({900, 90});
    titleRect->SetAnchoredPosition({PortraitX + 780, 60});
    title_->SetRaycastTarget(false);
    name_ = Engine::UIFactory::CreateLabel(parent, Translation::Lang::Get(chara.NameKey), 48);
    name_->GetGameObject()->SetName("CharacterUnlockName");
    name_->SetAlignment(Engine::TextAnchor::MiddleCenter);
    auto* nameRect = name_->GetGameObject()->GetRectTransform();
    nameRect->SetAnchorMin({0.5f, 0.5f});
    nameRect->SetAnchorMax({0.5f, 0.5f});
    nameRect->SetSizeDelta({900, 70});
    nameRect->SetAnchoredPosition({PortraitX + 780, -40});
    name_->SetRaycastTarget(false);
    // Draws time 0, where alpha is 0, so the popup does not appear at full strength before its
    // first Update.
    Apply();
}

// The opening: the wash settles and the silhouette rises (0 to 1 s); it takes colour with the title
// while the slow drift starts (1 to 1.5 s); then it may close. The closing fades it all out.
void CharacterUnlockUI::Apply() {
    const float t = time_;
    float alpha = Part(t, 0, 0.5f);
    // Closing scales the alpha the opening has reached: 0.25 s in, Part is 0.75 and a quarter is
    // left.
    if (closing_)
        alpha *= 1 - Part(closeTime_, 0, ClosingSeconds);
    group_->SetAlpha(alpha);
    rain_->SetLocalScale({1, Lerp(1.5f, 1, Part(t, 0, 1)), 1});
    const float rise = Part(t, 0.5f, 0.5f);
    const float colour = Part(t, 1.0f, 0.5f);
    const float shade = colour;
    character_->SetColor({shade, shade, shade, rise});
    float y = Lerp(-461, -261, rise);
    // The drift takes over where the rise ends: at t = 1 both give -261, so there is no jump. At
    // 1.3 s ExpoOut(0.1) is 0.5 and y is -211; at 4 s it rests at -161.
    if (t >= 1.0f)
        y = Lerp(-261, -161, ExpoOut((t - 1.0f) / 3.0f));
    character_->GetGameObject()->GetRectTransform()->SetAnchoredPosition({PortraitX, y});
    title_->SetColor({1, 1, 1, colour});
    name_->SetColor({1, 1, 1, colour});
}

void CharacterUnlockUI::Update() {
    const float dt = Engine::Time::UnscaledDeltaTime();
    // A popup closed early keeps drifting while it fades. From 4 s on the movements are finished,
    // so the clock may stop during the closing.
    if (!closing_ || time_ < 1.0f + 3.0f)
        time_ += dt;
    if (locking_ && !closing_ && time_ >= OpeningSeconds)
        locking_ = false;
    if (closing_) {
        closeTime_ += dt;
        if (closeTime_ >= ClosingSeconds) {
            Apply();
            Engine::GameObject::Destroy(GetGameObject());
            return;
        }
    }
    Apply();
}

void CharacterUnlockUI::TryClose() {
    if (locking_ || closing_)
        return;
    // Locking() therefore holds during the fade too; Update does not lift it again because
    // closing_ is set.
    locking_ = true;
    closing_ = true;
    // What lies beneath takes taps while this fades out.
    group_->SetBlocksRaycasts(false);
    Util::AudioAnimationUtils::FadeInAllAudios();
    // The next queued popup opens as this one starts closing.
    released_ = true;
    // released_ is set before this call, so OnDestroy, which follows after the fade, does not
    // advance the queue a second time.
    UI::PopupSequence::PopupNext();
}

void CharacterUnlockUI::OnDestroy() {
    // The next popup may have opened during the fade and taken Current, which must then keep
    // pointing at it.
    if (Current == this)
        Current = nullptr;
    // Reached when the popup is destroyed without TryClose, for instance along with its scene; the
    // queue would otherwise keep waiting for it.
    if (!released_) {
        released_ = true;
        UI::PopupSequence::PopupNext();
    }
    picture_.reset();
}

} // namespace CharacterViews
