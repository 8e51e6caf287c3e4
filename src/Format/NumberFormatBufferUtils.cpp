// Pooled integer texts and the per-frame ticker that recycles them.
#include "src/Format/NumberFormatBufferUtils.h"

#include "engine/core/GameObject.h"

namespace Format {

// Index k holds the texts of k + 1 characters.
std::array<std::deque<NumberFormatBufferUtils::CharBuffer>, NumberFormatBufferUtils::PoolCount>&
NumberFormatBufferUtils::Buffers() {
    static std::array<std::deque<CharBuffer>, PoolCount> buffers;
    return buffers;
}

void NumberFormatBufferUtils::Initialize() {
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
    auto& buffers = Buffers();
    for (int k = 0; k < PoolCount; ++k) {
        auto& pool = buffers[k];
        // Tops up instead of adding a fixed number, so buffers created by formatting before this
        // call count towards the 20.
        while (pool.size() < static_cast<std::size_t>(InitialBuffers))
            pool.push_back(CharBuffer{std::string(static_cast<std::size_t>(k + 1), '0'), false});
    }
    auto* ticker = Engine::GameObject::Create("[Number Format Buffer Ticker]");
    ticker->AddComponent<NumberFormatBufferTicker>();
    Engine::GameObject::DontDestroyOnLoad(ticker);
    ticker->SetActive(true);
}

// Used buffers always form an unbroken run at the front, because ToString0GCTemp takes the first
// free one and appends only when none is free. The first unused buffer therefore ends the work for
// its pool; handing out buffers in another order would leave marks uncleared.
void NumberFormatBufferUtils::Tick() {
    for (auto& pool : Buffers())
        for (auto& buffer : pool) {
            if (!buffer.Used)
                break;
            buffer.Used = false;
        }
}

const std::string& NumberFormatBufferUtils::ToString0GCTemp(std::int32_t number) {
    return ToString0GCTemp(static_cast<std::int64_t>(number));
}

const std::string& NumberFormatBufferUtils::ToString0GCTemp(std::int64_t number) {
    const bool negative = number < 0;
    // The magnitude as unsigned, so that the smallest value has one as well.
    std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    // Counts digits to pick the pool: -120 has three digits plus the sign, so length 4 and index
    // 3. The longest 64-bit text has 20 characters, within the 22 pools.
    int digits = 1;
    for (std::uint64_t rest = magnitude / 10; rest != 0; rest /= 10)
        ++digits;
    const int length = digits + (negative ? 1 : 0);

    auto& pool = Buffers()[static_cast<std::size_t>(length - 1)];
    CharBuffer* taken = nullptr;
    for (auto& buffer : pool)
        if (!buffer.Used) {
            taken = &buffer;
            break;
        }
    if (taken == nullptr) {
        // Appending to a deque leaves references to its existing elements valid, so texts already
        // handed out this frame survive the growth.
        pool.push_back(CharBuffer{std::string(static_cast<std::size_t>(length), '0'), false});
        taken = &pool.back();
    }
    taken->Used = true;

    std::string& text = taken->Array;
    int at = length - 1;
    // Fills from the right and overwrites every digit position, so old contents need no clearing.
    // The body runs once even for 0, which yields "0"; for negatives index 0 is left for the sign.
    do {
        text[static_cast<std::size_t>(at--)] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        text[0] = '-';
    return text;
}

// A length outside 1..22 throws std::out_of_range; 0 wraps to a huge index and is caught too.
const std::deque<NumberFormatBufferUtils::CharBuffer>& NumberFormatBufferUtils::Pool(int length) {
    return Buffers().at(static_cast<std::size_t>(length - 1));
}

void NumberFormatBufferTicker::Update() {
    NumberFormatBufferUtils::Tick();
}

} // namespace Format
