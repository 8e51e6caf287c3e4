// Judgements::PlayField and HeadlessPlay: a play field built from a chart, and a whole play judged without a window.
#pragma once

#include "src/Audio/AudioTimeUpdater.h"
#include "src/Charts/BeatmapLoader.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/GamePlay/HitObject.h"
#include "src/GamePlay/LineController.h"
#include "src/GamePlay/StoryBoard.h"
#include "src/Judgements/JudgeInputManager.h"
#include "src/Judgements/JudgeResult.h"
#include "src/Judgements/PlayLateStep.h"

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Corvik::Beatmaps {
class BeatmapModel;
}

namespace Judgements {

// The lines and notes of one play built from a chart (without scene objects): one line per
// chart line, one note per chart note (times on the song clock: chart seconds + Delay), the
// chart's line and note animations registered, set up and wrapped, the distance calculators
// prepared. The chart must outlive the field (the calculators point at its animation events).
class PlayField {
public:
    // highlightChords: notes starting within 0.0001 s of another are marked as chord notes
    // (IsMultipleHit; the gameplay setting HighlightChord).
    PlayField(Corvik::Beatmaps::BeatmapModel& chart, GamePlay::JudgeInputDeviceType device,
              bool highlightChords = false);
    ~PlayField();
    PlayField(const PlayField&) = delete;
    PlayField& operator=(const PlayField&) = delete;

    // The field pass of a frame: chart animation at the song clock's time, then the lines'
    // pre-update, the notes, the lines' update, the storyboards.
    static void Pass();

    std::vector<std::unique_ptr<GamePlay::LineController>> Lines;
    std::vector<std::unique_ptr<GamePlay::HitObject>> Notes;
    // One per storyboard entry of the chart (index = entry index); a picture with corner
    // animations is a mesh.
    std::vector<std::unique_ptr<GamePlay::StoryBoard>> StoryBoards;

private:
    void MarkChords();

    // Animation events the field made itself (the copies for Downpour's extra drags).
    std::deque<Corvik::Beatmaps::BeatmapModel::AnimationData> extraEvents_;
};

// A song clock source that moves only when told: engine time and real time are one virtual
// clock, in nanoseconds.
class ManualTimeSource final : public Audio::ITimeSource {
public:
    float EngineTime() const override { return static_cast<float>(static_cast<double>(now_) * 1e-9); }
    std::int64_t RealTimeNanoseconds() const override { return now_; }
    void Set(std::int64_t nanoseconds) { now_ = nanoseconds; }
    void Advance(std::int64_t nanoseconds) { now_ += nanoseconds; }

private:
    std::int64_t now_ = 0;
};

// An ideal song player on a ManualTimeSource: while it plays its position is the time since its
// origin, so song time s is the instant origin + s. SetOrigin fixes the origin the next Play keeps
// (the instant the lead-in ends); otherwise Play resumes from the held position.
class ScriptedSongPlayer final : public Audio::ISongPlayer {
public:
    ScriptedSongPlayer(const ManualTimeSource& time, float length) : time_(time), length_(length) {}
    bool IsPlaying() const override;
    float Time() const override;
    float Length() const override { return length_; }
    void Play(bool) override;
    void Pause() override;
    void SetTime(float seconds) override;
    void SetOrigin(std::int64_t nanoseconds);
    // The instant of song time 0 while playing (or as fixed for the next Play).
    std::int64_t Origin() const { return origin_; }
    // Adds a constant offset to the reported position (drift tests).
    float Drift = 0;
    float Volume() const override { return volume_; }
    void SetVolume(float volume) override { volume_ = volume; }
    float PresetVolume() const override { return PresetVolumeValue; }
    float PresetVolumeValue = 1.0f;

private:
    float volume_ = 1.0f;
    const ManualTimeSource& time_;
    float length_;
    std::int64_t origin_ = 0;
    float position_ = 0;
    bool originFixed_ = false;
    bool playing_ = false;
};

// One scripted key event at a song time (seconds).
struct ScriptedKey {
    double SongTime = 0;
    Engine::KeyCode Key = Engine::KeyCode::Space;
    bool Pressed = true;
};

// A whole play without a window: the song clock on a scripted player and a manual clock, the
// keyboard device fed with timestamped key events, the judgement and the field pass, frame by
// frame at a fixed rate. Frame order: song clock refresh, key reports and judgement, field pass.
// Modifiers are read as published (ModifierManager::SetCache before the play).
class HeadlessPlay {
public:
    struct Options {
        float FrameRate = 60.0f;
        // Nanoseconds the first frame lies after the lead-in starts (frames need not line up with
        // the music).
        std::int64_t FramePhase = 0;
        // A live play: the song clock reads these (the engine's clocks and a real song player,
        // both outliving the play) and frames do not move any clock; scripted keys are then not
        // delivered (the keyboard device takes the engine's key events itself).
        const Audio::ITimeSource* LiveTime = nullptr;
        Audio::ISongPlayer* LiveSong = nullptr;
        // The player's play settings, read before the field is built and again before each
        // rebuild (Charts::BeatmapLoader::LoadSettings). Without it the settings stay as they
        // are and the device offset counts as 0. Either way the lead-in is taken with the device
        // offset alone and the chart's song offset then comes off BeatmapLoader::Delay.
        std::function<Charts::PlaySettings()> ReadSettings;
    };

    HeadlessPlay(Corvik::Beatmaps::BeatmapModel& chart, Options options);
    // With a device of the caller's (a replay's recorded inputs, a touch script): it reports in
    // its OnUpdate, after the clock's refresh; scripted keys are then not delivered.
    HeadlessPlay(Corvik::Beatmaps::BeatmapModel& chart, Options options, std::unique_ptr<IJudgeInputDevice> device);
    ~HeadlessPlay();

    // Runs frames until the song clock reaches endSongTime, delivering each key event at its own
    // instant (in the frame that follows it).
    void Run(std::span<const ScriptedKey> keys, double endSongTime);
    // Runs until every note is judged (or 5 s past the last note).
    void RunToEnd(std::span<const ScriptedKey> keys);

    // The engine-clock instant of a song time (on the player's current origin).
    std::int64_t InstantOf(double songTime) const;

    // Builds the field again on the same chart (a retry): the old notes and lines go, the
    // result, the judgement and the inputs are reset, the song is stopped at 0 and the clock runs
    // the chart's lead-in again from now. Scripted keys start again from the first.
    void Rebuild();
    // Destroys the play field (lines, notes, storyboards, their animations) once the play is
    // over; the inputs let go of the notes they held. Rebuild builds a new one.
    void ResetGameplay();
    // False once ResetGameplay tore the field down.
    bool HasField() const { return field_ != nullptr; }
    // The lead-in of the chart (seconds).
    float PrepareDuration() const { return prepare_; }
    // Runs in every frame after the scripted keys are delivered and before the late step (the
    // play loop's ordinary update); deltaTime in seconds.
    std::function<void(float deltaTime)> OrdinaryUpdate;
    // The pause screen is shown: the late step judges nothing.
    bool Paused = false;
    // A scripted Escape release arrived in the current frame.
    bool EscapeReleased() const { return escapeReleased_; }
    // The frame step: fixed, or the engine's frame time set by the live driver.
    float FrameSeconds() const {
        return live_ ? LiveDeltaTime : static_cast<float>(static_cast<double>(frameNs_) * 1e-9);
    }
    float LiveDeltaTime = 1.0f / 60.0f;

    JudgeResult& Result() { return JudgeResult::Instance(); }
    // The song player the clock follows (the scripted one unless the play is live).
    Audio::ISongPlayer& Song() { return *song_; }
    // The scripted player, or null in a live play.
    ScriptedSongPlayer* Scripted() { return player_.get(); }
    bool Live() const { return live_; }
    PlayField& Field() { return *field_; }
    Audio::AudioTimeUpdater& Clock() { return *clock_; }
    JudgeInputManager& Inputs() { return *inputs_; }
    ManualTimeSource& Time() { return time_; }
    // The scripted player (not for a live play).
    ScriptedSongPlayer& Player() { return *player_; }
    // Song time of the latest frame.
    float SongTime() const { return Audio::AudioTimeUpdater::Time(); }
    // Runs one frame (advancing the clock by one frame step first).
    void Frame(std::span<const ScriptedKey> keys);
    // Runs one frame at the instant of songTime (never before the last frame's instant): the
    // frames of another play re-enacted at their own instants. Not for a live play.
    void FrameAt(double songTime, std::span<const ScriptedKey> keys = {});

private:
    // The frame's work once its clock stands at its instant.
    void RunFrame(std::span<const ScriptedKey> keys);
    // The settings step, the lead-in and the song offset, in the loader's order.
    void LoadSettings();

    std::function<Charts::PlaySettings()> readSettings_;
    bool highlightChords_ = false;
    ManualTimeSource time_;
    std::unique_ptr<ScriptedSongPlayer> player_;
    Audio::ISongPlayer* song_ = nullptr;
    bool live_ = false;
    std::unique_ptr<Audio::AudioTimeUpdater> clock_;
    std::unique_ptr<PlayField> field_;
    std::unique_ptr<JudgeInputManager> inputs_;
    std::unique_ptr<PlayLateStep> step_;
    Corvik::Beatmaps::BeatmapModel& chart_;
    KeyboardJID* keyboard_ = nullptr;
    float prepare_ = 0;
    bool escapeReleased_ = false;
    std::int64_t frameNs_ = 0;
    std::size_t nextKey_ = 0;
};

} // namespace Judgements
