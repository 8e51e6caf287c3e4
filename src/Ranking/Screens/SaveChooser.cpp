// Ranking save chooser: save summaries, the cards and the choice dialog.
#include "src/Ranking/Screens/SaveChooser.h"
#include "src/Integration/Save/PlayerFileDescriptionExtension.h"

#include "src/PlayerFile/PlayerFileScoreManager.h"
#include "src/Ranking/Reality.h"
#include "src/Ranking/Screens/ScreenParts.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Tweska/Utils/Easing.h"
#include "src/Util/GameRules/GradeIconUtils.h"
#include "src/Util/Hashing.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace Ranking {

using Util::GameRules::SummaryLevel;
using Util::GameRules::SummaryStatus;

namespace {

// The grade lists ask for their rows by this path and RegisterTemplate registers it, so both must
// use the same constant.
constexpr const char* GradeRowTemplate = "UI/PlayerFileChoiceUI/GradeStatsItem";
constexpr float Move = 90; // the state offset of a chosen card
const Engine::Color kText{0.95f, 0.95f, 0.97f, 1};

using ScreenParts::Box;
using ScreenParts::Text;

// One card: its back, labels, grade list, masks, warning and confirm button.
struct CardParts {
    // These pointers refer to objects in the built tree and own nothing; they only carry the parts
    // from BuildCard to the dialog's fields.
    PlayerFilePreview* preview;
    Engine::RectTransform* rect;
    Engine::CanvasGroup* contents;
    Engine::GameObject* confirm;
    Engine::GameObject* danger;
    Engine::Image* safeMask;
    Engine::Image* dangerMask;
};

CardParts BuildCard(Engine::Transform* parent, const char* name, float x, const std::string& heading,
                    PlayerFileChoiceUI* dialog, bool local) {
    Engine::Image* back = Box(parent, name, {x, 0}, {640, 640}, {0.12f, 0.13f, 0.20f, 1});
    auto button = back->GetGameObject()->AddComponent<Engine::Button>();
    // The whole card back is the button that chooses this side. The flag is captured by value, so
    // each card keeps its own side.
    button->OnClick().Subscribe([dialog, local] { local ? dialog->SwitchToLocal() : dialog->SwitchToRemote(); });
    Engine::Transform* t = back->GetTransform();
    CardParts parts{};
    parts.rect = back->GetRectTransform();
    // Both masks start fully transparent; ApplyState later raises the one that fits the choice and
    // keeps this colour.
    parts.safeMask = Box(t, "SafeMask", {0, 0}, {640, 640}, {0.3f, 0.8f, 0.45f, 0});
    parts.dangerMask = Box(t, "DangerMask", {0, 0}, {640, 640}, {0.9f, 0.3f, 0.3f, 0});
    // The masks cover the full card, so they must not take pointer hits, or clicks would not reach
    // the button on the back.
    parts.safeMask->SetRaycastTarget(false);
    parts.dangerMask->SetRaycastTarget(false);
    Engine::GameObject* content = Engine::GameObject::CreateUI("Contents", t);
    content->GetRectTransform()->SetSizeDelta({640, 640});
    // The labels and grades get their own group so that the opening can fade them in apart from
    // the card back. The loss warning and the confirm button hang on the back instead and do not
    // fade with it.
    parts.contents = content->AddComponent<Engine::CanvasGroup>();
    Engine::Transform* c = content->GetTransform();
    auto* preview = content->AddComponent<PlayerFilePreview>();
    Text(c, heading, 44, {0, 270}, {600, 60}, kText, Engine::TextAnchor::MiddleCenter);
    preview->Date = Text(c, "", 30, {0, 215}, {600, 44}, {0.68f, 0.71f, 0.80f, 1}, Engine::TextAnchor::MiddleCenter);
    Text(c, "Reality", 30, {-150, 150}, {260, 50}, {0.68f, 0.71f, 0.80f, 1}, Engine::TextAnchor::MiddleLeft);
    preview->Reality = Text(c, "", 44, {150, 150}, {260, 60}, kText, Engine::TextAnchor::MiddleRight);
    const char* statusNames[] = {"RR", "AP", "FC"};
    // Paired with statusNames by index, so both arrays must keep the same order. The loop fills
    // the preview's fields through these pointers, at x -200, 0 and 200.
    Engine::Label** statusLabels[] = {&preview->RhythmOfRain, &preview->AllPerfect, &preview->FullCombo};
    for (int i = 0; i < 3; ++i) {
        const float sx = -200 + 200.0f * static_cast<float>(i);
        Text(c, statusNames[i], 28, {sx, 80}, {180, 40}, {0.68f, 0.71f, 0.80f, 1}, Engine::TextAnchor::MiddleCenter);
        *statusLabels[i] = Text(c, "", 40, {sx, 40}, {180, 50}, kText, Engine::TextAnchor::MiddleCenter);
    }
    Engine::GameObject* list = Engine::GameObject::CreateUI("GradeListView", c);
    list->GetRectTransform()->SetAnchoredPosition({0, -110});
    list->GetRectTransform()->SetSizeDelta({600, 200});
    preview->GradeListView = list->AddComponent<Tweska::Core::VexListView>();
    // Only the path is given here; the row itself is registered by RegisterTemplate, ahead of the
    // dialog that uses it.
    preview->GradeListView->SetItemTemplate(GradeRowTemplate);
    preview->GradeListView->SetVertical(false);
    preview->GradeListView->SetScrollable(false);
    parts.preview = preview;
    parts.danger = Text(t, Translation::Lang::Get("save_choice.will_be_lost"), 30, {0, -270}, {600, 50},
                        {1, 0.45f, 0.45f, 1}, Engine::TextAnchor::MiddleCenter)
                       ->GetGameObject();
    Engine::Button* confirm = Engine::UIFactory::CreateButton(t, Translation::Lang::Get("save_choice.keep"));
    confirm->GetGameObject()->GetRectTransform()->SetAnchoredPosition({0, -380});
    confirm->GetGameObject()->GetRectTransform()->SetSizeDelta({300, 70});
    // Both cards make the same call without naming a side. That works because ApplyState shows
    // this button only on the chosen card, so the current choice tells which save is meant.
    confirm->OnClick().Subscribe([dialog] { dialog->ConfirmChoice(); });
    parts.confirm = confirm->GetGameObject();
    return parts;
}

} // namespace

PlayerFileDescription PlayerFileDescription::CreateDescription(const Model::PlayerFileModel& save) {
    // The extension does all the work; the braces only wrap its result in the type this dialog
    // takes.
    return {Integration::PlayerFileDescriptionExtension::CreateDescription(save)};
}

void GradeStatsItem::UpdateAppearance() {
    const auto* stat = Binding().Get<StatInfo>();
    if (!stat) return;
    // The status is fixed to Complete, so the row icons differ by grade alone.
    if (Icon) Icon->SetSprite(Util::GameRules::GradeIconUtils::GetLevelIcon(stat->Grade, SummaryStatus::Complete));
    if (Count) Count->SetText(std::to_string(stat->Count));
}

void PlayerFilePreview::UpdateAppearance(const PlayerFileDescription& d, const std::string& dateText, double reality) {
    Date->SetText(dateText);
    // A negative value stands for no reality and shows as dashes, while 0 is a real value and
    // shows as 0.00; 7.5 becomes 7.50.
    Reality->SetText(reality < 0 ? "--" : fmt::format("{:.2f}", reality));
    RhythmOfRain->SetText(std::to_string(d.RrCount));
    AllPerfect->SetText(std::to_string(d.APCount));
    FullCombo->SetText(std::to_string(d.FcCount));
    // The list is emptied first, as a second opening would otherwise add six more rows to the old
    // ones.
    GradeListView->Clear();
    // Lists the grades from best to worst in the order they appear. A grade with count 0 still
    // gets its row, so both cards line up.
    const std::pair<SummaryLevel, std::int32_t> rows[] = {{SummaryLevel::M, d.MCount}, {SummaryLevel::SS, d.SSCount},
                                                          {SummaryLevel::S, d.SCount},  {SummaryLevel::A, d.ACount},
                                                          {SummaryLevel::B, d.BCount},  {SummaryLevel::C, d.CCount}};
    for (const auto& [grade, count] : rows) GradeListView->Add(GradeStatsItem::StatInfo{grade, count});
}

void PlayerFileChoiceUI::RegisterTemplate() {
    // One check covers both templates, since they are registered together, and makes repeated
    // calls harmless to the first registration.
    if (Engine::Templates::Exists(TemplatePath)) return;
    Engine::Templates::Register(
        GradeRowTemplate,
        [](Engine::GameObject& root) {
            auto* rect = root.GetRectTransform();
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0, 0.5f});
            // Stretched to the height of the list with a fixed width of 100, so the six grades
            // together match the list's width of 600.
            rect->SetSizeDelta({100, 0});
            auto* row = root.AddComponent<GradeStatsItem>();
            row->Icon = Box(root.GetTransform(), "Icon", {0, 25}, {90, 90}, {1, 1, 1, 1});
            row->Icon->SetPreserveAspect(true);
            row->Count = Text(root.GetTransform(), "", 32, {0, -55}, {100, 44}, kText, Engine::TextAnchor::MiddleCenter);
        },
        true);
    Engine::Templates::Register(
        TemplatePath,
        [](Engine::GameObject& root) {
            auto* rootRect = root.GetRectTransform();
            rootRect->SetAnchorMin({0, 0});
            rootRect->SetAnchorMax({1, 1});
            rootRect->SetSizeDelta({0, 0});
            root.AddComponent<Engine::Canvas>();
            root.AddComponent<Engine::CanvasScaler>()->SetReferenceResolution({1920, 1080});
            root.AddComponent<Engine::GraphicRaycaster>();
            root.AddComponent<Engine::CanvasGroup>();
            // Added before the cards are built, because their button callbacks capture this
            // pointer.
            auto* dialog = root.AddComponent<PlayerFileChoiceUI>();
            Engine::GameObject* body = Engine::GameObject::CreateUI("UIGroup", root.GetTransform());
            body->GetRectTransform()->SetSizeDelta({1920, 1080});
            // The opening fades this inner group; the group on the root is a separate one that the
            // fade leaves alone.
            dialog->UIGroup = body->AddComponent<Engine::CanvasGroup>();
            Engine::Transform* t = body->GetTransform();
            Box(t, "Shade", {0, 0}, {1920, 1080}, {0, 0, 0, 0.7f});
            dialog->Title = Text(t, Translation::Lang::Get("save_choice.title"), 48, {0, 440}, {1600, 70},
                                 kText, Engine::TextAnchor::MiddleCenter)
                                ->GetGameObject();
            // The x positions -400 and 400 are repeated in Update, which writes the whole position
            // on each animated frame, so a change here must be made there too.
            const auto local = BuildCard(t, "Local", -400, Translation::Lang::Get("save_choice.local"), dialog, true);
            const auto remote = BuildCard(t, "Remote", 400, Translation::Lang::Get("save_choice.remote"), dialog, false);
            // ApplyState and Update use these fields without null checks, so every one has to be
            // set before the dialog opens.
            dialog->Local = local.preview;
            dialog->LocalRect = local.rect;
            dialog->LocalSave = local.contents;
            dialog->LocalConfirmBtn = local.confirm;
            dialog->LocalDanger = local.danger;
            dialog->LocalSafeMask = local.safeMask;
            dialog->LocalDangerMask = local.dangerMask;
            dialog->Remote = remote.preview;
            dialog->RemoteRect = remote.rect;
            dialog->RemoteSave = remote.contents;
            dialog->RemoteConfirmBtn = remote.confirm;
            dialog->RemoteDanger = remote.danger;
            dialog->RemoteSafeMask = remote.safeMask;
            dialog->RemoteDangerMask = remote.dangerMask;
            Engine::Button* quit = Engine::UIFactory::CreateButton(t, "×");
            quit->GetGameObject()->GetRectTransform()->SetAnchoredPosition({880, 470});
            quit->GetGameObject()->GetRectTransform()->SetSizeDelta({90, 80});
            quit->OnClick().Subscribe([dialog] { dialog->Quit(); });
        },
        true);
}

void PlayerFileChoiceUI::AboutToOpen(PlayerFileChoiceParameter parameter) {
    currentChoice_ = PlayerFileChoice::None;
    // Keeps SwitchChoice from acting until the opening has finished, so a click on a card that is
    // still dropping is ignored.
    prepared_ = false;
    opening_ = 0;
    // With the start and target both 0 and no choice, the ApplyState call below puts the cards at
    // rest, shows the title, hides warnings and confirm buttons and clears the masks left by an
    // earlier use.
    localOffset_ = remoteOffset_ = localFrom_ = remoteFrom_ = localTo_ = remoteTo_ = 0;
    ApplyState(1);
    // The save time as date and minutes, as stored (its own offset).
    auto when = [](const std::string& iso) {
        // Takes characters 0 to 9 and 11 to 15, so YYYY-MM-DDTHH:MM:SS becomes YYYY-MM-DD HH:MM.
        // Text that is shorter than 16 characters or has no T at index 10 is shown unchanged.
        return iso.size() >= 16 && iso[10] == 'T' ? iso.substr(0, 10) + " " + iso.substr(11, 5) : iso;
    };
    Local->UpdateAppearance(parameter.LocalDescription, when(parameter.LocalDescription.Date), parameter.LocalReality);
    Remote->UpdateAppearance(parameter.RemoteDescription, when(parameter.RemoteDescription.Date), parameter.RemoteReality);
    // Applies the first step of the opening at once, transparent and with the cards raised, so the
    // dialog does not show in its finished look before its first regular Update.
    Update();
}

// The look of the current choice at progress 0..1 of its 0.25 s switch.
void PlayerFileChoiceUI::ApplyState(float k) {
    const float e = Tweska::Utils::EaseUtility::GetEasedProgress(k, Tweska::Utils::EaseType::Out,
                                                                 Tweska::Utils::EaseFunction::Bezier);
    // Only computes the offsets; Update writes them to the cards. Moving from 0 to 90 at an eased
    // 0.5 gives 45.
    localOffset_ = localFrom_ + (localTo_ - localFrom_) * e;
    remoteOffset_ = remoteFrom_ + (remoteTo_ - remoteFrom_) * e;
    const bool local = currentChoice_ == PlayerFileChoice::Local, remote = currentChoice_ == PlayerFileChoice::Remote;
    // Warnings, buttons and title change at once on the first step, and only offsets and masks are
    // eased. The warning belongs to the card that was not chosen, since that save is the one to be
    // lost.
    LocalDanger->SetActive(remote);
    RemoteDanger->SetActive(local);
    LocalConfirmBtn->SetActive(local);
    RemoteConfirmBtn->SetActive(remote);
    Title->SetActive(currentChoice_ == PlayerFileChoice::None);
    auto mask = [e](Engine::Image* image, bool on) {
        Engine::Color c = image->Color();
        // A mask coming on rises to 0.18. One going off is multiplied from its current alpha on
        // each call, so it fades faster than the easing alone: 0.18 at e 0.5 becomes 0.09, and at
        // 0.75 then 0.0225. At e 1 it is 0.
        c.a = on ? 0.18f * e : c.a * (1 - e);
        image->SetColor(c);
    };
    mask(LocalSafeMask, local);
    mask(LocalDangerMask, remote);
    mask(RemoteSafeMask, remote);
    mask(RemoteDangerMask, local);
}

void PlayerFileChoiceUI::SwitchChoice(PlayerFileChoice choice) {
    if (!prepared_) return;
    currentChoice_ = choice;
    // Starts from where the cards are now, not from their last target, so changing the choice in
    // mid-move does not make them jump.
    localFrom_ = localOffset_;
    remoteFrom_ = remoteOffset_;
    // The chosen card rises by 90 and the other sinks by 0.8 × 90 = 72; without a choice both
    // return to 0. Going from local to remote takes the local card from 90 to -72 and the remote
    // one from -72 to 90.
    localTo_ = choice == PlayerFileChoice::Local ? Move : choice == PlayerFileChoice::Remote ? -0.8f * Move : 0;
    remoteTo_ = choice == PlayerFileChoice::Remote ? Move : choice == PlayerFileChoice::Local ? -0.8f * Move : 0;
    // Zero or more means a switch is running; Update advances it and sets it back to -1 at the
    // end.
    switching_ = 0;
}

void PlayerFileChoiceUI::Update() {
    const float dt = Engine::Time::UnscaledDeltaTime();
    if (opening_ >= 0) {
        // All together, quadratic ease-out: the dialog fades in over 0.5 s; each card drops from
        // 100 units above its place in 0.25 s and its contents fade in, the local card after
        // 0.25 s, the remote one after 0.5 s.
        auto part = [this](float delay, float duration) {
            return Tweska::Utils::EaseUtility::GetEasedProgress(std::clamp((opening_ - delay) / duration, 0.0f, 1.0f),
                                                                Tweska::Utils::EaseType::Out,
                                                                Tweska::Utils::EaseFunction::Quad);
        };
        UIGroup->SetAlpha(part(0, 0.5f));
        // At 0.375 s the local card is halfway through its window, which eases to 0.75: its
        // contents have alpha 0.75 and the card is 25 units above its place. The remote card has
        // not started yet.
        const float l = part(0.25f, 0.25f), r = part(0.5f, 0.25f);
        LocalSave->SetAlpha(l);
        RemoteSave->SetAlpha(r);
        LocalRect->SetAnchoredPosition({-400, 100 * (1 - l) + localOffset_});
        RemoteRect->SetAnchoredPosition({400, 100 * (1 - r) + remoteOffset_});
        // 0.75 s is the end of the last window, 0.5 + 0.25. The test comes after the values are
        // applied and before time is added, so the finishing frame has already put everything in
        // its end position, even after a long frame.
        if (opening_ >= 0.75f) {
            opening_ = -1;
            prepared_ = true;
        } else {
            opening_ += dt;
        }
        return;
    }
    if (switching_ >= 0) {
        switching_ += dt;
        // Capped at 1, so a long frame ends exactly on the target offsets before the switch is
        // marked as finished.
        const float k = std::min(switching_ / 0.25f, 1.0f);
        ApplyState(k);
        LocalRect->SetAnchoredPosition({-400, localOffset_});
        RemoteRect->SetAnchoredPosition({400, remoteOffset_});
        if (k >= 1) switching_ = -1;
    }
}

} // namespace Ranking
