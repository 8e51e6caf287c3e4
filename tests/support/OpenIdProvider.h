// The real OpenID provider (npm `oidc-provider`, installed by scripts/install-deps.sh) on
// 127.0.0.1 for the sign-in tests: the game is registered as the public native client "orvane"
// (PKCE, loopback redirects on any port, the device flow) and the test account signs in and
// consents at once when the redirects are followed (see tests/support/oidc/provider.mjs). Link
// CURL::libcurl for the browser.
#pragma once

#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace TestSupport {

struct OpenIdProviderOptions {
    int AccessTokenSeconds = 3600;
    int RefreshTokenSeconds = 14 * 24 * 3600;
    int DeviceCodeSeconds = 600;
    // Access tokens as JWTs (with "exp"); the provider's user-info endpoint then refuses them.
    bool JwtAccessTokens = false;
    // Registered redirect addresses; loopback ones match on any port.
    std::vector<std::string> RedirectUris{"http://127.0.0.1/callback"};
};

// The folder holding the provider's node_modules.
inline std::filesystem::path OpenIdProviderModules() {
    if (const char* dir = std::getenv("ORVANE_OIDC_PROVIDER_DIR"); dir && *dir)
        return std::filesystem::path(dir) / "node_modules";
    std::filesystem::path cache;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        cache = std::filesystem::path(home) / ".cache";
    return cache / "orvane" / "test-oidc-provider" / "node_modules";
}

// The browser's part of a sign-in: one libcurl handle, so the provider's cookies go with each
// request; redirects are reported, not followed, unless FollowUntil is asked.
class OidcBrowser {
public:
    OidcBrowser() : curl_(curl_easy_init()) { curl_easy_setopt(curl_, CURLOPT_COOKIEFILE, ""); }
    ~OidcBrowser() { curl_easy_cleanup(curl_); }
    OidcBrowser(const OidcBrowser&) = delete;
    OidcBrowser& operator=(const OidcBrowser&) = delete;

    struct Answer {
        long Status = 0;
        std::string Location, Body;
    };
    Answer Request(const std::string& url, const std::string* form = nullptr) {
        Answer answer;
        curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
        if (form) {
            curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, form->c_str());
        }
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t n, void* out) {
            static_cast<std::string*>(out)->append(data, n);
            return n;
        });
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer.Body);
        if (curl_easy_perform(curl_) != CURLE_OK)
            throw std::runtime_error("the browser could not reach " + url);
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &answer.Status);
        char* location = nullptr;
        curl_easy_getinfo(curl_, CURLINFO_REDIRECT_URL, &location);
        if (location)
            answer.Location = location;
        return answer;
    }
    // Follows redirects until one leaves for prefix (returned) or none comes (the last page's body).
    std::string FollowUntil(std::string url, const std::string& prefix, const std::string* form = nullptr) {
        for (int hop = 0; hop < 10; ++hop) {
            const Answer answer = Request(url, form);
            form = nullptr;
            if (answer.Location.empty())
                return answer.Body;
            if (answer.Location.rfind(prefix, 0) == 0)
                return answer.Location;
            url = answer.Location;
        }
        return "(too many redirects)";
    }

private:
    CURL* curl_;
};

class OpenIdProvider {
public:
    // Starts the provider and waits (up to 20 s) until it listens; throws with the reason otherwise.
    explicit OpenIdProvider(const OpenIdProviderOptions& options = {}) {
        const std::filesystem::path modules = OpenIdProviderModules();
        if (!std::filesystem::exists(modules / "oidc-provider"))
            throw std::runtime_error("the test OpenID provider is not installed in " + modules.string() +
                                     " (run scripts/install-deps.sh)");
        // The script finds its packages next to itself.
        std::filesystem::copy_file(std::filesystem::path(ORVANE_TEST_SOURCE_DIR) / "support/oidc/provider.mjs",
                                   folder_.Path() / "provider.mjs");
        std::filesystem::create_directory_symlink(modules, folder_.Path() / "node_modules");

        std::vector<std::string> args{"node", (folder_.Path() / "provider.mjs").string(),
                                      "--access-ttl", std::to_string(options.AccessTokenSeconds),
                                      "--refresh-ttl", std::to_string(options.RefreshTokenSeconds),
                                      "--device-ttl", std::to_string(options.DeviceCodeSeconds)};
        if (options.JwtAccessTokens)
            args.emplace_back("--jwt-access-tokens");
        for (const std::string& uri : options.RedirectUris) {
            args.emplace_back("--redirect-uri");
            args.push_back(uri);
        }
        Spawn(args);
        issuer_ = ReadReadyLine();
    }
    ~OpenIdProvider() { Stop(); }
    OpenIdProvider(const OpenIdProvider&) = delete;
    OpenIdProvider& operator=(const OpenIdProvider&) = delete;

    // "http://127.0.0.1:<port>", without a trailing "/".
    const std::string& Issuer() const { return issuer_; }
    // The test account's claims.
    static constexpr const char* Subject = "orvane-test-player";
    static constexpr const char* Name = "Test Player";
    static constexpr const char* PreferredUsername = "testplayer";
    static constexpr const char* Email = "test.player@example.test";
    // The next login or consent is refused with access_denied.
    std::string DenyNextPath() const { return issuer_ + "/test/deny"; }

    void Stop() {
        if (pid_ <= 0)
            return;
        ::close(stdinWrite_);
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ::close(stdoutRead_);
        pid_ = -1;
    }

private:
    void Spawn(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int rc = ::posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        stdinWrite_ = in[1];
        stdoutRead_ = out[0];
        if (rc != 0) {
            pid_ = -1;
            throw std::runtime_error("node could not be started");
        }
    }

    std::string ReadReadyLine() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string line;
        while (line.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd fd{stdoutRead_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                Stop();
                throw std::runtime_error("the test OpenID provider did not start in 20 s");
            }
            char buffer[256];
            const ssize_t n = ::read(stdoutRead_, buffer, sizeof buffer);
            if (n <= 0) {
                Stop();
                throw std::runtime_error("the test OpenID provider exited at start");
            }
            line.append(buffer, static_cast<std::size_t>(n));
        }
        line.resize(line.find('\n'));
        if (line.rfind("READY ", 0) != 0) {
            Stop();
            throw std::runtime_error("the test OpenID provider said: " + line);
        }
        return line.substr(6);
    }

    TempFolder folder_{"orvane-oidc-provider"};
    pid_t pid_ = -1;
    int stdinWrite_ = -1;
    int stdoutRead_ = -1;
    std::string issuer_;
};

} // namespace TestSupport
