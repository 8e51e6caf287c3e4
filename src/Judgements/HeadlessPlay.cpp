// A play field built from a chart, and a whole play run frame by frame without a window.
#include "src/Judgements/HeadlessPlay.h"

#include "engine/core/Log.h"

#include "src/ChartAnimation/ChartAnimationCalculator.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Charts/BeatmapModelExtension.h"
#include "src/Corvik/Beatmaps/BeatmapModelExtension.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Modifiers/ModifierManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Judgements {

namespace {

using Corvik::Beatmaps::AnimationDataType;
using Corvik::Beatmaps::BeatmapModel;
using Ext = Corvik::Beatmaps::BeatmapModelExtension;
using GamePlay::HitObject;
using GamePlay::LineController;

// Builds the line, note and storyboard controllers of a chart, binds the chart's animation events
// to them, and drives a whole play frame by frame. HeadlessPlay loads the settings, sets up song
// and clock, builds the PlayField and then the inputs and the late step; each frame advances the
// time, feeds the due keys and runs that step. A scripted play derives song time from a simulated
// clock and an origin instant, while a live play uses the song and time source it is given. The
// line list, animation manager, judgement list and BeatmapLoader's chart and delay are static, so
// only one play can exist at a time and the order of building and tearing down matters.
std::unique_ptr<HitObject> MakeNote(const BeatmapModel::NoteData& data, const BeatmapModel& chart) {
    // The tests are ordered: a note that counts as a fracture is made one even if its type is 1,
    // and the hold test is reached only by notes that are neither.
    if (Ext::IsFracture(data, chart)) {
        return std::make_unique<GamePlay::FractureController>();
    }
    if (data.Type == 1) {
        return std::make_unique<GamePlay::DragController>();
    }
    if (Ext::IsHold(data, chart)) {
        return std::make_unique<GamePlay::HoldController>();
    }
    return std::make_unique<GamePlay::TapController>();
}

// A drag in place of (or in addition to) a chart note under Downpour: same line, tempo and fake
// flag, times in seconds.
BeatmapModel::NoteData DragAt(const BeatmapModel::NoteData& note, float from, float to) {
    BeatmapModel::NoteData drag;
    drag.Line = note.Line;
    drag.BPM = note.BPM;
    drag.Fake = note.Fake;
    drag.Type = 1;
    // The always-perfect flag is not carried over from the source note.
    drag.AP = false;
    drag.FromTime = from;
    drag.ToTime = to;
    return drag;
}

// A picture whose corners the chart animates is drawn as a mesh.
bool HasCornerAnimation(const BeatmapModel& chart, std::int32_t index) {
    using Corvik::Beatmaps::AnimationKey;
    for (const auto& event : chart.AnimationList) {
        // Compared as numbers, so this relies on the corner keys lying next to each other between
        // SBLBX and SBRTY in the enum.
        const auto key = static_cast<std::int32_t>(event.Key);
        if (event.Data == AnimationDataType::Storyboard && event.I1 == index &&
            key >= static_cast<std::int32_t>(AnimationKey::SBLBX) && key <= static_cast<std::int32_t>(AnimationKey::SBRTY)) {
            return true;
        }
    }
    return false;
}

void Register(ChartAnimation::ChartAnimatable& target, BeatmapModel::AnimationData& event) {
    if (event.ValueExpression) {
        static constexpr const char* kTargets[] = {"Line", "Note", "Storyboard"};
        const auto kind = static_cast<std::size_t>(event.Data);
        Engine::Log::Info("载入曲线事件于{}-{}：{}({}->{})", kind < 3 ? kTargets[kind] : "?", event.I1,
                          event.CustomEaseExpression, event.FromValue, event.ToValue);
    }
    // The calculator is created with the target's first event and handed to the manager only then,
    // so several events on one target share a single registration.
    if (!target.BindCalculator) {
        ChartAnimation::ChartAnimationManager::Add(&target.EnsureCalculator());
    }
    target.BindCalculator->RegisterAnimation(event);
}

} // namespace

PlayField::PlayField(BeatmapModel& chart, GamePlay::JudgeInputDeviceType device, bool highlightChords) {
    // These static lists hold raw pointers, so whatever an earlier field left there is dropped
    // before new objects are added.
    LineController::Lines().clear();
    ChartAnimation::ChartAnimationManager::Clear();
    // A negative count would turn into a huge size_t, so it is raised to 0.
    Lines.reserve(static_cast<std::size_t>(std::max(chart.LineCount, 0)));
    for (std::int32_t i = 0; i < chart.LineCount; ++i) {
        auto line = std::make_unique<LineController>();
        line->FlowSpeed = 9.0f;
        line->StartupRotation = 90.0f;
        line->Initialize(device);
        line->SetInitialValues();
        LineController::Lines().push_back(line.get());
        Lines.push_back(std::move(line));
    }
    // Downpour: every note becomes a drag at its own times, and each one longer than a beat's
    // half gets a drag every half beat of its tempo after its start (the last on or before its
    // end), which takes the note's animations along.
    const bool downpour = Modifiers::ModifierManager::Cache(Modifiers::Modifier::Downpour);
    std::vector<BeatmapModel::NoteData> records;
    std::vector<std::int32_t> copiedFrom;
    if (downpour) {
        records.reserve(chart.NoteList.size() * 2);
        for (const auto& data : chart.NoteList) {
            records.push_back(DragAt(data, Ext::StartTime(data, chart), Ext::EndTime(data, chart)));
        }
        // Runs parallel to records: -1 for the drags that replace the chart's notes, otherwise the
        // index of the note an extra drag comes from. The extras are appended after all
        // replacements, so the note indices in the chart's animation events still fit.
        copiedFrom.assign(records.size(), -1);
        for (std::size_t j = 0; j < chart.NoteList.size(); ++j) {
            const auto& data = chart.NoteList[j];
            const float half = Ext::GetBeatDuration(data, chart) / 2.0f;
            const float end = Ext::EndTime(data, chart);
            // Takes another step while at least three quarters of it lie before the end, which
            // absorbs rounding of the sums. A note from 1.0 to 2.0 s with a beat of 0.5 s steps by
            // 0.25 and gets drags at 1.25, 1.5, 1.75 and 2.0. A note without length gets none, and
            // the test on half prevents an endless loop when the beat duration is 0.
            for (float t = Ext::StartTime(data, chart); half > 0.0f && t + 0.75f * half < end;) {
                t += half;
                records.push_back(DragAt(data, t, t));
                copiedFrom.push_back(static_cast<std::int32_t>(j));
            }
        }
    }
    const auto& noteList = downpour ? records : chart.NoteList;
    // Later notes and storyboard objects lie behind earlier ones; seen from behind (Mirror) the
    // depths turn over, so the same ones stay in front.
    const float depthSign = Modifiers::ModifierManager::Cache(Modifiers::Modifier::Mirror) ? -1.0f : 1.0f;
    Notes.reserve(noteList.size());
    for (std::size_t i = 0; i < noteList.size(); ++i) {
        const auto& data = noteList[i];
        auto note = MakeNote(data, chart);
        note->Index = static_cast<std::int32_t>(i);
        note->From = Ext::StartTime(data, chart) + Charts::BeatmapLoader::Delay;
        // Only holds keep an end of their own; for the other kinds To equals From.
        note->To = note->Type == GamePlay::HitType::Hold ? Ext::EndTime(data, chart) + Charts::BeatmapLoader::Delay
                                                         : note->From;
        note->IsFake = data.Fake;
        note->IsAlwaysPerfect = data.AP;
        note->z = static_cast<float>(i) * -0.002f * depthSign;
        // A note whose line does not exist is still created, without a line, so positions in Notes
        // keep matching the chart's indices.
        if (data.Line >= 0 && static_cast<std::size_t>(data.Line) < Lines.size()) {
            LineController& line = *Lines[static_cast<std::size_t>(data.Line)];
            note->SetLine(&line);
            line.HitObjects.push_back(note.get());
        }
        note->Initialize(device);
        Notes.push_back(std::move(note));
    }
    StoryBoards.reserve(chart.StoryBoardObjects.size());
    for (std::size_t i = 0; i < chart.StoryBoardObjects.size(); ++i) {
        using SB = GamePlay::StoryBoard::StoryBoardType;
        const auto& object = chart.StoryBoardObjects[i];
        SB type = static_cast<SB>(object.Type);
        if (type == SB::Image && HasCornerAnimation(chart, static_cast<std::int32_t>(i))) {
            type = SB::Mesh;
        }
        auto sb = std::make_unique<GamePlay::StoryBoard>(type);
        if (type == SB::Mesh) {
            sb->Size = {1, 1};
        }
        sb->z = static_cast<float>(i) * -0.001f * depthSign;
        StoryBoards.push_back(std::move(sb));
    }
    for (auto& event : chart.AnimationList) {
        // Done before the event is registered, and before the Downpour copies are made below, so
        // that both work with converted times.
        Ext::SetRealTime(event, chart);
        if (event.I1 < 0) {
            continue;
        }
        const auto target = static_cast<std::size_t>(event.I1);
        // Events that point at a line, note or storyboard object that does not exist are passed
        // over.
        if (event.Data == AnimationDataType::Line && target < Lines.size()) {
            Register(*Lines[target], event);
        } else if (event.Data == AnimationDataType::Note && target < Notes.size()) {
            Register(*Notes[target], event);
        } else if (event.Data == AnimationDataType::Storyboard && target < StoryBoards.size()) {
            Register(*StoryBoards[target], event);
        }
    }
    // The extra drags of Downpour take copies of their note's animations.
    for (std::size_t k = chart.NoteList.size(); downpour && k < copiedFrom.size(); ++k) {
        for (const auto& event : chart.AnimationList) {
            if (event.Data == AnimationDataType::Note && event.I1 == copiedFrom[k]) {
                // Register takes the event by reference, so the copy is kept in the field rather
                // than in a local. Its I1 is redirected to the extra drag, and the chart's own
                // event stays as it is.
                auto& copy = extraEvents_.emplace_back(event);
                copy.I1 = static_cast<std::int32_t>(k);
                Register(*Notes[k], copy);
            }
        }
    }
    // Wrap follows the last registration, and Playing is read only after it.
    ChartAnimation::ChartAnimationManager::Wrap();
    if (const auto* playing = ChartAnimation::ChartAnimationManager::Playing()) {
        for (auto* calculator : *playing) {
            calculator->SetupAnimations();
        }
    }
    LineController::SetupDistanceCalculator();
    if (highlightChords) {
        MarkChords();
    }
    for (auto& sb : StoryBoards) {
        sb->Initialize();
    }
}

// Sorts a list of pointers rather than Notes itself, whose order the indices depend on. Comparing
// neighbours is enough: with starts of 1.0, 1.0 and 1.5 the first two are marked, and three equal
// starts are all marked through their two pairs. Writing the bound as i + 1 keeps an empty field
// from wrapping below zero.
void PlayField::MarkChords() {
    std::vector<HitObject*> byTime;
    byTime.reserve(Notes.size());
    for (auto& note : Notes) {
        byTime.push_back(note.get());
    }
    std::stable_sort(byTime.begin(), byTime.end(), [](const HitObject* a, const HitObject* b) { return a->From < b->From; });
    for (std::size_t i = 0; i + 1 < byTime.size(); ++i) {
        if (std::fabs(byTime[i + 1]->From - byTime[i]->From) <= 0.0001f) {
            byTime[i]->IsMultipleHit = true;
            byTime[i + 1]->IsMultipleHit = true;
        }
    }
}

// The static lists are emptied before the objects they may point to are destroyed. Notes go inside
// this body, while the Lines member is destroyed after it, so a note never outlives its line.
PlayField::~PlayField() {
    StoryBoards.clear();
    PlayJudgements::Clear();
    LineController::Lines().clear();
    ChartAnimation::ChartAnimationManager::Clear();
    ChartAnimation::ChartAnimationManager::Wrap();
    Notes.clear();
}

// Animated values are calculated first, so the objects updated afterwards use this frame's values.
// Lines are updated in two parts, one before the notes and one after them.
void PlayField::Pass() {
    ChartAnimation::ChartAnimationManager::UpdateCalculation();
    LineController::PreUpdateLineStatus();
    HitObject::UpdateAllStatus();
    LineController::UpdateLineStatus();
    GamePlay::StoryBoard::UpdateAllStatus();
}

bool ScriptedSongPlayer::IsPlaying() const { return playing_ && Time() < length_; }

float ScriptedSongPlayer::Time() const {
    if (!playing_) {
        return position_;
    }
    // The subtraction is done in whole nanoseconds before converting, which keeps precision at
    // large clock values. Before the origin the result is clamped to 0: with an origin of 2 s, a
    // clock at 1.5 s reads 0. Drift is added after the clamp.
    const double position = static_cast<double>(time_.RealTimeNanoseconds() - origin_) * 1e-9;
    return static_cast<float>(std::clamp(position, 0.0, static_cast<double>(length_))) + Drift;
}

void ScriptedSongPlayer::Play(bool) {
    if (playing_) {
        return;
    }
    // Without a fixed origin, playback goes on from the stored position: a clock at 10 s and a
    // position of 3 s give an origin of 7 s. An origin from SetOrigin is used for one start only,
    // so resuming after a pause computes a new one.
    if (!originFixed_) {
        origin_ = time_.RealTimeNanoseconds() - static_cast<std::int64_t>(std::llround(position_ * 1e9));
    }
    originFixed_ = false;
    playing_ = true;
}

void ScriptedSongPlayer::Pause() {
    if (playing_) {
        // Time adds Drift while playing, so it is taken off again here; otherwise each pause and
        // resume would add it once more. Time has to be read before playing_ is cleared.
        position_ = Time() - Drift;
        playing_ = false;
    }
}

void ScriptedSongPlayer::SetTime(float seconds) {
    position_ = seconds;
    // Drops an origin set earlier, so SetOrigin must be called after SetTime if both are used. The
    // new origin takes effect at once, even during playback.
    originFixed_ = false;
    origin_ = time_.RealTimeNanoseconds() - static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e9));
}

void ScriptedSongPlayer::SetOrigin(std::int64_t nanoseconds) {
    origin_ = nanoseconds;
    originFixed_ = true;
}

HeadlessPlay::HeadlessPlay(BeatmapModel& chart, Options options) : HeadlessPlay(chart, options, nullptr) {}

HeadlessPlay::HeadlessPlay(BeatmapModel& chart, Options options, std::unique_ptr<IJudgeInputDevice> device)
    : readSettings_(std::move(options.ReadSettings)), chart_(chart) {
    // The frame length is rounded to whole nanoseconds: 60 frames per second give 16666667.
    frameNs_ = static_cast<std::int64_t>(std::llround(1e9 / static_cast<double>(options.FrameRate)));
    Charts::BeatmapLoader::Playing = &chart;
    // Must run before the rest of the setup: the song length, the clock reset and the field below
    // depend on the delay, the preparation time and the chord setting it determines.
    LoadSettings();
    float lastEnd = 0;
    for (const auto& note : chart.NoteList) {
        lastEnd = std::max(lastEnd, Ext::EndTime(note, chart));
    }
    live_ = options.LiveTime != nullptr && options.LiveSong != nullptr;
    if (live_) {
        song_ = options.LiveSong;
        clock_ = std::make_unique<Audio::AudioTimeUpdater>(*options.LiveTime);
    } else {
        // The scripted song lasts 5 s beyond the last note's end: 65 s for an end at 60 s and a
        // delay of 0. A chart without notes still gets those 5 s plus the delay.
        player_ = std::make_unique<ScriptedSongPlayer>(time_, lastEnd + Charts::BeatmapLoader::Delay + 5.0f);
        song_ = player_.get();
        clock_ = std::make_unique<Audio::AudioTimeUpdater>(time_);
    }
    Audio::AudioTimeUpdater::SetAudio(song_);
    clock_->ResetForChart(prepare_);
    if (player_) {
        // Puts song time 0 at prepare_ seconds on the simulated clock, which starts near 0.
        player_->SetOrigin(static_cast<std::int64_t>(std::llround(static_cast<double>(prepare_) * 1e9)));
    }
    if (!device) {
        auto keyboard = std::make_unique<KeyboardJID>(*clock_);
        // A plain pointer kept next to the owned device. It stays null when the caller brings a
        // device, and RunFrame then feeds no scripted keys.
        keyboard_ = keyboard.get();
        device = std::move(keyboard);
    }
    field_ = std::make_unique<PlayField>(chart, device->DeviceType(), highlightChords_);
    JudgeResult::Instance().Reset(chart);
    PlayJudgements::Initialize();
    inputs_ = std::make_unique<JudgeInputManager>(std::move(device));
    step_ = std::make_unique<PlayLateStep>(*clock_, *inputs_);
    // One frame before the phase, so the advance in the first Frame call lands exactly on
    // FramePhase.
    time_.Set(options.FramePhase - frameNs_);
}

HeadlessPlay::~HeadlessPlay() {
    // Taken down against the order of construction: the step refers to the clock and the inputs,
    // and the keyboard device refers to the clock, so the clock goes after both.
    step_.reset();
    inputs_.reset();
    field_.reset();
    clock_.reset();
    Audio::AudioTimeUpdater::SetAudio(nullptr);
    Charts::BeatmapLoader::Playing = nullptr;
    // The shift belongs to this play's chart and device.
    Charts::BeatmapLoader::Delay = 0;
}

std::int64_t HeadlessPlay::InstantOf(double songTime) const {
    const std::int64_t origin = player_ ? player_->Origin() : 0;
    return origin + static_cast<std::int64_t>(std::llround(songTime * 1e9));
}

void HeadlessPlay::LoadSettings() {
    if (readSettings_) {
        const Charts::PlaySettings settings = readSettings_();
        highlightChords_ = settings.HighlightChord;
        Charts::BeatmapLoader::LoadSettings(settings);
    } else {
        // Without a settings reader the shift starts from 0 again, so a rebuild does not inherit
        // the previous one.
        Charts::BeatmapLoader::Delay = 0;
    }
    prepare_ = Charts::BeatmapModelExtension::PrepareDuration(chart_);
    Engine::Log::Info("预备时间: {}", prepare_);
    if (Modifiers::ModifierManager::Cache(Modifiers::Modifier::SweetDream)) {
        prepare_ += 2.0f;
    }
    Charts::BeatmapLoader::ApplySongOffset(chart_);
}

void HeadlessPlay::Rebuild() {
    const auto device = inputs_->Device().DeviceType();
    // The old field has to be gone before the new one is built. Its destructor empties the static
    // line, animation and judgement lists, and a plain assignment would run it after the new field
    // had filled them.
    field_.reset();
    LoadSettings();
    field_ = std::make_unique<PlayField>(chart_, device, highlightChords_);
    JudgeResult::Instance().Reset(chart_);
    PlayJudgements::Initialize();
    inputs_->Reset();
    song_->Pause();
    song_->SetTime(0.0f);
    const std::int64_t now = clock_->TimeSource().RealTimeNanoseconds();
    clock_->ResetForChart(prepare_);
    if (player_) {
        // Comes after SetTime, which would cancel a fixed origin. A rebuild at 40 s with 3 s of
        // preparation puts song time 0 at 43 s.
        player_->SetOrigin(now + static_cast<std::int64_t>(std::llround(static_cast<double>(prepare_) * 1e9)));
    }
    // Scripted keys are read from the beginning again, with their song times measured from the new
    // origin.
    nextKey_ = 0;
}

void HeadlessPlay::ResetGameplay() {
    field_.reset();
    inputs_->ResetAllInputs();
    // Cleared so that no pointer to a note of the destroyed field stays behind.
    inputs_->LatestHold = nullptr;
}

void HeadlessPlay::Frame(std::span<const ScriptedKey> keys) {
    escapeReleased_ = false;
    // In a live play the time source moves by itself, so nothing is advanced here and the scripted
    // keys are not used.
    if (live_) {
        if (OrdinaryUpdate) {
            OrdinaryUpdate(FrameSeconds());
        }
        step_->Run(FrameSeconds(), true, Paused);
        return;
    }
    time_.Advance(frameNs_);
    RunFrame(keys);
}

void HeadlessPlay::FrameAt(double songTime, std::span<const ScriptedKey> keys) {
    if (live_) {
        throw std::logic_error("a live play's frames follow the engine's clock");
    }
    // The clock never moves back: asking for an instant that has already passed runs another frame
    // at the current time.
    time_.Set(std::max(time_.RealTimeNanoseconds(), InstantOf(songTime)));
    escapeReleased_ = false;
    RunFrame(keys);
}

void HeadlessPlay::RunFrame(std::span<const ScriptedKey> keys) {
    const std::int64_t now = time_.RealTimeNanoseconds();
    // Keys must be sorted by song time, as the loop stops at the first one still ahead. nextKey_
    // persists between frames, so the caller passes the same whole list each time, not only the
    // new keys.
    while (keyboard_ != nullptr && nextKey_ < keys.size() && InstantOf(keys[nextKey_].SongTime) <= now) {
        const ScriptedKey& key = keys[nextKey_++];
        // The event carries the key's own instant, not the frame's: a key at 1.005 s handled in a
        // frame at 1.016 s is still stamped 1.005 s.
        const std::int64_t stamp = InstantOf(key.SongTime);
        if (key.Key == Engine::KeyCode::Escape && !key.Pressed) {
            escapeReleased_ = true;
        }
        keyboard_->OnInputEvent(key.Pressed ? Engine::InputEvent::KeyDown(key.Key, stamp)
                                            : Engine::InputEvent::KeyUp(key.Key, stamp));
    }
    if (OrdinaryUpdate) {
        OrdinaryUpdate(FrameSeconds());
    }
    step_->Run(FrameSeconds(), true, Paused);
}

void HeadlessPlay::Run(std::span<const ScriptedKey> keys, double endSongTime) {
    // A second bound on the simulated clock: if song time lags behind, a scripted run still ends
    // about ten frames after the requested end, roughly 0.17 s at 60 frames per second.
    const std::int64_t limit = InstantOf(endSongTime) + 10 * frameNs_;
    while (SongTime() < endSongTime && time_.RealTimeNanoseconds() < limit) {
        Frame(keys);
    }
}

void HeadlessPlay::RunToEnd(std::span<const ScriptedKey> keys) {
    const double end = static_cast<double>(song_->Length());
    // Finished once ActiveStart has reached the number of judged objects, so a chart with none
    // runs no frame at all.
    const auto done = [] {
        return static_cast<std::size_t>(PlayJudgements::ActiveStart()) == PlayJudgements::Objects().size();
    };
    const std::int64_t limit = InstantOf(end) + 10 * frameNs_;
    while (!done() && time_.RealTimeNanoseconds() < limit) {
        Frame(keys);
    }
}

} // namespace Judgements
