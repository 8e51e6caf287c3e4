// Grade icon keys, the icon table loaded on first use, and the all-perfect gradients.
#include "src/Util/GameRules/GradeIconUtils.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <map>

namespace Util::GameRules {

namespace {

// Turns a grade and its result statuses into an icon key and looks the sprite up in one shared
// table. Each GetLevelIcon overload first builds the key, then goes through Icon, which fills the
// table when it is empty. A key is the grade's name, with FC or AP in front for a full combo or
// all perfect; R has no such variants. The gradient colours depend on the grade alone and do not
// touch the table.
std::map<std::string, std::shared_ptr<Engine::Sprite>, std::less<>>& Icons() {
    static std::map<std::string, std::shared_ptr<Engine::Sprite>, std::less<>> icons;
    return icons;
}

void LoadIcon(const std::string& key) {
    Icons()[key] = Engine::Resources::LoadOrThrow<Engine::Sprite>("Level/" + key);
}

// Loads all icons once; a failure leaves the table empty so the next request tries again.
void EnsureIcons() {
    if (!Icons().empty())
        return;
    Engine::RegisterRenderContentLoaders();
    try {
        // One icon for R and three for each of the other eight grades make 25 entries.
        for (SummaryLevel level : AllSummaryLevels) {
            const std::string name(ToString(level));
            LoadIcon(name);
            if (level != SummaryLevel::R) {
                LoadIcon("FC" + name);
                LoadIcon("AP" + name);
            }
        }
    } catch (...) {
        // Any entry at all counts as a filled table above, so a partly loaded one would never be
        // completed.
        Icons().clear();
        throw;
    }
}

std::shared_ptr<Engine::Sprite> Icon(const std::string& key) {
    EnsureIcons();
    // at throws std::out_of_range for a key that was not loaded, where operator[] would insert a
    // null sprite.
    return Icons().at(key);
}

std::string Prefixed(std::string name, SummaryStatus status) {
    if (status == SummaryStatus::FullCombo)
        return "FC" + name;
    if (status == SummaryStatus::AllPerfect)
        return "AP" + name;
    return name;
}

// The order of the tests is the ranking: a list with FullCombo and AllPerfect gives AllPerfect.
// RhythmOfRain beats both, and since Prefixed adds nothing for it, such a result shows the plain
// icon.
SummaryStatus BestStatus(const std::vector<SummaryStatus>& statuses) {
    auto has = [&](SummaryStatus s) {
        return std::find(statuses.begin(), statuses.end(), s) != statuses.end();
    };
    if (has(SummaryStatus::RhythmOfRain))
        return SummaryStatus::RhythmOfRain;
    if (has(SummaryStatus::AllPerfect))
        return SummaryStatus::AllPerfect;
    if (has(SummaryStatus::FullCombo))
        return SummaryStatus::FullCombo;
    // An empty list and one with only other statuses, such as NewRecord, end here and also get the
    // plain icon.
    return SummaryStatus::Complete;
}

Engine::Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

} // namespace

std::string GradeIconUtils::IconKey(SummaryLevel level, SummaryStatus status) {
    // No FC or AP variant of R is loaded, so a prefixed key would miss the table.
    if (level == SummaryLevel::R)
        return "R";
    return Prefixed(std::string(ToString(level)), status);
}

std::string GradeIconUtils::IconKey(SummaryLevel level, const std::vector<SummaryStatus>& statuses) {
    return IconKey(level, BestStatus(statuses));
}

std::string GradeIconUtils::IconKey(std::string_view level, SummaryStatus status) {
    std::string name(level);
    // These names are reduced to their grade first, so that the status alone decides the prefix:
    // "FCM" with AllPerfect becomes "APM", and with Complete just "M".
    if (name == "FC" || name == "AP")
        name = "S";
    else if (name == "FCM" || name == "APM")
        name = "M";
    if (name == "R")
        return "R";
    // Returns before the prefix is added, so the status has no effect here. The overload taking a
    // SummaryLevel keeps the full name and does add a prefix.
    if (name == "TerminatedFailure")
        return "F";
    return Prefixed(std::move(name), status);
}

// Accepts the same keys that EnsureIcons loads; the two loops must change together, or a key
// accepted here could make Icon throw.
bool GradeIconUtils::IsIconKey(std::string_view key) {
    for (SummaryLevel level : AllSummaryLevels) {
        const std::string name(ToString(level));
        if (key == name || (level != SummaryLevel::R && (key == "FC" + name || key == "AP" + name)))
            return true;
    }
    return false;
}

std::shared_ptr<Engine::Sprite> GradeIconUtils::GetLevelIcon(SummaryLevel level,
                                                             const std::vector<SummaryStatus>& statuses) {
    return Icon(IconKey(level, statuses));
}

std::shared_ptr<Engine::Sprite> GradeIconUtils::GetLevelIcon(SummaryLevel level, SummaryStatus status) {
    return Icon(IconKey(level, status));
}

std::shared_ptr<Engine::Sprite> GradeIconUtils::GetLevelIcon(std::string_view level, SummaryStatus status) {
    const std::string key = IconKey(level, status);
    // Text from outside the enumeration can yield any key, so it is tested before the lookup,
    // which would throw. "X" with FullCombo gives "FCX" and ends with the icon of A.
    if (!IsIconKey(key)) {
        Engine::Log::Error("failed to get level icon for key: " + key + ", fallback to A");
        return Icon("A");
    }
    return Icon(key);
}

Engine::VertexGradient SummaryLevelUtils::GetAPColor(SummaryLevel level) {
    Engine::Color top, bottom;
    if (level == SummaryLevel::R) {
        top = Rgb(145, 197, 250);
        bottom = Rgb(154, 106, 250);
    } else if (level == SummaryLevel::M) {
        top = Rgb(230, 218, 254);
        bottom = Rgb(154, 106, 250);
    } else {
        top = Rgb(142, 197, 252);
        bottom = Rgb(224, 195, 252);
    }
    return Engine::VertexGradient{top, top, bottom, bottom};
}

} // namespace Util::GameRules
