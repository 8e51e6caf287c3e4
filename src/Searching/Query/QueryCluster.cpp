// Clauses of a search query.
#include "src/Searching/Query/QueryCluster.h"

#include <stdexcept>

namespace Searching {

// Makes and prints the clauses of a query and joins neighbouring plain words. The Build functions
// set the clause type and fill the members that belong to it, leaving the others at their
// defaults. QueryClustersBuilder gathers Text clauses in one pending string, which it turns into a
// clause when another kind arrives or the list is asked for, so clauses keep the order of the
// query.
const char* ToString(QueryFilterType type) {
    switch (type) {
    case QueryFilterType::LessThan:
        return "LessThan";
    case QueryFilterType::LessThanOrEqual:
        return "LessThanOrEqual";
    case QueryFilterType::GreaterThan:
        return "GreaterThan";
    case QueryFilterType::GreaterThanOrEqual:
        return "GreaterThanOrEqual";
    case QueryFilterType::Equal:
        return "Equal";
    case QueryFilterType::NotEqual:
        return "NotEqual";
    case QueryFilterType::In:
        return "In";
    case QueryFilterType::NotIn:
        return "NotIn";
    }
    return "?";
}

QueryCluster QueryCluster::BuildText(const QueryToken& token) {
    switch (token.Type) {
    case QueryTokenType::Normal:
        return BuildText(token.Value);
    case QueryTokenType::Quoted:
        return BuildExactText(token.Value);
    }
    throw std::out_of_range("token.Type");
}

QueryCluster QueryCluster::BuildText(std::string text) {
    QueryCluster cluster;
    cluster.Type = QueryPrimitive::Text;
    cluster.Text = std::move(text);
    return cluster;
}

QueryCluster QueryCluster::BuildExactText(std::string text) {
    QueryCluster cluster;
    cluster.Type = QueryPrimitive::ExactText;
    cluster.Text = std::move(text);
    return cluster;
}

QueryCluster QueryCluster::BuildFilter(const QueryToken& lhs, const QueryToken& op, const QueryToken& rhs) {
    return BuildFilter(lhs.Value, op.Value, rhs.Value);
}

// Both sides stay text: "star", ">=", "10" gives LHS "star", OP GreaterThanOrEqual and RHS "10",
// with no number parsed. An unknown operator throws from ParseOp.
QueryCluster QueryCluster::BuildFilter(std::string lhs, std::string_view op, std::string rhs) {
    QueryCluster cluster;
    cluster.Type = QueryPrimitive::Filter;
    cluster.OP = ParseOp(op);
    cluster.LHS = std::move(lhs);
    cluster.RHS = std::move(rhs);
    return cluster;
}

QueryFilterType QueryCluster::ParseOp(std::string_view op) {
    // Each test compares the whole text, so their order does not matter and ">=" cannot be taken
    // for ">".
    if (op == ">=") {
        return QueryFilterType::GreaterThanOrEqual;
    }
    if (op == "=" || op == "==") {
        return QueryFilterType::Equal;
    }
    if (op == "<") {
        return QueryFilterType::LessThan;
    }
    if (op == ">") {
        return QueryFilterType::GreaterThan;
    }
    if (op == "<>" || op == "!=") {
        return QueryFilterType::NotEqual;
    }
    if (op == "<=") {
        return QueryFilterType::LessThanOrEqual;
    }
    throw std::out_of_range("op: " + std::string(op));
}

std::string QueryCluster::ToString() const {
    switch (Type) {
    case QueryPrimitive::Text:
        return "Text(" + Text + ")";
    case QueryPrimitive::ExactText:
        return "ExactText(" + Text + ")";
    case QueryPrimitive::Filter:
        // The qualification is needed because the member ToString hides the free function of the
        // same name.
        return "Filter(" + LHS + " " + Searching::ToString(OP) + " " + RHS + ")";
    }
    return "?";
}

void QueryClustersBuilder::Add(QueryCluster cluster) {
    if (cluster.Type == QueryPrimitive::Text) {
        // A flag, not the string's length, tells whether text is pending, because a Text clause
        // may itself be empty: adding "" and then "a" gives " a".
        if (!normalFractionEmpty_) {
            normalFraction_.push_back(' ');
        }
        normalFraction_ += cluster.Text;
        normalFractionEmpty_ = false;
        return;
    }
    // Pending words came earlier in the query, so they must be stored before this clause.
    if (!normalFractionEmpty_) {
        clusters_.push_back(QueryCluster::BuildText(std::move(normalFraction_)));
        // A moved-from string has an unspecified value; clearing it gives the next word an empty
        // start.
        normalFraction_.clear();
        normalFractionEmpty_ = true;
    }
    clusters_.push_back(std::move(cluster));
}

std::vector<QueryCluster> QueryClustersBuilder::GetList() {
    // The pending text joins only this returned copy, not clusters_, so a second call returns the
    // list without it.
    std::vector<QueryCluster> list = clusters_;
    if (!normalFractionEmpty_) {
        list.push_back(QueryCluster::BuildText(std::move(normalFraction_)));
        normalFraction_.clear();
        normalFractionEmpty_ = true;
    }
    return list;
}

} // namespace Searching
