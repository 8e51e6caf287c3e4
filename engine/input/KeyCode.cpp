// Key names and the position-based key numbering.
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace Engine {

namespace {

// Translates keys between KeyCode values, names and position-based numbers. One name table serves
// both directions: NamesByValue spreads it into an array indexed by value, on which KeyCodeName,
// ToString and IsKnownKeyCode rest, while KeyCodeFromName scans it and then the aliases. Position
// numbers come from arithmetic for letters, keypad digits and F1 to F12, and from kPhysical for
// the other keys that have one. The tables are constant, and unknown input is reported through the
// return value.
struct KeyName {
    KeyCode key;
    std::string_view name;
};

// The # operator takes the text from the enumerator itself, so renaming an enumerator also changes
// the name KeyCodeFromName accepts. K(K) works because the argument is not followed by a
// parenthesis and so is not expanded as a macro again.
#define K(name) KeyName{KeyCode::name, #name}
// Every KeyCode value with its name, in value order.
constexpr KeyName kKeyNames[] = {
    K(None),
    K(Backspace),
    K(Tab),
    K(Clear),
    K(Return),
    K(Pause),
    K(Escape),
    K(Space),
    K(Exclaim),
    K(DoubleQuote),
    K(Hash),
    K(Dollar),
    K(Percent),
    K(Ampersand),
    K(Quote),
    K(LeftParen),
    K(RightParen),
    K(Asterisk),
    K(Plus),
    K(Comma),
    K(Minus),
    K(Period),
    K(Slash),
    K(Alpha0),
    K(Alpha1),
    K(Alpha2),
    K(Alpha3),
    K(Alpha4),
    K(Alpha5),
    K(Alpha6),
    K(Alpha7),
    K(Alpha8),
    K(Alpha9),
    K(Colon),
    K(Semicolon),
    K(Less),
    K(Equals),
    K(Greater),
    K(Question),
    K(At),
    K(LeftBracket),
    K(Backslash),
    K(RightBracket),
    K(Caret),
    K(Underscore),
    K(BackQuote),
    K(A),
    K(B),
    K(C),
    K(D),
    K(E),
    K(F),
    K(G),
    K(H),
    K(I),
    K(J),
    K(K),
    K(L),
    K(M),
    K(N),
    K(O),
    K(P),
    K(Q),
    K(R),
    K(S),
    K(T),
    K(U),
    K(V),
    K(W),
    K(X),
    K(Y),
    K(Z),
    K(LeftCurlyBracket),
    K(Pipe),
    K(RightCurlyBracket),
    K(Tilde),
    K(Delete),
    K(Keypad0),
    K(Keypad1),
    K(Keypad2),
    K(Keypad3),
    K(Keypad4),
    K(Keypad5),
    K(Keypad6),
    K(Keypad7),
    K(Keypad8),
    K(Keypad9),
    K(KeypadPeriod),
    K(KeypadDivide),
    K(KeypadMultiply),
    K(KeypadMinus),
    K(KeypadPlus),
    K(KeypadEnter),
    K(KeypadEquals),
    K(UpArrow),
    K(DownArrow),
    K(RightArrow),
    K(LeftArrow),
    K(Insert),
    K(Home),
    K(End),
    K(PageUp),
    K(PageDown),
    K(F1),
    K(F2),
    K(F3),
    K(F4),
    K(F5),
    K(F6),
    K(F7),
    K(F8),
    K(F9),
    K(F10),
    K(F11),
    K(F12),
    K(F13),
    K(F14),
    K(F15),
    K(Numlock),
    K(CapsLock),
    K(ScrollLock),
    K(RightShift),
    K(LeftShift),
    K(RightControl),
    K(LeftControl),
    K(RightAlt),
    K(LeftAlt),
    K(RightCommand),
    K(LeftCommand),
    K(LeftWindows),
    K(RightWindows),
    K(AltGr),
    K(Help),
    K(Print),
    K(SysReq),
    K(Break),
    K(Menu),
    K(Mouse0),
    K(Mouse1),
    K(Mouse2),
    K(Mouse3),
    K(Mouse4),
    K(Mouse5),
    K(Mouse6),};
#undef K

// Further spellings accepted by KeyCodeFromName.
constexpr KeyName kAliases[] = {
    {KeyCode::Return, "Enter"},
    {KeyCode::Numlock, "NumLock"},
    {KeyCode::LeftControl, "LeftCtrl"},
    {KeyCode::RightControl, "RightCtrl"},
    {KeyCode::LeftCommand, "LeftApple"},
    {KeyCode::RightCommand, "RightApple"},
    {KeyCode::Escape, "Esc"},
};

// A key appears once in kPhysical, but two keys may share a number, as RightAlt and AltGr do with
// 54.
struct KeyNumber {
    KeyCode key;
    int number;
};

// The position-based numbering; the first entry of a number is the key it
// maps back to.
constexpr KeyNumber kPhysical[] = {
    {KeyCode::Space, 1},         {KeyCode::Return, 2},        {KeyCode::Tab, 3},
    {KeyCode::BackQuote, 4},     {KeyCode::Quote, 5},         {KeyCode::Semicolon, 6},
    {KeyCode::Comma, 7},         {KeyCode::Period, 8},        {KeyCode::Slash, 9},
    {KeyCode::Backslash, 10},    {KeyCode::LeftBracket, 11},  {KeyCode::RightBracket, 12},
    {KeyCode::Minus, 13},        {KeyCode::Equals, 14},       {KeyCode::Alpha1, 41},
    {KeyCode::Alpha2, 42},       {KeyCode::Alpha3, 43},       {KeyCode::Alpha4, 44},
    {KeyCode::Alpha5, 45},       {KeyCode::Alpha6, 46},       {KeyCode::Alpha7, 47},
    {KeyCode::Alpha8, 48},       {KeyCode::Alpha9, 49},       {KeyCode::Alpha0, 50},
    {KeyCode::LeftShift, 51},    {KeyCode::RightShift, 52},   {KeyCode::LeftAlt, 53},
    {KeyCode::RightAlt, 54},     {KeyCode::AltGr, 54},        {KeyCode::LeftControl, 55},
    {KeyCode::RightControl, 56}, {KeyCode::LeftWindows, 57},  {KeyCode::LeftCommand, 57},
    {KeyCode::RightWindows, 58}, {KeyCode::RightCommand, 58}, {KeyCode::Menu, 59},
    {KeyCode::Escape, 60},       {KeyCode::LeftArrow, 61},    {KeyCode::RightArrow, 62},
    {KeyCode::UpArrow, 63},      {KeyCode::DownArrow, 64},    {KeyCode::Backspace, 65},
    {KeyCode::PageDown, 66},     {KeyCode::PageUp, 67},       {KeyCode::Home, 68},
    {KeyCode::End, 69},          {KeyCode::Insert, 70},       {KeyCode::Delete, 71},
    {KeyCode::CapsLock, 72},     {KeyCode::Numlock, 73},      {KeyCode::Print, 74},
    {KeyCode::ScrollLock, 75},   {KeyCode::Pause, 76},        {KeyCode::KeypadEnter, 77},
    {KeyCode::KeypadDivide, 78}, {KeyCode::KeypadMultiply, 79}, {KeyCode::KeypadPlus, 80},
    {KeyCode::KeypadMinus, 81},  {KeyCode::KeypadPeriod, 82}, {KeyCode::KeypadEquals, 83},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal sizes are what keep b[i] in range in the loop below.
    if (a.size() != b.size())
        return false;
    // Compares byte by byte. The casts are needed because std::tolower is undefined for negative
    // values, which a plain char can hold for bytes above 127.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Name per value, built once from the table.
const std::array<std::string_view, KeyCodeCount>& NamesByValue() {
    // A function-local static is built on the first call, and the language makes that
    // initialization thread-safe. It also works when another file's static initializer asks for a
    // name.
    static const auto names = [] {
        // Values with no table entry keep an empty view, which the callers take to mean unknown.
        // The index below is unchecked, so each key in the table must be less than KeyCodeCount.
        std::array<std::string_view, KeyCodeCount> out{};
        for (const KeyName& k : kKeyNames)
            out[static_cast<std::size_t>(k.key)] = k.name;
        return out;
    }();
    return names;
}

} // namespace

// None has an entry in the name table, so an empty name alone would not rule it out.
bool IsKnownKeyCode(KeyCode key) { return key != KeyCode::None && !KeyCodeName(key).empty(); }

// Relies on the mouse enumerators being consecutive from Mouse0; a key outside that block gives
// -1.
int MouseButtonOf(KeyCode key) {
    const int v = static_cast<int>(key);
    const int first = static_cast<int>(KeyCode::Mouse0);
    return v >= first && v < first + MouseButtonCount ? v - first : -1;
}

// The inverse of MouseButtonOf for valid buttons. The range check keeps a bad number from turning
// into some unrelated key.
KeyCode MouseButtonKey(int button) {
    if (button < 0 || button >= MouseButtonCount)
        return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

std::string_view KeyCodeName(KeyCode key) {
    const int v = static_cast<int>(key);
    // A KeyCode can be cast from any integer of its underlying type, so the range is checked
    // before it becomes an array index.
    if (v < 0 || v >= KeyCodeCount)
        return {};
    return NamesByValue()[static_cast<std::size_t>(v)];
}

// The result is never empty: a value without a name becomes its decimal digits, which
// KeyCodeFromName does not read back.
std::string ToString(KeyCode key) {
    const std::string_view name = KeyCodeName(key);
    return name.empty() ? std::to_string(static_cast<int>(key)) : std::string(name);
}

// Matches without regard to case, real names before aliases: "esc" matches nothing in the first
// table and then finds Escape in the second. The name "None" yields KeyCode::None, which differs
// from nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const KeyName& k : kKeyNames)
        if (EqualsIgnoreCase(k.name, name))
            return k.key;
    for (const KeyName& k : kAliases)
        if (EqualsIgnoreCase(k.name, name))
            return k.key;
    return std::nullopt;
}

int PhysicalKeyNumber(KeyCode key) {
    const int v = static_cast<int>(key);
    // The three ranges need consecutive enumerators. M is 12 after A and gives 15 + 12 = 27;
    // Keypad3 gives 84 + 3 = 87; F5 gives 94 + 4 = 98.
    if (key >= KeyCode::A && key <= KeyCode::Z)
        return 15 + (v - static_cast<int>(KeyCode::A));
    if (key >= KeyCode::Keypad0 && key <= KeyCode::Keypad9)
        return 84 + (v - static_cast<int>(KeyCode::Keypad0));
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
        return 94 + (v - static_cast<int>(KeyCode::F1));
    for (const KeyNumber& k : kPhysical)
        if (k.key == key)
            return k.number;
    // No key is numbered 0, so it marks a key without a position, such as F13 or Colon.
    return 0;
}

// The bounds and offsets must stay in step with PhysicalKeyNumber: 27 - 15 = 12 leads back to M.
KeyCode KeyCodeFromPhysicalKeyNumber(int number) {
    if (number >= 15 && number <= 40)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + number - 15);
    if (number >= 84 && number <= 93)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + number - 84);
    if (number >= 94 && number <= 105)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 94);
    // Table order decides shared numbers: 54 gives RightAlt, not AltGr, and 57 gives LeftWindows,
    // so LeftCommand does not survive a round trip. Reordering such a pair changes the result.
    for (const KeyNumber& k : kPhysical)
        if (k.number == number)
            return k.key;
    // Numbers 1 to 105 all have a key, so this is reached for 0, negative numbers and anything
    // from 106 up.
    return KeyCode::None;
}

} // namespace Engine
