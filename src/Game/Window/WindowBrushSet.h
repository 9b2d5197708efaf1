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

    // The set named so, read afresh from the file the data search finds now
    // (what it held before gives its textures back first). NULL when the
    // file is not found.
    BrushSystem::BrushSet* ReadWindowBrushSet(BrushSystem& brushes, const char16_t* name);
    // Gives back the brushes and textures of the set named so, when there is one.
    void ClearWindowBrushSet(BrushSystem& brushes, const char16_t* name);

    // The sets the game reads at its start-up and holds to its shut-down:
    // the HUD's (its windows and the races' HUD skins) and the in-game
    // screens'. Their windows are made at start-up and any of them may show
    // in the first game, so the art is there before the first frame that
    // needs it.
    inline constexpr const char16_t* HELD_GAME_BRUSH_SET_NAMES[] = {u"HUD", u"InGameScreens"};
    void ReadHeldGameBrushSets(BrushSystem& brushes);
    void ClearHeldGameBrushSets(BrushSystem& brushes);
}
