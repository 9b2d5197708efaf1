#pragma once
// The process-wide table of planet type names (string IDs) the pip clouds
// look planets up by. Each game's start enters the type name of every planet
// of its galaxy, appending a name not yet listed, and the planet keeps its
// name's index (IPlanet::GetTypeNameIndex). The table only grows, so an index
// stays valid for the life of the process, across games; it holds copies of
// the names, so an index still names its text after the definitions that gave
// it are unloaded. A lookup walks the table: it holds one entry per planet
// type.

namespace Kvar
{
    class Galaxy;

    class PlanetTypeNameTable
    {
    public:
        // The index of the first entry equal to the name; -1 when none is.
        static int Find(const char16_t* name);
        // The index of the name, appended when absent.
        static int Enter(const char16_t* name);
        static int GetCount();
        // The entry's text; empty outside the table.
        static const char16_t* Get(int index);

        // Enters the type name of every planet of the galaxy and gives each
        // planet its index.
        static void EnterPlanets(const Galaxy& galaxy);
    };
}
