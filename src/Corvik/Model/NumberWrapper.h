// Corvik::Model::NumberWrapper: a native envelope holding one double.
#pragma once

#include "src/Common/Native/DisposableNativeObject.h"

namespace Corvik::Model {

// Owns (or hands to a native receiver) one number envelope.
class NumberWrapper : public Common::Native::DisposableNativeObject {
public:
    NumberWrapper(double value, bool isEnabledDispose);

    double Value() const { return GetValue(); }
    double GetValue() const;
};

} // namespace Corvik::Model
