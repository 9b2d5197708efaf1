/*
 * Moves a capital ship definition between its members and an archive. Read and Write wrap the
 * archive in a reader or a writer and hand it to the same Transfer, so one list of keys serves
 * both directions and the two cannot drift apart.
 */
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    // Adding, renaming or moving a line here changes reading and writing at once. The key need not
    // match the member's spelling: "Prerequisites" goes with prerequisites.
    template <class IO>
    void ICapitalShipDefinition::Transfer(IO& io)
    {
        io.SingleLine(u"mainViewIcon", mainViewIcon);
        io.Object(u"basePrice", basePrice);
        io.Float(u"slotCount", slotCount);
        io.Float(u"BuildTime", BuildTime);
        io.Object(u"MaxHullPoints", MaxHullPoints);
        io.Object(u"MaxShieldPoints", MaxShieldPoints);
        io.Object(u"HullPointRestoreRate", HullPointRestoreRate);
        io.Object(u"ShieldPointRestoreRate", ShieldPointRestoreRate);
        io.Object(u"ArmorPointsFromExperience", ArmorPointsFromExperience);
        io.Object(u"maxMitigation", maxMitigation);
        io.Object(u"MaxAntiMatter", MaxAntiMatter);
        io.Object(u"AntiMatterRestoreRate", AntiMatterRestoreRate);
        io.Object(u"CultureProtectRate", CultureProtectRate);
        io.String(u"NameStringID", NameStringID);
        io.String(u"DescriptionStringID", DescriptionStringID);
        io.SingleLine(u"picture", picture);
        io.Object(u"Prerequisites", prerequisites);
        io.Enum(u"roleType", roleType);
        io.Enum(u"statCountType", statCountType);
    }

    void ICapitalShipDefinition::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ICapitalShipDefinition::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
