// Ranking screens: layout of the result and ranking screens.
#include "src/Ranking/Screens/ResultScreens.h"

#include "src/Translation/LanguageManager.h"
#include "src/Util/GameRules/GradeIconUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Ranking {

namespace {

const Engine::Color kBackground{0.09f, 0.10f, 0.16f, 1};
const Engine::Color kPanel{0.16f, 0.18f, 0.27f, 1};
const Engine::Color kText{0.95f, 0.95f, 0.97f, 1};
const Engine::Color kDim{0.65f, 0.68f, 0.78f, 1};

Engine::Image* Box(Engine::Transform* parent, const char* name, Engine::Vector2 pos, Engine::Vector2 size, Engine::Color color) {
    Engine::GameObject* o = Engine::GameObject::CreateUI(name, parent);
    o->GetRectTransform()->SetSizeDelta(size);
    o->GetRectTransform()->SetAnchoredPosition(pos);
    auto* image = o->AddComponent<Engine::Image>();
    image->SetColor(color);
    return image;
}

Engine::Label* Text(Engine::Transform* parent, const std::string& text, float size, Engine::Vector2 pos,
                    Engine::Vector2 box, Engine::Color color = kText,
                    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft) {
    Engine::Label* label = Engine::UIFactory::CreateLabel(parent, text, size);
    label->GetRectTransform()->SetSizeDelta(box);
    label->GetRectTransform()->SetAnchoredPosition(pos);
    label->SetColor(color);
    label->SetAlignment(anchor);
    return label;
}

} // namespace

BiasHistogram BiasHistogram::Build(const std::vector<float>& biases, int bins, float range) {
    BiasHistogram h;
    h.Counts.assign(static_cast<std::size_t>(std::max(bins, 1)), 0);
    h.Heights.assign(h.Counts.size(), 0.0f);
    for (float b : biases) {
        if (!std::isfinite(b) || range <= 0) continue;
        const float t = (std::clamp(b, -range, range) + range) / (2 * range);
        const auto i = std::min(static_cast<std::size_t>(t * static_cast<float>(h.Counts.size())), h.Counts.size() - 1);
        ++h.Counts[i];
    }
    const std::int32_t most = *std::max_element(h.Counts.begin(), h.Counts.end());
    if (most == 0) return h; // nothing counted: flat, no 0/0
    for (std::size_t i = 0; i < h.Counts.size(); ++i)
        h.Heights[i] = static_cast<float>(h.Counts[i]) / static_cast<float>(most);
    return h;
}

void ResultScreenView::Build(Engine::Canvas& canvas, const ResultReport& report, const ResultScreenData& data) {
    Engine::Transform* root = canvas.GetTransform();
    Box(root, "Background", {0, 0}, {1920, 1080}, kBackground);
    Text(root, data.Title, 64, {-380, 430}, {1000, 90});
    Text(root, data.Difficulty, 40, {-380, 360}, {1000, 60}, kDim);

    // Grade icon and score panel.
    Box(root, "ScorePanel", {-480, 60}, {820, 520}, kPanel);
    auto* icon = Box(root, "Grade", {-700, 90}, {300, 300}, {1, 1, 1, 1});
    icon->SetSprite(Util::GameRules::GradeIconUtils::GetLevelIcon(report.GradeInfo.second, report.GradeInfo.first));
    icon->SetPreserveAspect(true);
    Text(root, fmt::format("{:07d}", report.Score), 96, {-300, 160}, {460, 120});
    std::string accuracy = fmt::format("{:.2f}%", report.Accuracy * 100.0);
    if (report.BoostedAccuracy > 0) accuracy += fmt::format("  +{:.2f}%", report.BoostedAccuracy * 100.0);
    Text(root, accuracy, 44, {-300, 60}, {460, 60}, kDim);
    if (report.BoostedScore > 0) Text(root, fmt::format("+{}", report.BoostedScore), 40, {-300, -10}, {460, 60}, kDim);
    Text(root, fmt::format("{} {}", Translation::Lang::Get("result.max_combo"), data.MaxCombo), 40, {-480, -140}, {760, 60}, kDim, Engine::TextAnchor::MiddleCenter);

    // Counts.
    Box(root, "CountPanel", {480, 200}, {820, 380}, kPanel);
    const std::pair<const char*, std::int32_t> counts[] = {{"Exact", data.Exact}, {"Perfect", data.Perfect},
                                                           {"Great", data.Great}, {"Good", data.Good},
                                                           {"Bad", data.Bad},     {"Miss", data.Miss}};
    for (std::size_t i = 0; i < 6; ++i) {
        const float y = 330 - 52 * static_cast<float>(i);
        Text(root, counts[i].first, 40, {300, y}, {360, 52}, kDim);
        Text(root, std::to_string(counts[i].second), 40, {660, y}, {300, 52}, kText, Engine::TextAnchor::MiddleRight);
    }
    Text(root, fmt::format("{} {}   {} {}", Translation::Lang::Get("result.early"), data.Early, Translation::Lang::Get("result.late"), data.Late), 36, {480, 10}, {760, 50}, kDim,
         Engine::TextAnchor::MiddleCenter);

    // Bias histogram: late to the right.
    Box(root, "HistogramPanel", {480, -280}, {820, 420}, kPanel);
    const auto histogram = BiasHistogram::Build(data.Biases, 32, 0.16f);
    const float barWidth = 720.0f / static_cast<float>(histogram.Heights.size());
    for (std::size_t i = 0; i < histogram.Heights.size(); ++i) {
        const float h = std::max(2.0f, histogram.Heights[i] * 300.0f);
        Box(root, "Bar", {120 + barWidth * (static_cast<float>(i) + 0.5f), -440 + h / 2}, {barWidth - 4, h},
            {0.55f, 0.75f, 1.0f, 1});
    }
    Box(root, "Centre", {480, -290}, {3, 320}, {1, 0.85f, 0.3f, 1});
    Text(root, Translation::Lang::Get("result.early"), 30, {220, -110}, {200, 40}, kDim);
    Text(root, Translation::Lang::Get("result.late"), 30, {740, -110}, {200, 40}, kDim, Engine::TextAnchor::MiddleRight);
}

} // namespace Ranking
