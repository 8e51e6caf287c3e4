// The binding layer: status rule, lazy binding by name, envelopes and dispose-once wrappers, small services.
#include "tests/src/Corvik/CorvikTestSupport.h"

#include "src/Common/Native/ObjectDisposedException.h"
#include "src/Corvik/Binding/BindingJVM.h"
#include "src/Corvik/Binding/LibCBinding.h"
#include "src/Corvik/Exceptions/CorvikException.h"
#include "src/Corvik/Model/BytesWrapper.h"
#include "src/Corvik/Model/NumberWrapper.h"
#include "src/Corvik/Util/Bitflip.h"
#include "src/Corvik/Util/DictionaryUtil.h"
#include "src/Corvik/Util/ExitCodeUtil.h"
#include "src/Corvik/Vulkan/VulkanUtil.h"
#include "src/Corvik/Window/CorvikWindow.h"

#include <map>
#include <utility>
#include <vector>

using namespace CorvikBindingTest;
using Corvik::Binding::BindingC;
using Corvik::Binding::EntryPoint;
using Corvik::Binding::NativeLibrary;
using Corvik::Binding::NativeLibraryException;
using Corvik::Exceptions::CorvikException;
using Corvik::Exceptions::EntityNotFoundException;
using Corvik::Model::BytesWrapper;
using Corvik::Model::NumberWrapper;
using Corvik::Util::ExitCodeUtil;

namespace {

// Runs each status through ThrowIfFailed and sorts the result by what happens. Zero and positive
// values return, -10001 becomes EntityNotFoundException, and every other negative value in the
// table becomes a plain CorvikException. The neighbours -10000 and -10002 are listed to show that
// the not-found case is one exact value and not a range.
TEST(CorvikBinding, ThrowIfFailedFollowsTheStatusRule) {
    enum class Outcome { Returns, NotFound, Failure };
    struct Case {
        std::int64_t status;
        Outcome outcome;
    };
    const Case cases[] = {
        {0, Outcome::Returns},       {1, Outcome::Returns},         {INT64_MAX, Outcome::Returns},
        {-10001, Outcome::NotFound}, {-1, Outcome::Failure},        {-10002, Outcome::Failure},
        {-10000, Outcome::Failure},  {INT64_MIN, Outcome::Failure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        try {
            ExitCodeUtil::ThrowIfFailed(c.status);
            // Reached only when the call did not throw, so a failing status that returned quietly
            // is reported here as a mismatch.
            EXPECT_EQ(c.outcome, Outcome::Returns);
        } catch (const EntityNotFoundException& e) {
            EXPECT_EQ(c.outcome, Outcome::NotFound);
            EXPECT_EQ(e.ErrorCode(), -10001);
            EXPECT_STREQ(e.what(), "error code: -10001");
        } catch (const CorvikException& e) {
            EXPECT_EQ(c.outcome, Outcome::Failure);
            // INT64_MIN passes through here too, so the code must be carried as a full 64-bit
            // value without negation or narrowing.
            EXPECT_EQ(e.ErrorCode(), c.status);
            // Followed by the thread's last native error text, when an earlier call left one.
            EXPECT_EQ(std::string(e.what()),
                      "error code: " + std::to_string(c.status) + (e.Detail().empty() ? "" : ": " + e.Detail()));
        }
    }
}

// The static is built on the first call of this function. Entry points receive the function's
// address rather than a library object, so declaring one does not have to construct or load the
// library.
NativeLibrary& AbsentLibrary() {
    static NativeLibrary library("libCorvikAbsentForTests");
    return library;
}

TEST(CorvikBinding, MissingLibraryOrEntryPointFailsAtFirstCallWithItsName) {
    // Declaring an entry point looks nothing up.
    EntryPoint<std::int64_t()> inAbsentLibrary{&AbsentLibrary, "CorvikGetVersionless"};
    // Uses the real library with a name it does not export, so loading succeeds and the symbol
    // lookup is the step that fails. The entry above fails one step earlier, at the load.
    EntryPoint<std::int64_t()> absentEntry{&BindingC::Library, "CorvikNoSuchEntryPoint"};
    EXPECT_FALSE(absentEntry.IsBound());
    try {
        inAbsentLibrary();
        FAIL() << "no exception";
    } catch (const NativeLibraryException& e) {
        // Searches for a fragment instead of comparing the whole text, which leaves room for
        // further wording around it. The missing entry point below has a fixed message and is
        // compared in full.
        EXPECT_NE(std::string(e.what()).find("cannot load native library libCorvikAbsentForTests"),
                  std::string::npos)
            << e.what();
    }
    try {
        absentEntry();
        FAIL() << "no exception";
    } catch (const NativeLibraryException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "native library libCorvik has no entry point CorvikNoSuchEntryPoint");
    }
    // A failed call must leave the entry unbound, so that IsBound never reports an address that
    // was not found.
    EXPECT_FALSE(absentEntry.IsBound());
    // A present entry point is bound by its first call and keeps its address.
    EntryPoint<decltype(::CorvikGetVersion)> version{&BindingC::Library, "CorvikGetVersion"};
    std::int32_t major = 0, minor = 0, patch = 0;
    EXPECT_EQ(version(&major, &minor, &patch), 0);
    EXPECT_TRUE(version.IsBound());
}

TEST(CorvikBinding, WrapperDisposedTwiceDestroysOnce) {
    // Counts are compared with a baseline taken here, not with zero, because other native objects
    // may already be alive in the process.
    const std::int64_t before = LiveNativeObjects();
    BytesWrapper owned("chart env", true);
    NumberWrapper number(0.25, true);
    // Each wrapper accounts for one native object. The two must show up here, or the later return
    // to the baseline would prove nothing about their destruction.
    EXPECT_EQ(LiveNativeObjects(), before + 2);
    EXPECT_EQ(owned.GetString(), "chart env");
    EXPECT_EQ(number.Value(), 0.25);
    owned.Dispose();
    // The second Dispose must do nothing. A second native destroy would work on a freed object or
    // push the count below the baseline.
    owned.Dispose();
    number.Dispose();
    number.Dispose();
    EXPECT_EQ(LiveNativeObjects(), before);
    // After disposal the wrapper refuses to hand out its pointer or value by throwing, instead of
    // passing a stale handle to native code.
    EXPECT_THROW(owned.NativePtr(), Common::Native::ObjectDisposedException);
    EXPECT_THROW(number.GetValue(), Common::Native::ObjectDisposedException);
}

// Follows the count through both ownership modes. With false the native envelope outlives its
// wrapper, and with true the destructor releases it even if Dispose was never called.
TEST(CorvikBinding, BorrowedEnvelopesStayAliveAndDroppedOnesAreReleased) {
    const std::int64_t before = LiveNativeObjects();
    void* handedOver = nullptr;
    {
        BytesWrapper borrowed("value for the parser", false);
        // The pointer is fetched before Dispose, since a disposed wrapper may no longer give it
        // out. From here on it is the one remaining way to reach the envelope.
        handedOver = borrowed.NativePtr();
        borrowed.Dispose();
    }
    EXPECT_EQ(LiveNativeObjects(), before + 1) << "the receiver owns it now";
    // The test plays the receiver and destroys the envelope itself. The call takes the address of
    // the pointer. Without this step the count would stay one above the baseline and the last
    // check would fail.
    ASSERT_EQ(BindingC::GameModelDataEnvelopDestroy(&handedOver), 0);
    { BytesWrapper dropped("never disposed", true); }
    EXPECT_EQ(LiveNativeObjects(), before);
}

// Separates an envelope that holds zero bytes from a wrapper around no envelope at all. The first
// reads as empty text and empty bytes, while the second has nothing to read.
TEST(CorvikBinding, EmptyEnvelopesAndNullHandles) {
    BytesWrapper empty("", true);
    EXPECT_EQ(empty.GetString(), "");
    EXPECT_TRUE(empty.GetBytes().empty());
    BytesWrapper none(nullptr);
    // ToString on a null handle yields empty text, whereas GetString on the same wrapper throws.
    // Code that must notice a missing envelope therefore cannot rely on ToString.
    EXPECT_EQ(none.ToString(), "");
    EXPECT_THROW(none.GetString(), CorvikException) << "the native side refuses a null envelope";
    // The explicit length 3 keeps the zero byte and the 'b'. Built from the literal alone, the
    // string would end after 'a' and the test would no longer cover embedded zeros.
    const std::string withZero("a\0b", 3);
    BytesWrapper binary(withZero, true);
    EXPECT_EQ(binary.GetBytes(), (std::vector<std::uint8_t>{'a', 0, 'b'}));
}

TEST(CorvikBinding, GraphicsApiVersionIsAbsentOnOpenGl) {
    EXPECT_EQ(Corvik::Vulkan::VulkanUtil::GetVersion(), std::nullopt);
    Common::Model::SemanticVersionModel version;
    version.Major = 1;
    version.Minor = 3;
    // Patch is not set here and still prints as 0, so the text has three parts even when two were
    // assigned. Metadata, once set, follows after a plus sign.
    EXPECT_EQ(Corvik::Vulkan::VulkanUtil::ToText(version), "1.3.0");
    version.Metadata = "variant1";
    EXPECT_EQ(Corvik::Vulkan::VulkanUtil::ToText(version), "1.3.0+variant1");
}

// The handler's result does not decide what it sees: "refused" is recorded although the handler
// returns false for it, and ChangeTitle still returns normally.
TEST(CorvikBinding, WindowTitleReachesTheInstalledHandler) {
    using Corvik::Window::CorvikWindow;
    std::vector<std::string> titles;
    CorvikWindow::SetTitleHandler([&](const std::string& title) {
        titles.push_back(title);
        return title != "refused";
    });
    CorvikWindow::ChangeTitle("Orvane 0.1 (beta)");
    CorvikWindow::ChangeTitle("refused");
    // Removes the handler before the local vector it captures by reference goes away. The next
    // ChangeTitle must then do nothing, which the two-element list below confirms.
    CorvikWindow::SetTitleHandler(nullptr);
    CorvikWindow::ChangeTitle("nobody listens");
    EXPECT_EQ(titles, (std::vector<std::string>{"Orvane 0.1 (beta)", "refused"}));
}

TEST(CorvikBinding, SmallHelpers) {
    using Corvik::Util::Bitflip;
    using Corvik::Util::DictionaryUtil;
    // Checked at compile time, so FlipBytes must stay usable in constant expressions. Whole bytes
    // change places while the digits inside each byte keep their order: 0x1234 gives 0x3412, not
    // 0x4321.
    static_assert(Bitflip::FlipBytes(std::uint16_t{0x1234}) == 0x3412);
    static_assert(Bitflip::FlipBytes(std::uint32_t{0x12345678}) == 0x78563412u);
    static_assert(Bitflip::FlipBytes(std::uint64_t{0x0102030405060708}) == 0x0807060504030201ull);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(DictionaryUtil::ConvertReadOnlyDictionaryToString(Pairs{}), "");
    EXPECT_EQ(DictionaryUtil::ConvertReadOnlyDictionaryToString(Pairs{{"mode", "auto"}}), "mode=auto");
    // Pairs keep their given order, b before a, and nothing is escaped. The value "x=y;z" goes in
    // as it is, so the joined text cannot be split back reliably when values contain '=' or ';'.
    EXPECT_EQ(DictionaryUtil::ConvertReadOnlyDictionaryToString(Pairs{{"b", "1"}, {"a", "x=y;z"}}),
              "b=1;a=x=y;z");
    // Any map-like range works, not just a vector of pairs. An empty value keeps its key and the
    // equals sign.
    EXPECT_EQ(
        DictionaryUtil::ConvertReadOnlyDictionaryToString(std::map<std::string, std::string>{{"k", ""}}),
        "k=");
}

TEST(CorvikBinding, AndroidCallsFailClearlyAndLibCIsBoundByName) {
    using Corvik::Binding::BindingJVM;
    using Corvik::Binding::PlatformNotSupportedException;
    EXPECT_THROW(BindingJVM::GetLocale(), PlatformNotSupportedException);
    EXPECT_THROW(BindingJVM::GetFileDir(), PlatformNotSupportedException);
    EXPECT_EQ(Corvik::Binding::LibCBinding::GetUid(), ::getuid());
    TempFolder folder;
    const std::string file = folder / "f";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so it exists before Chmod is called on it.
    std::ofstream(file) << "x";
    EXPECT_EQ(Corvik::Binding::LibCBinding::Chmod(file, 0640), 0);
    // Reads the mode back from the file system, so a zero result from Chmod alone is not taken as
    // proof that the right bits arrived.
    EXPECT_EQ(Mode(file), 0640u);
}

} // namespace
