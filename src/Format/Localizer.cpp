// The installed localisation renderer, swapped atomically so worker threads may render texts.
#include "src/Format/Localizer.h"

#include <atomic>

namespace Format {

namespace {

// A function-local static is built on first use, so Install also works during the static
// initialisation of other files.
std::shared_ptr<Localizer::Backend>& Slot() {
    static std::shared_ptr<Localizer::Backend> slot;
    return slot;
}

// Returns an owning copy: a renderer replaced by Install in mid-call stays alive until that call
// ends.
std::shared_ptr<Localizer::Backend> Current() {
    return std::atomic_load(&Slot());
}

} // namespace

void Localizer::Install(std::shared_ptr<Backend> backend) {
    std::atomic_store(&Slot(), std::move(backend));
}

std::string Localizer::Get(std::string_view key, const TemplateArgs& args) {
    if (auto backend = Current())
        return backend->Get(key, args);
    // Without a renderer args are dropped.
    return std::string(key);
}

std::string Localizer::RenderTemplate(std::string_view text) {
    if (auto backend = Current())
        return backend->RenderTemplate(text);
    return std::string(text);
}

} // namespace Format
