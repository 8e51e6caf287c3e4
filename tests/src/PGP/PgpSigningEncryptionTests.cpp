// Signing and encryption with secret keys, checked against gpg both ways: our detached signatures
// verify with gpg --verify, our signed and encrypted messages decrypt and verify with gpg, and
// gpg's decrypt and verify through ours. Key choice by ID, pass phrases and refusals.
#include "tests/src/PGP/GpgHome.h"

#include "src/PGP/PGPUtils.h"
#include "src/PGP/PgpEncrypt.h"
#include "src/PGP/PgpExceptions.h"
#include "src/PGP/PgpSigning.h"

#include "engine/tasks/Task.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace PGP;
using PgpTesting::GpgHome;

// Drives PgpSigning, PgpEncrypt and PgpKey with keys that gpg generates in a temporary home, and
// lets each side check what the other produced. The fixture makes the keys once for the suite;
// each test then exports the rings it needs as armoured text and parses them through PgpKey. Data
// passes between the two sides as files in that home, under fixed names that later calls
// overwrite. Refusals are checked by exception type or exact message, and where a reason is
// printed to standard output, that is captured as well.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Throw-away keys made once: "alice" and "bob" (Ed25519 signing primary with a Curve25519
// encryption subkey, unprotected), "signonly" (no encryption subkey) and "locked" (like alice,
// protected by a pass phrase).
class PgpSigningEncryption : public ::testing::Test {
protected:
    // The pass phrase is state of the home and applies to the gpg calls that follow it. It is
    // still empty for the first three keys, which leaves them unprotected, and it has to stay set
    // until the subkey of "locked" is added, because gpg must unlock the primary key for that.
    // Clearing it at the end gives the tests an empty start.
    static void SetUpTestSuite() {
        gpg_ = new GpgHome;
        for (const char* name : {"alice", "bob"}) {
            gpg_->NewKey(name, "never");
            // NewKey makes a primary key that can only sign, so the encryption subkey has to be
            // added in a second step, addressed by the fingerprint of the primary.
            gpg_->Gpg("--quick-add-key " + gpg_->Fingerprint(name) + " cv25519 encr never");
        }
        gpg_->NewKey("signonly", "never");
        gpg_->SetPassphrase("correct horse");
        gpg_->NewKey("locked", "never");
        gpg_->Gpg("--quick-add-key " + gpg_->Fingerprint("locked") + " cv25519 encr never");
        gpg_->SetPassphrase("");
    }
    static void TearDownTestSuite() {
        delete gpg_;
        gpg_ = nullptr;
    }

    // names is either a list of user IDs, which gets --export-secret-keys in front, or a whole
    // option string that already contains --export-secret-subkeys and is used as it stands. It
    // goes into the shell command unchanged, so the caller does the quoting. The pass phrase
    // applies to this one export and is cleared afterwards.
    static std::string ExportSecret(const std::string& names, const std::string& passphrase = "") {
        const std::string out = gpg_->File("secret.asc");
        gpg_->SetPassphrase(passphrase);
        const bool subkeys = names.find("--export-secret-subkeys") != std::string::npos;
        gpg_->Gpg("--armor --output '" + out + "' " + (subkeys ? names : "--export-secret-keys " + names));
        gpg_->SetPassphrase("");
        return TestSupport::ReadFile(out);
    }
    static SecretKeyRing Secret(const std::string& name) {
        return PgpKey::GetPrivateKeyFromString(ExportSecret("'" + name + "@test.invalid'"));
    }
    // bob's secret encryption subkey alone (the primary key exported without its secret part).
    static std::string ExportBobsEncryptionSubkeyOnly() {
        // In the colon listing a key's fpr record follows its pub or sub record. Searching for
        // "fpr:" from the "sub:" position therefore finds the subkey's fingerprint and not the
        // primary's, which stands earlier.
        const std::string listing = gpg_->File("bob.subkeys");
        gpg_->Gpg("--with-colons --list-keys bob@test.invalid", "", listing);
        const std::string text = TestSupport::ReadFile(listing);
        const auto sub = text.find("\nsub:");
        const auto fpr = text.find("\nfpr:", sub);
        const auto end = text.find('\n', fpr + 1);
        const std::string line = text.substr(fpr + 1, end - fpr - 1);
        // The line ends in 40 hex digits and one colon, so starting 41 characters before the end
        // and taking 40 leaves the bare fingerprint.
        const std::string fingerprint = line.substr(line.size() - 41, 40);
        // The "!" tells gpg to take exactly this subkey; the single quotes keep the shell from
        // touching it.
        return ExportSecret("--export-secret-subkeys '" + fingerprint + "!'");
    }
    static KeyRing Public(const std::string& name) {
        return PgpKey::GetPublicKeyFromString(gpg_->Export(name));
    }

    static std::string WriteTemp(const std::string& name, const std::string& bytes) {
        const std::string path = gpg_->File(name);
        TestSupport::WriteFile(path, bytes);
        return path;
    }
    // gpg decrypts the file; returns the plain text and leaves gpg's status lines in status.
    static std::string GpgDecrypt(const std::string& file, std::string& status) {
        // Both files are reused by every call, which works because Gpg passes --yes and so may
        // overwrite them. A non-zero exit of gpg is recorded as a test failure inside Gpg.
        const std::string out = gpg_->File("plain.out"), statusFile = gpg_->File("status.out");
        gpg_->Gpg("--status-file '" + statusFile + "' --output '" + out + "' --decrypt '" + file + "'");
        status = TestSupport::ReadFile(statusFile);
        return TestSupport::ReadFile(out);
    }

    static std::string Payload(std::size_t size) {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated. The cast
        // keeps the low eight bits of each number.
        std::mt19937 random(7);
        std::string payload(size, '\0');
        for (char& c : payload)
            c = static_cast<char>(random());
        return payload;
    }

    // Shared by all tests of the suite, from SetUpTestSuite to TearDownTestSuite; deleting it also
    // stops the gpg agent of that home.
    static GpgHome* gpg_;
};

GpgHome* PgpSigningEncryption::gpg_ = nullptr;

TEST_F(PgpSigningEncryption, OurDetachedSignatureVerifiesWithGpg) {
    const auto alice = Secret("alice");
    const std::string data = "chart bytes\n";
    const auto signature = PgpSigning::Sign(Bytes(data), *alice, "");
    EXPECT_NE(Text(signature).find("-----BEGIN PGP SIGNATURE-----"), std::string::npos);
    // gpg needs the data and its detached signature as two files, and --verify takes the signature
    // first.
    const std::string file = WriteTemp("signed.txt", data);
    const std::string sig = WriteTemp("signed.txt.asc", Text(signature));
    const std::string statusFile = gpg_->File("verify.status");
    gpg_->Gpg("--status-file '" + statusFile + "' --verify '" + sig + "' '" + file + "'");
    const std::string status = TestSupport::ReadFile(statusFile);
    EXPECT_NE(status.find("GOODSIG"), std::string::npos) << status;
    // VALIDSIG ... <sig class> <hash algo 10 = SHA-512> 00 <fingerprint>
    EXPECT_NE(status.find(" 4 0 22 10 00 "), std::string::npos)
        << "EdDSA, SHA-512, binary document: " << status;
    // And through our own verification.
    EXPECT_TRUE(PgpSigning::VerifySignature(Bytes(data), signature, *Public("alice"), nullptr));
    // The same signature over other bytes must fail, which shows that the acceptance above depends
    // on the data.
    EXPECT_FALSE(PgpSigning::VerifySignature(Bytes("changed"), signature, *Public("alice"), nullptr));
}

TEST_F(PgpSigningEncryption, FindSecretKeyByBlankFullShortAndDecimalIds) {
    // The order of the two exports matters: bob's block comes first and becomes ring 0, alice's
    // becomes ring 1. A search that simply took the first key would end at bob's encryption
    // subkey.
    const auto keys = PgpKey::GetPrivateKeyFromString(ExportBobsEncryptionSubkeyOnly() +
                                                      ExportSecret("alice@test.invalid"));
    // One key from bob plus alice's primary and subkey make three; bob's primary came without its
    // secret part and is not counted.
    ASSERT_EQ(keys->Keys().size(), 3u);
    const auto& bobsSubkey = keys->Keys()[0];
    ASSERT_TRUE(bobsSubkey.IsEncryptionKey && !bobsSubkey.IsSigningKey && !bobsSubkey.IsMasterKey)
        << "the first ring holds only an encryption key";
    // Both pointers lead into the list held by keys, so keys has to outlive them.
    const PgpSecretKey* alicePrimary = nullptr;
    const PgpSecretKey* aliceSub = nullptr;
    for (const auto& key : keys->Keys()) {
        if (key.Ring == 1 && key.IsMasterKey)
            alicePrimary = &key;
        if (key.Ring == 1 && !key.IsMasterKey)
            aliceSub = &key;
    }
    ASSERT_TRUE(alicePrimary && aliceSub);
    // A key ID has 16 hex digits; dropping the first eight leaves the short form, its low 32 bits.
    // Lower case is used to show that the search ignores letter case.
    std::string shortLower = alicePrimary->KeyId.substr(8);
    for (char& c : shortLower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The same 64-bit number written in base ten: an ID of 00000000000000FF would become "255".
    const std::string decimal = std::to_string(std::stoull(alicePrimary->KeyId, nullptr, 16));

    struct Case {
        std::string id;
        const PgpSecretKey* expected;
    };
    // A blank ID means the first key that can sign, so bob's subkey is passed over. Spaces around
    // an ID are ignored. An explicit ID returns the key it names even if that key cannot sign, as
    // with alice's subkey; refusing it is left to the signing call.
    for (const auto& [id, expected] : std::vector<Case>{{"", alicePrimary},
                                                        {"   ", alicePrimary},
                                                        {alicePrimary->KeyId, alicePrimary},
                                                        {" " + aliceSub->KeyId + " ", aliceSub},
                                                        {shortLower, alicePrimary},
                                                        {decimal, alicePrimary}})
        EXPECT_EQ(PgpKey::FindSecretKey(*keys, id).Fingerprint, expected->Fingerprint) << "'" << id << "'";

    struct Failure {
        std::string id;
        std::string message;
    };
    // "xz" cannot be read as an ID at all, while "ABCDEF12" is a well-formed short ID that no key
    // here has, so the two get different messages.
    for (const auto& [id, message] : std::vector<Failure>{
             {"xz", "invalid keyId 'xz'"}, {"ABCDEF12", "secret key with id 'ABCDEF12' not found"}}) {
        try {
            (void)PgpKey::FindSecretKey(*keys, id);
            ADD_FAILURE() << id;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // With no signing key in the input, a blank ID has nothing to choose and throws instead of
    // falling back to the encryption key.
    const auto encryptionOnly = PgpKey::GetPrivateKeyFromString(ExportBobsEncryptionSubkeyOnly());
    EXPECT_THROW((void)PgpKey::FindSecretKey(*encryptionOnly, ""), ArgumentException);
}

TEST_F(PgpSigningEncryption, SigningWithAnEncryptionSubkeyIsRefused) {
    const auto alice = Secret("alice");
    // The subkey follows the primary in the ring, so the last key is the encryption subkey; the
    // assertion confirms that before the test relies on it.
    const auto& sub = alice->Keys().back();
    ASSERT_TRUE(sub.IsEncryptionKey && !sub.IsSigningKey);
    // Sign prints the reason as well as throwing it, so the output is captured around the call and
    // checked after the catch.
    testing::internal::CaptureStdout();
    try {
        (void)PgpSigning::Sign(Bytes("x"), *alice, sub.KeyId);
        ADD_FAILURE();
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "selected secret key is not a signing key");
    }
    EXPECT_NE(
        testing::internal::GetCapturedStdout().find("sign failed: selected secret key is not a signing key"),
        std::string::npos);
    // Signing inside an encrypted message goes by the same rule: the sender's key ID names a key
    // that cannot sign, although bob is a valid recipient.
    EXPECT_THROW((void)PgpEncrypt::EncryptAndSign("f", Bytes("x"), *alice, sub.KeyId, *Public("bob")),
                 Engine::InvalidOperationException);
}

TEST_F(PgpSigningEncryption, OurSignedEncryptedMessageDecryptsAndVerifiesWithGpg) {
    const std::string data = Payload(40000);
    const auto message =
        PgpEncrypt::EncryptAndSign("payload.bin", Bytes(data), *Secret("alice"), "", *Public("bob"));
    ASSERT_FALSE(message.empty());
    // The first byte of an OpenPGP packet has its top bit set. Armour would begin with '-', which
    // is 0x2D, and 0x2D & 0x80 is 0.
    EXPECT_NE(message[0] & 0x80, 0) << "binary OpenPGP, not armour";
    std::string status;
    const std::string plain = GpgDecrypt(WriteTemp("to-bob.pgp", Text(message)), status);
    EXPECT_EQ(plain, data);
    // In the PLAINTEXT line the format is given as a hex character code: 62 is 'b', literal data
    // marked as binary. The file name handed to EncryptAndSign has to come back as well.
    for (const char* line :
         {"DECRYPTION_OKAY", "GOODSIG", "PLAINTEXT 62 ", "payload.bin", "BEGIN_DECRYPTION"})
        EXPECT_NE(status.find(line), std::string::npos) << line << "\n" << status;
    EXPECT_NE(status.find("DECRYPTION_INFO 2 9"), std::string::npos) << "MDC with AES-256: " << status;
    // And through ours, with bob's secret key.
    EXPECT_EQ(Text(PgpEncrypt::DecryptAndVerify(message, *Secret("bob"), *Public("alice"), nullptr)), data);
}

TEST_F(PgpSigningEncryption, AMessageMadeByGpgDecryptsAndVerifiesThroughOurs) {
    const std::string data = "gpg made this\n";
    const std::string file = WriteTemp("from-bob.txt", data);
    const std::string out = gpg_->File("from-bob.pgp");
    // --trust-model always skips gpg's trust check of the recipient key, which could otherwise
    // stop an encryption in batch mode.
    gpg_->Gpg("--trust-model always --local-user bob@test.invalid --recipient alice@test.invalid --output '" +
              out + "' --sign --encrypt '" + file + "'");
    const std::string message = TestSupport::ReadFile(out);
    EXPECT_EQ(Text(PgpEncrypt::DecryptAndVerify(Bytes(message), *Secret("alice"), *Public("bob"), nullptr)),
              data);

    // Signed by bob but bob is not among the sender keys given.
    testing::internal::CaptureStdout();
    // Alice can decrypt this message, so the failure comes from the signature step. The exception
    // carries only the general text; the precise reason is printed.
    try {
        (void)PgpEncrypt::DecryptAndVerify(Bytes(message), *Secret("alice"), *Public("signonly"), nullptr);
        ADD_FAILURE();
    } catch (const PgpCredentialException& e) {
        EXPECT_STREQ(e.what(), "signature verification failed");
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("verification failed: no public key matched"),
              std::string::npos);
    // Not for bob's own key: no matching secret key.
    EXPECT_THROW((void)PgpEncrypt::DecryptAndVerify(Bytes(message), *Secret("bob"), *Public("bob"), nullptr),
                 PgpCredentialException);
}

TEST_F(PgpSigningEncryption, MessagesWithoutEncryptionOrSignatureAreRefused) {
    const std::string file = WriteTemp("plain.txt", "just signed\n");
    const std::string signedOnly = gpg_->File("signed-only.pgp"),
                      encryptedOnly = gpg_->File("encrypted-only.pgp");
    // Each file lacks one layer. The first has bob's valid signature but nothing to decrypt, and
    // the second decrypts with alice's key but holds no signature. Both must be refused, since a
    // message counts only when it is encrypted and signed.
    gpg_->Gpg("--local-user bob@test.invalid --output '" + signedOnly + "' --sign '" + file + "'");
    gpg_->Gpg("--trust-model always --recipient alice@test.invalid --output '" + encryptedOnly +
              "' --encrypt '" + file + "'");
    struct Case {
        std::string path;
        std::string message;
    };
    for (const auto& [path, message] : std::vector<Case>{{signedOnly, "encrypted data not found"},
                                                         {encryptedOnly, "no signature found to verify"}}) {
        try {
            (void)PgpEncrypt::DecryptAndVerify(Bytes(TestSupport::ReadFile(path)), *Secret("alice"),
                                               *Public("bob"), nullptr);
            ADD_FAILURE() << message;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST_F(PgpSigningEncryption, RecipientsWithoutAnEncryptionKeyAreRefused) {
    // Alice's key can sign, so the refusal has to come from the recipient ring, whose only key is
    // for signing.
    try {
        (void)PgpEncrypt::EncryptAndSign("f", Bytes("x"), *Secret("alice"), "", *Public("signonly"));
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "no encryption key found in recipientKeys");
    }
}

TEST_F(PgpSigningEncryption, TheSenderCanDecryptWhatItEncryptedForItselfToo) {
    const auto alice = Secret("alice");
    const std::string data = "for bob and me";
    // The sender's own encryption key joins the recipients, so one message opens with either
    // secret key. Alice signed it, hence her public key is the one to verify with in both cases.
    const auto message =
        PGPUtils::EncryptWithMyselfRecipientAndSign("n", Bytes(data), *alice, "", *Public("bob"));
    EXPECT_EQ(Text(PGPUtils::DecryptAndVerify(message, *alice, *Public("alice"), nullptr)), data);
    EXPECT_EQ(Text(PGPUtils::DecryptAndVerify(message, *Secret("bob"), *Public("alice"), nullptr)), data);
    // Without the sender added, alice cannot read it.
    const auto forBob = PgpEncrypt::EncryptAndSign("n", Bytes(data), *alice, "", *Public("bob"));
    // The contrast to the call above: having signed the message does not let alice decrypt it.
    EXPECT_THROW((void)PgpEncrypt::DecryptAndVerify(forBob, *alice, *Public("alice"), nullptr),
                 PgpCredentialException);
}

TEST_F(PgpSigningEncryption, AProtectedKeyNeedsItsPassPhrase) {
    // The pass phrase given here lets gpg carry out the export. The exported key remains
    // protected, so each later use has to supply the phrase again.
    const auto locked = PgpKey::GetPrivateKeyFromString(ExportSecret("locked@test.invalid", "correct horse"));
    ASSERT_TRUE(locked->Keys().front().IsProtected);
    const std::string data = "locked data";
    testing::internal::CaptureStdout();
    // A missing and a wrong pass phrase are both refused; only the throw is checked, not its type.
    EXPECT_ANY_THROW((void)PgpSigning::Sign(Bytes(data), *locked, ""));
    EXPECT_ANY_THROW((void)PgpSigning::Sign(Bytes(data), *locked, "", "wrong"));
    // Ends the capture and drops the text, so that output goes to the console again.
    testing::internal::GetCapturedStdout();
    const auto signature = PgpSigning::Sign(Bytes(data), *locked, "", "correct horse");
    EXPECT_TRUE(PgpSigning::VerifySignature(Bytes(data), signature, *Public("locked"), nullptr));

    // Encrypting to the locked key needs only its public half and therefore no pass phrase;
    // decrypting does.
    const auto message =
        PgpEncrypt::EncryptAndSign("n", Bytes(data), *Secret("alice"), "", *Public("locked"));
    EXPECT_EQ(
        Text(PgpEncrypt::DecryptAndVerify(message, *locked, *Public("alice"), nullptr, "correct horse")),
        data);
    testing::internal::CaptureStdout();
    EXPECT_ANY_THROW((void)PgpEncrypt::DecryptAndVerify(message, *locked, *Public("alice"), nullptr, ""));
    testing::internal::GetCapturedStdout();
}

TEST_F(PgpSigningEncryption, AKeyInputWithoutSecretKeysIsRefused) {
    // This input is a well-formed key block, so it is refused for holding public keys only.
    EXPECT_THROW((void)PgpKey::GetPrivateKeyFromString(gpg_->Export("alice")), PgpException);
    std::istringstream stream(ExportSecret("alice@test.invalid"));
    // The stream overload yields the same ring: alice's primary and her subkey.
    EXPECT_EQ(PgpKey::GetPrivateKeyFromString(stream)->Keys().size(), 2u);
}

} // namespace
