// The filter-name table of song timing files.
#include "src/Anomalies/Timing/FilterBridge.h"

#include "src/Anomalies/Filters/Filters.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Anomalies::Timing {

namespace {

// Maps filter names to factories through one static table. Names and GetFilterType both read
// Table, so a row added there appears in the listing and the lookup alike. The table is built on
// first use and not changed afterwards, which keeps references to it valid.
template <typename T> std::pair<std::string_view, Filters::FilterFactory> Entry(std::string_view name) {
    // No filter is constructed until the factory is called. The view does not copy its text, so
    // name must outlive the table, as string literals do.
    return {name, [] { return std::make_unique<T>(); }};
}

const std::vector<std::pair<std::string_view, Filters::FilterFactory>>& Table() {
    using namespace Filters;
    // Lookup compares the names exactly, including case: "OutLineDissolve" has a capital L, unlike
    // "Outline".
    static const std::vector<std::pair<std::string_view, FilterFactory>> table{
        Entry<BloomPostProcess>("BloomPostProcess"),
        Entry<ColorGlitch>("ColorGlitch"),
        Entry<ContrastyAngeles>("ContrastyAngeles"),
        Entry<Curtain>("Curtain"),
        Entry<FishEye>("FishEye"),
        Entry<GlitchLines>("GlitchLines"),
        Entry<GlitchOffsets>("GlitchOffsets"),
        Entry<GrayScale>("GrayScale"),
        Entry<OldTV>("OldTV"),
        Entry<Outline>("Outline"),
        Entry<OutLineDissolve>("OutLineDissolve"),
        Entry<PhantomGlow>("PhantomGlow"),
        Entry<Pixelize>("Pixelize"),
        Entry<RadialGlow>("RadialGlow"),
        Entry<ShockWave>("ShockWave"),
        Entry<SineWarp>("SineWarp"),
        Entry<Threshold>("Threshold"),
        Entry<Vignette>("Vignette"),
        Entry<ExampleCustomFilter>("ExampleCustomFilter"),
        Entry<TestPostProcessFilter>("TestPostProcessFilter"),
        Entry<CompressFilter>("CompressFilter"),
        Entry<Dissolve>("Dissolve"),
        Entry<BlindsInvert>("BlindsInvert"),
        Entry<Nebula>("Nebula"),
        Entry<HeavyRain>("HeavyRain"),
        Entry<SunShine>("SunShine"),
        Entry<WarpCloud>("WarpCloud"),
        Entry<AbstractRelief>("AbstractRelief"),
        Entry<RandomGlitch>("RandomGlitch"),
        Entry<Ripple1>("Ripple1"),
        Entry<Tear>("Tear"),
    };
    return table;
}

} // namespace

const std::vector<std::string_view>& FilterBridge::Names() {
    // Built once, in table order; the views point at the table's literals.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [name, factory] : Table()) {
            out.push_back(name);
        }
        return out;
    }();
    return names;
}

Filters::FilterFactory FilterBridge::GetFilterType(std::string_view name) {
    // A linear search in which the first matching row wins; the factory is returned as a copy.
    for (const auto& [entry, factory] : Table()) {
        if (entry == name) {
            return factory;
        }
    }
    // An unknown name throws instead of yielding an empty factory, so callers need no check.
    throw std::out_of_range("unknown filter " + std::string(name));
}

} // namespace Anomalies::Timing
