// Header lists and the time-out failure.
#include "src/Rpc/HttpMessage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Rpc {

// Keeps header fields as an ordered list of pairs and finds them by a linear scan. Set, Remove,
// Contains, Values and Get all rest on NameEquals, so "content-type" and "Content-Type" are the
// same field throughout. Add leaves earlier values in place, while Set leaves exactly one.
bool HttpHeaders::NameEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, hence the casts for
               // bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void HttpHeaders::Set(std::string name, std::string value) {
    // Has to come before name is moved from. The new field goes to the end: with A=1, B=2, setting
    // "a" to 3 gives B=2, a=3.
    Remove(name);
    Add(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name) {
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                                 [&](const auto& field) { return NameEquals(field.first, name); }),
                  fields_.end());
}

bool HttpHeaders::Contains(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const auto& field) { return NameEquals(field.first, name); });
}

std::vector<std::string> HttpHeaders::Values(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [key, value] : fields_) {
        if (NameEquals(key, name)) {
            out.push_back(value);
        }
    }
    return out;
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    auto values = Values(name);
    if (values.empty()) {
        return std::nullopt;
    }
    return values.back();
}

HttpTimeoutException::HttpTimeoutException(std::chrono::milliseconds timeout)
    : message_(fmt::format("The request was canceled due to the configured timeout of {} ms elapsing.",
                           timeout.count())) {}

} // namespace Rpc
