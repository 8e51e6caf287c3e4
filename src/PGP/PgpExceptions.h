// PGP errors: refused credentials (expired or untrusted keys), invalid OpenPGP data, and failures
// of the OpenPGP implementation itself.
#pragma once

#include <stdexcept>
#include <string>

namespace PGP {

// The OpenPGP implementation could not do what was asked (damaged armour, no key in the input).
class PgpException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key that must not be relied on: "signing public key expired", "parent key expired",
// "signature not trusted".
class PgpCredentialException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Data that is not what it must be: "no public key matched", a key without exactly one user ID,
// "Signature verification failed for file: ...".
class InvalidDataException : public std::runtime_error {
public:
    InvalidDataException() : std::runtime_error("Found invalid data while decoding.") {}
    using std::runtime_error::runtime_error;
};

// A caller's argument that names nothing usable: a key ID that is no number or finds no key, a
// collection without the kind of key an operation needs.
class ArgumentException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace PGP
