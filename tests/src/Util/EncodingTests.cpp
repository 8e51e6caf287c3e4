// Digests, URL-safe Base64 and the little-endian stream writers and readers.
#include "src/Util/Base64UrlUtils.h"
#include "src/Util/Hashing.h"
#include "src/Util/StreamExtension.h"

#include "src/Common/Util/FormatException.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace std::string_literals;
using Util::Base64UrlUtils;
using Util::Sha1Utils;
using Util::Sha256Utils;
using Util::StreamExtension;

constexpr const char* EmptySha1 = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
constexpr const char* AbcSha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(Digests, AreLowerCaseHexOfTheStandardAlgorithms) {
    EXPECT_EQ(Sha1Utils::ComputeSHA1(std::string_view{}), EmptySha1);
    EXPECT_EQ(Sha1Utils::ComputeSHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha256Utils::ComputeSHA256("abc"), AbcSha256);
    EXPECT_EQ(Sha256Utils::ComputeSHA256(std::string_view{}),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Digests, CompareExactlySoUpperCaseNeverMatches) {
    EXPECT_TRUE(Sha1Utils::VerifyBytesSha1({}, EmptySha1));
    EXPECT_FALSE(Sha1Utils::VerifyBytesSha1({}, "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"));
    const std::string abc = "abc";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size());
    EXPECT_TRUE(Sha256Utils::VerifyBytesSha256(bytes, AbcSha256));
    EXPECT_FALSE(Sha256Utils::VerifyBytesSha256(bytes, std::string(AbcSha256).substr(1)));
}

TEST(Digests, OfStreamsStartAtTheCurrentPositionAndFilesAreReadWhole) {
    std::istringstream stream("xxabc");
    stream.seekg(2);
    EXPECT_EQ(Sha256Utils::ComputeSHA256(stream), AbcSha256);

    TestSupport::TempFolder folder("util-digest");
    const std::string file = folder / "big.bin";
    std::string big(100000, 'q');
    TestSupport::WriteFile(file, big);
    EXPECT_TRUE(Sha1Utils::VerifyFileSha1(file, Sha1Utils::ComputeSHA1(big)));
    EXPECT_TRUE(Sha256Utils::VerifyFileSha256(file, Sha256Utils::ComputeSHA256(big)));
    auto task = Sha256Utils::VerifyFileSha256Async(file, Sha256Utils::ComputeSHA256(big));
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.GetResult());
    EXPECT_THROW(Sha1Utils::VerifyFileSha1(folder / "missing", EmptySha1), std::filesystem::filesystem_error);
}

TEST(Base64Url, UsesTheUrlAlphabetWithoutPadding) {
    EXPECT_EQ(Base64UrlUtils::Encode("\xFB\xFF"s), "-_8");
    EXPECT_EQ(Base64UrlUtils::Encode(""s), "");
    EXPECT_EQ(Base64UrlUtils::Encode("f"s), "Zg");
    EXPECT_EQ(Base64UrlUtils::Encode("foobar"s), "Zm9vYmFy");
}

TEST(Base64Url, DecodesToUtf8TextWithReplacementCharacters) {
    EXPECT_EQ(Base64UrlUtils::DecodeBytes("-_8"), "\xFB\xFF"s);
    EXPECT_EQ(Base64UrlUtils::Decode("-_8"), "\uFFFD\uFFFD");
    EXPECT_EQ(Base64UrlUtils::Decode("Zm9vYg"), "foob");
    EXPECT_EQ(Base64UrlUtils::Decode(Base64UrlUtils::Encode("曲目 ok"s)), "曲目 ok");
    for (const char* bad : {"abcde", "a", "ab!d", "a=bc"})
        EXPECT_THROW(Base64UrlUtils::Decode(bad), Common::Util::FormatException) << bad;
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Base64UrlUtils::DecodeBytes(Base64UrlUtils::Encode(all)), all);
}

TEST(StreamWriters, WriteLittleEndianBytes) {
    const struct {
        std::function<void(std::ostream&)> write;
        std::string bytes;
    } cases[] = {
        {[](std::ostream& s) { StreamExtension::WriteInt(s, 1); }, "\x01\x00\x00\x00"s},
        {[](std::ostream& s) { StreamExtension::WriteInt(s, -2); }, "\xFE\xFF\xFF\xFF"s},
        {[](std::ostream& s) { StreamExtension::WriteInt16(s, -2); }, "\xFE\xFF"s},
        {[](std::ostream& s) { StreamExtension::WriteInt64(s, 0x0102030405060708); },
         "\x08\x07\x06\x05\x04\x03\x02\x01"s},
        {[](std::ostream& s) { StreamExtension::WriteFloat(s, 1.0f); }, "\x00\x00\x80\x3F"s},
        {[](std::ostream& s) { StreamExtension::WriteBool(s, true); }, "\x01"s},
        {[](std::ostream& s) { StreamExtension::WriteBool(s, false); }, "\x00"s},
        {[](std::ostream& s) { StreamExtension::WriteString(s, ""); }, "\x00\x00\x00\x00"s},
        {[](std::ostream& s) { StreamExtension::WriteString(s, "é"); }, "\x02\x00\x00\x00\xC3\xA9"s},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        c.write(out);
        EXPECT_EQ(out.str(), c.bytes);
    }
}

TEST(StreamReaders, ReadEverythingAndHonourByteOrderMarks) {
    std::string big(40000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    std::istringstream in(big);
    const auto bytes = Util::StreamUtils::ReadFully(in);
    ASSERT_EQ(bytes.size(), 40000u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), big.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));

    const struct {
        std::string bytes;
        std::string text;
    } texts[] = {
        {"plain", "plain"},
        {"\xEF\xBB\xBFwith mark"s, "with mark"},
        {"\xFF\xFEh\x00i\x00"s, "hi"},
        {"\xFE\xFF\x00h\x00i"s, "hi"},
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, "😀"},
        {"bad \xC3"s, "bad \uFFFD"},
    };
    for (const auto& t : texts) {
        std::istringstream stream(t.bytes);
        EXPECT_EQ(StreamExtension::GetStringData(stream), t.text);
    }
}

} // namespace
