// Characters: the tuning values of the selectable drivers by dotted id, for the skill texts'
// placeholders and the skill views.
#pragma once

#include <map>
#include <string>

namespace Characters {

class CharacterProps {
public:
    static CharacterProps& Instance();
    // Gathers the values of every registered driver's tuning constants; an id met twice throws.
    void Collect();
    // Throws std::out_of_range for an id not in the table.
    float GetProp(const std::string& propName) const;
    // Every entry whose id starts with prefix.
    std::map<std::string, float> GetPropDict(const std::string& prefix) const;

private:
    std::map<std::string, float> propDict_;
};

} // namespace Characters
