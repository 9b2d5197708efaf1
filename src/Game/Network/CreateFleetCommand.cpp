/*
 * Builds a fleet from entity ids that arrive with the command. Execute resolves the ids only when
 * it runs, since ships may be gone by then, gathers those that pass into a list, settles on a
 * leader and creates the fleet entity in the leader's galaxy. Read and Write both go through
 * Transfer, so the two directions share one field order.
 */
#include "Game/Network/CreateFleetCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Network/CommandAuthority.h"

namespace Kvar
{
    template <class IO>
    void CreateFleetCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"leaderID", leaderID);
        CommandFields::EntityIDs(io, u"ShipIDCount", u"ShipID", shipIDs);
    }

    void CreateFleetCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void CreateFleetCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void CreateFleetCommand::Execute(Galaxy* galaxy)
    {
        if (galaxy == nullptr)
        {
            return;
        }
        EntityList members;
        for (int id : shipIDs)
        {
            Entity* ship = galaxy->GetEntityByID(id);
            // The ownership test stands first because the member test dereferences ship; an id
            // that fails is skipped and the rest still count.
            if (CommandAuthority::IsOwnedBySender(*this, ship) && ship->GetIFleetMemberPtr() != nullptr)
            {
                members.PushBack(ship);
            }
        }
        if (members.IsEmpty())
        {
            return;
        }
        Entity* leader = galaxy->GetEntityByID(leaderID);
        if (!CommandAuthority::IsOwnedBySender(*this, leader) || leader->GetIFleetMemberPtr() == nullptr)
        {
            // The list is not empty here, so there is at least one candidate to choose from.
            leader = IFleet::ChooseLeader(members);
        }
        Galaxy* leaderGalaxy = leader != nullptr ? leader->GetGalaxy() : nullptr;
        Entity* fleet = leaderGalaxy != nullptr ? leaderGalaxy->CreateEntity(EntityDefName(u"Fleet")) : nullptr;
        // One check covers a missing leader, a leader without a galaxy and a failed creation.
        if (!VerifyText(fleet != nullptr && fleet->GetIFleetPtr() != nullptr, u"fleet != 0"))
        {
            return;
        }
        fleet->GetIFleetPtr()->SetShips(leader, members);
        galaxy->GetSelectionNotices().RefreshActionGrid();
    }
}
