#pragma once
// The brush sets that a screen or dialog reads while it needs them: the
// file "<name>.brushes" of the "Window" data folder, held by the core's
// brush system under that name. The lookup is quiet: a content set without
// the art still shows the window, and draws what resolves.

#include "Engine/Window/BrushSystem.h"

namespace Kvar
{
    // The set named so, pointed at the file the data search finds now (a
    // set added before is kept, the search paths may have changed since).
    // Adds the set when the file is there and no set holds the name; reads
    // nothing. NULL when the file is not found; a set of the name added
    // before is then emptied and loses its name, so that nothing reads a
    // file the data search no longer finds.
    BrushSystem::BrushSet* FindOrAddWindowBrushSet(BrushSystem& brushes, const char16_t* name);
}
