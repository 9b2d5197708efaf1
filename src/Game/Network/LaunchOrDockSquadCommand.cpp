/*
 * Carries a launch or dock order for a list of entities and pushes it to the squads they stand
 * for. Execute looks up each ID, passes over entities the sender does not own and chooses between
 * a carrier's squads of one type and the entity itself; Treat then pushes the order to a single
 * squad. Read and Write share Transfer, so both use the same keys in the same order.
 */
#include "Game/Network/LaunchOrDockSquadCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"

namespace Kvar
{
    template <class IO>
    void LaunchOrDockSquadCommand::Transfer(IO& io)
    {
        CommandFields::EntityIDs(io, u"entityIDCount", u"entityID", entityIDs);
        IntAsUnsigned(io, u"squadTypeIndex", squadTypeIndex);
        io.Bool(u"isLaunch", isLaunch);
        io.Bool(u"m_stopAllOrders", stopAllOrders);
    }

    void LaunchOrDockSquadCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void LaunchOrDockSquadCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void LaunchOrDockSquadCommand::Treat(Entity& squad, int mode) const
    {
        IOrder* orders = squad.GetIOrderPtr();
        if (orders == nullptr)
        {
            return;
        }
        if (!isLaunch)
        {
            orders->PushDockOrder(mode);
        }
        else if (orders->GetCurrentOrderType() == Order::DOCK)
        {
            orders->PushLaunchOrder(mode);
        }
    }

    void LaunchOrDockSquadCommand::Execute(Galaxy* galaxy)
    {
        if (galaxy == nullptr)
        {
            return;
        }
        const int mode = stopAllOrders ? 0 : 2;
        for (int id : entityIDs)
        {
            Entity* entity = galaxy->GetEntityByID(id);
            // The entity is used below without a null test of its own, so the code relies on this
            // check to turn down an ID that finds nothing.
            if (!CommandAuthority::IsOwnedBySender(*this, entity))
            {
                continue;
            }
            const ISquadOwner* owner = entity->GetISquadOwnerPtr();
            // An entity that has squads is handled through them even if it is a squad itself;
            // squadTypeIndex plays no part for a lone squad. A carrier with three squads of the
            // type and one lone squad in the list make four calls of Treat.
            if (owner != nullptr && owner->HasSquads())
            {
                // Outside the carrier's slots (a made-up index) there is no list to treat.
                const ISquadOwner::SquadTypeInfo* info = owner->GetSquadTypeInfo(squadTypeIndex);
                if (info == nullptr)
                {
                    continue;
                }
                for (Entity* squad : info->m_squads)
                {
                    Treat(*squad, mode);
                }
            }
            else if (entity->GetISquadPtr() != nullptr)
            {
                Treat(*entity, mode);
            }
        }
    }
}
