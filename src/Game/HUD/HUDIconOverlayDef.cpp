/*
 * Loads the overlay brushes from an archive, one labelled line per brush, and reports any attempt
 * to write them back.
 */
#include "Game/HUD/HUDIconOverlayDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void HUDIconOverlayDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // Each label is paired by hand with its field, so a brush added to the class stays empty
        // until it gets a line of its own here.
        io.SingleLine(u"homePlanet", homePlanet);
        io.SingleLine(u"artifactPlanet", artifactPlanet);
        io.SingleLine(u"resourceAsteroidMetal", resourceAsteroidMetal);
        io.SingleLine(u"resourceAsteroidCrystal", resourceAsteroidCrystal);
        io.SingleLine(u"unspentAbilityPointsAndUnassignedSquads", unspentAbilityPointsAndUnassignedSquads);
        io.SingleLine(u"unspentAbilityPoints", unspentAbilityPoints);
        io.SingleLine(u"unassignedSquads", unassignedSquads);
        io.SingleLine(u"partiallyStacked", partiallyStacked);
        io.SingleLine(u"almostFullyStacked", almostFullyStacked);
        io.SingleLine(u"fullyStacked", fullyStacked);
        io.SingleLine(u"fleetLeader", fleetLeader);
    }

    void HUDIconOverlayDef::Write(Archive&) { VerifyText(false, u"false"); }
}
