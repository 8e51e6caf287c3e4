// Integration::OfflineStorage: the signed cache's entries and its read rules.
#include "src/Integration/OfflineStorage.h"

#include "engine/core/Log.h"
#include "src/PGP/PgpSigning.h"
#include "src/Util/LogRedaction.h"

#include <stdexcept>

namespace Integration {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Days from 1970-01-01 of a civil date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The "sub" claim of the access token; throws when the claims cannot be read.
std::string Subject(const Token& token) {
    const auto& access = token.AccessToken;
    const auto first = access.find('.');
    const auto second = first == std::string::npos ? std::string::npos : access.find('.', first + 1);
    if (second == std::string::npos || access.find('.', second + 1) != std::string::npos)
        throw std::runtime_error("The access token is not a JWT.");
    std::string part = access.substr(first + 1, second - first - 1);
    for (char& c : part) c = c == '-' ? '+' : (c == '_' ? '/' : c);
    while (part.size() % 4 != 0) part += '=';
    const nlohmann::json claims = nlohmann::json::parse(OfflineStorage::Base64Decode(part), nullptr, false);
    if (!claims.is_object()) throw std::runtime_error("The access token's claims are not an object.");
    const auto sub = claims.find("sub");
    return sub != claims.end() && sub->is_string() ? sub->get<std::string>() : std::string();
}

} // namespace

OfflineStorage::OfflineStorage(const Corvik::Storage::KVStoreService& store, PGP::KeyRing keys, Clock now)
    : store_(&store), keys_(std::move(keys)), now_(std::move(now)) {}

std::string OfflineStorage::Base64Encode(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string OfflineStorage::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) throw std::invalid_argument("Not Base64: its length is not a multiple of 4.");
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            if (i + 2 < text.size()) throw std::invalid_argument("Not Base64: padding inside.");
            ++padding;
            continue;
        }
        if (padding) throw std::invalid_argument("Not Base64: data after padding.");
        const char* at = std::char_traits<char>::find(Alphabet, 64, c);
        if (!at) throw std::invalid_argument("Not Base64: a character outside the alphabet.");
        buffer = (buffer << 6) | static_cast<unsigned>(at - Alphabet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return out;
}

std::optional<std::chrono::system_clock::time_point> OfflineStorage::ParseDate(std::string_view t) {
    // yyyy-mm-ddThh:mm:ss[.f+](Z|±hh:mm)
    const int year = Digits(t, 0, 4), month = Digits(t, 5, 2), day = Digits(t, 8, 2);
    const int hour = Digits(t, 11, 2), minute = Digits(t, 14, 2), second = Digits(t, 17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != 't') ||
        t[13] != ':' || t[16] != ':')
        return std::nullopt;
    std::size_t at = 19;
    std::int64_t nanos = 0;
    if (at < t.size() && t[at] == '.') {
        ++at;
        int digits = 0;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
            if (digits < 9) nanos = nanos * 10 + (t[at] - '0'), ++digits;
            ++at;
        }
        if (digits == 0) return std::nullopt;
        while (digits++ < 9) nanos *= 10;
    }
    int offset = 0;
    if (at < t.size() && (t[at] == 'Z' || t[at] == 'z')) {
        ++at;
    } else if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
        const int oh = Digits(t, at + 1, 2), om = Digits(t, at + 4, 2);
        if (oh < 0 || om < 0 || at + 3 >= t.size() || t[at + 3] != ':' || oh > 23 || om > 59) return std::nullopt;
        offset = (t[at] == '+' ? 1 : -1) * (oh * 60 + om);
        at += 6;
    } else {
        return std::nullopt; // the cache compares instants: an offset is required
    }
    if (at != t.size()) return std::nullopt;
    const std::int64_t seconds = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                                 hour * 3600 + minute * 60 + second - offset * 60;
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanos)));
}

void OfflineStorage::Set(const std::string& key, const std::string& payload, const std::vector<std::uint8_t>& signature) const {
    const nlohmann::json entry{
        {"payload", Base64Encode(payload)},
        {"signature", Base64Encode(std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()))}};
    store_->SetString(Prefix + key, entry.dump());
}

void OfflineStorage::Delete(const std::string& key) const { store_->Delete(Prefix + key); }

std::optional<std::string> OfflineStorage::GetString(const std::string& key, const std::optional<Token>& token) const {
    if (!token) return std::nullopt;
    const auto text = store_->GetString(Prefix + key);
    if (!text) return std::nullopt;
    const nlohmann::json entry = nlohmann::json::parse(*text);
    const std::string payload = Base64Decode(entry.at("payload").get<std::string>());
    const std::string signature = Base64Decode(entry.at("signature").get<std::string>());
    if (!keys_) return std::nullopt;
    const bool verified = PGP::PgpSigning::VerifySignature(
        {reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()},
        {reinterpret_cast<const std::uint8_t*>(signature.data()), signature.size()}, *keys_, nullptr);
    if (!verified) return std::nullopt;
    nlohmann::json data;
    try {
        const nlohmann::json envelope = nlohmann::json::parse(payload);
        if (!envelope.is_object()) throw std::runtime_error("Deserialize failed");
        const auto found = envelope.find("data");
        if (found == envelope.end() || !found->is_object()) return std::nullopt;
        data = *found;
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] Failed to read a cached answer: {}", Util::LogRedaction::Redact(e.what()));
        return std::nullopt;
    }
    const auto text_of = [&](const char* name) -> std::optional<std::string> {
        const auto found = data.find(name);
        if (found == data.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    const auto user = text_of("user_id");
    const auto respondText = text_of("respond_at");
    const auto untilText = text_of("validate_until");
    if (!user || !respondText || !untilText) return std::nullopt;
    const auto respondAt = ParseDate(*respondText);
    const auto validateUntil = ParseDate(*untilText);
    if (!respondAt || !validateUntil) return std::nullopt;
    const auto now = now_ ? now_() : std::chrono::system_clock::now();
    if (*respondAt > now) return std::nullopt;
    if (*validateUntil < now) return std::nullopt;
    try {
        if (Subject(*token) != *user) return std::nullopt;
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] Failed to read the sign-in's claims: {}", Util::LogRedaction::Redact(e.what()));
        return std::nullopt;
    }
    return payload;
}

std::optional<nlohmann::json> OfflineStorage::Get(const std::string& key, const std::optional<Token>& token) const {
    const auto text = GetString(key, token);
    if (!text) return std::nullopt;
    try {
        const nlohmann::json envelope = nlohmann::json::parse(*text);
        if (!envelope.is_object() || !envelope.contains("data")) return std::nullopt;
        return envelope["data"];
    } catch (const std::exception& e) {
        Engine::Log::Error("[Cirrova] Failed to read a cached answer: {}", Util::LogRedaction::Redact(e.what()));
        return std::nullopt;
    }
}

} // namespace Integration
