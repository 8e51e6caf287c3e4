// Tests of the dispose-once rule, native handle ownership and the native text form.
#include "src/Common/Native/DisposableNativeObject.h"
#include "src/Common/Native/ObjectDisposedException.h"
#include "src/Common/Native/StringExtension.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Common::Native::DisposableNativeObject;
using Common::Native::DisposableObject;
using Common::Native::NativeHandle;
using Common::Native::ObjectDisposedException;
using Common::Native::StringExtension;

// The result is compared but not dereferenced. Adding 0x1000 keeps it non-null even for
// FakeHandle(0), which matters because a null handle is skipped on release; FakeHandle(1) is
// 0x1001.
void* FakeHandle(int n) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1000 + n));
}

// A wrapper whose destroy function counts its calls and clears the slot like the native entries.
class CountingWrapper : public DisposableNativeObject {
public:
    // The counter is captured by reference and may be raised from the wrapper's destructor, so it
    // must be declared before the wrapper.
    CountingWrapper(void* ptr, bool isEnabledDispose, std::atomic<int>& destroyed)
        : DisposableNativeObject(ptr, isEnabledDispose, [&destroyed](void** slot) {
              // Atomic, since the concurrent test below may reach this from several threads.
              destroyed.fetch_add(1);
              *slot = nullptr;
          }) {}
    using DisposableNativeObject::Ptr;
};

struct LifecycleCase {
    const char* name;
    bool isEnabledDispose;
    void* handle;
    // Zero leaves the release to the destructor.
    int disposeCalls;
    int expectedDestroys;
};

TEST(DisposableNativeObjectTest, DestroysAnOwnedHandleExactlyOnce) {
    const LifecycleCase cases[] = {
        {"owned, dropped undisposed", true, FakeHandle(1), 0, 1},
        {"owned, disposed once", true, FakeHandle(1), 1, 1},
        {"owned, disposed twice", true, FakeHandle(1), 2, 1},
        {"owned null handle is skipped", true, nullptr, 1, 0},
        {"borrowed, dropped", false, FakeHandle(1), 0, 0},
        {"borrowed, disposed twice", false, FakeHandle(1), 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> destroyed = 0;
        {
            // The inner scope ends the wrapper before the count is read. In the undisposed owned
            // row the count goes from 0 to 1 only at that closing brace.
            CountingWrapper wrapper(c.handle, c.isEnabledDispose, destroyed);
            for (int i = 0; i < c.disposeCalls; ++i)
                wrapper.Dispose();
            // The disposed state follows the calls and not the destroys: the borrowed and null
            // rows report disposed although their destroy count stays 0.
            EXPECT_EQ(wrapper.IsDisposed(), c.disposeCalls > 0);
        }
        EXPECT_EQ(destroyed.load(), c.expectedDestroys);
    }
}

TEST(DisposableNativeObjectTest, NativePtrIsRefusedOnceDisposedEvenWhenBorrowed) {
    for (bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "borrowed");
        std::atomic<int> destroyed = 0;
        CountingWrapper wrapper(FakeHandle(7), owned, destroyed);
        EXPECT_EQ(wrapper.NativePtr(), FakeHandle(7));
        wrapper.Dispose();
        // NativePtr checks the disposed state and throws, while Ptr, made public by
        // CountingWrapper, still shows what the slot holds.
        EXPECT_THROW(wrapper.NativePtr(), ObjectDisposedException);
        // The owner's handle is cleared; a borrowed one stays with its real owner.
        EXPECT_EQ(wrapper.Ptr(), owned ? nullptr : FakeHandle(7));
    }
}

TEST(DisposableNativeObjectTest, ConcurrentDisposeDestroysOnce) {
    constexpr int Threads = 8;
    // A race may stay hidden in a single run, so the test repeats with a fresh wrapper, counter
    // and latch.
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> destroyed = 0;
        CountingWrapper wrapper(FakeHandle(round), true, destroyed);
        // Holds the threads until all eight have arrived, so that their Dispose calls overlap as
        // closely as possible.
        std::latch start(Threads);
        std::vector<std::jthread> threads;
        for (int i = 0; i < Threads; ++i)
            threads.emplace_back([&] {
                start.arrive_and_wait();
                wrapper.Dispose();
            });
        // Destroying a jthread joins it. Without this the count could be read while some threads
        // have yet to call Dispose.
        threads.clear();
        ASSERT_EQ(destroyed.load(), 1) << "round " << round;
    }
}

// A wrapper created empty whose handle comes from a native Create filling its slot.
class CreatedWrapper : public DisposableNativeObject {
public:
    // The base gets neither a handle nor a destroy function here; both are supplied in the body.
    // The vector is kept by reference and must outlive the wrapper.
    explicit CreatedWrapper(std::vector<void*>& destroyedHandles) {
        *PtrSlot() = FakeHandle(42); // what a Create entry does with the caller's slot
        // The function receives the address of the slot, so it sees the handle stored there at
        // release time.
        SetDestroyFunction([&destroyedHandles](void** slot) {
            destroyedHandles.push_back(*slot);
            *slot = nullptr;
        });
    }
};

TEST(DisposableNativeObjectTest, HandleFilledThroughTheSlotIsDestroyedThroughIt) {
    std::vector<void*> destroyedHandles;
    { CreatedWrapper wrapper(destroyedHandles); }
    // Comparing whole vectors checks the handle and the count together: one entry, 0x102A.
    EXPECT_EQ(destroyedHandles, std::vector<void*>{FakeHandle(42)});
}

TEST(DisposableNativeObjectTest, FailingDestroyStillCountsAsTheOneRelease) {
    int calls = 0;
    {
        // This function throws without clearing the slot, which therefore still holds 0x1003. An
        // emptied slot cannot be what stops a second release; the disposed state has to.
        DisposableNativeObject wrapper(FakeHandle(3), true, [&calls](void**) {
            ++calls;
            throw std::runtime_error("native failure");
        });
        EXPECT_THROW(wrapper.Dispose(), std::runtime_error);
        EXPECT_TRUE(wrapper.IsDisposed());
        // Neither this call nor the destructor at the end of the scope may reach the function
        // again, so the count stays at 1.
        EXPECT_NO_THROW(wrapper.Dispose());
    }
    EXPECT_EQ(calls, 1);
}

// A wrapper with a release of its own besides the handle, following the destructor rule.
class ExtendedWrapper : public DisposableNativeObject {
public:
    explicit ExtendedWrapper(std::vector<std::string>& log)
        : DisposableNativeObject(FakeHandle(5), true,
                                 [&log](void** slot) {
                                     log.push_back("handle");
                                     *slot = nullptr;
                                 }),
          log_(log) {}
    // The most derived destructor has to do this. Once the base destructor runs, virtual calls no
    // longer reach this class, so its DisposeUnmanaged would be skipped and log_ would already be
    // gone.
    ~ExtendedWrapper() override { Finalize(); }

protected:
    void DisposeUnmanaged() override {
        log_.push_back("extra");
        // The base call releases the handle, so it comes last; that order gives "extra" and then
        // "handle". An override that left it out would not release the handle.
        DisposableNativeObject::DisposeUnmanaged();
    }

private:
    std::vector<std::string>& log_;
};

TEST(DisposableNativeObjectTest, DerivedReleaseRunsOnceBeforeTheHandleOnEitherPath) {
    for (bool disposeFirst : {true, false}) {
        SCOPED_TRACE(disposeFirst ? "disposed" : "dropped");
        std::vector<std::string> log;
        {
            ExtendedWrapper wrapper(log);
            if (disposeFirst)
                wrapper.Dispose();
        }
        // In the disposed round the destructor still calls Finalize, which must add nothing to the
        // two entries.
        EXPECT_EQ(log, (std::vector<std::string>{"extra", "handle"}));
    }
}

// A disposable that records which hooks ran, in order.
class HookProbe : public DisposableObject {
public:
    HookProbe(bool isEnabledDispose, std::string& log) : DisposableObject(isEnabledDispose), log_(log) {}
    // Needed for the same reason as in ExtendedWrapper: the hook is still this class's own while
    // this destructor runs.
    ~HookProbe() override { Finalize(); }
    // A fixed value makes the hash part of the error text predictable.
    std::size_t HashCode() const override { return 42; }

protected:
    void DisposeManaged() override { log_ += "managed;"; }
    void DisposeUnmanaged() override {
        log_ += "unmanaged;";
        DisposableObject::DisposeUnmanaged();
    }

private:
    std::string& log_;
};

TEST(DisposableObjectTest, HooksRunOncePerPath) {
    struct Case {
        const char* name;
        bool isEnabledDispose;
        int disposeCalls;
        // The hooks append to one string, so a single comparison covers which hooks ran, how often
        // and in what order.
        const char* expectedLog;
    };
    const Case cases[] = {
        {"explicit dispose releases both", true, 1, "managed;unmanaged;"},
        {"second dispose does nothing", true, 2, "managed;unmanaged;"},
        {"drop without dispose releases unmanaged only", true, 0, "unmanaged;"},
        {"borrowed calls no hook", false, 1, ""},
        {"borrowed dropped calls no hook", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        {
            // The probe must be gone before the log is compared, because in the rows without a
            // Dispose call only the destructor can add to it.
            HookProbe probe(c.isEnabledDispose, log);
            for (int i = 0; i < c.disposeCalls; ++i)
                probe.Dispose();
        }
        EXPECT_EQ(log, c.expectedLog);
    }
}

TEST(DisposableObjectTest, DisposedErrorNamesTheTypeAndHash) {
    std::string log;
    // A borrowed probe runs no hooks, yet it still becomes disposed and is refused afterwards.
    HookProbe probe(false, log);
    EXPECT_NO_THROW(probe.ThrowIfDisposed());
    probe.Dispose();
    const std::string name = probe.FullTypeName();
    EXPECT_EQ(name, "(anonymous namespace)::HookProbe");
    try {
        probe.ThrowIfDisposed();
        FAIL() << "no exception";
    } catch (const ObjectDisposedException& e) {
        EXPECT_EQ(e.ObjectName(), name);
        // The hash is printed in upper-case hexadecimal: 42 is 2 * 16 + 10, hence 2A.
        EXPECT_STREQ(e.what(), ("Accessing disposed object of type " + name + ". Object Hash: 2A, ").c_str());
    }
}

TEST(NativeHandleTest, MovesOwnershipAndDestroysTheReplacedHandle) {
    std::vector<void*> destroyed;
    // Both handles get a copy of this lambda, and the copies share one vector, so it shows the
    // destroys in order.
    auto destroy = [&destroyed](void** slot) {
        destroyed.push_back(*slot);
        *slot = nullptr;
    };
    {
        NativeHandle a(FakeHandle(1), destroy);
        NativeHandle b(std::move(a));
        // A moved-from handle tests false and must not destroy anything at the end of the scope;
        // otherwise 0x1001 would turn up in the final list.
        EXPECT_FALSE(a);
        NativeHandle c(FakeHandle(2), destroy);
        c = std::move(b); // c's own handle goes first
        EXPECT_EQ(destroyed, std::vector<void*>{FakeHandle(2)});
        // Release gives the handle up without destroying it. After a, b and c are gone the list
        // therefore still holds only 0x1002.
        EXPECT_EQ(c.Release(), FakeHandle(1));
    }
    EXPECT_EQ(destroyed, std::vector<void*>{FakeHandle(2)});
}

TEST(StringExtensionTest, CStrIsUtf8WithOneTerminator) {
    struct Case {
        std::string text;
        std::vector<unsigned char> bytes;
    };
    // The terminator is added to the text's bytes, so the empty text gives one byte and a two-byte
    // character gives three.
    const Case cases[] = {
        {"", {0x00}},
        {"\xC3\xA9", {0xC3, 0xA9, 0x00}},
        {"key", {'k', 'e', 'y', 0x00}},
        {"\xE8\xAF\xAD", {0xE8, 0xAF, 0xAD, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<char> result = StringExtension::CStr(c.text);
        // char may be signed, in which case the byte 0xC3 reads as -61. Rebuilding the result as
        // unsigned char makes the comparison work on byte values on either kind of platform.
        EXPECT_EQ(std::vector<unsigned char>(result.begin(), result.end()), c.bytes);
    }
}

} // namespace
