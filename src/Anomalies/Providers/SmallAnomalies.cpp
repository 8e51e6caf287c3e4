// The short song anomalies.
#include "src/Anomalies/Providers/SmallAnomalies.h"

#include "src/Anomalies/Providers/ProviderServices.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GameLock/GameLockConfig.h"
#include "src/General/Catalogue/BeatmapUtils.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/PlayerFile/PlayerFile.h"
#include "src/Util/GameRules/ModifierUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"

#include <stdexcept>

namespace Anomalies {

using Modifiers::Modifier;
using Util::GameRules::ModifierUtils;
namespace Ids = SmallAnomalyIds;

namespace {

// A plain integer for the status list of HasAchievedStatus. It has to stay equal to the FirstTry
// value of the game's summary status.
constexpr std::int32_t FirstTryStatus = 3;

// An absent name and a null entry both end in the same exception, which names the resource, so
// callers can use the returned pointer without a check. The object still belongs to the resource
// map's owner.
Engine::GameObject* Require(const AnomalyResources& resources, const std::string& name) {
    const auto it = resources.find(name);
    if (it == resources.end() || it->second == nullptr) {
        throw std::out_of_range("anomaly resource not found: " + name);
    }
    return it->second;
}

// Accepts null because Reset or a timed event can meet an object that was not created: Rain is
// null before Initialize, and ParticleInstance is null when no instantiate service is set.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->SetActive(active);
    }
}

// Looks the service up on each call and does nothing while it is unset, so the timed events need
// no check of their own.
void SetPlayUIVisible(bool visible) {
    if (const auto& set = ProviderServices::Current().SetPlayUIVisible) {
        set(visible);
    }
}

// The one test behind both the modifier list and the immersive mode of ZodedIrazozAP, so the two
// change together.
bool SideChartHoldsFirstTry() { return GameLock::HasAchievedStatus(Ids::ZodedIrazozSideChart, {FirstTryStatus}); }

} // namespace

const std::vector<Modifier>& SmallAnomalyBase::AllowedModifiers() const { return ModifierUtils::Empty; }
const std::vector<Modifier>& SmallAnomalyBase::DisallowedModifiers() const { return ModifierUtils::Empty; }

// Answers Override in every case. The clip is null when no loader is installed, and the position
// is reset so that the clip plays from its start.
SummaryBGMOverrideState ElectrodeCoreAP::TryOverrideSummaryBGM(SongResource& clip, float& position) {
    const auto& load = ProviderServices::Current().LoadClip;
    clip = load ? load(Ids::ElectrodeCoreClip) : nullptr;
    position = 0;
    return SummaryBGMOverrideState::Override;
}

// Each path returns false, so the usual end of play follows. The only effect is the mark, and a
// play that fails a condition leaves it unset for a later one.
bool RainWorldAnomaliesProvider::HandleGameEnd(Ranking::ResultReport&) {
    const auto* chart = Charts::BeatmapLoader::Playing;
    if (chart == nullptr) {
        return false;
    }
    std::shared_ptr<const General::Catalogue::BeatmapObject> song;
    // The lookup can throw for a chart it does not know. Catching it here keeps a mere check from
    // interrupting the end of the play.
    try {
        song = General::Catalogue::BeatmapUtils::GetSongByChartID(chart->BeatmapUID);
    } catch (const std::exception&) {
        return false; // a chart outside the catalogue is not the RainWorld song
    }
    // The null test must stay first: short-circuit evaluation protects the access to SongID after
    // it.
    if (!song || song->SongID != Ids::RainWorldSong || !PlayerFile::PlayerFile::HasReadEpisode(Ids::ShorelineEpisode) ||
        PlayerFile::PlayerFile::HasMark(Ids::IndustrialComplexMark)) {
        return false;
    }
    // Either modifier alone is enough to withhold the mark.
    if (!Modifiers::ModifierManager::Cache(Modifier::AutoPlay) &&
        !Modifiers::ModifierManager::Cache(Modifier::Downpour)) {
        PlayerFile::PlayerFile::SetMark(Ids::IndustrialComplexMark, true);
    }
    return false;
}

void WelcomeToOrvaneAnomaliesProvider::Initialize(const AnomalyResources& resources) {
    Rain = Require(resources, "Rain");
}

// The end of a play needs the same cleanup as a retry, so it goes through Reset.
bool WelcomeToOrvaneAnomaliesProvider::HandleGameEnd(Ranking::ResultReport&) {
    Reset();
    return false;
}

void WelcomeToOrvaneAnomaliesProvider::Reset() { SetActive(Rain, false); }

std::vector<AnomaliesTimings> WelcomeToOrvaneAnomaliesProvider::BuildTimings() {
    // The handler reads Rain when it fires, not when the list is built. It holds a plain this
    // pointer, so the provider must outlive its timings.
    return {AnomaliesTimings::Event(47, [this](float) { SetActive(Rain, true); })};
}

const std::vector<Modifier>& AlgebraAnomaliesProvider::AllowedModifiers() const { return ModifierUtils::All(); }

std::vector<AnomaliesTimings> AlgebraAnomaliesProvider::BuildTimings() {
    const auto hide = [](float) { SetPlayUIVisible(false); };
    const auto show = [](float) { SetPlayUIVisible(true); };
    // The list is not in time order: the three hides come first, then the three shows. The pairs
    // are 42.938 to 65.712, 107.837 to 130.208 and 238.717 to 261.611, each between 22 and 23 s
    // long.
    return {
        AnomaliesTimings::Event(42.938f, hide),  AnomaliesTimings::Event(107.837f, hide),
        AnomaliesTimings::Event(238.717f, hide), AnomaliesTimings::Event(65.712f, show),
        AnomaliesTimings::Event(130.208f, show), AnomaliesTimings::Event(261.611f, show),
    };
}

const std::vector<Modifier>& ZodedIrazozAP::AllowedModifiers() const {
    return SideChartHoldsFirstTry() ? ModifierUtils::Empty : ModifierUtils::Basic;
}

bool ZodedIrazozAP::IsImmerseModeEnabled() { return !SideChartHoldsFirstTry(); }

// The instance is switched off at once and waits for the event at 5 s. Without the service it
// stays null, which SetActive tolerates.
void ZodedIrazozAP::Initialize(const AnomalyResources&) {
    const auto& instantiate = ProviderServices::Current().InstantiateTemplate;
    ParticleInstance = instantiate ? instantiate(Ids::GreenParticle) : nullptr;
    SetActive(ParticleInstance, false);
    Enabled = false; // the next play needs the launcher again
}

void ZodedIrazozAP::Reset() { SetActive(ParticleInstance, false); }

void ZodedIrazozAP::RegisterParticleTemplate() {
    constexpr std::string_view scheme = "resources:///";
    // Templates are registered under the path without its scheme. The first 13 characters are cut
    // without a test, so the GreenParticle constant has to keep this prefix.
    const std::string path = std::string(Ids::GreenParticle).substr(scheme.size());
    // Makes repeated calls harmless: a path already registered keeps its template.
    if (Engine::Templates::Exists(path)) {
        return;
    }
    Engine::Templates::Register(path, [](Engine::GameObject& root) {
        // The play field spans about 17.8 × 10 world units around the origin: the motes start
        // along its lower edge and drift up across it.
        root.GetTransform()->SetPosition({0, -5.5f, 0});
        auto* motes = root.AddComponent<Engine::ParticleSystem>();
        motes->Shape().shapeType = Engine::ParticleShapeType::Box;
        motes->Shape().boxSize = {19, 0.5f, 1};
        auto& main = motes->Main();
        main.prewarm = true;
        main.duration = 6;
        main.startLifetime = {5.0f, 7.0f};
        // With lifetimes of 5 to 7 s, a mote travels between 1.2 × 5 = 6 and 2.4 × 7 = 16.8 units.
        // The fast ones cross the 10-unit field, while the slow ones fade out inside it.
        main.startSpeed = {1.2f, 2.4f};
        main.startSize = {0.12f, 0.3f};
        main.startColor = {Engine::Color{0.35f, 1, 0.45f, 0.85f}, Engine::Color{0.6f, 1, 0.55f, 0.6f}};
        // Leaves room above the need: 40 motes a second living at most 7 s make about 280 at once.
        // Raising the rate or the lifetime may require a higher cap.
        main.maxParticles = 400;
        motes->Emission().rateOverTime = 40;
        motes->OverLifetime().enabled = true;
        // White at both ends, so only the alpha changes over a mote's life, from 1 to 0.
        motes->OverLifetime().startColor = {1, 1, 1, 1};
        motes->OverLifetime().endColor = {1, 1, 1, 0};
    });
}

std::vector<AnomaliesTimings> ZodedIrazozAP::BuildTimings() {
    return {AnomaliesTimings::Event(5, [this](float) { SetActive(ParticleInstance, true); })};
}

const std::vector<Modifier>& SheerIceTorrentAP::AllowedModifiers() const { return ModifierUtils::Basic; }

// Stays true while at least one of the two marks is missing, which allows one play for each mark.
bool SheerIceTorrentAP::IsEnabled(const General::Catalogue::BeatmapObject::DifficultyObject&) {
    return !PlayerFile::PlayerFile::HasMark(Ids::SheerIceTorrentMark) ||
           !PlayerFile::PlayerFile::HasMark(Ids::MoonfallMark);
}

bool SheerIceTorrentAP::IsImmerseModeEnabled() { return !PlayerFile::PlayerFile::HasMark(Ids::SheerIceTorrentMark); }

// The marks in the save act as the state. Without the first mark the play sets it and ends
// normally; with only the first, the play leads to the reveal; with both, nothing more happens.
bool SheerIceTorrentAP::HandleGameEnd(Ranking::ResultReport&) {
    if (!PlayerFile::PlayerFile::HasMark(Ids::SheerIceTorrentMark)) {
        PlayerFile::PlayerFile::SetMark(Ids::SheerIceTorrentMark, true);
        return false;
    }
    if (PlayerFile::PlayerFile::HasMark(Ids::MoonfallMark)) {
        return false;
    }
    const auto& services = ProviderServices::Current();
    // Checked before the mark is set, so a missing service does not use up the reveal.
    if (!services.WaitForMusicDone || !services.StartReveal) {
        return false; // without the reveal the route would end on no screen at all: keep it for later
    }
    // Set before the wait begins, so the step is recorded even if the player leaves while the
    // music is still running.
    PlayerFile::PlayerFile::SetMark(Ids::MoonfallMark, true);
    const auto* chart = Charts::BeatmapLoader::Playing;
    // Copied into a string now, because the callback runs later, when Playing may point to another
    // chart. Without a chart the difficulty is empty.
    const std::string difficulty = chart != nullptr ? chart->Difficulty : std::string();
    services.WaitForMusicDone(1.5f, [difficulty] { ProviderServices::Current().StartReveal(Ids::MoonfallChart, difficulty); });
    // True takes the flow over: the reveal follows in place of the result screen.
    return true;
}

} // namespace Anomalies
