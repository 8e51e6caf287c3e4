// GardenViews::GardenResultUI: the panel and its counting.
#include "src/GardenViews/GardenResultUI.h"

#include "src/GardenViews/GardenPopups.h"
#include "src/GardenViews/GardenWidgets.h"
#include "src/Translation/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace GardenViews {

namespace {

// A quarter circle that rises fast and flattens out: 0 gives 0, 0.5 gives 0.87 and 1 gives 1. The
// root needs an argument from 0 to 2, which Progress ensures by clamping to 0..1.
double CircOut(double c) { return std::sqrt(1 - (c - 1) * (c - 1)); }
double Progress(double t, double from, double length) { return std::clamp((t - from) / length, 0.0, 1.0); }

} // namespace

// With a base of 2 and a total of 3, t = 1.75 is half way through the second step and gives 2 +
// 0.87 = 2.87. Both steps meet at the base at 1.5 s, so the number does not jump.
double GardenResultUI::GainedAt(const Garden::GardenResult::ResultList& list, double t) {
    if (t < 1.5) return list.Base * CircOut(Progress(t, 1.0, 0.5));
    return list.Base + (list.Total - list.Base) * CircOut(Progress(t, 1.5, 0.5));
}

GardenResultUI* GardenResultUI::Show(const Garden::GardenResult::ResultList& resultList, std::function<void()> callback) {
    Engine::Transform* panel = nullptr;
    Engine::GameObject* root = ModalPanel("GardenResultUI", {1300, 760}, panel);
    auto* ui = root->AddComponent<GardenResultUI>();
    ui->list_ = resultList;
    ui->callback_ = std::move(callback);
    const Engine::Color ink{0.12f, 0.16f, 0.12f, 1};
    Picture(panel, "Droplet", "Garden/Badges/droplet", {-420, 170}, {220, 220});
    ui->gained_ = Text(panel, "GainDropletText", "0.00", 72, {-420, -40}, {400, 100});
    ui->gained_->SetColor({0.15f, 0.45f, 0.85f, 1});
    ui->total_ = Text(panel, "TotalDropletText", Garden::GardenResult::BalanceText(resultList, 0), 36, {-420, -140},
                      {400, 60});
    ui->total_->SetColor(ink);
    std::vector<std::string> texts{Garden::GardenResult::BaseLine(resultList)};
    for (const auto& factor : resultList.Factors) texts.push_back(Garden::GardenResult::FactorLine(factor));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* line = Text(panel, "SweetDreamDropletLine", texts[i], 36, {200, 220 - static_cast<float>(i) * 80},
                          {700, 60}, Engine::TextAnchor::MiddleLeft);
        line->SetColor({ink.r, ink.g, ink.b, 0});
        ui->lines_.push_back(line);
    }
    Engine::Ref<GardenResultUI> self = ui;
    Btn(panel, "ClickArea", Translation::Lang::Get("General.Confirm"), {0, -310}, {300, 70}, [self] {
        if (auto* r = self.Get()) r->Close();
    });
    PlayUISound("garden_transition");
    return ui;
}

void GardenResultUI::Update() {
    // Unscaled time keeps the count moving even when the game's time scale is 0.
    time_ += Engine::Time::UnscaledDeltaTime();
    gained_->SetText(fmt::format("{:.2f}", GainedAt(list_, time_)));
    total_->SetText(Garden::GardenResult::BalanceText(list_, Progress(time_, 1.5, 0.5)));
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Line i starts 0.1 s after the one above and takes 1 s to fade in: the third runs from
        // 1.45 s to 2.45 s.
        const double start = 1.25 + static_cast<double>(i) * 0.1;
        auto c = lines_[i]->Color();
        c.a = static_cast<float>(Progress(time_, start, 1.0));
        lines_[i]->SetColor(c);
    }
    // Takes the number of factors, one fewer than the lines, as the base line comes first. Once
    // this time has passed, Close is accepted and the final texts are logged a single time.
    if (counting_ && time_ >= Garden::GardenResult::CountingEnd(list_.Factors.size())) {
        counting_ = false;
        std::string lines;
        for (const auto* line : lines_) lines += " | " + line->Text();
        Engine::Log::Info("[Garden] droplet panel: {} gained, {}{}", gained_->Text(), total_->Text(), lines);
    }
}

void GardenResultUI::Close() {
    if (counting_) return;
    // Moved out first, because the member goes with the destroyed object and the callback has to
    // run after that.
    auto callback = std::move(callback_);
    Engine::Object::Destroy(GetGameObject());
    if (callback) callback();
}

} // namespace GardenViews
