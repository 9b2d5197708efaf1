/*
 * Constructs a connection and works out its checksum.
 */
#include "Game/Entity/Types/PlanetConnection.h"

#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Types/PlanetConnectionDef.h"

namespace Kvar
{
    PlanetConnection::PlanetConnection(PlanetConnectionDef& def)
        : Entity(&def)
    {
    }

    PlanetConnection::~PlanetConnection() = default;

    uint32_t PlanetConnection::GetCheckSum() const
    {
        // An end that is not set counts as 0. The IDs are simply added, so swapping the ends
        // leaves their part of the sum unchanged.
        const Entity* a = GetEndPointA();
        const Entity* b = GetEndPointB();
        return (a != nullptr ? uint32_t(a->GetEntityID()) : 0u) + (b != nullptr ? uint32_t(b->GetEntityID()) : 0u) +
               IPlanetConnection::GetCheckSum(Side::A) + IPlanetConnection::GetCheckSum(Side::B);
    }
}

KVAR_ENTITY_CLASS_FACTORY(PlanetConnection, PlanetConnection, PlanetConnectionDef)
