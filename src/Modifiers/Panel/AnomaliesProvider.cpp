// Modifiers::Panel::AnomaliesDeterminer: the replaceable chart-to-anomaly table.
#include "src/Modifiers/Panel/AnomaliesProvider.h"

namespace Modifiers::Panel {

namespace {
// Keeps the one replaceable factory in a function-local static that starts empty;
// CreateAnomaliesByChart tests it first, since calling an empty std::function throws.
AnomaliesDeterminer::Factory& Table() {
    static AnomaliesDeterminer::Factory factory;
    return factory;
}
} // namespace

std::shared_ptr<IAnomaliesProvider> AnomaliesDeterminer::CreateAnomaliesByChart(const std::string& chartId) {
    return Table() ? Table()(chartId) : nullptr;
}

void AnomaliesDeterminer::SetFactory(Factory factory) {
    Table() = std::move(factory);
}

} // namespace Modifiers::Panel
