/*
 * Builds a one-line text block and hands it to the debug text renderer at once, reading nothing
 * from the block table and keeping no state.
 */
#include "Engine/Debug/DebugMemorySystem.h"

#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    void DebugMemorySystem::RenderMemoryInfo()
    {
        DebugTextRender::StringList lines;
        DebugTextRender::AddString(
            lines, u"No Memory Info Available! (ENGINE_DEFINE__COMPILE_IN_DEBUG_MEMORY_FUNCTIONS not #defined)",
            Color::GetNamedColor(112), Color(0.0f, 0.0f, 0.0f, 1.0f));
        DebugTextRender::RenderStrings(lines, Point(5, 5), DebugTextRender::Placement::TopLeft, true, u':');
    }
}
