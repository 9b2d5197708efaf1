/*
 * Reads and writes a rename request through one shared field list, then gives the entity its new
 * name. Execute acts only when the sender owns the entity and the entity has a name interface.
 */
#include "Game/Network/RenameEntityCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Network/CommandFields.h"

namespace Kvar
{
    // Both directions run this list, so the order of its lines is the message layout.
    template <class IO>
    void RenameEntityCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"EntityID", entityID);
        CommandFields::String(io, u"NewName", newName);
    }

    void RenameEntityCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void RenameEntityCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void RenameEntityCommand::Execute(Galaxy* galaxy)
    {
        Entity* entity = galaxy != nullptr ? galaxy->GetEntityByID(entityID) : nullptr;
        // A failed lookup passes null on, so the ownership check must stay ahead of the
        // dereference.
        if (CommandAuthority::IsOwnedBySender(*this, entity) &&
            IsActionable(entity->GetINamePtr() != nullptr, u"pEntity->GetINamePtr() != 0"))
        {
            entity->GetINamePtr()->SetName(newName.Get());
            // Comes after SetName so that the notification finds the new name in place.
            entity->GetINamePtr()->OnNameChanged();
        }
    }
}
