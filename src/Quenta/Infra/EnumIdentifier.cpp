// Enumeration name registry and identifier text.
#include "src/Quenta/Infra/EnumIdentifier.h"

#include "src/Quenta/Infra/TypeName.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace Quenta {

namespace {

struct EnumRecord {
    std::string fullName;
    std::unordered_map<std::int32_t, std::string> members;
};

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, EnumRecord> records;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

} // namespace

void EnumNames::Register(std::type_index type, std::string fullName,
                         std::vector<std::pair<std::int32_t, std::string>> members) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    EnumRecord& record = registry.records[type];
    record.fullName = std::move(fullName);
    for (auto& [value, name] : members)
        record.members.try_emplace(value, std::move(name));
}

std::string EnumNames::FullName(std::type_index type) {
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        if (auto it = registry.records.find(type); it != registry.records.end())
            return it->second.fullName;
    }
    return FullTypeName(type);
}

std::optional<std::string> EnumNames::MemberName(std::type_index type, std::int32_t value) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.records.find(type);
    if (it == registry.records.end())
        return std::nullopt;
    auto member = it->second.members.find(value);
    if (member == it->second.members.end())
        return std::nullopt;
    return member->second;
}

std::vector<std::string> EnumNames::SplitMembers(std::string_view list) {
    std::vector<std::string> names;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        if (const std::size_t eq = item.find('='); eq != std::string_view::npos)
            item = item.substr(0, eq);
        item = Trim(item);
        if (!item.empty())
            names.emplace_back(item);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

const std::string& EnumIdentifier::ToString() const {
    if (!name_ || name_->empty())
        name_ = EnumNames::FullName(type_) + "." + EnumNames::MemberName(type_, value_).value_or("");
    return *name_;
}

std::int32_t EnumIdentifier::GetHashCode() const {
    const auto typeHash = static_cast<std::uint32_t>(std::hash<std::type_index>{}(type_));
    return static_cast<std::int32_t>(typeHash + 31u * static_cast<std::uint32_t>(value_) + 16337u);
}

} // namespace Quenta
