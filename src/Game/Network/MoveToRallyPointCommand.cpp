/*
 * Carries a rally point order to the machines that execute it and hands it to the builder entity.
 * Read and Write both go through Transfer, so one field list fixes the order and encoding for both
 * directions. Execute looks the IDs up in the galaxy it is given, and nothing is set unless the
 * sender may act for the named slot and use that builder.
 */
#include "Game/Network/MoveToRallyPointCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Network/CommandFields.h"


namespace Kvar
{
    template <class IO>
    void MoveToRallyPointCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"shipBuilderID", shipBuilderID);
        IntAsUnsigned(io, u"rallySettingPlayerIndex", rallySettingPlayerIndex);
        IntAsUnsigned(io, u"targetID", targetID);
        // The offset is transferred even when the flag is false, so the layout does not depend on
        // the flag.
        io.Bool(u"useTargetOffset", useTargetOffset);
        io.Vector3(u"targetOffset", targetOffset);
    }

    void MoveToRallyPointCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void MoveToRallyPointCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void MoveToRallyPointCommand::Execute(Galaxy* galaxy)
    {
        Entity* builder = galaxy != nullptr ? galaxy->GetEntityByID(shipBuilderID) : nullptr;
        if (!CommandAuthority::IsSender(*this, rallySettingPlayerIndex) ||
            !CommandAuthority::MayUseShipBuilder(*this, builder) || builder->GetIShipBuilderPtr() == nullptr)
        {
            return;
        }
        IShipBuilder& shipBuilder = *builder->GetIShipBuilderPtr();
        Entity* target = galaxy->GetEntityByID(targetID);
        // Without the flag the offset is never looked at, so a non-finite one does not refuse the
        // order here.
        if (!useTargetOffset)
        {
            shipBuilder.SetRallyTarget(rallySettingPlayerIndex, target, GetSenderPlayerIndex());
        }
        else if (CommandFields::IsFinite(targetOffset))
        {
            shipBuilder.SetRallyPoint(rallySettingPlayerIndex, target, targetOffset, GetSenderPlayerIndex());
        }
    }
}
