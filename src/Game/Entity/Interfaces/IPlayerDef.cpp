/*
 * Transfers a race definition to or from an archive and answers how this race regards another one.
 * A single template lists the keys for both directions and places the inherited transfers between
 * the class's own fields. Reading also rebuilds the taunt lists, using the global string system.
 */
#include "Game/Entity/Interfaces/IPlayerDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

namespace Kvar
{
    template <class IO>
    void IPlayerDef::Transfer(IO& io)
    {
        io.String(u"raceNameStringID", raceNameStringID);
        io.Bool(u"canColonize", canColonize);
        io.Bool(u"isPsi", isPsi);
        io.Bool(u"isSelectable", isSelectable);
        io.UnsignedInt(u"selectablePriorty", selectablePriorty);
        io.String(u"randomCapitalShipNamePrefix", randomCapitalShipNamePrefix);
        io.String(u"randomStarBaseNamePrefix", randomStarBaseNamePrefix);
        io.Object(u"entities", entities);
        TransferData(io);
        TransferPrefixes(io);
        // Has to come after TransferPrefixes, so that the lists are built from the prefixes just
        // read. For a writer the branch is not compiled in, and saving leaves the lists as they
        // are.
        if constexpr (IO::IS_READING)
        {
            BuildTauntLists(g_StringSystem);
        }
        io.Counted(u"numResearchFields", u"field", researchFieldTitles);
        io.String(u"playerThemeGroupName", playerThemeGroupName);
        io.String(u"playerPictureGroupName", playerPictureGroupName);
        io.Counted(u"raceRelationsModCount", u"raceRelationsModifier", raceRelationsModifiers);
    }

    void IPlayerDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IPlayerDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void IPlayerDef::GetRaceRelationsModifier(const char16_t* otherRaceNameStringID, float& min, float& max) const
    {
        // Set up front so that an unlisted race or an empty list does not leave the caller's old
        // values in place.
        min = 0.0f;
        max = 0.0f;
        for (const RaceRelationsModifier& modifier : raceRelationsModifiers)
        {
            // The search stops at the first match: if a race is listed with 1 to 2 and again with
            // 5 to 6, the result is 1 and 2.
            if (String::IsEqual(modifier.raceRelationsModRace.Get(), otherRaceNameStringID))
            {
                min = modifier.raceRelationsModMin;
                max = modifier.raceRelationsModMax;
                return;
            }
        }
    }
}
