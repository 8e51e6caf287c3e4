// The service double for the account panel's tests, behind a narrow face: the double's HTTP
// library brings OpenSSL's global "UI" type, which the game's UI namespace cannot live beside.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace AccountPanelTesting {

class ServiceDouble {
public:
    ServiceDouble();
    ~ServiceDouble();
    std::string ApiBase() const;
    std::string Origin() const;
    void ServeFile(const std::string& path, std::string bytes);
    void Ok(const std::string& method, const std::string& path, const nlohmann::json& data, int delayMs = 0);
    void Error(const std::string& method, const std::string& path, int status, const std::string& code,
               const std::string& message);
    // (method, body) of every request so far.
    std::vector<std::pair<std::string, std::string>> Requests() const;
    // The content of a multipart part of the last request to path ("" when none).
    std::string LastPart(const std::string& path, const std::string& part) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace AccountPanelTesting
