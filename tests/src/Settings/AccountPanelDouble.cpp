// The account panel tests' service double (tests/support/CirrovaDouble.h).
#include "tests/src/Settings/AccountPanelDouble.h"

#include "tests/support/CirrovaDouble.h"

namespace AccountPanelTesting {

// The real double sits behind this type, so its header is included here and not by the tests that
// hold a ServiceDouble.
struct ServiceDouble::Impl {
    TestSupport::CirrovaDouble service;
};

ServiceDouble::ServiceDouble() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete: unique_ptr needs the whole type to delete it, and the
// header only declares it.
ServiceDouble::~ServiceDouble() = default;

std::string ServiceDouble::ApiBase() const { return impl_->service.ApiBase(); }
std::string ServiceDouble::Origin() const { return impl_->service.Origin(); }
void ServiceDouble::ServeFile(const std::string& path, std::string bytes) { impl_->service.ServeFile(path, std::move(bytes)); }

// delayMs holds back the scripted answer, so a test can look at the state while a request is still
// running.
void ServiceDouble::Ok(const std::string& method, const std::string& path, const nlohmann::json& data, int delayMs) {
    impl_->service.Script(method, path, TestSupport::DoubleAnswer::Ok(data).After(std::chrono::milliseconds(delayMs)));
}

void ServiceDouble::Error(const std::string& method, const std::string& path, int status, const std::string& code,
                          const std::string& message) {
    impl_->service.Script(method, path, TestSupport::DoubleAnswer::Error(status, code, message));
}

// Keeps only method and body of each request, in the order the double lists them.
std::vector<std::pair<std::string, std::string>> ServiceDouble::Requests() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& r : impl_->service.Requests()) out.emplace_back(r.Method, r.Body);
    return out;
}

// Runs through the whole list without stopping, so a later match overwrites an earlier one.
std::string ServiceDouble::LastPart(const std::string& path, const std::string& part) const {
    std::string content;
    for (const auto& r : impl_->service.Requests())
        if (r.Path == path)
            if (const auto* found = r.FindPart(part)) content = found->Content;
    return content;
}

} // namespace AccountPanelTesting
