// A sweet-dream play without a scene: the real judgement counts scripted notes, the mode's frame
// runs at 60 frames per second on a song clock of its own, and the secret store lives in a fresh
// folder.
#pragma once

#include "engine/platform/PlayerPrefs.h"
#include "src/Characters/BuffHandlers.h"
#include "src/Characters/SweetDreamMode.h"
#include "src/GamePlay/HitObject.h"
#include "src/Judgements/PlayJudgements.h"
#include "src/Modifiers/ModifierManager.h"
#include "src/Storage/StorageItems.h"
#include "src/Storage/VexStore.h"
#include "tests/src/Judgements/ChartSupport.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace CharacterTest {

using Characters::SweetDreamMode;
using GamePlay::HitStatus;
using GamePlay::HitType;
using GamePlay::JudgeLevel;
using GamePlay::JudgeStatus;
using Judgements::JudgeResult;

// The secret store in a fresh folder for one test.
class SecretStoreFolder {
public:
    SecretStoreFolder() : folder_("characters-store") {
        std::filesystem::create_directories(folder_.Path() / "private");
        std::filesystem::create_directories(folder_.Path() / "data");
        Engine::PlayerPrefs::SetPathForTesting(folder_.Path() / "prefs.json");
        Storage::VexStore::SetFoldersForTesting({folder_ / "private", folder_ / "data"});
    }
    // The store is disposed here, while the folder still exists: folder_ is a member and goes
    // after this body has run.
    ~SecretStoreFolder() {
        Storage::VexStore::Dispose();
        Engine::PlayerPrefs::SetPathForTesting({});
    }

private:
    TestSupport::TempFolder folder_;
};

// Drives process-wide state (the mode, the judgement, the handlers and the modifier), so one play
// at a time: the destructor clears up before the next constructor sets up. Declare the
// SecretStoreFolder first, so that it outlives the play.
class SweetDreamPlay {
public:
    static constexpr float SongLength = 120.0f;
    static constexpr float Frame = 1.0f / 60.0f;

    explicit SweetDreamPlay(Characters::CharacterKey id, const std::string& difficulty = "Cloudburst",
                            std::int32_t taps = 400, bool modifier = true) {
        Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, modifier);
        Modifiers::ModifierManager::SetCache();
        chart_ = PlayTest::ChartBuilder().Taps(taps, 1.0f, 0.25f).Build();
        JudgeResult::Instance().Reset(chart_);
        // A fixed seed makes the mode's random choices repeat from run to run, which exact HP
        // expectations need.
        SweetDreamMode::Seed(20261229);
        SweetDreamMode::SongTime = 0;
        SweetDreamMode::SongLength = SongLength;
        SweetDreamMode::CurrentID = std::move(id);
        SweetDreamMode::CurrentCharacterForm.reset();
        SweetDreamMode::StartPlay({difficulty, 7.0f, 3.0f});
    }
    ~SweetDreamPlay() {
        SweetDreamMode::EndPlay();
        Characters::BuffHandlerManager::Instance().Clear();
        Modifiers::ModifierManager::Set(Modifiers::Modifier::SweetDream, false);
        Modifiers::ModifierManager::SetCache();
        // Tests set Status by hand to end a play as cleared or failed; putting it back to None
        // keeps that out of the next test.
        JudgeResult::Instance().Status = Judgements::ResultStatus::None;
    }
    // A copy would end the same global play twice, and the judgement refers to this object's own
    // chart_.
    SweetDreamPlay(const SweetDreamPlay&) = delete;
    SweetDreamPlay& operator=(const SweetDreamPlay&) = delete;

    // One judged note through the real judgement.
    GamePlay::HitObject& Judge(HitType type, JudgeLevel level, float bias = 0) {
        // Notes are held by pointer, so the reference returned here stays valid when notes_ grows,
        // and each note lives as long as the play.
        notes_.push_back(Make(type));
        GamePlay::HitObject& note = *notes_.back();
        note.JudgeLevel = level;
        note.JudgeBias = bias;
        note.From = note.To = time_;
        Judgements::PlayJudgements::AddJudgeStatus(
            JudgeStatus::Next(level == JudgeLevel::Miss ? HitStatus::Missed : HitStatus::Completed), note, {}, nullptr);
        return note;
    }
    // Frames of the playing song for the given seconds.
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.05 s gives 3.5, cut to 3
        // frames, and 2.05 s gives 123.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // Time moves on before the frame runs, so the first frame of a new play reports 1/60 s
            // and not 0, which matters to effects that wait for a song time above 0.
            time_ += Frame;
            SweetDreamMode::Instance().Frame(Frame, true, time_, SongLength);
        }
    }
    // Moves this helper's clock alone, not SweetDreamMode::SongTime, and no frame runs; the next
    // Judge or Run picks it up.
    void SetTime(float t) { time_ = t; }
    float Time() const { return time_; }
    float HP() const { return JudgeResult::Instance().HP(); }
    void SetHP(float hp) { JudgeResult::Instance().SetHP(hp); }

    static std::unique_ptr<GamePlay::HitObject> Make(HitType type) {
        switch (type) {
        case HitType::Tap:
            return std::make_unique<GamePlay::TapController>();
        case HitType::Drag:
            return std::make_unique<GamePlay::DragController>();
        case HitType::Hold:
            return std::make_unique<GamePlay::HoldController>();
        case HitType::Fracture:
            return std::make_unique<GamePlay::FractureController>();
        }
        return nullptr;
    }

private:
    Corvik::Beatmaps::BeatmapModel chart_;
    std::vector<std::unique_ptr<GamePlay::HitObject>> notes_;
    float time_ = 0;
};

} // namespace CharacterTest
