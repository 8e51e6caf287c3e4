// Corvik::Beatmaps::BeatmapContext: one parse of one chart, owning its native parser and the model it fills.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Corvik/Beatmaps/BeatmapModel.h"
#include "src/Corvik/Model/BytesWrapper.h"

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    // Appends a default note that fill sets in place, sparing the moves of a finished one, and
    // answers its index; when fill throws, the note is removed again.
    template <typename Fill> std::int64_t AddNoteWith(Fill&& fill) {
        return AppendFilled(map_.NoteList, fill);
    }

    // The fields of an animation segment but its texts, as a callback of a parse gathers them.
    // They start out indeterminate: the callback sets every one.
    struct AnimationSegment {
        std::int32_t BPM;
        std::optional<BeatTime> FromBeat;
        std::optional<BeatTime> ToBeat;
        float FromTime;
        float ToTime;
        std::int32_t I1;
        AnimationDataType Data;
        AnimationKey Key;
        AnimationEasePress Press;
        AnimationEaseType Ease;
        bool ValueExpression;
    };
    // Adds an animation segment of the running parse, its fields set by fill (called with an
    // AnimationSegment or an AnimationData, which share those fields), and answers its index;
    // when fill throws, nothing is added. When the parser told how many segments the chart holds,
    // AnimationList was made at that size before the parse and the segment is built in it.
    // Otherwise the segment is kept, and LoadData adds the kept segments to AnimationList when
    // the parse ends, to a list made at its final size at once: grown segment by segment, the
    // list would move every segment several times.
    template <typename Fill>
    std::int64_t AddAnimation(std::string_view fv, std::string_view tv, std::string_view customEaseExpression,
                              Fill&& fill) {
        if (animationsInPlace_) {
            const auto build = [&](BeatmapModel::AnimationData& animation) {
                fill(animation);
                animation.FV.assign(fv);
                animation.TV.assign(tv);
                animation.CustomEaseExpression.assign(customEaseExpression);
            };
            return AppendFilled(map_.AnimationList, build);
        }
        if (keptCount_ % kKeptPerBlock == 0 && keptCount_ / kKeptPerBlock == keptBlocks_.size()) {
            keptBlocks_.push_back(std::make_unique_for_overwrite<KeptAnimation[]>(kKeptPerBlock));
        }
        KeptAnimation& kept = keptBlocks_[keptCount_ / kKeptPerBlock][keptCount_ % kKeptPerBlock];
        fill(kept.Segment);
        const std::size_t textsBefore = keptTexts_.size();
        try {
            keptTexts_.append(fv).append(tv).append(customEaseExpression);
        } catch (...) {
            keptTexts_.resize(textsBefore);
            throw;
        }
        kept.TextSizes[0] = fv.size();
        kept.TextSizes[1] = tv.size();
        kept.TextSizes[2] = customEaseExpression.size();
        ++keptCount_;
        return static_cast<std::int64_t>(map_.AnimationList.size() + keptCount_) - 1;
    }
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
    template <typename Record, typename Fill>
    static std::int64_t AppendFilled(std::vector<Record>& list, Fill& fill) {
        Record& record = list.emplace_back();
        try {
            fill(record);
        } catch (...) {
            list.pop_back();
            throw;
        }
        return static_cast<std::int64_t>(list.size()) - 1;
    }

    // A kept animation segment; its texts FV, TV and CustomEaseExpression follow one another in
    // keptTexts_.
    struct KeptAnimation {
        AnimationSegment Segment;
        std::size_t TextSizes[3];
    };
    static constexpr std::size_t kKeptPerBlock = 4096;

    // Adds the kept animation segments to the end of AnimationList.
    void AddKeptAnimations();
    // Sizes NoteList and AnimationList by the parser's record counts, when it knows them, and
    // chooses where the animation segments of the parse go.
    void ReserveForParse();

    // The most records of one kind a count from the parser reserves room for: the counts are
    // hints, and a chart that claims more grows its lists as they fill.
    static constexpr std::int64_t kMaxReservedRecords = std::int64_t{1} << 20;

    BeatmapModel map_;
    EnvironmentMap environment_;
    std::exception_ptr callbackFailure_;
    // Kept in blocks that never move; the text of all of them in one string.
    std::vector<std::unique_ptr<KeptAnimation[]>> keptBlocks_;
    std::size_t keptCount_ = 0;
    std::string keptTexts_;
    // The running parse builds its animation segments in AnimationList itself.
    bool animationsInPlace_ = false;
};

} // namespace Corvik::Beatmaps
