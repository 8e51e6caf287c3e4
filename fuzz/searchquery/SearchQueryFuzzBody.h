// The body shared by the search query fuzzer and its replay test: any bytes as the text of the
// song list's search field. Every text parses; the clauses keep the builder's promises.
#pragma once

#include "src/Searching/Query/QueryParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace SearchQueryFuzz {

// False (a finding) when the clauses break a promise: two Text clauses in a row, an empty Text
// clause, a filter without both sides or with an operator of no kind.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    using namespace Searching;
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const auto clusters = QueryParser::Parse(query);
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const auto& c = clusters[i];
        switch (c.Type) {
        case QueryPrimitive::Text:
            if (c.Text.empty() || (i > 0 && clusters[i - 1].Type == QueryPrimitive::Text))
                return false;
            break;
        case QueryPrimitive::ExactText:
            break;
        case QueryPrimitive::Filter:
            if (c.LHS.empty() || c.RHS.empty())
                return false;
            if (static_cast<std::int32_t>(c.OP) < 0 || static_cast<std::int32_t>(c.OP) > 7)
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace SearchQueryFuzz
