#pragma once
// The engine's one-shot debug variables carried out once a frame, after the
// simulation steps: a developer sets "ApplyBuffDoAction", one of the three
// "Translate" variables or "TogglePlanetHasRings" in the engine menu, and the
// next frame acts on the selection and sets it back to false. The actions
// change this machine's galaxy only and send no command, so a networked game
// runs none of them (the variables are still reset).

namespace Kvar
{
    class Galaxy;
    class Selection;

    class DebugActions
    {
    public:
        // In this order: the buff, forward, cross, up, the rings. Without
        // mayAct (no game, or a networked one) the variables are only reset.
        static void Update(Galaxy& galaxy, const Selection& selection, bool mayAct);
        // Every selected entity moves "TranslateDist" along the row (0 cross,
        // 1 up, 2 forward) of its orientation; the sector is carried.
        static void TranslateSelection(const Selection& selection, int row);

    private:
        static void ApplyBuff(Galaxy& galaxy, const Selection& selection);
        static void ToggleRings(const Selection& selection);
    };
}
