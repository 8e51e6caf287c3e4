// The object templates of the shared UI: the message boxes ("FullDialog", "MonospacedFullDialog"
// and their button "FullDialog/Button"), the bubble ("UI/BubbleUI"), the loading view
// ("UI/LoadingView"), the debug error popup ("DebugErrorPopup") and the description box
// ("UI/DescriptionBox").
#pragma once

namespace UI {

// Registers every template above with Engine::Templates (again after Templates::Clear).
void RegisterUITemplates();

} // namespace UI
