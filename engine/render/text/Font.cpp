// Fonts: styled faces, fallbacks by language and the default Noto font.
#include "engine/render/text/Font.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/text/GlyphAtlas.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace Engine {

// One entry of slots_, opened by Load on first use. A null face means either not opened yet or
// failed to open; tried tells the two apart.
struct Font::Slot {
    FaceSource source;
    std::shared_ptr<FontFace> face;
    bool tried = false;
};

namespace {
// The mutex and the language are function-local statics, built on first use, so other static
// initialisers can call the language functions whatever the initialisation order.
std::mutex& LanguageMutex() {
    static std::mutex m;
    return m;
}
std::string& DefaultLanguageSlot() {
    static std::string language = "zh-Hans";
    return language;
}

// How well a text's language matches a fallback's tag: the tag's length when the language is the
// tag or starts with it followed by a subtag, else 0. Case and '_' versus '-' do not matter.
std::size_t MatchLength(std::string_view language, std::string_view tag) {
    // For example, "zh-Hant-HK" scores 7 against the tag "zh-Hant" and 2 against "zh". A language
    // shorter than the tag scores 0, so "zh" does not match "zh-Hant".
    if (tag.empty() || language.size() < tag.size())
        return 0;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        char a = static_cast<char>(std::tolower(static_cast<unsigned char>(language[i])));
        char b = static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i])));
        if (a == '_')
            a = '-';
        if (b == '_')
            b = '-';
        if (a != b)
            return 0;
    }
    // The match must end at a subtag boundary; otherwise "zho" would count as a match for "zh".
    if (language.size() == tag.size() || language[tag.size()] == '-' || language[tag.size()] == '_')
        return tag.size();
    return 0;
}
} // namespace

Font::Font(std::string name) : name_(std::move(name)) {}
Font::~Font() = default;

void Font::SetDefaultLanguage(std::string language) {
    std::lock_guard lock(LanguageMutex());
    DefaultLanguageSlot() = std::move(language);
}

std::string Font::DefaultLanguage() {
    std::lock_guard lock(LanguageMutex());
    // Returns a copy made under the lock, so a later SetDefaultLanguage cannot change the string
    // the caller holds.
    return DefaultLanguageSlot();
}

std::vector<std::filesystem::path> Font::SearchFolders() {
    std::vector<std::filesystem::path> folders;
    // An unset or empty variable adds no folder. The order of the list is the order of preference,
    // as FindFontFile takes the first hit.
    if (const char* dir = std::getenv("ORVANE_FONT_DIR"); dir && *dir)
        folders.emplace_back(dir);
    folders.push_back(Resources::Root() / "Fonts");
    for (const char* d :
         {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto", "/usr/share/fonts/noto",
          "/usr/share/fonts/noto-cjk", "/usr/share/fonts/google-noto", "/usr/share/fonts/google-noto-cjk"})
        folders.emplace_back(d);
    return folders;
}

std::filesystem::path Font::FindFontFile(std::string_view fileName) {
    std::error_code ec;
    for (const auto& folder : SearchFolders()) {
        const auto candidate = folder / fileName;
        // The error_code overload makes a missing or unreadable folder count as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return {};
}

// The caller holds mutex_. Slots are only ever appended, so an index handed out in a FaceChoice
// keeps naming the same face for the font's lifetime.
std::size_t Font::AddSlot(FaceSource source) {
    auto slot = std::make_unique<Slot>();
    slot->source = std::move(source);
    slots_.push_back(std::move(slot));
    return slots_.size() - 1;
}

void Font::SetFace(FontStyle style, FaceSource source) {
    std::lock_guard lock(mutex_);
    // Setting a style again points primary_ at a new slot and leaves the old one in the list, so
    // earlier slot numbers and face pointers remain valid.
    primary_[static_cast<int>(style)] = static_cast<int>(AddSlot(std::move(source)));
}

void Font::AddFallback(Fallback fallback) {
    std::lock_guard lock(mutex_);
    FallbackSlots f;
    f.regular = static_cast<int>(AddSlot(std::move(fallback.regular)));
    // -1 marks a family without a bold face; FaceFor then takes the regular one and asks for
    // synthetic bold.
    f.bold = fallback.bold.file.empty() ? -1 : static_cast<int>(AddSlot(std::move(fallback.bold)));
    f.languages = std::move(fallback.languages);
    fallbacks_.push_back(std::move(f));
}

// The caller holds mutex_, which guards the slot's lazy opening. Returns null when the face could
// not be opened.
FontFace* Font::Load(std::size_t index) const {
    Slot& slot = *slots_[index];
    if (!slot.tried) {
        // Set before the attempt, so a file that fails is neither opened nor logged again on later
        // calls.
        slot.tried = true;
        try {
            slot.face = FontFace::Open(slot.source.file, slot.source.index);
        } catch (const FontException& e) {
            Log::Warning("Font '{}': {}", name_, e.what());
        }
    }
    return slot.face.get();
}

FontFace* Font::FaceAt(std::uint16_t slot) const {
    std::lock_guard lock(mutex_);
    return slot < slots_.size() ? Load(slot) : nullptr;
}

FaceChoice Font::PrimaryFace(FontStyle style) const {
    // FaceFor calls this while it already holds the lock, which is why mutex_ is recursive.
    std::lock_guard lock(mutex_);
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
    // The exact style, then the nearest one with the missing parts synthesised.
    const FontStyle order[4][4] = {
        {FontStyle::Regular, FontStyle::Regular, FontStyle::Regular, FontStyle::Regular},
        {FontStyle::Bold, FontStyle::Regular, FontStyle::Regular, FontStyle::Regular},
        {FontStyle::Italic, FontStyle::Regular, FontStyle::Regular, FontStyle::Regular},
        {FontStyle::BoldItalic, FontStyle::Bold, FontStyle::Italic, FontStyle::Regular},
    };
    // Styles never set have slot -1 and are passed over, as are faces that fail to load. If
    // BoldItalic is asked for and only Bold and Regular exist, Bold is chosen with syntheticItalic
    // set and syntheticBold clear.
    for (FontStyle candidate : order[static_cast<int>(style)]) {
        const int slot = primary_[static_cast<int>(candidate)];
        if (slot < 0)
            continue;
        if (Load(static_cast<std::size_t>(slot))) {
            const bool hasBold = candidate == FontStyle::Bold || candidate == FontStyle::BoldItalic;
            const bool hasItalic = candidate == FontStyle::Italic || candidate == FontStyle::BoldItalic;
            return {slots_[slot]->face.get(), static_cast<std::uint16_t>(slot), bold && !hasBold,
                    italic && !hasItalic};
        }
    }
    // No face could be opened: the choice carries a null face, which callers must check.
    return {};
}

FaceChoice Font::FaceFor(char32_t c, FontStyle style, std::string_view language) const {
    std::lock_guard lock(mutex_);
    const FaceChoice primary = PrimaryFace(style);
    if (primary.face && primary.face->HasGlyph(c))
        return primary;
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
    // Declared outside the if because language is a view and must not outlive the string it points
    // into.
    std::string fallbackLanguage;
    if (language.empty()) {
        fallbackLanguage = DefaultLanguage();
        language = fallbackLanguage;
    }
    // Fallbacks by how well they match the language (best first), then in the order added.
    constexpr std::size_t maxOrdered = 32;
    // A fixed array avoids a heap allocation for each character looked up. Only the first 32
    // fallbacks added take part.
    std::array<std::pair<std::size_t, std::size_t>, maxOrdered> order{};
    const std::size_t n = std::min(fallbacks_.size(), maxOrdered);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t best = 0;
        // A fallback scores its best tag. For "zh-Hant-HK" the standard Hong Kong face scores 10,
        // the Traditional one 7, the Simplified one 2 and the Japanese and Korean ones 0.
        for (const auto& tag : fallbacks_[i].languages)
            best = std::max(best, MatchLength(language, tag));
        order[i] = {best, i};
    }
    // The sort must be stable, because fallbacks with equal scores, such as all those scoring 0,
    // keep the order they were added in.
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t k = 0; k < n; ++k) {
        const FallbackSlots& f = fallbacks_[order[k].second];
        int slot = bold && f.bold >= 0 ? f.bold : f.regular;
        FontFace* face = Load(static_cast<std::size_t>(slot));
        // A bold file that does not open gives way to the same family's regular face before the
        // next family is tried.
        if (!face && slot != f.regular) {
            slot = f.regular;
            face = Load(static_cast<std::size_t>(slot));
        }
        if (face && face->HasGlyph(c))
            return {face, static_cast<std::uint16_t>(slot), bold && slot == f.regular, italic};
    }
    return primary;
}

GlyphAtlas& Font::Atlas(int pixelSize) const {
    std::lock_guard lock(mutex_);
    // Sizes outside the range share the atlas at its end: 0 uses the one for 1 and 2000 the one
    // for 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto& atlas = atlases_[pixelSize];
    if (!atlas)
        atlas = std::make_unique<GlyphAtlas>(const_cast<Font&>(*this), pixelSize);
    // The map owns each atlas through a pointer and nothing here removes entries, so the reference
    // stays valid while the font lives, even as other sizes are added.
    return *atlas;
}

namespace {
// The fallback families of the default font: Noto Sans CJK and the Noto families of other scripts.
void AddStandardFallbacks(Font& font) {
    const auto cjk = Font::FindFontFile("NotoSansCJK-Regular.ttc");
    const auto cjkBold = Font::FindFontFile("NotoSansCJK-Bold.ttc");
    if (cjk.empty()) {
        Log::Warning(
            "Noto Sans CJK is not installed (fonts-noto-cjk); Chinese, Japanese and Korean text shows "
            "as boxes");
    } else {
        // Face order inside the collection: JP, KR, SC, TC, HK. Simplified Chinese comes first
        // among them, so text without a language uses its forms.
        const std::pair<int, std::vector<std::string>> faces[] = {
            {2, {"zh", "zh-Hans", "zh-CN", "zh-SG"}},
            {0, {"ja"}},
            {3, {"zh-Hant", "zh-TW"}},
            {1, {"ko"}},
            {4, {"zh-HK", "zh-MO", "zh-Hant-HK", "zh-Hant-MO"}},
        };
        for (const auto& [index, languages] : faces) {
            Font::Fallback fallback;
            // The same index is used in the regular and the bold collection, so both files must
            // list their faces in the same order.
            fallback.regular = {cjk, index};
            if (!cjkBold.empty())
                fallback.bold = {cjkBold, index};
            fallback.languages = languages;
            font.AddFallback(std::move(fallback));
        }
    }
    // Each name completes a file name: "Thai" gives NotoSansThai-Regular.ttf. These fallbacks
    // carry no languages and score 0, so they come after any language match. A family whose
    // regular file is absent is skipped without a warning.
    for (const char* family : {"Thai", "Arabic", "Hebrew", "Devanagari", "Symbols", "Symbols2"}) {
        const auto path = Font::FindFontFile(fmt::format("NotoSans{}-Regular.ttf", family));
        if (path.empty())
            continue;
        Font::Fallback fallback;
        fallback.regular = {path, 0};
        if (auto bold = Font::FindFontFile(fmt::format("NotoSans{}-Bold.ttf", family)); !bold.empty())
            fallback.bold = {bold, 0};
        font.AddFallback(std::move(fallback));
    }
}
} // namespace

std::shared_ptr<Font> Font::Default() {
    // Built once, on the first call, with concurrent callers waiting for it. If the lambda throws,
    // the static stays uninitialised and the next call tries again.
    static const std::shared_ptr<Font> font = [] {
        auto f = std::make_shared<Font>("Noto Sans");
        const auto regular = FindFontFile("NotoSans-Regular.ttf");
        if (regular.empty())
            throw FontException("Noto Sans (NotoSans-Regular.ttf) is not installed; install fonts-noto-core");
        f->SetFace(FontStyle::Regular, {regular, 0});
        // These three files are optional: a style without its file keeps slot -1, and PrimaryFace
        // falls back to another face with synthetic flags.
        for (auto [style, file] : {std::pair{FontStyle::Bold, "NotoSans-Bold.ttf"},
                                   std::pair{FontStyle::Italic, "NotoSans-Italic.ttf"},
                                   std::pair{FontStyle::BoldItalic, "NotoSans-BoldItalic.ttf"}})
            if (auto path = FindFontFile(file); !path.empty())
                f->SetFace(style, {path, 0});
        AddStandardFallbacks(*f);
        return f;
    }();
    return font;
}

// The face opened first is discarded; it is opened only to make a bad file throw here. Load would
// otherwise open it at first use and merely log the failure.
std::shared_ptr<Font> Font::FromFile(const std::filesystem::path& file, std::string name) {
    FontFace::Open(file); // throws FontException for a file that is not a font
    auto font = std::make_shared<Font>(std::move(name));
    font->SetFace(FontStyle::Regular, {file, 0});
    // Characters the face lacks: the default font's families, Noto Sans first.
    if (const auto noto = FindFontFile("NotoSans-Regular.ttf"); !noto.empty()) {
        // Without language tags this family scores 0 in FaceFor, so it leads only the fallbacks
        // that do not match the text's language. A missing Noto Sans is tolerated here, unlike in
        // Default.
        Fallback latin;
        latin.regular = {noto, 0};
        if (const auto bold = FindFontFile("NotoSans-Bold.ttf"); !bold.empty())
            latin.bold = {bold, 0};
        font->AddFallback(std::move(latin));
    }
    AddStandardFallbacks(*font);
    return font;
}

} // namespace Engine
