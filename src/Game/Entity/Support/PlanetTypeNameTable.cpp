/*
 * Keeps one growing list of names and converts between a name and its position in it. Enter looks
 * through Find before appending, so equal texts share one index, and EnterPlanets stores that
 * index on each planet of a galaxy. Removing or reordering entries would make the indices planets
 * already hold point at other names.
 */
#include "Game/Entity/Support/PlanetTypeNameTable.h"

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    namespace
    {
        using PlanetTypeNames = DynamicVector<FixedString<256>, 1>;

        // Made on first use: a run that starts no game never builds it.
        PlanetTypeNames& Names()
        {
            static PlanetTypeNames names;
            return names;
        }
    }

    int PlanetTypeNameTable::Find(const char16_t* name)
    {
        const PlanetTypeNames& names = Names();
        // A null name ends the loop before its first comparison and falls through to -1.
        for (int i = 0; name != nullptr && i < names.Size(); ++i)
        {
            if (String::Compare(names[i].Get(), name) == 0)
            {
                return i;
            }
        }
        return -1;
    }

    int PlanetTypeNameTable::Enter(const char16_t* name)
    {
        if (name == nullptr)
        {
            return -1;
        }
        const int found = Find(name);
        if (found != -1)
        {
            return found;
        }
        Names().Add(FixedString<256>(name));
        // The new entry is the last one: with four names listed before, the size is now 5 and the
        // index 4.
        return Names().Size() - 1;
    }

    int PlanetTypeNameTable::GetCount() { return Names().Size(); }

    const char16_t* PlanetTypeNameTable::Get(int index)
    {
        const PlanetTypeNames& names = Names();
        // The range check lets a -1 from Find or Enter be passed in directly.
        return index >= 0 && index < names.Size() ? names[index].Get() : u"";
    }

    void PlanetTypeNameTable::EnterPlanets(const Galaxy& galaxy)
    {
        const EntityList* planets = galaxy.GetPlanetEntities();
        if (planets == nullptr)
        {
            return;
        }
        for (Entity* entity : *planets)
        {
            if (IPlanet* planet = entity != nullptr ? entity->GetIPlanetPtr() : nullptr)
            {
                // A planet whose type name is null gets -1.
                planet->SetTypeNameIndex(Enter(planet->GetTypeNameStringID()));
            }
        }
    }
}
