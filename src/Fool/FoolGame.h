// Fool::FoolGame: the rules of the eat game, apart from its scene — levels of bites to be eaten
// before the level's time runs out, the grace period of a new level, the half-second penalty of a
// bad hit, the combo, the endless levels drawn from a bag after the authored ones with shrinking
// time, love mode (four hits in a second) and which of the two music loops should play. The scene
// feeds it touches and frame times and shows what it reports.
#pragma once

#include "src/Fool/FoolChartModel.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

namespace Fool {

// The late levels the endless game draws from (distances from the end of the authored list), and
// the bag that draws each of them once before any comes again.
class FoolEndlessBag {
public:
    static constexpr std::array<int, 16> endlessLevels{2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

    explicit FoolEndlessBag(std::uint32_t seed) : random_(seed) {}
    // The index of the next endless level among n authored levels: n - 1 - f for a drawn entry f.
    // Only entries that name a level of the chart are in the bag (all of them from 19 levels on);
    // a chart too short for any gives its last level.
    int Draw(int n);
    // What is left of the bag (refilled when empty at the next draw).
    const std::vector<int>& Pending() const { return pending_; }
    // A uniform whole number in [0, count).
    int Below(int count);

private:
    std::mt19937 random_;
    std::vector<int> pending_;
};

class FoolGame {
public:
    enum class Status { Playing = 0, Succeed = 1, Failed = 2, Preparing = 3, BeforePreparing = 4 };

    static constexpr int MAX_TRACK = 4;
    static constexpr float INPUT_KEEP_TIME = 0.2f;
    static constexpr float GraceTime = 1.5f;
    static constexpr float BadHitPenalty = 0.5f;
    static constexpr float DropHoldTime = 0.25f;
    static constexpr float ScrollTime = 0.15f;
    static constexpr int LoveHits = 4;

    // One touch: what it hit and where.
    struct InputData {
        int Signature = 0;
        float ProduceTime = 0;        // game time of the touch
        float X = 0;                  // world x
        std::vector<int> HitTracks;   // the tracks under the point
    };

    // What the scene shows; each is called at the moment the rules decide it.
    struct Events {
        std::function<void(const FoolNote&)> Hit;         // a note eaten (its sparkle, the eat animation)
        std::function<void()> EatSound;                   // at most once a frame
        std::function<void(float x)> BadHit;              // a touch on no note of the bite
        std::function<void(int combo, int voice)> Combo;  // every tenth bite that leaves its level open
        std::function<void()> DropStart;                  // drop loop on, intro paused
        std::function<void()> IntroResume;                // drop paused, intro on
        std::function<void()> MusicStop;                  // both loops stopped (a level is complete)
        std::function<void()> LevelComplete;              // the success panel
        std::function<void()> Failed;                     // the fail panel
        std::function<void(bool)> LoveChanged;
    };

    // levels: the chart's levels (at least one); trackX: the world x of each track; seed: the
    // endless bag's and the voices' random source.
    FoolGame(std::vector<FoolLevel> levels, std::array<float, MAX_TRACK> trackX, std::uint32_t seed);

    Events& On() { return events_; }

    // The help box was closed (and the success panel handed control back): touches are judged,
    // the time limit waits for the first hit, the first bad hit or 1.5 s.
    void SetPreparing();
    // A touch of this frame (stamped with the game time now); taken only while touches are judged.
    void Touch(int signature, float x, std::vector<int> hitTracks);
    // One frame of dt seconds of game time: the scroll, judging, the time limit, the music and
    // love mode.
    void Frame(float dt);

    Status GameStatus() const { return status_; }
    // The level being played: the completed count while authored levels remain, else the drawn one.
    int LevelIndex() const;
    int CompletedLevels() const { return levelIndex_; }
    int AuthoredLevels() const { return static_cast<int>(levels_.size()); }
    const std::vector<FoolLevel>& Levels() const { return levels_; }
    FoolLevel& CurrentLevel() { return levels_[static_cast<std::size_t>(LevelIndex())]; }
    float CurrentBeat() const { return currentBeat_; }
    float TimeLimit() const { return timeLimit_; }
    float TimeUsed() const { return timePst_; }
    float TotalTime() const { return totalTime_; }
    int Combo() const { return combo_; }
    bool LoveMode() const { return loveMode_; }
    bool DropPlaying() const { return dropPlaying_; }
    bool Endless() const { return levelIndex_ >= AuthoredLevels(); }
    // The time bar: 1 full, 0 empty.
    float HPFill() const { return hpFill_; }
    // The eat mask's progress through the level (0 at its start).
    float EatProgress() const { return eatProgress_; }
    // The success picture: 0 until more than a quarter of the authored levels are done, then 1.
    int CharaStage() const;
    float Now() const { return now_; }
    const FoolEndlessBag& Bag() const { return bag_; }
    // Seconds per bite of the level about to be played.
    static float PerBiteTime(int completedLevels, int authoredLevels);

private:
    void SetTimeLimit();
    bool NextInput(InputData& out);
    void Judge();
    void HitNote(FoolNote& note);
    void BadHitAt(float x);
    void ScrollToCurrentBite();
    void UpdateLove();

    std::vector<FoolLevel> levels_;
    std::array<float, MAX_TRACK> trackX_;
    FoolEndlessBag bag_;
    Events events_;
    Status status_ = Status::BeforePreparing;
    int levelIndex_ = 0;
    int randomLevel_ = 0;
    float currentBeat_ = 0;
    float scrollFrom_ = 0, scrollTo_ = 0, scrollElapsed_ = ScrollTime;
    float timePst_ = 0;
    float timeLimit_ = 0;
    float totalTime_ = 0;
    int combo_ = 0;
    int hitTick_ = 0;
    float lstHitTime_ = 0;
    float lstCountTime_ = 0;
    float now_ = 0;
    float hpFill_ = 1;
    float eatProgress_ = 0;
    bool loveMode_ = false;
    bool dropPlaying_ = false;
    bool hasPlaySound_ = false;
    std::deque<InputData> inputs_;
};

} // namespace Fool
