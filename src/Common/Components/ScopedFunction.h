// Common::Components::ScopedFunction: the scope helpers Also, Let and Run.
#pragma once

#include <type_traits>
#include <utility>

namespace Common::Components::ScopedFunction {

// Calls block(self) and returns self.
template <typename T, typename Block> T& Also(T& self, Block&& block) {
    std::forward<Block>(block)(self);
    return self;
}

// Calls block(self); returns nothing.
template <typename T, typename Block> void Let(T& self, Block&& block) {
    std::forward<Block>(block)(self);
}

// Returns block().
template <typename Block> decltype(auto) Run(Block&& block) {
    return std::forward<Block>(block)();
}

} // namespace Common::Components::ScopedFunction
