// One parse of one chart: the native parser, the model it fills and the callback targets.
#include "src/Corvik/Beatmaps/BeatmapContext.h"

#include "src/Corvik/Beatmaps/BeatmapBinding.h"
#include "src/Corvik/Beatmaps/BeatmapCBridge.h"
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Util/ExitCodeUtil.h"

#include <algorithm>
#include <utility>

namespace Corvik::Beatmaps {

namespace {

using Util::ExitCodeUtil;

// Given to the base class by the constructor as the destroy function for the parser slot; a failed
// status is raised here, not dropped.
void DestroyParser(void** slot) {
    ExitCodeUtil::ThrowIfFailed(BeatmapBinding::BeatmapBeatmapDestroy(slot));
}

// Registers a context for the callbacks of one native parse and withdraws it afterwards, also
// when the parse throws.
class ParseScope {
public:
    // The registration runs in the initialiser list, so value_ already stands for the context when
    // the body hands it to the parser.
    ParseScope(BeatmapContext& context, void* parser)
        : parser_(parser), value_(BeatmapCBridge::RegisterContext(context)) {
        BeatmapBinding::BeatmapBeatmapSetContext(parser_, value_);
    }
    // Undoes the constructor in reverse: the parser lets go of the value first, and only then is
    // the registration withdrawn, so the parser does not keep a value that no longer names a
    // context.
    ~ParseScope() {
        // An exception leaving a destructor would end the program, above all while a failed parse
        // is unwinding. Swallowing it also makes sure that UnregisterContext below still runs.
        try {
            BeatmapBinding::BeatmapBeatmapSetContext(parser_, nullptr);
        } catch (...) {
        }
        BeatmapCBridge::UnregisterContext(value_);
    }
    // A copy would withdraw the same registration a second time.
    ParseScope(const ParseScope&) = delete;
    ParseScope& operator=(const ParseScope&) = delete;

private:
    void* parser_;
    void* value_;
};

} // namespace

BeatmapContext::BeatmapContext() : DisposableNativeObject(nullptr, true, &DestroyParser) {
    ExitCodeUtil::ThrowIfFailed(BeatmapBinding::BeatmapBeatmapCreate(PtrSlot()));
    // Placeholders that AddProperty overwrites when the parse reports the key; a chart that
    // reports no Title keeps "test".
    map_.Title = "test";
    map_.Composer = "test";
    map_.Illustrator = "test";
    map_.Beatmapper = "test";
    map_.Difficulty = "Special";
    map_.FormatVersionCode = BeatmapModel::LatestFormatVersionCode;
}

void BeatmapContext::SetData(std::span<const std::uint8_t> bytes) {
    // An empty span goes over as null with size 0, whatever pointer it carries.
    ExitCodeUtil::ThrowIfFailed(BeatmapBinding::BeatmapBeatmapSetData(
        NativePtr(), bytes.empty() ? nullptr : bytes.data(), bytes.size()));
}

void BeatmapContext::SetCompressedInput(bool state) {
    ExitCodeUtil::ThrowIfFailed(BeatmapBinding::BeatmapBeatmapSetCompressedInput(NativePtr(), state ? 1 : 0));
}

void BeatmapContext::LoadData() {
    void* parser = NativePtr();
    // Both places where a callback failure can wait are emptied first, so that an old failure is
    // not raised as the outcome of this parse.
    callbackFailure_ = nullptr;
    BeatmapCBridge::TakeStrayFailure();
    std::int64_t status = 0;
    std::string nativeError;
    ReserveForParse();
    {
        // The inner block ends the registration before anything below throws. The destructor of
        // scope makes a native call itself, which is why the error text is copied inside the
        // block.
        const ParseScope scope(*this, parser);
        status = BeatmapBinding::BeatmapBeatmapLoadData(parser);
        if (status < 0) {
            // Read before any other call on this thread replaces it.
            nativeError = ExitCodeUtil::LastNativeError();
        }
    }
    // Runs after a failed parse too, so the model holds the segments gathered up to the failure
    // and the kept memory is released. After an in-place parse nothing is kept and the call
    // returns at once.
    animationsInPlace_ = false;
    AddKeptAnimations();
    // A callback failure outranks the native status, which may only be its consequence. The
    // exchange empties the member, so the context does not hold on to the raised exception.
    if (callbackFailure_) {
        std::rethrow_exception(std::exchange(callbackFailure_, nullptr));
    }
    if (const auto stray = BeatmapCBridge::TakeStrayFailure()) {
        std::rethrow_exception(stray);
    }
    if (status < 0) {
        if (nativeError.empty()) {
            ExitCodeUtil::ThrowIfFailed(status);
        }
        throw BeatmapParseException(status, nativeError);
    }
}

void BeatmapContext::ReserveForParse() {
    animationsInPlace_ = false;
    // -1 stands for "not told": a call that succeeds but leaves animations at -1 does not switch
    // to building in place, while a count of 0 does.
    std::int64_t notes = -1;
    std::int64_t animations = -1;
    // A parser that cannot tell leaves the lists to grow as they fill.
    if (BeatmapBinding::BeatmapBeatmapRecordCounts(NativePtr(), &notes, &animations) < 0) {
        return;
    }
    const auto reserve = [](auto& list, std::int64_t count) {
        if (count > 0) {
            // reserve takes a total capacity, so the present size is added. A count of 3000000
            // makes room for 1048576 more records, and the list grows by itself beyond that.
            list.reserve(list.size() + static_cast<std::size_t>(std::min(count, kMaxReservedRecords)));
        }
    };
    reserve(map_.NoteList, notes);
    if (animations >= 0) {
        // Segments kept from before must enter the list ahead of those built in place; added
        // later, they would no longer sit at the indices already answered for them.
        AddKeptAnimations();
        reserve(map_.AnimationList, animations);
        // Set last, so that a reserve that throws leaves the flag false.
        animationsInPlace_ = true;
    }
}

std::int64_t BeatmapContext::AddBpm(const BeatmapModel::BPMData& bpm) {
    map_.BPMList.push_back(bpm);
    return static_cast<std::int64_t>(map_.BPMList.size()) - 1;
}

std::int64_t BeatmapContext::AddLine() {
    // Lines have no records, only a count. The postfix increment answers the old count: the first
    // call gives 0 and leaves LineCount at 1.
    return map_.LineCount++;
}

std::int64_t BeatmapContext::AddNote(BeatmapModel::NoteData note) {
    map_.NoteList.push_back(std::move(note));
    return static_cast<std::int64_t>(map_.NoteList.size()) - 1;
}

std::int64_t BeatmapContext::AddAnimation(BeatmapModel::AnimationData animation) {
    // Kept segments go in first so that the index answered is the true position. With 2 segments
    // in the list and 3 kept, which were answered 2, 3 and 4, this one becomes 5.
    AddKeptAnimations();
    map_.AnimationList.push_back(std::move(animation));
    return static_cast<std::int64_t>(map_.AnimationList.size()) - 1;
}

void BeatmapContext::AddKeptAnimations() {
    if (keptCount_ == 0) {
        return;
    }
    auto& list = map_.AnimationList;
    // One allocation for all kept segments, so the loop below does not move any of them again.
    list.reserve(list.size() + keptCount_);
    const char* text = keptTexts_.data();
    // Cuts the next size characters off the joined text. The calls below must follow the order in
    // which AddAnimation appended: FV, TV, CustomEaseExpression. Sizes 1, 3 and 0 over "01.5" give
    // "0", "1.5" and an empty text, and the next segment reads on from there.
    const auto take = [&text](std::string& out, std::size_t size) {
        out.assign(text, size);
        text += size;
    };
    for (std::size_t i = 0; i < keptCount_; ++i) {
        // With 4096 segments to a block, segment 5000 is slot 904 of block 1.
        const KeptAnimation& kept = keptBlocks_[i / kKeptPerBlock][i % kKeptPerBlock];
        const AnimationSegment& segment = kept.Segment;
        BeatmapModel::AnimationData& animation = list.emplace_back();
        animation.BPM = segment.BPM;
        animation.FromBeat = segment.FromBeat;
        animation.ToBeat = segment.ToBeat;
        animation.FromTime = segment.FromTime;
        animation.ToTime = segment.ToTime;
        take(animation.FV, kept.TextSizes[0]);
        take(animation.TV, kept.TextSizes[1]);
        animation.I1 = segment.I1;
        animation.Data = segment.Data;
        animation.Key = segment.Key;
        animation.Press = segment.Press;
        animation.Ease = segment.Ease;
        animation.ValueExpression = segment.ValueExpression;
        take(animation.CustomEaseExpression, kept.TextSizes[2]);
    }
    // The memory goes now rather than with the context.
    keptBlocks_.clear();
    keptCount_ = 0;
    // clear() would keep the capacity; swapping with a temporary frees it.
    std::string().swap(keptTexts_);
}

std::int64_t BeatmapContext::AddStoryboardObject(BeatmapModel::StoryBoardObject object) {
    map_.StoryBoardObjects.push_back(std::move(object));
    return static_cast<std::int64_t>(map_.StoryBoardObjects.size()) - 1;
}

std::int64_t BeatmapContext::AddProperty(std::string_view key, double value) {
    if (key == "DifficultyValue") {
        map_.DifficultyValue = value;
    } else if (key == "PreviewTime") {
        map_.PreviewTime = static_cast<float>(value);
    } else if (key == "SongOffset") {
        map_.SongOffset = static_cast<float>(value);
    }
    return 0;
}

std::int64_t BeatmapContext::AddProperty(std::string_view key, std::string_view value) {
    std::string* field = key == "Title"              ? &map_.Title
                         : key == "Composer"         ? &map_.Composer
                         : key == "Illustrator"      ? &map_.Illustrator
                         : key == "Beatmapper"       ? &map_.Beatmapper
                         : key == "BeatmapUID"       ? &map_.BeatmapUID
                         : key == "Difficulty"       ? &map_.Difficulty
                         : key == "AudioFile"        ? &map_.AudioFile
                         : key == "IllustrationFile" ? &map_.IllustrationFile
                                                     : nullptr;
    if (field != nullptr) {
        field->assign(value);
    }
    return 0;
}

std::int64_t BeatmapContext::DeleteProperty(std::string_view) {
    return 0;
}

std::unique_ptr<Model::BytesWrapper> BeatmapContext::AllocateAndGetEnvironmentEnvelop(std::string_view key) {
    // The map's transparent comparison looks the string_view up without building a std::string.
    const auto found = environment_.find(key);
    if (found == environment_.end()) {
        return nullptr;
    }
    return std::make_unique<Model::BytesWrapper>(found->second, false);
}

std::int64_t BeatmapContext::DestroyEnvironmentEnvelop(void* envelope) {
    // The address is that of the local parameter, so the caller's own pointer stays as it was.
    Model::BytesWrapper::DestroyEnvelope(&envelope);
    return 0;
}

void BeatmapContext::RecordCallbackFailure(std::exception_ptr failure) {
    // Later failures are dropped; LoadData empties the member before the next parse.
    if (!callbackFailure_) {
        callbackFailure_ = std::move(failure);
    }
}

} // namespace Corvik::Beatmaps
