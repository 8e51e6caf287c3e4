// Corvik::Beatmaps::BeatmapContext: one parse of one chart, owning its native parser and the model it fills.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Corvik/Model/BytesWrapper.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Corvik::Beatmaps {

// Owns one native chart parser and the BeatmapModel that its callbacks fill. Used for one
// parse, by one thread: set the environment, configure, SetData, LoadData, then take Map();
// the model outlives the context. Made by BeatmapService::CreateBeatmapContext.
class BeatmapContext : public Common::Native::DisposableNativeObject {
public:
    // The values the parser may ask for while it parses, by key.
    using EnvironmentMap = std::map<std::string, std::string, std::less<>>;

    // A new native parser (a failed create throws the status error) and a placeholder model:
    // "test" title, composer, illustrator and charter, difficulty "Special", format version 9.
    BeatmapContext();

    BeatmapModel& Map() { return map_; }
    const BeatmapModel& Map() const { return map_; }
    void SetMap(BeatmapModel map) { map_ = std::move(map); }
    // Moves the model out, for the caller that keeps it.
    BeatmapModel TakeMap() { return std::move(map_); }
    const EnvironmentMap& Environment() const { return environment_; }
    void SetEnvironment(EnvironmentMap environment) { environment_ = std::move(environment); }

    // Hands the chart bytes to the parser, which keeps its own copy.
    void SetData(std::span<const std::uint8_t> bytes);
    // Whether the bytes are a Zstandard frame of a chart.
    void SetCompressedInput(bool state);
    // Parses, filling Map() through the callbacks on this thread. Raises the first failure of a
    // callback, else BeatmapParseException with the native account of a refused chart (or the
    // status error when the native side gave none).
    void LoadData();

    // The callback targets: each appends to Map() and answers the new record's index.
    std::int64_t AddBpm(const BeatmapModel::BPMData& bpm);
    std::int64_t AddLine();
    std::int64_t AddNote(BeatmapModel::NoteData note);
    std::int64_t AddAnimation(BeatmapModel::AnimationData animation);
    std::int64_t AddStoryboardObject(BeatmapModel::StoryBoardObject object);
    // "DifficultyValue", "PreviewTime" and "SongOffset" set their fields; other keys change
    // nothing. Answers 0.
    std::int64_t AddProperty(std::string_view key, double value);
    // "Title", "Composer", "Illustrator", "Beatmapper", "BeatmapUID", "Difficulty", "AudioFile"
    // and "IllustrationFile" set their fields; other keys change nothing. Answers 0.
    std::int64_t AddProperty(std::string_view key, std::string_view value);
    // Changes nothing; answers 0.
    std::int64_t DeleteProperty(std::string_view key);
    // A new native envelope of the environment value of key, which the wrapper does not own
    // (it goes to the parser), or null when the environment lacks the key.
    std::unique_ptr<Model::BytesWrapper> AllocateAndGetEnvironmentEnvelop(std::string_view key);
    // Destroys an envelope handed out above; a failed destroy throws the status error. Answers 0.
    std::int64_t DestroyEnvironmentEnvelop(void* envelope);

    // Keeps the first failure of a callback of the running parse, to be raised by LoadData.
    void RecordCallbackFailure(std::exception_ptr failure);

private:
    BeatmapModel map_;
    EnvironmentMap environment_;
    std::exception_ptr callbackFailure_;
};

} // namespace Corvik::Beatmaps
