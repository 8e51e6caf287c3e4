// Creating and destroying native cancellation contexts.
#include "src/Sonvare/Context/ManagedCancellationTokenContext.h"

#include "src/Sonvare/Binding/BindingC.h"
#include "src/Sonvare/Bridge/ContextBridge.h"
#include "src/Sonvare/Util/SonvareStateUtil.h"

namespace Sonvare::Context {

namespace BindingC = Binding::BindingC;
using Util::SonvareStateUtil;

// Creates and destroys the native context whose polls end in ContextBridge. The native side
// receives only the callback and tokenContext, so the TokenHandle behind it must stay unreleased
// while polls should still see the token; after release a poll answers as cancelled.
ManagedCancellationTokenContext
ManagedCancellationTokenContext::CreateFromCancellationToken(void* tokenContext) {
    ManagedCancellationTokenContext context;
    SonvareStateUtil::ThrowIfFail(BindingC::SonvareContextManagedCancellationTokenContextCreate(
        &context.Handle, &Bridge::ContextBridge::ChangeListenerCallback, tokenContext));
    return context;
}

void ManagedCancellationTokenContext::Dispose() {
    // The struct has no destructor, so the native context lasts until this call.
    SonvareStateUtil::ThrowIfFail(BindingC::SonvareContextManagedCancellationTokenContextDestroy(&Handle));
}

} // namespace Sonvare::Context
