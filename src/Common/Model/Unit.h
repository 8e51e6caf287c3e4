// Common::Model::Unit: the empty result.
#pragma once

namespace Common::Model {

// The result of work that yields nothing; all Units are equal.
struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

} // namespace Common::Model
