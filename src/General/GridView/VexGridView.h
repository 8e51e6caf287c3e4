// General::VexGridView and General::ScrollRectNavigator: a virtualised list view turned into a
// grid (rows of a fixed number of columns, each row drawn by a VexSubGridView holding a horizontal
// list), and a routine that scrolls a plain scroll view so that a given child comes into view.
#pragma once

#include "engine/tasks/Task.h"
#include "src/Tweska/BuiltinUI/VexGridViewProxy.h"
#include "src/Tweska/BuiltinUI/VexSubGridView.h"

namespace Engine {
class GameObject;
}

namespace General {

// The grid is the animation library's: rows cut from the items, the row lists handed to the list
// view as its data, Add growing a short last row, Remove shifting the later items forward and
// leaving emptied rows in place.
template <typename T> using VexGridView = Tweska::BuiltinUI::VexGridViewProxy<T>;
using VexSubGridView = Tweska::BuiltinUI::VexSubGridView;

struct ScrollRectNavigator {
    // Scrolls the scroll view of the object three levels above obj (the parent of the parent of
    // its parent) to obj: waits, one fixed time step at a time, until the view is active and
    // enabled and the sizes are known, then sets the normalised position from obj's local position
    // between the first and the last active child of the content. Ends at once when the content has
    // no active child.
    static Engine::Task<> Navigate(Engine::GameObject* obj);
};

} // namespace General
