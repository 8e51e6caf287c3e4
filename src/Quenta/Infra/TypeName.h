// Readable names of C++ types for the framework's messages: the full name and the short name.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Quenta {

// The demangled, namespace-qualified name of a type ("Quenta::UI::BubbleUI").
std::string FullTypeName(std::type_index type);
// The name without namespaces or enclosing classes ("BubbleUI"); template arguments are kept.
std::string ShortTypeName(std::type_index type);

template <typename T> std::string FullTypeName() { return FullTypeName(typeid(T)); }
template <typename T> std::string ShortTypeName() { return ShortTypeName(typeid(T)); }

} // namespace Quenta
