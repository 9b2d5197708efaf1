#pragma once
// What the buff modifier getters ask of an entity that bombs planets before
// planet bombing exists: its definition, whose "canBomb" says whether it
// bombs at all. Planet bombing completes this interface; until then an
// entity has no bombing definition.

namespace Kvar
{
    class IBombPlanetDefinition;

    class IBombPlanet
    {
    public:
        virtual ~IBombPlanet() = default;
        virtual const IBombPlanetDefinition* GetBombPlanetDefinition() const { return nullptr; }
    };
}
