// The eat game's rules: judging bites, time limits, levels, the endless bag, the combo, the music
// switch and love mode.
#include "src/Fool/FoolGame.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Fool {

// Runs the game as a state machine without drawing or sound: touches go in, callbacks in events_
// come out. Touch queues input, and Frame advances the clock, the scroll, the judging and the time
// limit, in that order. Judge spends the queue on the current bite and moves on to the next bite
// or level. A completed level leaves the status at Succeed, where nothing is judged until
// SetPreparing is called.
int FoolEndlessBag::Below(int count) {
    // Lemire's multiply-shift: the same draws from the same seed on every platform.
    return static_cast<int>((static_cast<std::uint64_t>(random_()) * static_cast<std::uint64_t>(count)) >> 32);
}

// Draws without repeats until the bag is empty, then refills it. Entries are distances from the
// last level, so with n = 5 an entry of 1 means level index 3; entries that would fall below level
// 0 are left out. If none fits, the last level is used.
int FoolEndlessBag::Draw(int n) {
    if (pending_.empty())
        for (int f : endlessLevels)
            if (f <= n - 1)
                pending_.push_back(f);
    if (pending_.empty())
        return n - 1;
    const int pick = Below(static_cast<int>(pending_.size()));
    const int f = pending_[static_cast<std::size_t>(pick)];
    pending_.erase(pending_.begin() + pick);
    return n - 1 - f;
}

FoolGame::FoolGame(std::vector<FoolLevel> levels, std::array<float, MAX_TRACK> trackX, std::uint32_t seed)
    : levels_(std::move(levels)), trackX_(trackX), bag_(seed) {
    if (levels_.empty())
        throw FoolChartException("The chart has no level");
    SetTimeLimit();
    // Relies on each level having a bite and each bite a note, which BuildLevels ensures. Equal
    // scroll ends keep the view still at the start.
    currentBeat_ = levels_[0].Beats[0][0].BeatIndex;
    scrollFrom_ = scrollTo_ = currentBeat_;
}

// levelIndex_ keeps counting past the authored levels; from there on the drawn level stands in.
int FoolGame::LevelIndex() const { return levelIndex_ < AuthoredLevels() ? levelIndex_ : randomLevel_; }

float FoolGame::PerBiteTime(int completedLevels, int authoredLevels) {
    // The first endless level still has 0.4 per bite. Five levels later it is 0.3, and from
    // sixteen on the floor of 0.09 holds.
    return std::max(0.09f, 0.4f - 0.02f * static_cast<float>(std::max(0, completedLevels - authoredLevels)));
}

void FoolGame::SetTimeLimit() {
    // Uses the drawn level too, so in endless play it must run after the draw. Twenty bites at 0.4
    // give a limit of 8.
    timeLimit_ = PerBiteTime(levelIndex_, AuthoredLevels()) *
                 static_cast<float>(levels_[static_cast<std::size_t>(LevelIndex())].Beats.size());
}

int FoolGame::CharaStage() const {
    const int n = AuthoredLevels();
    // With four levels the steps are 0, 0.5 and 1, which round to 0, 0 and 1; the cap at n / 2
    // keeps it at 1 afterwards.
    const float stage = 2.0f * static_cast<float>(std::min(levelIndex_, n / 2)) / static_cast<float>(n);
    return static_cast<int>(std::nearbyint(stage)); // ties to even
}

void FoolGame::SetPreparing() {
    // A failed run cannot be resumed this way.
    if (status_ == Status::Failed)
        return;
    status_ = Status::Preparing;
}

void FoolGame::Touch(int signature, float x, std::vector<int> hitTracks) {
    if (hitTracks.empty() || (status_ != Status::Preparing && status_ != Status::Playing))
        return; // a touch on no track, or while nothing is judged
    // Stamped with the clock of the latest Frame, from which NextInput later works out the age.
    inputs_.push_back({signature, now_, x, std::move(hitTracks)});
}

bool FoolGame::NextInput(InputData& out) {
    while (!inputs_.empty()) {
        InputData input = std::move(inputs_.front());
        inputs_.pop_front();
        // Older touches are dropped unjudged, so they cost no penalty.
        if (now_ - input.ProduceTime <= INPUT_KEEP_TIME) {
            out = std::move(input);
            return true;
        }
    }
    return false;
}

void FoolGame::Frame(float dt) {
    now_ += dt;
    hasPlaySound_ = false;
    if (scrollElapsed_ < ScrollTime) {
        scrollElapsed_ = std::min(ScrollTime, scrollElapsed_ + dt);
        const float p = scrollElapsed_ / ScrollTime;
        // Eases out: halfway through the time, three quarters of the way is done.
        currentBeat_ = scrollFrom_ + (scrollTo_ - scrollFrom_) * (1 - (1 - p) * (1 - p));
    }
    if (status_ == Status::Preparing || status_ == Status::Playing) {
        Judge();
        timePst_ += dt;
        if (status_ == Status::Preparing) {
            if (timePst_ >= GraceTime) {
                // The grace time is not charged: the level clock starts from 0 here, as it does on
                // a first hit.
                status_ = Status::Playing;
                timePst_ = 0;
            }
            hpFill_ = 1;
        }
        if (status_ == Status::Playing) {
            if (timePst_ >= timeLimit_) {
                hpFill_ = 0;
                status_ = Status::Failed;
                if (events_.Failed)
                    events_.Failed();
                // Skips the music and love updates for this frame.
                return;
            }
            hpFill_ = 1 - timePst_ / timeLimit_;
        }
        if (now_ - lstHitTime_ > DropHoldTime && dropPlaying_) {
            dropPlaying_ = false;
            if (events_.IntroResume)
                events_.IntroResume();
        }
    }
    UpdateLove();
}

void FoolGame::UpdateLove() {
    // Hits are counted over windows of just over one second, and the event is raised only when the
    // mode changes.
    if (now_ - lstCountTime_ <= 1)
        return;
    lstCountTime_ = now_;
    const bool love = hitTick_ >= LoveHits;
    hitTick_ = 0;
    if (love == loveMode_)
        return;
    loveMode_ = love;
    if (events_.LoveChanged)
        events_.LoveChanged(love);
}

void FoolGame::Judge() {
    FoolLevel& level = CurrentLevel();
    FoolBite& bite = level.Beats[static_cast<std::size_t>(level.BeatIndex)];
    int remaining = static_cast<int>(std::count_if(bite.begin(), bite.end(), [](const FoolNote& n) { return !n.Finished; }));
    // With two notes open and two good touches, the first hit lowers the bound to 1 and ends the
    // loop. A bad touch leaves the bound alone, so the next touch is still judged.
    for (int j = 0; j < remaining; ++j) {
        InputData input;
        if (!NextInput(input))
            break;
        FoolNote* best = nullptr;
        float bestDistance = 0;
        for (FoolNote& note : bite) {
            if (note.Finished ||
                std::find(input.HitTracks.begin(), input.HitTracks.end(), note.TrackIndex) == input.HitTracks.end())
                continue;
            const float dx = trackX_[static_cast<std::size_t>(note.TrackIndex)] - input.X;
            // Of the open notes on the touched tracks the nearest wins; at equal distance the
            // earlier one stays.
            if (!best || dx * dx < bestDistance) {
                best = &note;
                bestDistance = dx * dx;
            }
        }
        if (best) {
            HitNote(*best);
            --remaining; // each hit lowers the bound: later inputs wait for the next frame
        } else {
            BadHitAt(input.X);
        }
    }
    if (remaining > 0)
        return;

    // The bite is eaten.
    const int bites = static_cast<int>(level.Beats.size());
    eatProgress_ = std::clamp(static_cast<float>(level.BeatIndex + 1) / static_cast<float>(bites), 0.0f, 1.0f);
    level.BeatIndex += 1;
    combo_ += 1;
    if (level.BeatIndex < bites) {
        // A tenth bite that also ends the level raises no combo event. The number from 1 to 4
        // comes from the bag's generator, so it also shifts later level draws.
        if (combo_ % 10 == 0 && events_.Combo)
            events_.Combo(combo_, 1 + bag_.Below(4));
        ScrollToCurrentBite();
        return;
    }

    // The level is complete.
    dropPlaying_ = false;
    if (events_.MusicStop)
        events_.MusicStop();
    eatProgress_ = 0;
    levelIndex_ += 1;
    // Includes the penalties for bad hits, which are added to the same clock.
    totalTime_ += timePst_;
    timePst_ = 0;
    const int n = AuthoredLevels();
    if (levelIndex_ >= n)
        randomLevel_ = bag_.Draw(n);
    SetTimeLimit();
    if (levelIndex_ >= n) {
        // A replayed level was eaten before, so its notes are reopened. Its BeatIndex stands one
        // past the last bite and must be reset before ScrollToCurrentBite uses it as an index.
        FoolLevel& next = CurrentLevel();
        for (auto& b : next.Beats)
            for (auto& note : b)
                note.Finished = false;
        next.BeatIndex = 0;
    }
    ScrollToCurrentBite();
    // Set before the event, so a handler may call SetPreparing at once.
    status_ = Status::Succeed;
    if (events_.LevelComplete)
        events_.LevelComplete();
}

void FoolGame::ScrollToCurrentBite() {
    FoolLevel& level = CurrentLevel();
    // Starts from the position shown now, so a bite eaten in mid-scroll causes no jump.
    scrollFrom_ = currentBeat_;
    scrollTo_ = level.Beats[static_cast<std::size_t>(level.BeatIndex)][0].BeatIndex;
    scrollElapsed_ = 0;
}

void FoolGame::HitNote(FoolNote& note) {
    hitTick_ += 1;
    lstHitTime_ = now_;
    if (status_ == Status::Preparing) {
        status_ = Status::Playing;
        timePst_ = 0;
    }
    if (!dropPlaying_) {
        dropPlaying_ = true;
        if (events_.DropStart)
            events_.DropStart();
    }
    note.Finished = true;
    if (events_.Hit)
        events_.Hit(note);
    // Frame clears the flag, so several hits in one frame make one sound.
    if (!hasPlaySound_) {
        hasPlaySound_ = true;
        if (events_.EatSound)
            events_.EatSound();
    }
}

void FoolGame::BadHitAt(float x) {
    if (status_ == Status::Preparing) {
        status_ = Status::Playing;
        // A miss also ends the grace time, but the clock then starts with the penalty already on
        // it.
        timePst_ = BadHitPenalty;
    } else {
        timePst_ += BadHitPenalty;
    }
    combo_ = 0;
    if (events_.BadHit)
        events_.BadHit(x);
}

} // namespace Fool
