// SongList::SongListPanels: puts the chart-search panel and the modifier panel on the
// song-selection screen and connects them to its controller, view and sort control.
#pragma once

namespace Engine {
class Transform;
}

namespace SongList {

struct SongListPanels {
    // root: the screen's canvas (the modifier panel covers it); body: the part of the screen that
    // the view shows and hides (the search panel and both panel buttons live there).
    static void Attach(Engine::Transform& root, Engine::Transform& body);
};

} // namespace SongList
