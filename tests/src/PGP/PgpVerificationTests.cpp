// Detached signatures made by gpg checked by ours: good signatures armoured and binary, changed
// files, wrong, expired and uncertified keys, several signature lists, damaged input, signed files
// and the built-in keys.
#include "tests/src/PGP/GpgHome.h"

#include "src/PGP/PGPUtils.h"
#include "src/PGP/PgpExceptions.h"
#include "src/PGP/PgpFile.h"
#include "src/PGP/PgpSigning.h"

#include "engine/core/Application.h"
#include "engine/tasks/Tasks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <thread>

namespace {

using namespace PGP;
using PgpTesting::GpgHome;

// Checks PgpSigning, PgpKey, PgpFile and PGPUtils against keys and detached signatures that gpg
// makes in a temporary home. The fixture creates the keys and one data file for the suite; tests
// export a ring, sign the file and pass both to Verify, which returns the verdict together with
// the printed text, because a refusal is reported as false plus a printed reason. Reading signed
// files or archive entries rests on such a verdict but throws when it is bad. The tests of expiry
// arithmetic, unusable key text and the built-in keys need no gpg home.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Keys made once for the whole suite: a signer, a stranger, a key that expired in 2020, a parent
// with a child it certified, a child with two user IDs it certified, and a child certified by the
// stranger only.
class PgpVerification : public ::testing::Test {
protected:
    // The order counts: both keys must exist before one certifies the other, and a certification
    // becomes part of the target's public key, so only exports made afterwards carry it.
    static void SetUpTestSuite() {
        gpg_ = new GpgHome;
        gpg_->NewKey("signer");
        gpg_->NewKey("stranger");
        // Created under a faked clock with one day of validity, so it has long expired by the real
        // clock but can still sign when gpg is given a time on that day.
        gpg_->NewKey("expired", "1d", "20200101T000000");
        gpg_->NewKey("parent");
        gpg_->NewKey("child");
        gpg_->Certify("parent", "child");
        gpg_->NewKey("twin");
        // Added before the parent certifies, so that the certification covers both user IDs.
        gpg_->Gpg("--quick-add-uid " + gpg_->Fingerprint("twin") + " 'Twin Second <twin2@test.invalid>'");
        gpg_->Certify("parent", "twin");
        gpg_->NewKey("orphan");
        gpg_->Certify("stranger", "orphan");
        data_ = gpg_->File("data.bin");
        // The space after \x02 ends the escape; a hex digit in its place would be read as part of
        // the number.
        TestSupport::WriteFile(data_, "chart bytes \x01\x02 and more");
    }
    static void TearDownTestSuite() {
        delete gpg_;
        gpg_ = nullptr;
    }
    // Exports anew on each call, so the ring shows whatever gpg has changed in the key since the
    // last one.
    static KeyRing Key(const std::string& name) { return PgpKey::GetPublicKeyFromString(gpg_->Export(name)); }
    static std::string Data() { return TestSupport::ReadFile(data_); }

    // Verifies, returning what was printed as well.
    static std::pair<bool, std::string> Verify(const std::string& data, const std::string& signature,
                                               const PgpPublicKeyRingBundle& keys,
                                               const PgpPublicKeyRingBundle* parents = nullptr) {
        ::testing::internal::CaptureStdout();
        // A null parents asks for no certification; the signature then only has to match a key in
        // keys.
        const bool ok = PgpSigning::VerifySignature(Bytes(data), Bytes(signature), keys, parents);
        return {ok, ::testing::internal::GetCapturedStdout()};
    }

    static GpgHome* gpg_;
    // The path of the data file, not its contents. Sign puts its result beside it as data.bin.asc
    // or data.bin.sig and overwrites an earlier one.
    static std::string data_;
};

GpgHome* PgpVerification::gpg_ = nullptr;
std::string PgpVerification::data_;

TEST_F(PgpVerification, AcceptsArmouredAndBinarySignaturesOfTheSigner) {
    const auto signer = Key("signer");
    for (bool armour : {true, false}) {
        const auto [ok, printed] = Verify(Data(), gpg_->Sign("signer", data_, armour), *signer);
        EXPECT_TRUE(ok) << (armour ? "armoured" : "binary") << printed;
        // Success prints nothing; output belongs to refusals.
        EXPECT_EQ(printed, "");
    }
}

TEST_F(PgpVerification, RefusesAChangedFileAWrongKeyAndAnExpiredKey) {
    const std::string signature = gpg_->Sign("signer", data_, true);
    // One added byte is enough to break the signature, although the key is the right one.
    auto [changed, changedOut] = Verify(Data() + "!", signature, *Key("signer"));
    EXPECT_FALSE(changed);

    auto [wrong, wrongOut] = Verify(Data(), signature, *Key("stranger"));
    EXPECT_FALSE(wrong);
    // The file and signature are intact here, so the printed reason must point at the missing key.
    EXPECT_NE(wrongOut.find("verification failed: no public key matched"), std::string::npos) << wrongOut;

    // Signed one hour after the key was made, well within its single day. It is refused all the
    // same, because expiry is judged at the time of verification and not at the time of signing.
    const std::string old = gpg_->Sign("expired", data_, true, "20200101T010000");
    const auto expired = Key("expired");
    ASSERT_TRUE(PgpKey::IsAnyKeyExpired(*expired));
    auto [late, lateOut] = Verify(Data(), old, *expired);
    EXPECT_FALSE(late);
    EXPECT_NE(lateOut.find("verification failed: signing public key expired"), std::string::npos) << lateOut;
}

TEST_F(PgpVerification, ALaterSignatureListCanStillVerify) {
    const auto signer = Key("signer");
    const std::string other = gpg_->File("other.bin");
    TestSupport::WriteFile(other, "other bytes");
    // A proper signature by the right key, but over another file, so it reads without error and
    // fails only against Data().
    const std::string wrongList = gpg_->Sign("signer", other, true);
    const std::string goodList = gpg_->Sign("signer", data_, true);
    // Two armour blocks back to back: the failure of the first must not end the search.
    EXPECT_TRUE(Verify(Data(), wrongList + goodList, *signer).first);
    // A key block between two signatures ends the first list.
    const std::string twoLists = wrongList + gpg_->Export("stranger") + goodList;
    const auto lists = PgpSigning::GetSignatureFromStream(Bytes(twoLists));
    ASSERT_EQ(lists.size(), 2u);
    // The key block only separates the lists; it is not counted as a signature. Checked one by
    // one, the first list fails and the second verifies.
    EXPECT_EQ(lists[0].Count, 1u);
    EXPECT_FALSE(PgpSigning::VerifySignature(Bytes(Data()), lists[0], *signer, nullptr));
    EXPECT_TRUE(PgpSigning::VerifySignature(Bytes(Data()), lists[1], *signer, nullptr));
    EXPECT_TRUE(Verify(Data(), twoLists, *signer).first);
    // Binary lists one after another.
    const std::string binaryWrong = gpg_->Sign("signer", other, false);
    const std::string binaryGood = gpg_->Sign("signer", data_, false);
    EXPECT_TRUE(Verify(Data(), binaryWrong + binaryGood, *signer).first);
    // The wrong signature alone fails, so the successes above come from the good one.
    EXPECT_FALSE(Verify(Data(), wrongList, *signer).first);
}

TEST_F(PgpVerification, DamagedOrEmptySignaturesAreFalseWithoutThrowing) {
    const auto signer = Key("signer");
    std::string damaged = gpg_->Sign("signer", data_, true);
    // '!' is not in the base64 alphabet, so eight of them in the middle spoil the armoured body
    // while its header and footer stay whole.
    damaged.replace(damaged.size() / 2, 8, "!!!!!!!!");
    // Four kinds of bad input: a spoiled body, text without armour, nothing at all, and a block
    // that breaks off without an end line. Each must give false and a printed reason; an exception
    // would fail the test.
    for (const std::string& bad : {damaged, std::string("not a signature"), std::string(),
                                   std::string("-----BEGIN PGP SIGNATURE-----\n\nAAAA\n")}) {
        const auto [ok, printed] = Verify(Data(), bad, *signer);
        EXPECT_FALSE(ok);
        EXPECT_NE(printed.find("verification failed: "), std::string::npos) << printed;
    }
}

TEST_F(PgpVerification, CertifiedSignersMustCarryTheParentsCertification) {
    const auto parent = Key("parent");
    const std::string signedByChild = gpg_->Sign("child", data_, true);
    // The ring in keys must hold the signer, here the child; the parent ring is used only to check
    // who certified it.
    EXPECT_TRUE(Verify(Data(), signedByChild, *Key("child"), parent.get()).first);

    // The parent did certify this key, but it has two user IDs, and the trust check rejects that
    // as invalid data. VerifySignature turns the exception into false and prints its text.
    const auto [twin, twinOut] = Verify(Data(), gpg_->Sign("twin", data_, true), *Key("twin"), parent.get());
    EXPECT_FALSE(twin);
    EXPECT_NE(twinOut.find("invalid data"), std::string::npos) << twinOut;

    // The signature itself matches; what is missing is the parent's certification, since only the
    // stranger certified this key.
    const auto [orphan, orphanOut] =
        Verify(Data(), gpg_->Sign("orphan", data_, true), *Key("orphan"), parent.get());
    EXPECT_FALSE(orphan);
    EXPECT_NE(orphanOut.find("verification failed: signature not trusted"), std::string::npos) << orphanOut;

    const auto child = Key("child");
    // Called directly, the check has three outcomes: true when certified, false when the parent's
    // certification is absent, and an exception for a key that is expired or has unfit user IDs.
    EXPECT_TRUE(PgpKey::VerifyPublicKeyTrustStatue(child->Keys().front(), *parent));
    EXPECT_FALSE(PgpKey::VerifyPublicKeyTrustStatue(child->Keys().front(), *Key("stranger")));
    EXPECT_THROW(PgpKey::VerifyPublicKeyTrustStatue(Key("twin")->Keys().front(), *parent),
                 InvalidDataException);
    try {
        PgpKey::VerifyPublicKeyTrustStatue(Key("expired")->Keys().front(), *parent);
        FAIL();
    } catch (const PgpCredentialException& e) {
        EXPECT_STREQ(e.what(), "signing public key expired");
    }
}

TEST_F(PgpVerification, SignedFilesAreReadOnlyWithAValidSignature) {
    const auto signer = Key("signer");
    // Called for its side effect: it leaves data.bin.asc beside the data, where ReadAllBytesNow
    // finds it.
    gpg_->Sign("signer", data_, true);
    EXPECT_EQ(PgpFile::ReadAllBytesNow(data_, *signer).size(), Data().size());

    const std::string tampered = gpg_->File("tampered.bin");
    TestSupport::WriteFile(tampered, Data() + "x");
    // A genuine signature copied beside changed data, so both files exist and only the
    // verification can fail.
    TestSupport::WriteFile(tampered + ".asc", TestSupport::ReadFile(data_ + ".asc"));
    ::testing::internal::CaptureStdout();
    try {
        PgpFile::ReadAllBytesNow(tampered, *signer);
        FAIL();
    } catch (const InvalidDataException& e) {
        EXPECT_EQ(std::string(e.what()), "Signature verification failed for file: " + tampered);
    }
    ::testing::internal::GetCapturedStdout();
    // A file that does not exist gives a file system error, so callers can tell it from a bad
    // signature.
    EXPECT_THROW(PgpFile::ReadAllBytesNow(gpg_->File("absent.bin"), *signer),
                 std::filesystem::filesystem_error);

    // The asynchronous read returns an engine task, so the application and its scheduler are set
    // up first, and the loop below steps the application until the task ends.
    Engine::Application::Initialize(Engine::ApplicationOptions{.VirtualClock = true});
    Engine::TaskScheduler::Install();
    auto task = PgpFile::ReadAllBytes(data_, signer);
    // The application runs on a virtual clock, so the limit is taken from the real steady clock; a
    // task that never completes ends the loop after ten seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
        Engine::Application::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const auto bytes = task.GetResult();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Data());
    Engine::Application::Shutdown();
}

TEST_F(PgpVerification, SignedArchiveEntriesAreReadOnlyWithAValidSignature) {
    const auto signer = Key("signer");
    // "meta.asc" holds a binary signature in spite of its name, since the format is recognised
    // from the content. "lonely" has no signature entry, and "bad" carries a signature made for
    // the data without the added "?".
    std::map<std::string, std::string> entries = {{"meta", Data()},
                                                  {"meta.asc", gpg_->Sign("signer", data_, false)},
                                                  {"lonely", Data()},
                                                  {"bad", Data() + "?"},
                                                  {"bad.asc", gpg_->Sign("signer", data_, true)}};
    const PgpFile::ArchiveEntryReader archive =
        [&](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
        // An absent entry is reported as nullopt and not as an empty one; the reader under test
        // turns that into its own exception.
        auto it = entries.find(path);
        if (it == entries.end())
            return std::nullopt;
        return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
    };
    const auto bytes = PgpFile::ReadAllBytesNow(archive, "meta", *signer);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Data());
    EXPECT_THROW(PgpFile::ReadAllBytesNow(archive, "missing", *signer), std::filesystem::filesystem_error);
    // A missing signature entry counts like a missing file: "lonely" throws the same type as
    // "missing", and its data is not returned.
    EXPECT_THROW(PgpFile::ReadAllBytesNow(archive, "lonely", *signer), std::filesystem::filesystem_error);
    ::testing::internal::CaptureStdout();
    try {
        PgpFile::ReadAllBytesNow(archive, "bad", *signer);
        FAIL();
    } catch (const InvalidDataException& e) {
        EXPECT_STREQ(e.what(), "Signature verification failed for file: bad");
    }
    ::testing::internal::GetCapturedStdout();
}

TEST_F(PgpVerification, AnExpiredSubkeyAloneCountsAsExpired) {
    // Made in 2020: a primary key valid for ten years, and a subkey valid for one day.
    gpg_->NewKey("fading", "10y", "20200101T000000");
    const auto fresh = Key("fading");
    EXPECT_FALSE(PgpKey::IsAnyKeyExpired(*fresh));
    const std::string fingerprint = fresh->Keys().front().Fingerprint();
    // Dated one minute after the primary key, so the subkey is not older than the key it belongs
    // to. Its one day of validity ended in January 2020.
    gpg_->Gpg("--quick-add-key " + fingerprint + " cv25519 encr 1d", "20200101T000100");
    // Exported again, because the ring parsed earlier does not hold the new subkey.
    const auto withSubkey = Key("fading");
    ASSERT_EQ(withSubkey->Keys().size(), 2u);
    EXPECT_FALSE(PgpKey::IsPublicKeyExpired(withSubkey->Keys()[0]));
    EXPECT_TRUE(PgpKey::IsPublicKeyExpired(withSubkey->Keys()[1]));
    // One expired key is enough for the whole ring to count as expired, even with a valid primary.
    EXPECT_TRUE(PgpKey::IsAnyKeyExpired(*withSubkey));
}

TEST(PgpKeyExpiry, FollowsTheValidityRuleToTheSecond) {
    // The time is passed in, so the result does not depend on the real clock. A key is expired
    // when its validity is not zero and creation plus validity lies before now: now - 100 + 99 is
    // now - 1, thus expired, while now - 100 + 100 equals now and still counts as valid.
    const std::int64_t now = 1'800'000'000;
    const struct {
        std::int64_t creation, validity;
        bool expired;
    } cases[] = {
        {0, 0, false},           // never expires, whatever its age
        {now - 100, 99, true},   // expired one second ago
        {now - 100, 100, false}, // expires now: not yet
        {now - 100, 101, false}, {now, 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PgpKey::IsExpired(c.creation, c.validity, now), c.expired)
            << c.creation << "+" << c.validity;
}

// 50,000 armour blocks once took 46 s and 1.77 GB in librnp, 20,000 copies of one signature
// 18.8 s and 668 MB; inputs past a few blocks or packets, or past their size, are refused before
// librnp reads them, while a key and a signature of ordinary size still work.
TEST_F(PgpVerification, OversizedKeyAndSignatureInputsAreRefusedBeforeTheyAreRead) {
    const std::string key = gpg_->Export("signer");
    const std::string signature = gpg_->Sign("signer", data_, true);
    const std::string binary = gpg_->Sign("signer", data_, false);
    // Taken after the first gpg calls, so the limit at the end covers mainly the building and
    // refusing of the large inputs.
    const auto start = std::chrono::steady_clock::now();

    std::string manyKeys;
    for (int i = 0; i < 50000; ++i)
        manyKeys += key;
    EXPECT_THROW(PgpKey::GetPublicKeyFromString(manyKeys), PgpException);
    // One block past the limit of eight, to test the edge itself; the pair of keys below shows
    // that several blocks are still accepted.
    std::string nineKeys;
    for (int i = 0; i < 9; ++i)
        nineKeys += key;
    EXPECT_THROW(PgpKey::GetPublicKeyFromString(nineKeys), PgpException) << "more than eight blocks";
    EXPECT_NO_THROW(PgpKey::GetPublicKeyFromString(key + key));

    const auto signer = Key("signer");
    std::string manySignatures;
    for (int i = 0; i < 20000; ++i)
        manySignatures += binary;
    // Verification reports the refused input as false, whereas GetSignatureFromStream, called
    // directly below, throws for it.
    EXPECT_FALSE(Verify(Data(), manySignatures, *signer).first);
    std::string seventeen;
    // Seventeen packets are one more than the 16 allowed.
    for (int i = 0; i < 17; ++i)
        seventeen += binary;
    EXPECT_THROW(PgpSigning::GetSignatureFromStream(Bytes(seventeen)), PgpException) << "more than 16 packets";
    // Repeating a signature is no reason for refusal as long as the count stays within the limit.
    EXPECT_TRUE(Verify(Data(), binary + binary, *signer).first);
    EXPECT_TRUE(Verify(Data(), signature, *signer).first);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(PgpKeyReading, RefusesInputWithoutAPublicKey) {
    // Text without a key block and empty input are both errors; neither yields an empty ring.
    EXPECT_THROW(PgpKey::GetPublicKeyFromString("no key here"), PgpException);
    EXPECT_THROW(PgpKey::GetPublicKeyFromString(""), PgpException);
}

TEST(BuiltInKeys, TheMainKeyParsesAndItsRealExpiryIsRead) {
    const auto& main = PGPUtils::OstruneKey();
    ASSERT_EQ(main->Keys().size(), 2u);
    const auto& primary = main->Keys()[0];
    EXPECT_TRUE(primary.IsMasterKey());
    ASSERT_EQ(primary.UserIds().size(), 1u);
    EXPECT_EQ(primary.UserIds()[0], "Orvane Release Signing <release@orvane.invalid>");
    EXPECT_FALSE(main->Keys()[1].IsMasterKey());
    // Four years come to 126,144,000 seconds, which still fits a 32-bit int.
    EXPECT_GT(primary.ValidSeconds(), 4 * 365 * 86400);
    const auto expiresAt = PGPUtils::OstruneKeyExpiresAt();
    ASSERT_TRUE(expiresAt.has_value());
    // The key stores its validity as a span from its creation, so the moment of expiry is the sum
    // of the two.
    EXPECT_EQ(*expiresAt, primary.CreationTime() + primary.ValidSeconds());
    // 2031-12-27, five years after the keys were made.
    EXPECT_EQ(*expiresAt / 86400, 22640);
    EXPECT_FALSE(PGPUtils::IsOstruneKeyExpired());
    // Both calls give the same object, so the key is not parsed anew each time.
    EXPECT_EQ(PGPUtils::OstruneKey().get(), main.get());
}

TEST(BuiltInKeys, TheAudioKeyIsCertifiedByTheMainKey) {
    const auto& audio = PGPUtils::OstruneAudioKey();
    ASSERT_FALSE(audio->Keys().empty());
    // Tests the certification on the primary key, the first in its ring, with the same check that
    // signers with a parent go through.
    EXPECT_TRUE(PgpKey::VerifyPublicKeyTrustStatue(audio->Keys().front(), *PGPUtils::OstruneKey()));
    // A signature claimed by a key the main key does not hold is refused.
    ::testing::internal::CaptureStdout();
    // Neither overload takes a key ring. Unreadable signature text gives false from both the byte
    // and the stream form, with a printed reason and no exception.
    EXPECT_FALSE(PGPUtils::VerifySignature(Bytes("data"), Bytes("garbage")));
    std::istringstream stream("garbage");
    EXPECT_FALSE(PGPUtils::VerifySignature(Bytes("data"), stream));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("verification failed: "), std::string::npos);
}

} // namespace
