// The dialogue markup: a small, strict XML reader (elements, attributes, text, the five named
// entities and numeric character references) and the flattening into text segments.
#include "src/AVG/Text/RichTextParser.h"

#include "src/AVG/Script/StoryText.h"
#include "src/Format/Utf8.h"

#include <fmt/format.h>
#include <set>

namespace AVG {

namespace {
// Elements nest by recursion when flattened; deeper markup is refused.
constexpr std::size_t MaxDepth = 256;
} // namespace

// Builds the opening tags, or with rightClosure the closing ones, from the same flags, so both
// strings name the same set of tags. Bold with the color red gives "<b><color=red>" and
// "</b></color>". An empty Color or Size means that no such tag is wanted.
std::string ConvertingState::GenerateRichText(bool rightClosure) const {
    const char* slash = rightClosure ? "/" : "";
    std::string out;
    if (Bold)
        out += fmt::format("<{}b>", slash);
    if (Italic)
        out += fmt::format("<{}i>", slash);
    if (Underline)
        out += fmt::format("<{}u>", slash);
    if (Strikethrough)
        out += fmt::format("<{}s>", slash);
    if (rightClosure) {
        if (!Color.empty())
            out += "</color>";
        if (!Size.empty())
            out += "</size>";
    } else if (!Color.empty()) {
        // Color and size values go into the tag exactly as the attribute gave them, without quotes
        // or checks.
        out += "<color=" + Color + ">";
        if (!Size.empty())
            out += "<size=" + Size + ">";
    } else if (!Size.empty()) {
        out += "<size=" + Size + ">";
    }
    return out;
}

std::vector<TextAction> ConvertingState::GenerateAction() const {
    // Zero and negative intensities yield no action, so an inner shake element with intensity 0
    // switches off the shaking of an outer one for its own text.
    if (ShakingIntensity > 0)
        return {TextAction::MakeShake(ShakingIntensity)};
    return {};
}

TextSegment TextSegment::MakeText(const ConvertingState& state, std::string text) {
    return {state.GenerateAction(), state.GenerateRichText(false), state.GenerateRichText(true), std::move(text)};
}

TextSegment TextSegment::MakeText(std::string text) {
    return {{}, {}, {}, std::move(text)};
}

// A pause carries neither text nor tags; consumers recognize it by its empty Segment and read the
// duration from the action.
TextSegment TextSegment::MakePause(float duration) {
    return {{TextAction::MakePause(duration)}, {}, {}, {}};
}

namespace {

// The reader's own refusals of text that is not well-formed XML.
[[noreturn]] void NotWellFormed(std::string_view what, std::size_t offset) {
    throw RichTextException(fmt::format("{} (offset {})", what, offset));
}

bool IsNameStart(char c) {
    // Bytes from 0x80 up are parts of UTF-8 sequences. They are accepted without decoding, so
    // names may hold any non-ASCII character.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A forward-only cursor over the markup. It keeps a view and no copy, so the text must outlive the
// reader. Syntax errors are thrown as RichTextException with the byte offset, and the parser
// decides what each token means.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return i_ >= text_.size(); }
    std::size_t Offset() const { return i_; }
    bool Next(std::string_view s) const { return text_.substr(i_, s.size()) == s; }
    // The '\0' at the end matches none of the characters the parser looks for, so truncated input
    // ends in its "was expected" errors without a separate end check.
    char Peek() const { return AtEnd() ? '\0' : text_[i_]; }
    // Does no bounds check: callers skip only what Next, Peek or AtEnd has just confirmed. An
    // offset beyond the end would make the substr in Next throw std::out_of_range.
    void Skip(std::size_t n) { i_ += n; }

    void SkipSpace() {
        while (!AtEnd() && IsXmlSpace(text_[i_]))
            ++i_;
    }

    std::string Name() {
        if (AtEnd() || !IsNameStart(text_[i_]))
            NotWellFormed("a name was expected", i_);
        const std::size_t start = i_;
        while (!AtEnd() && IsNameChar(text_[i_]))
            ++i_;
        return std::string(text_.substr(start, i_ - start));
    }

    // Text up to the next "<" (or a quote, inside an attribute), references resolved.
    std::string Characters(char stop) {
        std::string out;
        while (!AtEnd() && text_[i_] != stop) {
            const char c = text_[i_];
            // Reached only inside attribute values; for text, '<' is the stop character and has
            // already ended the loop. The stop character itself is left unread for the caller.
            if (c == '<')
                NotWellFormed("'<' is not allowed here", i_);
            if (c == '&') {
                // Reference appends the resolved character directly and moves i_ itself. A "&lt;"
                // therefore lands in the text as '<' and is not read again as markup.
                Reference(out);
                continue;
            }
            // char may be signed, and without the cast the bytes of UTF-8 sequences would be
            // negative and fail the control character test.
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
                NotWellFormed("a control character is not allowed in XML", i_);
            out += c;
            ++i_;
        }
        return out;
    }

private:
    void Reference(std::string& out) {
        const std::size_t start = i_;
        const std::size_t end = text_.find(';', i_);
        // Allows at most 11 characters between '&' and ';'. The longest plain forms fit, such as
        // "#x10FFFF" with 8, while a stray '&' is not paired with a semicolon far along in the
        // text.
        if (end == std::string_view::npos || end - i_ > 12)
            NotWellFormed("an unterminated reference", start);
        const std::string_view body = text_.substr(i_ + 1, end - i_ - 1);
        i_ = end + 1;
        if (body == "lt")
            out += '<';
        else if (body == "gt")
            out += '>';
        else if (body == "amp")
            out += '&';
        else if (body == "quot")
            out += '"';
        else if (body == "apos")
            out += '\'';
        else if (body.size() >= 2 && body[0] == '#') {
            // Only a lowercase x marks hexadecimal. "&#x41;" leaves the digits "41", giving 4 and
            // then 4 * 16 + 1 = 65, the letter A.
            const bool hex = body[1] == 'x';
            const std::string_view digits = body.substr(hex ? 2 : 1);
            if (digits.empty())
                NotWellFormed("an empty character reference", start);
            std::uint32_t cp = 0;
            for (const char d : digits) {
                int v = -1;
                if (d >= '0' && d <= '9')
                    v = d - '0';
                else if (hex && d >= 'a' && d <= 'f')
                    v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F')
                    v = d - 'A' + 10;
                if (v < 0)
                    NotWellFormed("a malformed character reference", start);
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                // Checked after every digit, so cp never exceeds 0x10FFFF before the next
                // multiplication and cannot wrap around 32 bits, however many leading zeros or
                // digits there are.
                if (cp > 0x10FFFF)
                    NotWellFormed("a character reference out of range", start);
            }
            // The characters XML 1.0 permits: this leaves out NUL and most other control
            // characters, the surrogates 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF.
            const bool legal = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                               (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
            if (!legal)
                NotWellFormed("a character reference to an illegal character", start);
            Format::Utf8::Append(out, cp);
        } else {
            NotWellFormed(fmt::format("reference to undeclared entity '{}'", body), start);
        }
    }

    std::string_view text_;
    std::size_t i_ = 0;
};

bool IsWhiteSpaceOnly(std::string_view text) {
    return StoryText::TrimStart(text).empty();
}

} // namespace

// Attaches the node to the element on top of the stack, or makes it the root when the stack is
// empty, and then leaves it open on top. The stack thus holds the path from the root to the
// current node. The depth limit counts the root and text nodes too, and it also bounds the
// recursion in Convert.
void RichTextParser::Push(std::shared_ptr<XmlNode> node) {
    if (nodeStack_.size() >= MaxDepth)
        throw RichTextException(fmt::format("markup nested deeper than {} elements", MaxDepth));
    if (!nodeStack_.empty()) {
        if (auto* element = dynamic_cast<XmlElementNode*>(nodeStack_.back().get()))
            element->Children.push_back(node);
    } else {
        if (root_)
            throw RichTextException("attempt to parse an XML with multi root node");
        root_ = node;
    }
    nodeStack_.push_back(std::move(node));
}

// Closes the innermost open element, whose tag must equal the name; this is what refuses crossed
// markup such as "<b><i></b></i>".
void RichTextParser::Pop(std::string_view name) {
    if (nodeStack_.empty())
        throw RichTextException("attempt to pop from a empty stack");
    if (nodeStack_.back()->Tag != name)
        throw RichTextException(fmt::format("attempt to pop a node but tag name mismatched, {} expected but {} received",
                                            nodeStack_.back()->Tag, name));
    nodeStack_.pop_back();
}

void RichTextParser::ParseText(std::string_view str) {
    // The wrapper gives the text the single root that XML needs, so plain text and several
    // elements side by side are both accepted. Offsets in error messages count its 6 leading
    // characters. Text that closes the root itself fails, either on the second root or on the
    // empty stack.
    std::string document = "<root>";
    document += str;
    document += "</root>";
    ParseXml(document);
}

// Reads one token per round and builds the tree through Push and Pop. The longer prefixes are
// tested first, since "<" also matches an end tag and "<!" also matches a comment. An empty
// document passes here and leaves no root, which ConvertToSegments then refuses.
void RichTextParser::ParseXml(std::string_view document) {
    Reader reader(document);
    while (!reader.AtEnd()) {
        if (reader.Next("<!--")) {
            throw RichTextException("unacceptable token, type: Comment");
        } else if (reader.Next("<![CDATA[")) {
            throw RichTextException("unacceptable token, type: CDATA");
        } else if (reader.Next("<!")) {
            throw RichTextException("unacceptable token, type: DocumentType");
        } else if (reader.Next("<?")) {
            throw RichTextException("unacceptable token, type: ProcessingInstruction");
        } else if (reader.Next("</")) {
            reader.Skip(2);
            const std::string name = reader.Name();
            reader.SkipSpace();
            if (reader.Peek() != '>')
                NotWellFormed("'>' was expected", reader.Offset());
            reader.Skip(1);
            Pop(name);
        } else if (reader.Next("<")) {
            reader.Skip(1);
            auto element = std::make_shared<XmlElementNode>();
            element->Tag = reader.Name();
            for (;;) {
                // Noted before the space is skipped, so that a="1"b="2" can be refused while space
                // before the closing bracket stays optional.
                const bool spaced = IsXmlSpace(reader.Peek());
                reader.SkipSpace();
                if (reader.Next("/>") || reader.Next(">"))
                    break;
                if (!spaced)
                    NotWellFormed("white space was expected between attributes", reader.Offset());
                std::string name = reader.Name();
                reader.SkipSpace();
                if (reader.Peek() != '=')
                    NotWellFormed("'=' was expected", reader.Offset());
                reader.Skip(1);
                reader.SkipSpace();
                const char quote = reader.Peek();
                if (quote != '"' && quote != '\'')
                    NotWellFormed("a quoted attribute value was expected", reader.Offset());
                reader.Skip(1);
                std::string value = reader.Characters(quote);
                // Characters stops at the quote or at the end of the input; only the end means
                // that the quote is missing.
                if (reader.AtEnd())
                    NotWellFormed("an unterminated attribute value", reader.Offset());
                reader.Skip(1);
                // emplace does not overwrite an existing key, so a false result means the name was
                // already given on this element.
                if (!element->Attributes.emplace(std::move(name), std::move(value)).second)
                    NotWellFormed("an attribute appears twice", reader.Offset());
            }
            const bool empty = reader.Next("/>");
            reader.Skip(empty ? 2 : 1);
            // Copied because Push takes over the element pointer, and the tag is still needed to
            // close an empty element such as "<pause/>".
            const std::string tag = element->Tag;
            Push(std::move(element));
            if (empty)
                Pop(tag);
        } else {
            const std::size_t start = reader.Offset();
            std::string text = reader.Characters('<');
            if (text.find("]]>") != std::string::npos)
                NotWellFormed("']]>' is not allowed in text", start);
            // Runs of nothing but white space make no node, so a space standing alone between two
            // elements does not reach the segments. Space next to other text in the same run is
            // kept.
            if (IsWhiteSpaceOnly(text))
                continue;
            auto node = std::make_shared<XmlTextNode>();
            node->Text = std::move(text);
            Push(node);
            // Push is used for its attaching and its root check. A text node has no end tag, so it
            // is taken off again at once and never becomes a parent.
            nodeStack_.pop_back();
        }
    }
    if (!nodeStack_.empty())
        throw RichTextException("unfinished xml document");
}

namespace {

float AttributeNumber(const XmlElementNode& element, const char* name) {
    const auto found = element.Attributes.find(name);
    try {
        // A missing attribute counts as "1", so "<pause/>" has duration 1 and a bare "<shake>"
        // intensity 1. Number errors are turned into RichTextException, so callers have one type
        // to catch.
        return StoryText::ParseNumber(found == element.Attributes.end() ? std::string_view("1") : found->second);
    } catch (const StoryText::NumberFormatException& e) {
        throw RichTextException(e.what());
    }
}

} // namespace

// Walks the tree depth first and appends segments in reading order. The state is passed by value,
// so what an element sets reaches its descendants but not its later siblings: "a<b>c</b>d" gives a
// plain "a", a bold "c" and a plain "d".
void RichTextParser::Convert(const XmlElementNode& element, ConvertingState state, std::vector<TextSegment>& out) const {
    const std::string& tag = element.Tag;
    if (tag == "b") {
        state.Bold = true;
    } else if (tag == "s") {
        state.Strikethrough = true;
    } else if (tag == "u") {
        state.Underline = true;
    } else if (tag == "i") {
        state.Italic = true;
    } else if (tag == "font") {
        // Only the attributes present are replaced, so an inner font with just a size keeps the
        // color of the outer one.
        if (const auto color = element.Attributes.find("color"); color != element.Attributes.end())
            state.Color = color->second;
        if (const auto size = element.Attributes.find("size"); size != element.Attributes.end())
            state.Size = size->second;
    } else if (tag == "pause") {
        if (!element.Children.empty())
            throw RichTextException("a pause element cannot hold text or elements");
        out.push_back(TextSegment::MakePause(AttributeNumber(element, "duration")));
    } else if (tag == "shake") {
        state.ShakingIntensity = AttributeNumber(element, "intensity");
    } else if (tag != "root") {
        throw RichTextException(fmt::format("unknown tag accepted: {}\n{}", tag, "XmlElementNode"));
    }
    for (const auto& child : element.Children) {
        if (const auto* text = dynamic_cast<const XmlTextNode*>(child.get()))
            out.push_back(TextSegment::MakeText(state, text->Text));
        else if (const auto* inner = dynamic_cast<const XmlElementNode*>(child.get()))
            Convert(*inner, state, out);
    }
}

std::vector<TextSegment> RichTextParser::ConvertToSegments() const {
    if (!root_)
        throw RichTextException("?");
    if (const auto* text = dynamic_cast<const XmlTextNode*>(root_.get()))
        return {TextSegment::MakeText(text->Text)};
    std::vector<TextSegment> out;
    // The cast holds because the parser creates only text and element nodes, and a text root has
    // returned above.
    Convert(static_cast<const XmlElementNode&>(*root_), ConvertingState{}, out);
    return out;
}

} // namespace AVG
