#pragma once
// What a galaxy just read may not hold although each value read alone: a
// reference to an entity of the wrong kind (a move toward a player, a jump
// from a ship, a mission that is no mission), a count the game keeps of its
// entities that is not theirs (a player's labs built and queued) or that no
// galaxy of this size reaches (a star's ships as a player knows them), an
// artifact of no loaded definition (checked where the loaded definitions
// hold artifacts at all). The game never writes these; a damaged save does,
// and it would then play on from a state that is not the saved one.

namespace Kvar
{
    class Galaxy;

    class SavedGalaxyFacts
    {
    public:
        // After the load's fix-ups: the key of the first fact that does not
        // hold and the words for it (label and text), or false for none.
        static bool FindImpossible(const Galaxy& galaxy, const char16_t*& label, const char16_t*& text);
        // A refused load's links that its shut-down walks are made to hold:
        // a unit whose mission is no mission names the mission whose roster
        // lists it, or none.
        static void Settle(const Galaxy& galaxy);
    };
}
