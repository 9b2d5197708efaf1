/*
 * Makes one piece of wreckage in a fixed order: the orbit body is looked up first, so that a death
 * in open space creates nothing, then the entity is created, started, given its owner and linked
 * to the body. The new piece waits in the galaxy's created list until the next flush, so owner and
 * parent are set before its systems register it.
 */
#include "Game/Galaxy/DebrisCreation.h"

#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDebris.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"

namespace Kvar
{
    Entity* CreateDebrisPiece(Galaxy& galaxy, Entity& deadEntity, const char16_t* meshName)
    {
        const IChild* child = deadEntity.GetIChildPtr();
        Entity* orbitBody = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        if (orbitBody == nullptr)
        {
            return nullptr;
        }
        Entity* piece = galaxy.CreateEntity(
            g_EntitySystem != nullptr ? g_EntitySystem->GetConstDefName(ConstDefNameEntitySystemHelper::Index::Debris)
                                      : EntityDefName(u"Debris"));
        if (piece == nullptr)
        {
            return nullptr;
        }
        IDebris* debris = piece->GetIDebrisPtr();
        if (!Verify(debris != nullptr))
        {
            // The release only queues the piece: it is destroyed when the galaxy next processes
            // its releases, not here.
            galaxy.ReleaseEntity(*piece);
            return nullptr;
        }
        if (const ISpatial* spatial = deadEntity.GetISpatialPtr())
        {
            debris->GetDebrisBasis().AssignOrthonormalized(spatial->GetBasis());
        }
        debris->Start(meshName, deadEntity);
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&deadEntity);
        // An owner of -1 means no player, and the piece then keeps the owner it was created with.
        if (IPlayerOwned* owned = piece->GetIPlayerOwnedPtr(); owned != nullptr && owner != -1)
        {
            owned->SetPlayerIndex(owner, 0);
        }
        if (IChild* link = piece->GetIChildPtr())
        {
            link->SetParent(orbitBody);
        }
        return piece;
    }
}
