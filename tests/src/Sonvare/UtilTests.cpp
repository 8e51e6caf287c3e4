// Statuses, the recursive reader-writer lock, decibels and the KSO filter builders.
#include "src/Sonvare/Binding/NativeLibrary.h"
#include "src/Sonvare/Extensions/ArgumentOutOfRangeException.h"
#include "src/Sonvare/Extensions/Decibels.h"
#include "src/Sonvare/Extensions/KsoPlayerExtension.h"
#include "src/Sonvare/Util/RecursiveReaderWriterLock.h"
#include "src/Sonvare/Util/SonvareException.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

namespace SonvareBindingTest {
namespace {

using Sonvare::Extensions::ArgumentOutOfRangeException;
using Sonvare::Extensions::Decibels;
using Sonvare::Extensions::KsoPlayerExtension;
using Sonvare::Util::RecursiveReaderWriterLock;

// ThrowIfFail hands a status of zero or above back unchanged, so a caller can wrap a native call
// and still use its result. A negative status becomes an exception that carries the number.
TEST(SonvareStateUtilTest, NegativeStatusesRaiseTheirNumberAndOthersPass) {
    EXPECT_EQ(Sonvare::Util::SonvareStateUtil::ThrowIfFail(0), 0);
    EXPECT_EQ(Sonvare::Util::SonvareStateUtil::ThrowIfFail(12), 12);
    try {
        Sonvare::Util::SonvareStateUtil::ThrowIfFail(-100);
        // FAIL returns from the test, so a call that wrongly passes cannot slip by the catch block
        // unnoticed.
        FAIL();
    } catch (const Sonvare::Util::SonvareException& e) {
        EXPECT_STREQ(e.what(), "Sonvare Error: -100");
        EXPECT_EQ(e.Status(), -100);
    }
    try {
        // A message given by the caller replaces the default text entirely, so the number no
        // longer appears in what().
        Sonvare::Util::SonvareStateUtil::ThrowIfFail(-4, "GetCurrentAudioDeviceInfo Error");
        FAIL();
    } catch (const Sonvare::Util::SonvareException& e) {
        EXPECT_STREQ(e.what(), "GetCurrentAudioDeviceInfo Error");
    }
}

TEST(NativeLibraryTest, AMissingEntryPointOrLibraryRaisesAtTheCall) {
    // Construction stands outside EXPECT_THROW and so must succeed; an unknown name may only
    // surface when the entry point is called.
    const Sonvare::Binding::EntryPoint<int64_t()> missing("SonvareNoSuchEntryPoint");
    EXPECT_THROW(missing(), Sonvare::Binding::NativeLibraryException);
    Sonvare::Binding::NativeLibrary absent("libSonvareAbsent.so");
    EXPECT_THROW(absent.Symbol("SonvareGetVersion"), Sonvare::Binding::NativeLibraryException);
    // The same name resolves in the real library, which shows that the throw above came from the
    // absent library and not from the symbol.
    EXPECT_NE(Sonvare::Binding::SonvareLibrary().Symbol("SonvareGetVersion"), nullptr);
}

TEST(RecursiveReaderWriterLockTest, ReadersShareRecurseAndWritersExclude) {
    RecursiveReaderWriterLock lock;
    // This thread holds two read levels until the paired exits further down; an exit too few would
    // leave the writer, and its join, waiting forever.
    lock.EnterReadLock();
    lock.EnterReadLock();
    std::atomic<bool> otherRead{false};
    std::thread reader([&] {
        lock.EnterReadLock();
        otherRead = true;
        lock.ExitReadLock();
    });
    reader.join();
    EXPECT_TRUE(otherRead.load()) << "readers share the lock";
    // Upgrading has to throw rather than block, because the writer would wait for a read hold that
    // its own thread can no longer release. Both read levels survive the refusal.
    EXPECT_THROW(lock.EnterWriteLock(), Sonvare::Util::LockRecursionException);

    std::atomic<bool> written{false};
    std::thread writer([&] {
        lock.EnterWriteLock();
        written = true;
        lock.ExitWriteLock();
    });
    // The pause gives the writer time to queue up. If it starts late, the checks still pass and
    // merely prove less.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(written.load()) << "the writer waits for the readers";
    // Waiting here would deadlock: the writer waits for this thread's holds, and this thread would
    // wait for the writer.
    lock.EnterReadLock(); // a recursive read does not wait behind the waiting writer
    lock.ExitReadLock();
    lock.ExitReadLock();
    lock.ExitReadLock();
    writer.join();
    EXPECT_TRUE(written.load());

    // The reverse nesting is allowed: a thread that owns the write lock may take it again and may
    // also read. Two write exits are needed before it is free.
    lock.EnterWriteLock();
    lock.EnterWriteLock();
    lock.EnterReadLock();
    EXPECT_TRUE(lock.IsWriteLockHeld());
    lock.ExitReadLock();
    lock.ExitWriteLock();
    lock.ExitWriteLock();
    EXPECT_FALSE(lock.IsWriteLockHeld());
    EXPECT_THROW(lock.ExitWriteLock(), Sonvare::Util::SynchronizationLockException);
}

TEST(DecibelsTest, ConversionsFollowTheirBounds) {
    struct Case {
        float decibels, minusInfinity, gain;
    };
    // Every 20 dB is a factor of ten, so -20 gives 10^(-20/20) = 0.1. At or below minusInfinity
    // the gain is exactly 0, while -150 with a floor of -200 still yields 10^-7.5.
    const Case cases[] = {{0, -100, 1},    {-20, -100, 0.1f}, {20, -100, 10},
                          {-100, -100, 0}, {-120, -100, 0},   {-150, -200, std::pow(10.0f, -7.5f)}};
    // The tolerance scales with the expected gain, plus a tiny absolute part for the zero rows. A
    // fixed 1e-5 would accept 0 for the -150 dB case, whose gain is about 3.2e-8.
    for (const auto& c : cases)
        EXPECT_NEAR(Decibels::DecibelsToGain(c.decibels, c.minusInfinity), c.gain, c.gain * 1e-5f + 1e-12f)
            << c.decibels;
    // A gain of 0 is raised to the bound, 10^(-300/20) = 1e-15; a gain above the bound is returned
    // as it is.
    EXPECT_FLOAT_EQ(Decibels::GainWithLowerBound(0.0f, -300), 1e-15f);
    EXPECT_FLOAT_EQ(Decibels::GainWithLowerBound(0.5f, -300), 0.5f);
    // The bound must lie below 0 dB, so 0 itself is refused as well.
    for (float bound : {0.0f, 3.0f}) {
        try {
            Decibels::GainWithLowerBound(1, bound);
            FAIL() << bound;
        } catch (const ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "lowerBoundDb");
        }
    }
}

TEST(KsoPlayerExtensionTest, LowPassesFollowTheirFormulas) {
    const auto c = KsoPlayerExtension::MakeLowPass(48000, 1000);
    const double n = 1 / std::tan(std::numbers::pi * 1000 / 48000);
    const double q = 0.70710677;
    const double k = 1 / (1 + n / q + n * n);
    // The order is b0, b1, b2, a0, a1, a2, scaled so that a0 is 1. Here n is about 15.26 and k
    // about 0.0039, which makes a1 about -1.815 and a2 about 0.831.
    const double expected[6] = {k, 2 * k, k, 1, 2 * k * (1 - n * n), k * (1 - n / q + n * n)};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(c[static_cast<std::size_t>(i)], static_cast<float>(expected[i])) << i;
    // A low-pass passes DC: (b0 + b1 + b2) / (a0 + a1 + a2) = 1.
    EXPECT_NEAR((c[0] + c[1] + c[2]) / (c[3] + c[4] + c[5]), 1.0, 1e-4);

    const auto first = KsoPlayerExtension::MakeFirstOrderLowPass(44100, 500);
    // The comparison below is exact, so this repeats the rounding steps: the angle is computed in
    // double and narrowed to float before the tangent. These four coefficients are not scaled; a0
    // stays m + 1.
    const float m = std::tan(static_cast<float>(std::numbers::pi * 500 / 44100));
    EXPECT_EQ(first, (std::array<float, 4>{m, m, m + 1, m - 1}));
}

TEST(KsoPlayerExtensionTest, ShelvesBoostWhereTheyShouldAndCheckTheirArguments) {
    // At DC a low shelf has its gain factor and a high shelf 1.
    const auto low = KsoPlayerExtension::MakeLowShelf(48000, 200, 0.7, 4.0f);
    EXPECT_NEAR((low[0] + low[1] + low[2]) / (low[3] + low[4] + low[5]), 4.0, 1e-3);
    const auto high = KsoPlayerExtension::MakeHighShelf(48000, 200, 0.7, 4.0f);
    EXPECT_NEAR((high[0] + high[1] + high[2]) / (high[3] + high[4] + high[5]), 1.0, 1e-3);
    // A gain factor of 0 is raised to 10^-15 before its square root: finite, not NaN.
    for (float v : KsoPlayerExtension::MakeLowShelf(48000, 200, 0.7, 0.0f))
        EXPECT_TRUE(std::isfinite(v));

    struct Case {
        double rate, cutOff, q;
        const char* param;
    };
    // The all-zero row fixes the order of the checks: the sample rate is reported first. 24001
    // lies just above half of 48000, and a cut-off of 0 is refused too.
    const Case cases[] = {{0, 100, 1, "sampleRate"},
                          {48000, 24001, 1, "cutOffFrequency"},
                          {48000, 0, 1, "cutOffFrequency"},
                          {48000, 100, 0, "Q"},
                          {0, 0, 0, "sampleRate"}};
    for (const auto& c : cases) {
        // Both shelves must refuse the same arguments under the same parameter names.
        for (bool highShelf : {false, true}) {
            try {
                if (highShelf)
                    KsoPlayerExtension::MakeHighShelf(c.rate, c.cutOff, c.q, 1);
                else
                    KsoPlayerExtension::MakeLowShelf(c.rate, c.cutOff, c.q, 1);
                FAIL() << c.param;
            } catch (const ArgumentOutOfRangeException& e) {
                EXPECT_EQ(e.ParamName(), c.param);
            }
        }
    }
}

} // namespace
} // namespace SonvareBindingTest
