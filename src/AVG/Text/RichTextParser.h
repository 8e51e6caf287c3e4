// AVG::RichTextParser: the dialogue markup — a small XML reader builds a tree of element and text
// nodes, which is flattened into text segments carrying the renderer's rich-text tags and the
// typewriter actions (pause, shake).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace AVG {

// Any failure of the markup: not well-formed XML, or a tree the dialogue cannot show.
class RichTextException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TextActionType : std::int32_t { Pause = 0, Shake = 1 };

struct TextAction {
    TextActionType Type = TextActionType::Pause;
    float Value = 0;

    static TextAction MakePause(float duration) { return {TextActionType::Pause, duration}; }
    static TextAction MakeShake(float value) { return {TextActionType::Shake, value}; }
    bool operator==(const TextAction&) const = default;
};

struct XmlNode {
    virtual ~XmlNode() = default;
    std::string Tag;
};

struct XmlElementNode : XmlNode {
    std::map<std::string, std::string> Attributes;
    std::vector<std::shared_ptr<XmlNode>> Children;
};

struct XmlTextNode : XmlNode {
    XmlTextNode() { Tag = "text"; }
    std::string Text;
};

struct ConvertingState {
    bool Underline = false;
    bool Italic = false;
    bool Strikethrough = false;
    bool Bold = false;
    std::string Color;
    std::string Size;
    float ShakingIntensity = 0;

    std::string GenerateRichText(bool rightClosure) const;
    std::vector<TextAction> GenerateAction() const;
    std::string ToString() const { return GenerateRichText(false); }
};

struct TextSegment {
    std::vector<TextAction> Parameters;
    std::string RichTextParameter;
    std::string RichTextClosure;
    std::string Segment;

    static TextSegment MakeText(const ConvertingState& state, std::string text);
    static TextSegment MakeText(std::string text);
    static TextSegment MakePause(float duration);
};

// One per text; a second ParseText on the same parser fails (a second root).
class RichTextParser {
public:
    // Parses "<root>" + str + "</root>".
    void ParseText(std::string_view str);
    // Builds the tree from a whole XML document.
    void ParseXml(std::string_view document);
    std::vector<TextSegment> ConvertToSegments() const;

    const std::shared_ptr<XmlNode>& RootNode() const { return root_; }

private:
    void Push(std::shared_ptr<XmlNode> node);
    void Pop(std::string_view name);
    void Convert(const XmlElementNode& element, ConvertingState state, std::vector<TextSegment>& out) const;

    std::vector<std::shared_ptr<XmlNode>> nodeStack_;
    std::shared_ptr<XmlNode> root_;
};

} // namespace AVG
