// Corvik::Beatmaps::BeatmapModel: one playable chart in memory, and its JSON form.
#pragma once

#include "engine/core/Math.h"
#include "src/Common/Model/Theme.h"
#include "src/Corvik/Beatmaps/BeatTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvik::Beatmaps {

// The kind of object an animation segment animates.
enum class AnimationDataType : std::int32_t { Line = 0, Note = 1, Storyboard = 2 };

// The property an animation segment animates.
enum class AnimationKey : std::int32_t {
    PositionX = 0,
    PositionY = 1,
    Transparency = 2,
    Size = 3,
    Rotation = 4,
    FlowSpeed = 5,
    RelativeX = 6,
    RelativeY = 7,
    LineBodyTransparency = 8,
    LineHeadTransparency = 9,
    StoryBoardWidth = 10,
    StoryBoardHeight = 11,
    Speed = 12,
    WholeTransparency = 13,
    SBLBX = 14,
    SBLBY = 15,
    SBRBX = 16,
    SBRBY = 17,
    SBLTX = 18,
    SBLTY = 19,
    SBRTX = 20,
    SBRTY = 21,
    Color = 22,
    VisibleArea = 23,
};

// The easing family of an animation segment.
enum class AnimationEasePress : std::int32_t {
    Linear = 0,
    Sine = 1,
    Quad = 2,
    Cubic = 3,
    Quart = 4,
    Quint = 5,
    Expo = 6,
    Circ = 7,
    Back = 8,
    Elastic = 9,
    Bounce = 10,
    Bezier = 11,
    Custom = 12,
    Smoothstep = 13,
    Sqrt = 14,
    QuartRoot = 15,
};

// The easing direction of an animation segment.
enum class AnimationEaseType : std::int32_t { In = 0, Out = 1, IO = 2 };

// What a storyboard object shows.
enum class StoryBoardType : std::int32_t { Picture = 0, Text = 1, Mesh = 2 };

// The render layer of a storyboard object.
enum class StoryBoardLayer : std::int32_t { Background = 0, Normal = 1, Foreground = 2 };

// One playable chart: metadata, tempo segments, notes, animation segments and storyboard
// objects, and the number of judgement lines. A note or animation time is a beat time or
// seconds; BeatmapModelExtension converts between them. A plain data holder: no native
// resources, no locking (the note counts are cached on first request, so a model that several
// threads read should have its counts asked once first).
class BeatmapModel {
public:
    // Newest chart format version.
    static constexpr std::int32_t LatestFormatVersionCode = 9;

    // Credit of one chart editor.
    struct EditorContributors {
        std::string UserName;
        std::string UUID;
        std::string LastEditTime;
        std::int32_t EditCount = 0;
    };

    // One tempo segment.
    struct BPMData {
        // Seconds at which the segment begins.
        float Start = 0;
        // Beats per minute.
        float BPM = 0;
        // Carried for the charts; no conversion uses it.
        std::int32_t BeatsPerBar = 0;
    };

    // One note.
    struct NoteData {
        // Judgement line of the note.
        std::int32_t Line = 0;
        // Start and end as beat times; when absent, FromTime / ToTime hold the seconds.
        std::optional<BeatTime> From;
        std::optional<BeatTime> To;
        float FromTime = 0;
        float ToTime = 0;
        // Tempo index of both beat times; negative: cell 3 of each beat time names it.
        std::int32_t BPM = 0;
        // 0 tap or hold (told apart by length), 1 drag, 2 fracture.
        std::int32_t Type = 0;
        // Excluded from every count.
        bool Fake = false;
        // The parser's always-perfect flag.
        bool AP = false;
    };

    // Per-line data of old chart formats; kept for the JSON form.
    struct LineData {
        float X = 0;
        float Y = 0;
        float Rotation = 0;
        float FlowSpeed = 0;
    };

    // One animated change of one property of one object.
    struct AnimationData {
        // Every field takes its initial value below. Written out so that a segment made in a
        // list (as a parse makes thousands) is not first cleared byte by byte.
        AnimationData() noexcept {}

        // Tempo index of the beat times; negative: cell 3 of each beat time.
        std::int32_t BPM = 0;
        std::optional<BeatTime> FromBeat;
        std::optional<BeatTime> ToBeat;
        // Seconds, used when the beat time is absent.
        float FromTime = 0;
        float ToTime = 0;
        // Start and end value: a number, or a colour text for the key Color.
        std::string FV;
        std::string TV;
        // Index of the target within the kind chosen by Data; negative: no target.
        std::int32_t I1 = 0;
        AnimationDataType Data = AnimationDataType::Line;
        AnimationKey Key = AnimationKey::PositionX;
        AnimationEasePress Press = AnimationEasePress::Linear;
        AnimationEaseType Ease = AnimationEaseType::In;
        // The segment is an expression curve.
        bool ValueExpression = false;
        // Evaluated by the play scene's animation calculator.
        std::string CustomEaseExpression;

        // Runtime only, not in the JSON form: FV / TV parsed (SetRealTime), resolved times, scratch.
        Engine::Color FromColor{0, 0, 0, 0};
        Engine::Color ToColor{0, 0, 0, 0};
        float FromValue = 0;
        float ToValue = 0;
        float From = 0;
        float To = 0;
        float Cache = 0;
        // Empty when absent.
        std::vector<float> ExpressionCache;
    };

    // One storyboard object.
    struct StoryBoardObject {
        StoryBoardType Type = StoryBoardType::Picture;
        // The content, read according to Type.
        std::string Data;
        // Obsolete since chart format 6 (layers took its place).
        bool ShowUponPlay = false;
        StoryBoardLayer Layer = StoryBoardLayer::Normal;
    };

    // Empty lists, a fresh random BeatmapUID, PreviewTime -1, everything else zero.
    BeatmapModel();

    std::vector<EditorContributors> Contributors;
    std::string Title;
    std::string Composer;
    std::string Illustrator;
    std::string Beatmapper;
    // Chart id; score records are keyed by it.
    std::string BeatmapUID;
    std::string Difficulty;
    double DifficultyValue = 0;
    Common::Model::Theme UITheme = Common::Model::Theme::Dark;
    std::string AudioFile;
    std::string IllustrationFile;
    // Start of the song preview; -1 when none is given.
    float PreviewTime = -1;
    // Seconds of the chart against the song.
    float SongOffset = 0;
    std::int32_t FormatVersionCode = 0;
    // List index = tempo index used by notes and animations.
    std::vector<BPMData> BPMList;
    // List index = note index used by animations.
    std::vector<NoteData> NoteList;
    // Obsolete since chart format 4; never filled by parsing.
    std::vector<LineData> LineList;
    // Judgement lines, numbered 0 .. LineCount-1.
    std::int32_t LineCount = 0;
    // Obsolete name of the animation list before chart format 5; never filled by parsing.
    std::vector<AnimationData> PerformanceList;
    std::vector<AnimationData> AnimationList;
    // List index = storyboard index used by animations.
    std::vector<StoryBoardObject> StoryBoardObjects;

    // Counts of the non-fake notes, computed on first request and fixed from then on (later
    // edits of NoteList are not reflected).
    std::int32_t NoteCount() const;
    // Non-fake notes that are not fractures, plus once more every hold.
    std::int32_t ComboCount() const;
    std::int32_t TapCount() const;
    std::int32_t HoldCount() const;
    std::int32_t DragCount() const;
    std::int32_t FractureCount() const;

    // Normalises a beat time in place so that 0 <= numerator < denominator, moving whole beats
    // into cell 0. Throws BeatmapException for a denominator that is not positive or whole
    // beats beyond 32 bits, and IndexOutOfRangeException for fewer than 3 cells.
    static void FixBeats(BeatTime& beat);

    // The JSON form: one object with the fields above in declaration order (counts and
    // runtime-only fields left out), records as objects, beat times as lists (absent: null),
    // enumerations as integers; one list record per line.
    std::string ToJson() const;
    std::string Serialize() const { return ToJson(); }
    std::vector<std::uint8_t> ToJsonBytes() const;
    // Writes ToJson() to path; throws BeatmapException when the file cannot be written.
    void Export(const std::filesystem::path& path) const;
    // A model from its JSON form. Absent fields keep their constructed values; unknown fields
    // are ignored. Throws BeatmapFormatException naming the field path of a malformed value.
    static BeatmapModel DeSerialize(std::string_view text);
    static BeatmapModel FromJsonBytes(std::span<const std::uint8_t> bytes);
    // Throws BeatmapException when the file cannot be read.
    static BeatmapModel Read(const std::filesystem::path& path);

private:
    // The sum of weight over NoteList, kept in cache once computed.
    std::int32_t CachedCount(std::int32_t& cache,
                             std::int32_t (*weight)(const NoteData&, const BeatmapModel&)) const;

    mutable std::int32_t noteCountCache_ = -1;
    mutable std::int32_t comboCountCache_ = -1;
    mutable std::int32_t tapCountCache_ = -1;
    mutable std::int32_t holdCountCache_ = -1;
    mutable std::int32_t dragCountCache_ = -1;
    mutable std::int32_t fractureCountCache_ = -1;
};

} // namespace Corvik::Beatmaps
