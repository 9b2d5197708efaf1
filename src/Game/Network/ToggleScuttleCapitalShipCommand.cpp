/*
 * Carries one entity ID and passes the toggle on to that entity's scuttle interface. The ID is
 * looked up only at execution, so the unit may have gone since the command was made.
 */
#include "Game/Network/ToggleScuttleCapitalShipCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"

namespace Kvar
{
    template <class IO>
    void ToggleScuttleCapitalShipCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"EntityID", entityID);
    }

    void ToggleScuttleCapitalShipCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ToggleScuttleCapitalShipCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void ToggleScuttleCapitalShipCommand::Execute(Galaxy* galaxy)
    {
        Entity* entity = galaxy != nullptr ? galaxy->GetEntityByID(entityID) : nullptr;
        // The ownership check has to stay on the left: the right side calls through entity, and
        // the short-circuit keeps it from running once ownership is refused.
        if (CommandAuthority::IsOwnedBySender(*this, entity) &&
            IsActionable(entity->GetIScuttlePtr() != nullptr, u"pEntity->GetIScuttlePtr() != 0"))
        {
            entity->GetIScuttlePtr()->ToggleScuttle(GetSenderPlayerIndex());
        }
    }
}
