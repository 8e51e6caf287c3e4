// A throw-away gpg home for tests: keys generated at run time, signatures made by gpg itself.
#pragma once

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace PgpTesting {

class GpgHome {
public:
    GpgHome() : folder_("pgp-gpg-home") {}
    ~GpgHome() { Run("gpgconf --homedir '" + Home() + "' --kill gpg-agent >/dev/null 2>&1"); }

    std::string Home() const { return folder_.Path().string(); }
    std::string File(const std::string& name) const { return folder_ / name; }

    // Runs gpg with args (fixed test texts and paths only) in this home; "faked" sets the clock.
    void Gpg(const std::string& args, const std::string& faked = "",
             const std::string& output = "/dev/null") const {
        std::string command = std::string(ORVANE_GPG_PROGRAM) + " --homedir '" + Home() +
                              "' --batch --yes --quiet --pinentry-mode loopback --passphrase '" +
                              passphrase_ + "'";
        if (!faked.empty())
            command += " --faked-system-time '" + faked + "!' --ignore-time-conflict";
        ASSERT_EQ(Run(command + " " + args + " >'" + output + "' 2>/dev/null"), 0) << args;
    }

    // A new signing key with the user ID "<name> <name@test.invalid>".
    void NewKey(const std::string& name, const std::string& expiry = "1y",
                const std::string& faked = "") const {
        Gpg("--quick-gen-key '" + name + " <" + name + "@test.invalid>' ed25519 sign " + expiry, faked);
    }
    // The primary key fingerprint of name.
    std::string Fingerprint(const std::string& name) const {
        const std::string out = File(name + ".colons");
        Gpg("--with-colons --list-keys '" + name + "@test.invalid'", "", out);
        const std::string listing = TestSupport::ReadFile(out);
        const auto fpr = listing.find("\nfpr:");
        if (fpr == std::string::npos)
            return "";
        const std::string line = listing.substr(fpr + 1, listing.find('\n', fpr + 1) - fpr - 1);
        // fpr:::::::::FINGERPRINT:
        std::size_t field = 0, start = 0;
        for (std::size_t i = 0; i < line.size() && field < 9; ++i)
            if (line[i] == ':' && ++field == 9)
                start = i + 1;
        return line.substr(start, line.find(':', start) - start);
    }
    // name certifies the user IDs of target.
    void Certify(const std::string& name, const std::string& target) const {
        Gpg("--local-user '" + name + "@test.invalid' --quick-sign-key " + Fingerprint(target));
    }
    // The public key of name, armoured.
    std::string Export(const std::string& name) const {
        const std::string out = File(name + ".pub.asc");
        Gpg("--armor --output '" + out + "' --export '" + name + "@test.invalid'");
        return TestSupport::ReadFile(out);
    }
    // A detached signature of file by name: armoured (".asc") or binary (".sig").
    std::string Sign(const std::string& name, const std::string& file, bool armour,
                     const std::string& faked = "") const {
        const std::string out = file + (armour ? ".asc" : ".sig");
        Gpg(std::string(armour ? "--armor " : "") + "--local-user '" + name + "@test.invalid' --output '" +
                out + "' --detach-sign '" + file + "'",
            faked);
        return TestSupport::ReadFile(out);
    }

    // The pass phrase of the gpg calls that follow (fixed test texts only; empty at first).
    void SetPassphrase(const std::string& passphrase) { passphrase_ = passphrase; }

private:
    std::string passphrase_;
    static int Run(const std::string& command) { return std::system(command.c_str()); }
    TestSupport::TempFolder folder_;
};

} // namespace PgpTesting
