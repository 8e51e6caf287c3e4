// MsgBoxButton: the data of one message-box button, its label and its 0-based index.
#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Label;
}

namespace GraphicComponents {

// Set by the message box when it builds its buttons; handed to its close handler on a click.
class MsgBoxButton : public Engine::Behaviour {
public:
    Engine::Label* Title = nullptr;
    int ButtonIndex = 0;
};

// An empty placeholder some templates carry.
class BackgroundFitter : public Engine::Behaviour {};

} // namespace GraphicComponents
