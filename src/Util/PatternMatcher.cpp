// The pattern compiler (a parse into a small tree, then a program) and the matcher, a Pike
// machine: every way through the pattern advances one byte at a time in order of preference, so
// the first way to reach the end is the backtracking matcher's answer.
#include "src/Util/PatternMatcher.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace Util {

namespace {

constexpr std::size_t Unlimited = static_cast<std::size_t>(-1);
constexpr std::size_t Unset = static_cast<std::size_t>(-1);

struct Node {
    enum class Kind { Empty, Byte, Any, Set, Begin, End, Concat, Alternation, Group, Repeat };
    Kind kind = Kind::Empty;
    unsigned char byte = 0;
    std::size_t set = 0;
    // Group: the capture number (0 for a group that does not capture).
    std::size_t capture = 0;
    // Repeat: at least min (0 or 1), at most max (1 or Unlimited).
    std::size_t min = 0, max = 0;
    bool greedy = true;
    std::vector<std::unique_ptr<Node>> children;
};

bool IsWord(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

class PatternCompiler {
public:
    PatternCompiler(std::string_view pattern, PatternMatcher& out) : pattern_(pattern), out_(out) {}

    void Compile() {
        auto root = Alternation(0);
        if (at_ != pattern_.size())
            Fail("unbalanced ')'");
        Emit(*root);
        out_.program_.push_back({PatternMatcher::Instruction::Op::Match});
    }

private:
    using Op = PatternMatcher::Instruction::Op;
    using Set = PatternMatcher::ByteSet;

    [[noreturn]] void Fail(std::string_view why) const {
        throw PatternSyntaxException(fmt::format("route pattern \"{}\": {} at {}", pattern_, why, at_));
    }

    bool More() const { return at_ < pattern_.size(); }
    unsigned char Peek() const { return static_cast<unsigned char>(pattern_[at_]); }

    std::unique_ptr<Node> Make(Node::Kind kind) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        return node;
    }

    std::unique_ptr<Node> Alternation(int depth) {
        if (depth > 64)
            Fail("groups nested too deep");
        auto first = Sequence(depth);
        if (!More() || Peek() != '|')
            return first;
        auto alternation = Make(Node::Kind::Alternation);
        alternation->children.push_back(std::move(first));
        while (More() && Peek() == '|') {
            ++at_;
            alternation->children.push_back(Sequence(depth));
        }
        return alternation;
    }

    std::unique_ptr<Node> Sequence(int depth) {
        auto sequence = Make(Node::Kind::Concat);
        while (More() && Peek() != '|' && Peek() != ')') {
            auto atom = Atom(depth);
            if (More() && (Peek() == '*' || Peek() == '+' || Peek() == '?')) {
                const unsigned char q = Peek();
                ++at_;
                auto repeat = Make(Node::Kind::Repeat);
                repeat->min = q == '+' ? 1 : 0;
                repeat->max = q == '?' ? 1 : Unlimited;
                if (More() && Peek() == '?') {
                    repeat->greedy = false;
                    ++at_;
                }
                if (atom->kind == Node::Kind::Begin || atom->kind == Node::Kind::End)
                    Fail("quantified anchor");
                repeat->children.push_back(std::move(atom));
                atom = std::move(repeat);
            } else if (More() && Peek() == '{') {
                Fail("counted repetition is not supported");
            }
            sequence->children.push_back(std::move(atom));
        }
        return sequence;
    }

    std::unique_ptr<Node> Atom(int depth) {
        const unsigned char c = Peek();
        ++at_;
        switch (c) {
        case '(': {
            auto group = Make(Node::Kind::Group);
            if (More() && Peek() == '?') {
                if (at_ + 1 < pattern_.size() && pattern_[at_ + 1] == ':')
                    at_ += 2;
                else
                    Fail("only (?: groups are supported");
            } else {
                group->capture = ++out_.groups_;
            }
            group->children.push_back(Alternation(depth + 1));
            if (!More() || Peek() != ')')
                Fail("missing ')'");
            ++at_;
            return group;
        }
        case '[': return Class();
        case '.': {
            Set set;
            for (int b = 0; b < 256; ++b)
                if (b != '\n' && b != '\r')
                    set.Add(static_cast<unsigned char>(b));
            return SetNode(set);
        }
        case '^': return Make(Node::Kind::Begin);
        case '$': return Make(Node::Kind::End);
        case '\\': {
            Set set;
            if (Escape(set))
                return SetNode(set);
            auto node = Make(Node::Kind::Byte);
            node->byte = escaped_;
            return node;
        }
        case '*': case '+': case '?': case '{': Fail("nothing to repeat");
        case ')': Fail("unbalanced ')'");
        default: {
            auto node = Make(Node::Kind::Byte);
            node->byte = c;
            return node;
        }
        }
    }

    // After a backslash: true with set filled for a class escape, else false with escaped_ set.
    bool Escape(Set& set) {
        if (!More())
            Fail("trailing backslash");
        const unsigned char c = Peek();
        ++at_;
        auto fill = [&set](bool (*test)(unsigned char), bool negate) {
            for (int b = 0; b < 256; ++b)
                if (test(static_cast<unsigned char>(b)) != negate)
                    set.Add(static_cast<unsigned char>(b));
        };
        switch (c) {
        case 'd': fill(IsDigit, false); return true;
        case 'D': fill(IsDigit, true); return true;
        case 'w': fill(IsWord, false); return true;
        case 'W': fill(IsWord, true); return true;
        case 's': fill(IsSpace, false); return true;
        case 'S': fill(IsSpace, true); return true;
        case 'n': escaped_ = '\n'; return false;
        case 't': escaped_ = '\t'; return false;
        case 'r': escaped_ = '\r'; return false;
        case 'f': escaped_ = '\f'; return false;
        case 'v': escaped_ = '\v'; return false;
        case '0': escaped_ = '\0'; return false;
        default:
            if (IsWord(c))
                Fail("unsupported escape");
            escaped_ = c;
            return false;
        }
    }

    std::unique_ptr<Node> Class() {
        Set set;
        bool negate = false;
        if (More() && Peek() == '^') {
            negate = true;
            ++at_;
        }
        while (true) {
            if (!More())
                Fail("missing ']'");
            unsigned char c = Peek();
            ++at_;
            if (c == ']')
                break;
            if (c == '\\') {
                if (Escape(set))
                    continue;
                c = escaped_;
            }
            unsigned char last = c;
            if (at_ + 1 < pattern_.size() && Peek() == '-' && pattern_[at_ + 1] != ']') {
                ++at_;
                last = Peek();
                ++at_;
                if (last == '\\') {
                    Set ignored;
                    if (Escape(ignored))
                        Fail("class escape as a range end");
                    last = escaped_;
                }
                if (last < c)
                    Fail("range out of order");
            }
            for (int b = c; b <= last; ++b)
                set.Add(static_cast<unsigned char>(b));
        }
        if (negate)
            for (auto& word : set.bits)
                word = ~word;
        return SetNode(set);
    }

    std::unique_ptr<Node> SetNode(const Set& set) {
        auto node = Make(Node::Kind::Set);
        node->set = out_.sets_.size();
        out_.sets_.push_back(set);
        return node;
    }

    std::size_t Add(Op op, std::size_t x = 0, std::size_t y = 0) {
        PatternMatcher::Instruction instruction;
        instruction.op = op;
        instruction.x = x;
        instruction.y = y;
        out_.program_.push_back(instruction);
        return out_.program_.size() - 1;
    }
    std::size_t Here() const { return out_.program_.size(); }
    PatternMatcher::Instruction& At(std::size_t pc) { return out_.program_[pc]; }

    void Emit(const Node& node) {
        switch (node.kind) {
        case Node::Kind::Empty: break;
        case Node::Kind::Byte: At(Add(Op::Byte)).byte = node.byte; break;
        case Node::Kind::Any: Add(Op::Any); break;
        case Node::Kind::Set: Add(Op::Class, node.set); break;
        case Node::Kind::Begin: Add(Op::Begin); break;
        case Node::Kind::End: Add(Op::End); break;
        case Node::Kind::Concat:
            for (const auto& child : node.children)
                Emit(*child);
            break;
        case Node::Kind::Group:
            if (node.capture)
                Add(Op::Save, 2 * node.capture);
            Emit(*node.children.front());
            if (node.capture)
                Add(Op::Save, 2 * node.capture + 1);
            break;
        case Node::Kind::Alternation: {
            std::vector<std::size_t> jumps;
            for (std::size_t i = 0; i < node.children.size(); ++i) {
                const bool last = i + 1 == node.children.size();
                const std::size_t split = last ? 0 : Add(Op::Split);
                if (!last)
                    At(split).x = Here();
                Emit(*node.children[i]);
                if (!last) {
                    jumps.push_back(Add(Op::Jump));
                    At(split).y = Here();
                }
            }
            for (std::size_t jump : jumps)
                At(jump).x = Here();
            break;
        }
        case Node::Kind::Repeat: {
            const Node& body = *node.children.front();
            auto prefer = [&](std::size_t split, std::size_t into, std::size_t past) {
                At(split).x = node.greedy ? into : past;
                At(split).y = node.greedy ? past : into;
            };
            if (node.min == 1) {
                // body, then again or on.
                const std::size_t start = Here();
                Emit(body);
                const std::size_t split = Add(Op::Split);
                prefer(split, start, Here());
            } else if (node.max == 1) {
                const std::size_t split = Add(Op::Split);
                Emit(body);
                prefer(split, split + 1, Here());
            } else {
                const std::size_t split = Add(Op::Split);
                Emit(body);
                Add(Op::Jump, split);
                prefer(split, split + 1, Here());
            }
            break;
        }
        }
    }

    std::string_view pattern_;
    PatternMatcher& out_;
    std::size_t at_ = 0;
    unsigned char escaped_ = 0;
};

PatternMatcher::PatternMatcher(std::string_view pattern) {
    PatternCompiler(pattern, *this).Compile();
}

std::optional<PatternMatcher::Captures> PatternMatcher::FullMatch(std::string_view text) const {
    const std::size_t slots = 2 * (groups_ + 1);
    const std::size_t n = text.size();

    // The ways alive at one position, in order of preference, each with its capture slots.
    struct Ways {
        std::vector<std::size_t> pcs;
        std::vector<std::size_t> slots;
    };
    Ways current, next;
    std::vector<std::size_t> seen(program_.size(), Unset);
    std::vector<std::size_t> working(slots, Unset);
    struct Step {
        bool restore;
        std::size_t a; // the pc to follow, or the slot to restore
        std::size_t b; // the slot's old value
    };
    std::vector<Step> stack;

    // Follows every way from pc that consumes nothing, at position pos, adding the ways that
    // stop at a byte test or the end to ways. working holds the captures so far.
    auto follow = [&](Ways& ways, std::size_t pc, std::size_t pos) {
        stack.push_back({false, pc, 0});
        while (!stack.empty()) {
            const Step step = stack.back();
            stack.pop_back();
            if (step.restore) {
                working[step.a] = step.b;
                continue;
            }
            if (seen[step.a] == pos)
                continue;
            seen[step.a] = pos;
            const Instruction& instruction = program_[step.a];
            switch (instruction.op) {
            case Instruction::Op::Jump: stack.push_back({false, instruction.x, 0}); break;
            case Instruction::Op::Split:
                stack.push_back({false, instruction.y, 0});
                stack.push_back({false, instruction.x, 0});
                break;
            case Instruction::Op::Save:
                stack.push_back({true, instruction.x, working[instruction.x]});
                working[instruction.x] = pos;
                stack.push_back({false, step.a + 1, 0});
                break;
            case Instruction::Op::Begin:
                if (pos == 0)
                    stack.push_back({false, step.a + 1, 0});
                break;
            case Instruction::Op::End:
                if (pos == n)
                    stack.push_back({false, step.a + 1, 0});
                break;
            default:
                ways.pcs.push_back(step.a);
                ways.slots.insert(ways.slots.end(), working.begin(), working.end());
                break;
            }
        }
    };

    follow(current, 0, 0);
    for (std::size_t pos = 0; pos < n && !current.pcs.empty(); ++pos) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        next.pcs.clear();
        next.slots.clear();
        for (std::size_t i = 0; i < current.pcs.size(); ++i) {
            const Instruction& instruction = program_[current.pcs[i]];
            bool takes = false;
            switch (instruction.op) {
            case Instruction::Op::Byte: takes = instruction.byte == c; break;
            case Instruction::Op::Any: takes = true; break;
            case Instruction::Op::Class: takes = sets_[instruction.x].Has(c); break;
            default: break; // Match before the end: this way fails.
            }
            if (!takes)
                continue;
            std::copy_n(current.slots.begin() + static_cast<std::ptrdiff_t>(i * slots), slots, working.begin());
            follow(next, current.pcs[i] + 1, pos + 1);
        }
        std::swap(current, next);
    }
    for (std::size_t i = 0; i < current.pcs.size(); ++i) {
        if (program_[current.pcs[i]].op != Instruction::Op::Match)
            continue;
        Captures captures(groups_);
        for (std::size_t g = 1; g <= groups_; ++g) {
            const std::size_t start = current.slots[i * slots + 2 * g];
            const std::size_t end = current.slots[i * slots + 2 * g + 1];
            if (start != Unset && end != Unset)
                captures[g - 1] = std::pair{start, end - start};
        }
        return captures;
    }
    return std::nullopt;
}

} // namespace Util
