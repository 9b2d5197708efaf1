#pragma once
// The brushes of the one overlay an entity icon shows (a home planet, an
// artifact, a resource asteroid's kind, unspent points or unassigned
// squads, how full a stack is, a fleet's leader). The main-view overlay
// settings own the record and read it from their file ("iconOverlayDef");
// the HUD icon draws with it. Read-only: every reference starts empty.

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/BrushRef.h"

namespace Kvar
{
    class HUDIconOverlayDef : public Archivable
    {
    public:
        virtual ~HUDIconOverlayDef() = default;

        void Read(Archive& archive) override;
        // Reports "false"; nothing is written.
        void Write(Archive& archive) override;

        BrushRef homePlanet;
        BrushRef artifactPlanet;
        BrushRef resourceAsteroidMetal;
        BrushRef resourceAsteroidCrystal;
        BrushRef unspentAbilityPointsAndUnassignedSquads;
        BrushRef unspentAbilityPoints;
        BrushRef unassignedSquads;
        BrushRef partiallyStacked;
        BrushRef almostFullyStacked;
        BrushRef fullyStacked;
        BrushRef fleetLeader;
    };
}
