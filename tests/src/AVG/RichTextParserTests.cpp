// The dialogue markup: segments with their tags and actions, the closing-tag order, white space
// between elements, and every refusal with its message; then the typewriter units made of them.
#include "src/AVG/Tasks/AVGTask.h"
#include "src/AVG/Text/RichTextParser.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace AVG;

namespace {

// Segments as "open|text|close|actions" joined by " / "; a pause action is "P<s>", a shake "S<i>".
std::string Describe(const std::vector<TextSegment>& segments) {
    // Every segment writes its three bars even when all its fields are empty, so after the first
    // one the string is never empty and the check below places the separators correctly. A lone
    // pause reads "|||P1".
    std::string out;
    for (const auto& s : segments) {
        if (!out.empty())
            out += " / ";
        out += s.RichTextParameter + "|" + s.Segment + "|" + s.RichTextClosure + "|";
        // Actions follow the last bar with nothing between them, the letter telling where each one
        // starts.
        for (const auto& a : s.Parameters)
            out += fmt::format("{}{:g}", a.Type == TextActionType::Pause ? "P" : "S", a.Value);
    }
    return out;
}

// A new parser is made for every call because one parser takes only a single text. The parse
// builds the tree, and the conversion then flattens it into segments.
std::string Segments(std::string_view text) {
    RichTextParser parser;
    parser.ParseText(text);
    return Describe(parser.ConvertToSegments());
}

struct MarkupCase {
    const char* name;
    const char* text;
    const char* expected;
};

// Markup needs no story environment, so the plain parameterised base is enough here.
class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, FlattensToSegments) {
    EXPECT_EQ(Segments(GetParam().text), GetParam().expected) << GetParam().text;
}

// Opening tags come in the fixed order b, i, u, s however the input nests them, and the closing
// tags repeat that order and are not mirrored. Styles are inherited, so an inner font that sets
// only a size keeps the outer colour. A pause becomes a segment of its own without tags, even
// inside bold. Text made only of spaces is dropped, while spaces next to words stay: "a <b>b</b>"
// starts with "a ".
const MarkupCase markupCases[] = {
    {"plain", "plain text", "|plain text||"},
    {"space_between_elements_dropped", "<b>a</b> <i>b</i>", "<b>|a|</b>| / <i>|b|</i>|"},
    {"text_keeps_its_spaces", "a <b>b</b>", "|a || / <b>|b|</b>|"},
    {"closing_order_not_mirrored", "<b><i>x</i></b>", "<b><i>|x|</b></i>|"},
    {"all_flags_in_order", "<s><u><i><b>x</b></i></u></s>", "<b><i><u><s>|x|</b></i></u></s>|"},
    {"font_colour_and_size", "<font color=\"#ff0000\" size=\"40\">x</font>",
     "<color=#ff0000><size=40>|x|</color></size>|"},
    {"inner_font_keeps_colour", "<font color=\"red\">a<font size=\"20\">b</font></font>",
     "<color=red>|a|</color>| / <color=red><size=20>|b|</color></size>|"},
    {"size_only", "<font size='12'>x</font>", "<size=12>|x|</size>|"},
    {"state_does_not_leak_to_siblings", "<b>a</b>c", "<b>|a|</b>| / |c||"},
    {"pause_default", "a<pause/>b", "|a|| / |||P1 / |b||"},
    {"pause_duration", "<pause duration=\"0.25\"/>", "|||P0.25"},
    {"pause_inside_bold_has_no_tags", "<b>a<pause duration=\"0.5\"/></b>", "<b>|a|</b>| / |||P0.5"},
    {"shake_default", "<shake>x</shake>", "|x||S1"},
    {"shake_zero_gives_none", "<shake intensity=\"0\">x</shake>", "|x||"},
    {"shake_with_bold", "<shake intensity=\"2.5\"><b>x</b></shake>", "<b>|x|</b>|S2.5"},
    {"entities", "a &lt; b &amp; &quot;c&quot; &apos;d&apos; &gt;", "|a < b & \"c\" 'd' >||"},
    {"character_references", "&#65;&#x42;&#x3042;", "|ABあ||"},
    {"other_attributes_ignored", "<b x=\"1\">y</b>", "<b>|y|</b>|"},
    {"whitespace_only_text_dropped", "   ", ""},
    {"line_feed_kept_in_text", "one\ntwo", "|one\ntwo||"},
};

INSTANTIATE_TEST_SUITE_P(RichText, Markup, ::testing::ValuesIn(markupCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    const char* text;
    const char* message; // exact, or a prefix ending with "…"
};

class MarkupRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Only RichTextException is caught, so an error of an unrelated type fails the case. That covers
// malformed numbers too: a bad duration has to reach the caller as a markup error.
TEST_P(MarkupRefusals, StopWithTheirMessage) {
    std::string message;
    try {
        // Both steps are inside the try because the table does not say which of them refuses a
        // text. A case passes whether the parse or the conversion throws.
        RichTextParser parser;
        parser.ParseText(GetParam().text);
        parser.ConvertToSegments();
    } catch (const RichTextException& e) {
        message = e.what();
    }
    std::string expected = GetParam().message;
    if (expected.ends_with("…")) {
        expected.resize(expected.size() - std::string("…").size());
        EXPECT_EQ(message.substr(0, expected.size()), expected) << GetParam().text;
        // A prefix row also demands that something follows the prefix, so a message that lost its
        // detail fails even though its start still matches.
        EXPECT_GT(message.size(), expected.size());
    } else {
        EXPECT_EQ(message, expected) << GetParam().text;
    }
}

// The text is read as the content of an element named root, which explains several messages. In
// "<b>x" the end of root arrives while b is still open, so b is expected and root received. In
// "x</root></b>" the wrapper is closed early and the next end tag finds an empty stack.
const RefusalCase refusals[] = {
    {"tags_are_case_sensitive", "<B>x</B>", "unknown tag accepted: B\nXmlElementNode"},
    {"unknown_tag", "<color>x</color>", "unknown tag accepted: color\nXmlElementNode"},
    {"crossed_elements", "<b><i>x</b></i>", "attempt to pop a node but tag name mismatched, i expected but b received"},
    {"unclosed_element", "<b>x", "attempt to pop a node but tag name mismatched, b expected but root received"},
    {"extra_end_tag", "x</root></b>", "attempt to pop from a empty stack"},
    {"second_root", "x</root><root>y", "attempt to parse an XML with multi root node"},
    {"text_after_root", "x</root>y<root>", "attempt to parse an XML with multi root node"},
    {"comment", "a<!-- note -->b", "unacceptable token, type: Comment"},
    {"cdata", "<![CDATA[x]]>", "unacceptable token, type: CDATA"},
    {"processing_instruction", "<?pi x?>", "unacceptable token, type: ProcessingInstruction"},
    {"document_type", "<!DOCTYPE x>", "unacceptable token, type: DocumentType"},
    {"unescaped_less_than", "a < b", "a name was expected…"},
    {"unescaped_ampersand", "a & b", "an unterminated reference…"},
    {"unknown_entity", "&nbsp;", "reference to undeclared entity 'nbsp'…"},
    {"illegal_character_reference", "&#0;", "a character reference to an illegal character…"},
    {"pause_with_children", "<pause>x</pause>", "a pause element cannot hold text or elements"},
    {"malformed_duration", "<pause duration=\"soon\"/>", "The input string 'soon' was not in a correct format."},
    {"malformed_intensity", "<shake intensity=\"\">x</shake>", "The input string '' was not in a correct format."},
    {"unquoted_attribute", "<b x=1>y</b>", "a quoted attribute value was expected…"},
    {"duplicate_attribute", "<b x='1' x='2'>y</b>", "an attribute appears twice…"},
    {"unterminated_tag", "<b", "white space was expected between attributes…"},
};

INSTANTIATE_TEST_SUITE_P(RichText, MarkupRefusals, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextParserUse, ConvertingWithoutATreeAndParsingTwiceFail) {
    RichTextParser empty;
    // The inner handler checks the message and EXPECT_THROW checks the type, as the macro alone
    // cannot look at the text.
    EXPECT_THROW(
        {
            try {
                empty.ConvertToSegments();
            } catch (const RichTextException& e) {
                EXPECT_STREQ(e.what(), "?");
                // Rethrowing passes the same exception on to EXPECT_THROW. Without it the macro
                // would see a statement that throws nothing, and fail.
                throw;
            }
        },
        RichTextException);
    RichTextParser parser;
    parser.ParseText("a");
    // The first text has left its root in the parser, so the second one counts as another root. A
    // parser therefore serves one text, and a new text needs a new parser.
    EXPECT_THROW(
        {
            try {
                parser.ParseText("b");
            } catch (const RichTextException& e) {
                EXPECT_STREQ(e.what(), "attempt to parse an XML with multi root node");
                throw;
            }
        },
        RichTextException);
}

TEST(RichTextParserUse, DeepNestingIsRefusedNotOverflowed) {
    std::string text;
    // A hundred thousand nested elements are deep enough to exhaust the call stack of a parser
    // that recurses without a limit. That would end the whole test program, so the refusal must
    // come as an ordinary exception.
    for (int i = 0; i < 100000; ++i)
        text += "<b>";
    RichTextParser parser;
    EXPECT_THROW(parser.ParseText(text), RichTextException);
}

TEST(DialogData, OneUnitPerCharacterSharingTheSegmentTags) {
    const auto pause = AVGDialogData::Parse("a<pause duration=\"0.5\"/>b");
    // An ASSERT and not an EXPECT, because the indexing below would run past the end if a unit
    // were missing.
    ASSERT_EQ(pause.Characters.size(), 3u);
    EXPECT_EQ(pause.Characters[0].Char, "a");
    // The pause takes a unit of its own with an empty character, placed between "a" and "b", so
    // the typewriter meets it at the right moment.
    EXPECT_EQ(pause.Characters[1].Char, "");
    ASSERT_EQ(pause.Characters[1].Parameters->size(), 1u);
    EXPECT_EQ((*pause.Characters[1].Parameters)[0], TextAction::MakePause(0.5f));
    EXPECT_EQ(pause.Characters[2].Char, "b");

    // Five units: h, i, the line feed and the two symbols. The last symbol is four bytes in UTF-8
    // and would be two units in UTF-16, yet it must stay whole as one.
    const auto bold = AVGDialogData::Parse("<b>hi</b>\n雨🌧");
    ASSERT_EQ(bold.Characters.size(), 5u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(*bold.Characters[i].RichTextParameter, "<b>");
        EXPECT_EQ(*bold.Characters[i].RichTextClosure, "</b>");
    }
    // There is no star here, so the fields themselves are compared and not the strings behind
    // them: h and i come from the same segment.
    EXPECT_EQ(bold.Characters[0].RichTextParameter, bold.Characters[1].RichTextParameter);
    // The line feed survives because it shares its text with visible characters; text of white
    // space alone would have been dropped.
    EXPECT_EQ(bold.Characters[2].Char, "\n");
    EXPECT_EQ(bold.Characters[3].Char, "雨");
    EXPECT_EQ(bold.Characters[4].Char, "🌧");
    // A unit outside any tag still has a tag string to dereference. It is empty, not missing.
    EXPECT_EQ(*bold.Characters[4].RichTextParameter, "");
}

} // namespace
