// The process's result hand-over.
#include "src/Play/ResultHandOver.h"

namespace Play {

ResultHandOver& ResultHandOver::Current() {
    static ResultHandOver current;
    return current;
}

} // namespace Play
