#pragma once
// The three debug text blocks the game object owns for its overlay pass:
// the window painter fills the two brush blocks while their switches are on
// (one line per brush drawn, or per brush under the cursor), the galaxy fills
// the entity type counts; the pass draws each block and empties it, so a
// block never holds more than one frame. Built empty with the game object:
// nothing is allocated before a line is added.

#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    class GameDebugStringLists
    {
    public:
        DebugTextRender::StringList m_BrushesRendered;
        DebugTextRender::StringList m_BrushesUnderCursor;
        DebugTextRender::StringList m_EntityTypeCounts;
    };
}
