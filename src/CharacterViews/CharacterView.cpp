/*
 * Runs the screen where the player picks a character and form and starts a play with them. Show
 * builds it on the first call and later reuses it, with a new start callback and a new droplet
 * fetch. The save holds the choice: picking or switching writes it there, and Refresh reads the
 * form back through CurrentForm before redrawing. SelectAndFinish decides from the droplet status
 * whether to launch, ask or refuse, and Launch hands the form to the mode and calls back. The
 * droplet answer arrives later from a coroutine and is matched to the request that asked for it.
 */
#include "src/CharacterViews/CharacterView.h"

#include "src/CharacterViews/CharacterUnlocks.h"
#include "src/Corvik/Images/Veximg.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Translation/LanguageManager.h"

#include <algorithm>

#include <fmt/core.h>

namespace CharacterViews {

namespace {

using Characters::CharacterData;
using Characters::CharacterForm;
using Characters::CharacterManager;

void Place(Engine::Component* c, Engine::Vector2 at, Engine::Vector2 size) {
    auto* rect = c->GetGameObject()->GetRectTransform();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
}

Engine::Label* Text(Engine::Transform* parent, const std::string& text, float size, Engine::Vector2 at, Engine::Vector2 box,
                    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, size);
    label->SetAlignment(anchor);
    Place(label, at, box);
    return label;
}

Engine::Button* ButtonAt(Engine::Transform* parent, const char* name, const std::string& text, Engine::Vector2 at,
                         Engine::Vector2 size) {
    Engine::Button* button = Engine::UIFactory::CreateButton(parent, text);
    button->GetGameObject()->SetName(name);
    Place(button, at, size);
    return button;
}

std::string FormKey(const CharacterData& chara, const CharacterForm& form, const char* what) {
    return "character." + chara.ID + "." + form.ID + "." + what;
}

// Keeps the order of chara.Forms and points into it, so the result holds while that list is
// unchanged, and pointers from two calls can be compared.
std::vector<const CharacterForm*> UnlockedForms(const CharacterData& chara) {
    std::vector<const CharacterForm*> forms;
    for (const auto& form : chara.Forms) {
        if (CharacterManager::IsUnlocked(chara.ID, form.ID))
            forms.push_back(&form);
    }
    return forms;
}

} // namespace

const CharacterData* CharacterView::CurrentCharacter() {
    const auto available = CharacterManager::GetAvaliableCharacters();
    if (available.empty())
        return nullptr;
    const auto save = PlayerFile::PlayerFile::Instance();
    if (save && save->CurrentCharacter) {
        // The saved id counts while that character is available; otherwise the first available one
        // is returned, and the save is not touched here.
        for (const CharacterData* chara : available) {
            if (chara->ID == *save->CurrentCharacter)
                return chara;
        }
    }
    return available.front();
}

const CharacterForm* CharacterView::CurrentForm(const CharacterData& chara) {
    const auto forms = UnlockedForms(chara);
    if (forms.empty())
        return nullptr;
    if (forms.size() > 1) {
        if (const auto save = PlayerFile::PlayerFile::Instance()) {
            for (const auto& preference : save->CharacterFormPreferences) {
                // An entry without a form is passed over, and one naming a form that is locked now
                // finds no match, so the first unlocked form is used.
                if (preference.CharacterID != chara.ID || !preference.FormID)
                    continue;
                for (const CharacterForm* form : forms) {
                    if (form->ID == *preference.FormID)
                        return form;
                }
            }
        }
    }
    return forms.front();
}

void CharacterView::Show(std::function<void()> start) {
    if (Instance == nullptr) {
        Engine::Canvas* canvas = Engine::UIFactory::CreateCanvas("CharacterView");
        canvas->SetSortingOrder(1500);
        Instance = canvas->GetGameObject()->AddComponent<CharacterView>();
        Instance->canvas_ = canvas;
        Instance->Build();
    }
    Instance->start_ = std::move(start);
    Instance->canvas_->GetGameObject()->SetActive(true);
    Instance->FetchDroplets();
    // Takes the same path as a tap on a row, so a fallback character is also written to the save.
    if (const CharacterData* chara = CurrentCharacter())
        Instance->SelectCharacter(*chara);
    Engine::Log::Info("Character screen shown");
}

void CharacterView::Build() {
    Engine::Transform* root = canvas_->GetGameObject()->GetTransform();
    Engine::Image* back = Engine::UIFactory::CreatePanel(root, {0.08f, 0.06f, 0.14f, 0.96f});
    Place(back, {0, 0}, {1920, 1080});
    Engine::Image* top = Engine::UIFactory::CreatePanel(root, {0.95f, 0.75f, 0.88f, 0.25f});
    Place(top, {0, 500}, {1920, 80});
    Text(root, Translation::Lang::Get("character.screen.title"), 44, {-420, 500}, {800, 70});
    // The portrait of the chosen form.
    portrait_ = Engine::UIFactory::CreatePanel(root, {1, 1, 1, 1});
    portrait_->GetGameObject()->SetName("Character");
    portrait_->SetPreserveAspect(true);
    Place(portrait_, {-420, 40}, {510, 680});
    name_ = Text(root, "", 64, {380, 300}, {900, 90});
    name_->GetGameObject()->SetName("CharacterName");
    form_ = Text(root, "", 34, {380, 225}, {900, 50});
    skill_ = Text(root, "", 34, {380, 60}, {900, 240}, Engine::TextAnchor::UpperLeft);
    skill_->GetGameObject()->SetName("SkillDescription");
    dropletText_ = Text(root, "", 34, {380, -300}, {900, 50});
    dropletText_->GetGameObject()->SetName("DropletText");
    // The list of characters along the bottom.
    const auto available = CharacterManager::GetAvaliableCharacters();
    const float step = 150;
    // Centres the row on x = 0: three characters stand at -150, 0 and 150, four at -225, -75, 75
    // and 225. With none, the loop does not run and x goes unused.
    float x = -step * static_cast<float>(available.size() - 1) / 2.0f;
    for (const CharacterData* chara : available) {
        Engine::Button* row = ButtonAt(root, "CharacterRow", "", {x, -400}, {120, 120});
        // The row shows the icon of the character's form in use.
        const CharacterForm* form = CurrentForm(*chara);
        Engine::Image* avatar = Engine::UIFactory::CreatePanel(row->GetTransform(), {1, 1, 1, 1});
        avatar->GetGameObject()->SetName("Avatar");
        avatar->SetRaycastTarget(false);
        Place(avatar, {0, 0}, {108, 108});
        if (auto icon = form ? LoadCharacterPicture(form->Icon) : nullptr) {
            avatar->SetSprite(icon->ToSprite(true));
            pictures_.push_back(std::move(icon));
        }
        // The handler and rows_ keep the plain pointer, so the character data must stay in place
        // for as long as the screen lives.
        row->OnClick().Subscribe([this, chara] { SelectCharacter(*chara); });
        rows_.emplace_back(chara, row->GetGameObject()->GetComponent<Engine::Image>());
        x += step;
    }
    ButtonAt(root, "BackBtn", "<", {-880, 500}, {100, 70})->OnClick().Subscribe([this] { Quit(); });
    switch_ = ButtonAt(root, "SwitchBtn", Translation::Lang::Get("character.screen.switch"), {380, -200}, {300, 80});
    switch_->OnClick().Subscribe([this] { SwitchForm(); });
    ButtonAt(root, "StartBtn", Translation::Lang::Get("character.screen.start"), {760, -200}, {300, 80})
        ->OnClick()
        .Subscribe([this] { SelectAndFinish(); });
}

void CharacterView::SelectCharacter(const CharacterData& chara) {
    current_ = &chara;
    Engine::Log::Info("Character chosen: {}", chara.ID);
    // Without a save the choice still shows, held in current_ alone. A failed write is logged and
    // the screen carries on with the new character.
    if (auto save = PlayerFile::PlayerFile::Instance()) {
        save->CurrentCharacter = chara.ID;
        try {
            PlayerFile::PlayerFile::Save();
        } catch (const std::exception& e) {
            Engine::Log::Error("The character was not saved: {}", e.what());
        }
    }
    Refresh();
}

void CharacterView::Refresh() {
    if (current_ == nullptr)
        return;
    const CharacterForm* form = CurrentForm(*current_);
    name_->SetText(Translation::Lang::Get(current_->NameKey));
    portraitPicture_ = form ? LoadCharacterPicture(form->Illustration) : nullptr;
    portrait_->SetSprite(portraitPicture_ ? portraitPicture_->ToSprite(true) : nullptr);
    portrait_->SetColor(portraitPicture_ ? Engine::Color{1, 1, 1, 1} : Engine::Color{0.95f, 0.8f, 0.9f, 0.9f});
    form_->SetText(form ? Translation::Lang::Get(FormKey(*current_, *form, "form")) : std::string());
    skill_->SetText(form ? Translation::Lang::Get(FormKey(*current_, *form, "brief")) : std::string());
    switch_->GetGameObject()->SetActive(UnlockedForms(*current_).size() > 1);
    // Rows are matched by address, not by id, so current_ has to point at the same object the row
    // was built from.
    for (auto& [chara, image] : rows_)
        image->SetColor(chara == current_ ? Engine::Color{1, 0.8f, 0.93f, 1} : Engine::Color{0.45f, 0.4f, 0.55f, 1});
}

void CharacterView::SwitchForm() {
    if (current_ == nullptr)
        return;
    const auto forms = UnlockedForms(*current_);
    if (forms.size() < 2)
        return;
    const CharacterForm* now = CurrentForm(*current_);
    const auto at = std::find(forms.begin(), forms.end(), now);
    // Steps through the unlocked forms and wraps: with dream and reality, dream gives reality, and
    // reality, being last, gives dream. A form that is not found leads to the first one.
    const CharacterForm* next = (at == forms.end() || at + 1 == forms.end()) ? forms.front() : *(at + 1);
    // The chosen form lives in the save alone. Without a save nothing is stored, and the Refresh
    // below shows the same form again.
    if (auto save = PlayerFile::PlayerFile::Instance()) {
        auto& preferences = save->CharacterFormPreferences;
        auto preference = std::find_if(preferences.begin(), preferences.end(),
                                       [this](const auto& p) { return p.CharacterID == current_->ID; });
        // Overwriting the existing entry keeps one per character. CurrentForm takes the first
        // match it can use, so a second entry appended behind it could go unnoticed.
        if (preference == preferences.end()) {
            preferences.push_back({current_->ID, next->ID});
        } else {
            preference->FormID = next->ID;
        }
        try {
            PlayerFile::PlayerFile::Save();
        } catch (const std::exception& e) {
            Engine::Log::Error("The form was not saved: {}", e.what());
        }
    }
    Refresh();
}

CharacterScreenServices& CharacterScreenServices::Current() {
    static CharacterScreenServices services;
    return services;
}

namespace {

// Takes text instead of numbers so that "-" can stand for a value not known yet.
std::string DropletLine(const std::string& current, const std::string& max) {
    Translation::LangArgs args;
    args["current"] = current;
    args["max"] = max;
    return Translation::Lang::Get("template.droplet.status", args);
}

// The coroutine keeps its parameters for its whole run, so `done`, taken by value, outlasts the
// wait together with what it captured. The captures of a coroutine lambda would live in the lambda
// object instead.
Engine::Task<> AwaitDroplets(CharacterView* view, int fetch, int* latest, std::function<void(DropletStatus)> done) {
    try {
        const DropletStatus status = co_await CharacterScreenServices::Current().FetchDroplets();
        if (fetch == *latest && CharacterView::Instance == view)
            done(status);
    } catch (const std::exception& e) {
        // Nobody awaits this task, so a failure is handled here: droplets_ stays empty and the
        // line keeps its dashes.
        Engine::Log::Warning("The droplet status was not fetched: {}", e.what());
    }
}

} // namespace

void CharacterView::FetchDroplets() {
    // Forgets the status of the previous opening, so SelectAndFinish does not decide from an old
    // figure.
    droplets_.reset();
    dropletText_->SetText(DropletLine("-", "-"));
    const auto& fetch = CharacterScreenServices::Current().FetchDroplets;
    if (!fetch)
        return;
    // Numbers the request: if the screen is shown again while request 1 is out, fetch_ becomes 2
    // and the answer to 1 no longer matches.
    const int id = ++fetch_;
    AwaitDroplets(this, id, &fetch_, [this](DropletStatus status) {
        droplets_ = status;
        dropletText_->SetText(DropletLine(fmt::format("{:.2f}", status.Water), fmt::format("{:.2f}", status.WaterLimit)));
    }).Forget();
}

void CharacterView::SelectAndFinish() {
    if (current_ == nullptr)
        return;
    const auto& services = CharacterScreenServices::Current();
    // The key does two jobs: it names the text to translate and the entry under which the box
    // remembers not to ask again. With no Ask set, the launch goes ahead as if confirmed.
    const auto ask = [this, &services](const char* key) {
        if (!services.Ask) {
            Launch();
            return;
        }
        services.Ask(Translation::Lang::Get(key), key, [this](std::int32_t answer) {
            // The answer may come after the screen was destroyed, so the address is compared
            // before anything of the object is used.
            if (answer == 0 && Instance == this)
                Launch();
        });
    };
    if (droplets_) {
        // Equal counts as full: 100 of 100 asks first, 99.5 of 100 launches at once.
        if (droplets_->Water >= droplets_->WaterLimit)
            ask("garden.full.droplet.tip");
        else
            Launch();
        return;
    }
    // An unset SignedIn counts as offline and leads to the question below.
    if (services.SignedIn && services.SignedIn()) {
        // Signed in, the status is still on its way: the play waits for it.
        if (services.Tell)
            services.Tell(Translation::Lang::Get("web.communicating"));
        return;
    }
    ask("garden.login.droplet.tip");
}

void CharacterView::Launch() {
    if (current_ == nullptr)
        return;
    // Looked up again at launch, so the latest preference applies. It is null when no form is
    // unlocked, and then nothing starts.
    const CharacterForm* form = CurrentForm(*current_);
    if (form == nullptr)
        return;
    // The mode must know the character and form before start_ runs, because that call launches the
    // play.
    Characters::SweetDreamMode::CurrentID = {current_->ID, form->ID};
    Characters::SweetDreamMode::CurrentCharacterForm = *form;
    Engine::Log::Info("Sweet dream with {} ({})", current_->ID, form->ID);
    if (start_)
        start_();
}

// Hides the canvas without destroying it, so Instance stays set and the next Show reuses the built
// screen.
void CharacterView::Quit() { canvas_->GetGameObject()->SetActive(false); }

bool CharacterView::IsOpen() const { return canvas_ && canvas_->GetGameObject()->ActiveInHierarchy(); }

void CharacterView::OnDestroy() {
    // With Instance cleared, the next Show builds a new screen instead of using the destroyed one.
    if (Instance == this)
        Instance = nullptr;
}

} // namespace CharacterViews
