// Ranking result widgets: bars, pages, tabs, icons, the score link and the warnings.
#include "src/Ranking/Screens/ResultWidgets.h"

#include "src/Ranking/Screens/ShareLink.h"
#include "src/Translation/LanguageManager.h"
#include "src/Tweska/Core/VexListView.h"
#include "src/Tweska/Utils/Easing.h"
#include "src/UI/MessageBox.h"
#include "src/UI/Popup/BubbleUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

namespace Ranking {

using Tweska::Utils::EaseFunction;
using Tweska::Utils::EaseType;
using Tweska::Utils::EaseUtility;

namespace {

// Joins the target's address in decimal with the member name, so two members of one object, or the
// same member of two objects, give different keys.
std::string Hash(const void* target, const char* member) {
    return fmt::format("{}{}", reinterpret_cast<std::uintptr_t>(target), member);
}

Engine::Color WithAlpha(Engine::Color c, float a) { return {c.r, c.g, c.b, a}; }

// The tolerance grows with the larger value but never falls under eight float epsilons, about
// 9.5e-7, so values near 0 still compare equal. Near 1 it is about 1e-6.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8);
}

// A state value over a colour or a scale, read at the start of the change.
std::shared_ptr<FnStateParameter> ColorTo(Engine::Image* image, Engine::Color target, EaseFunction f, EaseType t) {
    // Both closures share this one colour: the first stores the colour at the start, the second
    // blends from it. It sits on the heap because the closures outlive this function.
    auto start = std::make_shared<Engine::Color>();
    auto p = std::make_shared<FnStateParameter>(
        Hash(image, "color"), [image, start] { if (image) *start = image->Color(); },
        [image, start, target](float k) {
            if (image)
                image->SetColor({start->r + (target.r - start->r) * k, start->g + (target.g - start->g) * k,
                                 start->b + (target.b - start->b) * k, start->a + (target.a - start->a) * k});
        });
    p->EaseFunction = f;
    p->EaseType = t;
    return p;
}

std::shared_ptr<FnStateParameter> LabelColorTo(Engine::Label* label, Engine::Color target) {
    auto start = std::make_shared<Engine::Color>();
    auto p = std::make_shared<FnStateParameter>(
        Hash(label, "color"), [label, start] { if (label) *start = label->Color(); },
        [label, start, target](float k) {
            if (label)
                label->SetColor({start->r + (target.r - start->r) * k, start->g + (target.g - start->g) * k,
                                 start->b + (target.b - start->b) * k, start->a + (target.a - start->a) * k});
        });
    p->EaseFunction = EaseFunction::Quad;
    p->EaseType = EaseType::In;
    return p;
}

std::shared_ptr<FnStateParameter> ScaleTo(Engine::Image* image, float target) {
    auto start = std::make_shared<float>(0);
    // The key and both closures use the transform, not the image. Without an image the transform
    // is null and the change does nothing.
    Engine::Transform* t = image ? image->GetTransform() : nullptr;
    auto p = std::make_shared<FnStateParameter>(
        Hash(t, "localScale"), [t, start] { if (t) *start = t->LocalScale().x; },
        [t, start, target](float k) {
            // The Back ease-out runs past 1 before it settles, and k is not clamped here, so the
            // image briefly overshoots: from 0 to 0.45, a k of 1.1 gives 0.495. One factor is
            // written to all three axes, since only x was read as the start.
            const float s = *start + (target - *start) * k;
            if (t) t->SetLocalScale({s, s, s});
        });
    p->EaseFunction = EaseFunction::Back;
    p->EaseType = EaseType::Out;
    return p;
}

} // namespace

// The average takes in every bias, also those beyond the outermost bars, so it can differ from
// what the bars suggest. An empty list gives an average of 0 and 19 bars with count 0.
std::vector<BiasData> BiasStatistics::Collect(const std::vector<float>& biases, float& averageBias) {
    double sum = 0;
    for (float b : biases) sum += b;
    averageBias = biases.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(biases.size()));
    std::vector<BiasData> bars;
    for (std::int32_t b = -72; b <= 72; b += 8) {
        BiasData bar;
        bar.Bias = b;
        // The upper edge of one bar is the lower edge of the next, and only the lower edge belongs
        // to the bar, so no bias is counted twice: 0.004 goes to bar 8, not to bar 0. From 0.076
        // upwards a bias falls in no bar.
        const float low = static_cast<float>(b - 4) / 1000.0f, high = static_cast<float>(b + 4) / 1000.0f;
        for (float v : biases) bar.Count += (v >= low && v < high) ? 1 : 0;
        bars.push_back(bar);
    }
    // Sorted from largest to smallest, so the first entry is the highest count and an entry's
    // distance from the start is its rank. The set cannot be empty, because the loop above has
    // always added 19 bars.
    std::set<std::int32_t, std::greater<>> distinct;
    for (const auto& bar : bars) distinct.insert(bar.Count);
    const std::int32_t most = *distinct.begin();
    for (auto& bar : bars) {
        // Equal counts share a rank. With counts 10, 10, 4, 1 and 0 the ranks are 0, 0, 1, 2 and
        // 3, giving opacities 1, 1, 0.8, 0.6 and 0.4; lower ranks stay at 0.4.
        const auto rank = static_cast<float>(std::distance(distinct.begin(), distinct.find(bar.Count)));
        bar.Opacity = 1 - 0.2f * std::min(rank, 3.0f);
        // Nothing counted: flat bars instead of 0 / 0.
        bar.Percent = most == 0 ? 0.0f : static_cast<float>(bar.Count) / static_cast<float>(most);
    }
    return bars;
}

LastBiasStatistic& LastBiasStatistic::Instance() {
    static LastBiasStatistic instance;
    return instance;
}

void DetailPageAnimation::Awake() { Instance = this; }

void DetailPageAnimation::OnDestroy() {
    // Cleared only by the current holder, so destroying an older page after a newer one has awoken
    // leaves the newer one registered.
    if (Instance == this) Instance = nullptr;
}

void DetailPageAnimation::OnEnable() { Play(); }

void DetailPageAnimation::Play() {
    elapsed_ = 0;
    progress_ = 0;
    // Clears the shade at once, so a replay does not keep the darkness of the previous run until
    // the next Update.
    if (Darkness) Darkness->SetColor({0, 0, 0, 0});
}

void DetailPageAnimation::Update() {
    if (elapsed_ < 0) return;
    elapsed_ += Engine::Time::UnscaledDeltaTime();
    // Nothing moves for the first 0.25 s; then the shade takes 0.5 s and the bars 1 s. At 0.5 s
    // dark is 0.5 and rise 0.25, and the quadratic ease-in makes the shade's alpha 0.5 × 0.25 =
    // 0.125.
    const float dark = std::clamp((elapsed_ - 0.25f) / 0.5f, 0.0f, 1.0f);
    const float rise = std::clamp((elapsed_ - 0.25f) / 1.0f, 0.0f, 1.0f);
    if (Darkness)
        Darkness->SetColor({0, 0, 0, 0.5f * EaseUtility::GetEasedProgress(dark, EaseType::In, EaseFunction::Quad)});
    progress_ = EaseUtility::GetEasedProgress(rise, EaseType::Out, EaseFunction::Bezier);
    // Pins the end to exactly 1, so the bars finish at full height and true count whatever the
    // easing returns, then marks the animation as idle.
    if (rise >= 1) {
        progress_ = 1;
        elapsed_ = -1;
    }
}

void BiasViewItem::OnInitialize() {
    Engine::Transform* parent = GetTransform()->Parent();
    // The settings are looked up on the direct parent. Without them the bar never draws, as both
    // Update and UpdateAppearance return early.
    properties_ = parent ? parent->GetGameObject()->GetComponent<BiasListViewProperties>() : nullptr;
    if (properties_ && !properties_->EnableTransitionAnimation) progress_ = 1;
}

void BiasViewItem::Update() {
    if (!properties_) return;
    // Also handles a switch turned off after initialisation: the bar jumps to its full look,
    // redraws once and then stays idle.
    if (!properties_->EnableTransitionAnimation) {
        if (progress_ != 1) {
            progress_ = 1;
            UpdateAppearance();
        }
        return;
    }
    // Bars keep no clock of their own but copy the page's progress, so they rise in step and fall
    // back to 0 when the page replays. Without a page they stay flat.
    const float target = DetailPageAnimation::Instance ? DetailPageAnimation::Instance->Progress() : 0.0f;
    if (!Approximately(target, progress_)) {
        progress_ = target;
        UpdateAppearance();
    }
}

void BiasViewItem::UpdateAppearance() {
    const auto* bar = Binding().Get<BiasData>();
    if (!bar || !properties_) return;
    if (Bar) {
        auto* rect = Bar->GetRectTransform();
        // Only the height changes. A bar with half the top count at full progress is 0.5 × 462.25
        // = 231.125 high with the default maximum.
        rect->SetSizeDelta({rect->SizeDelta().x, bar->Percent * properties_->MaxItemHeight * progress_});
        Bar->SetColor({1, 1, 1, bar->Opacity * progress_});
    }
    const Engine::Color text = WithAlpha(properties_->TextColor, bar->Opacity * progress_);
    if (Title) {
        Title->SetText(fmt::format("{}\nms", bar->Bias));
        Title->SetColor(text);
    }
    if (Count) {
        // The number counts up with the bar and lands on the true count at progress 1. In the
        // default rounding mode halves go to the even number, so 5 at progress 0.5 shows 2.
        Count->SetText(std::to_string(static_cast<std::int32_t>(std::nearbyint(progress_ * static_cast<float>(bar->Count)))));
        Count->SetColor(text);
    }
}

void ModListItem::UpdateAppearance() {
    if (!Icon) return;
    Icon->SetSprite(Binding().GetShared<Engine::Sprite>());
}

void PageSwitchAnimation::Build() {
    // The states are added once with the DeactiveX of that moment; changing it later does not move
    // the hidden position.
    if (built_) return;
    built_ = true;
    auto* rect = GetGameObject()->GetRectTransform();
    auto move = [rect](Engine::Vector2 target) {
        auto start = std::make_shared<Engine::Vector2>();
        auto p = std::make_shared<FnStateParameter>(
            Hash(rect, "anchoredPosition"), [rect, start] { *start = rect->AnchoredPosition(); },
            [rect, start, target](float k) {
                rect->SetAnchoredPosition({start->x + (target.x - start->x) * k, start->y + (target.y - start->y) * k});
            });
        p->EaseFunction = EaseFunction::Circ;
        p->EaseType = EaseType::Out;
        return Tweska::Core::VexStateParameters{p};
    };
    // Both states aim at y 0, so a page laid out at another height is pulled to 0 by its first
    // slide.
    animator_ = animator_.AddState(PageStatus::Active, 0.5f, move({0, 0}))
                    .AddState(PageStatus::Deactive, 0.5f, move({DeactiveX, 0}))
                    .SetDefaultState(PageStatus::Active);
}

// Built at the first use, so that DeactiveX set after the component was added counts.
void PageSwitchAnimation::Start() { Build(); }

void PageSwitchAnimation::Active() {
    Build();
    // Update switches the object off after a slide out, so it has to be switched on again before
    // it can slide in.
    GetGameObject()->SetActive(true);
    status_ = PageStatus::Active;
    sinceChange_ = 0;
    animator_.Transition(PageStatus::Active);
}

void PageSwitchAnimation::Deactive() {
    Build();
    // The object stays on here so that the slide out can be seen; Update switches it off later.
    status_ = PageStatus::Deactive;
    sinceChange_ = 0;
    animator_.Transition(PageStatus::Deactive);
}

void PageSwitchAnimation::ResetAnimation(PageStatus status) {
    Build();
    status_ = status;
    // Starts past the 0.5 s wait, so a page reset to Deactive is switched off by the next Update
    // instead of waiting for a slide.
    sinceChange_ = 1;
    animator_.SetState(status);
}

void PageSwitchAnimation::Update() {
    sinceChange_ += Engine::Time::UnscaledDeltaTime();
    // The wait matches the 0.5 s of the states. Calling Active during the slide out changes the
    // status, so the page is not switched off under the returning slide.
    if (status_ == PageStatus::Deactive && sinceChange_ >= 0.5f && !animator_.IsWorking()) GetGameObject()->SetActive(false);
}

Tweska::Core::VexStateParameters ResultPageItem::Look(bool selected) {
    const float s = 0.45f;
    // Without tab sprites the two looks keep their own tint; only their transparency changes.
    const Engine::Color on = On ? On->Color() : Engine::Color{1, 1, 1, 1};
    const Engine::Color off = Off ? Off->Color() : Engine::Color{1, 1, 1, 1};
    // The two images trade places: the one for the current look grows to 0.45 and turns opaque
    // while the other shrinks to 0 and fades. The title only dims to 0.7 when unselected.
    return {ScaleTo(On, selected ? s : 0), ColorTo(On, WithAlpha(on, selected ? 1.0f : 0.0f), EaseFunction::Quad, EaseType::In),
            ScaleTo(Off, selected ? 0 : s), ColorTo(Off, WithAlpha(off, selected ? 0.0f : 1.0f), EaseFunction::Quad, EaseType::In),
            LabelColorTo(Title, {1, 1, 1, selected ? 1.0f : 0.7f})};
}

void ResultPageItem::UpdateAppearance() {
    const auto* data = Binding().Get<ResultPageData>();
    if (data && Title) Title->SetText(data->Title);
}

void ResultPageItem::OnSelect(Engine::PointerEventData*) {
    const auto* data = Binding().Get<ResultPageData>();
    if (!data || !data->PageObject) return;
    // The last page is shared by all tabs, so any tab can send away the page another one opened.
    // Choosing the shown page's own tab calls Deactive and then Active on it, which leaves it
    // Active.
    if (PageSwitchAnimation* last = LastPageObject.Get()) last->Deactive();
    data->PageObject->Active();
    LastPageObject = data->PageObject;
}

void ShareReportBtn::Awake() {
    Instance = this;
    // The callback captures nothing and looks the button up when it runs, so it does nothing once
    // the button is destroyed, even though it stays registered.
    AfterPlayRecords::ShareVisibilityRefresher() = [] {
        if (Instance) Instance->RefreshVisibility();
    };
}

void ShareReportBtn::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
        ShownReport = nullptr;
    }
}

bool ShareReportBtn::IsShareAvaliable() { return ShareLink::IsShareAvailable(ShownReport); }

// Hiding the button does not clear Instance, so the registered callback can still reach it and
// show it once a score id has arrived.
void ShareReportBtn::RefreshVisibility() { GetGameObject()->SetActive(IsShareAvaliable()); }

void ShareReportBtn::Share() {
    if (playing_ || !IsShareAvaliable()) return;
    // The link is copied before the bubble opens. If the bubble throws, the failure is only
    // logged, and the copy and the animation still go ahead.
    Engine::Platform::SetClipboardText(ShareLink::ScoreLink(ShownReport->ScoreModel->OnlineID, Host));
    try {
        UI::BubbleUI::Open(Translation::Lang::Get("leaderboard.score_link.copied"));
    } catch (const std::exception& e) {
        Engine::Log::Warning("The copied bubble cannot open: {}", e.what());
    }
    playing_ = true;
    elapsed_ = 0;
}

// The copy animation: the share icon turns away and fades, the finish icon turns in; after a
// second both return. 2 s in all.
void ShareReportBtn::Update() {
    if (!playing_) return;
    elapsed_ += Engine::Time::UnscaledDeltaTime();
    const float t = elapsed_;
    // Maps a time window to an eased 0..1, clamped outside it: from 0.25 for 0.25 s, the time
    // 0.375 is halfway and eases to 0.75.
    auto ease = [](float from, float duration, float now) {
        return EaseUtility::GetEasedProgress(std::clamp((now - from) / duration, 0.0f, 1.0f), EaseType::Out, EaseFunction::Quad);
    };
    auto turn = [](Engine::Image* image, float degrees) {
        if (image) image->GetTransform()->SetLocalEulerAngles({0, 0, degrees});
    };
    auto alpha = [](Engine::Image* image, float a) {
        if (image) image->SetColor({1, 1, 1, a});
    };
    if (t < 0.25f) {
        const float k = ease(0, 0.25f, t);
        turn(ShareIcon, 270 * k);
        alpha(ShareIcon, 1 - k);
    } else if (t < 0.5f) {
        // Sets the share icon's end values outright, in case a long frame skipped the end of the
        // first step. The finish icon goes from 270 to 360 degrees, which is upright.
        const float k = ease(0.25f, 0.25f, t);
        turn(ShareIcon, 270);
        alpha(ShareIcon, 0);
        turn(FinishIcon, 270 + 90 * k);
        alpha(FinishIcon, k);
    } else {
        // The share icon is turned upright while still invisible: its alpha stays 0 until 1.75 s,
        // after the finish icon has faded between 1.5 and 1.75 s.
        turn(ShareIcon, 0);
        turn(FinishIcon, 360);
        alpha(FinishIcon, 1 - ease(1.5f, 0.25f, t));
        alpha(ShareIcon, ease(1.75f, 0.25f, t));
        // Tested after the values are set, so even a frame that jumps past 2 s leaves the share
        // icon opaque and the finish icon hidden.
        if (t >= 2.0f) playing_ = false;
    }
}

void SummaryWarning::Awake() { Instance = this; }

void SummaryWarning::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SummaryWarning::AddWarning(std::string title, std::string content) {
    warnings_.emplace(std::move(title), std::move(content));
    if (WarningIcon) WarningIcon->SetActive(true);
}

void SummaryWarning::ShowWarnings() {
    if (warnings_.empty()) {
        if (WarningIcon) WarningIcon->SetActive(false);
        return;
    }
    // Copied out, because pop destroys the entry that top refers to. Popping before the box opens
    // lets the callback go on with the next warning: with A then B added, B shows, then A, and the
    // last call finds the stack empty and hides the icon.
    auto [title, content] = warnings_.top();
    warnings_.pop();
    // The box may close after this component is gone, so the callback holds a reference it can
    // check instead of a bare pointer.
    Engine::Ref<SummaryWarning> self(this);
    auto next = [self] {
        if (SummaryWarning* w = self.Get()) w->ShowWarnings();
    };
    if (ShowBox)
        ShowBox(title, content, next);
    else
        UI::MessageBox::Show(title, content, next, "General.Confirm");
}

std::string ResultExtraInfo::ToJson() const {
    nlohmann::json j;
    // Absent values are written as null rather than left out, so all four keys are present in
    // every record.
    j["character_id"] = CharacterID ? nlohmann::json(*CharacterID) : nlohmann::json(nullptr);
    j["character_state"] = CharacterStateID ? nlohmann::json(*CharacterStateID) : nlohmann::json(nullptr);
    j["character_droplet_boost"] = CharacterBoost;
    j["character_extra_info"] = CharacterExtraInfo ? nlohmann::json(*CharacterExtraInfo) : nlohmann::json(nullptr);
    // The JSON library throws here when a string is not valid UTF-8.
    return j.dump();
}

} // namespace Ranking
