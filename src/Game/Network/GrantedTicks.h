#pragma once
// The host's grants of ticks as one machine holds them, handed on when a
// host migration reconciles its survivors: the tick through which the
// machine may run (its current tick and the ticks granted and not yet run;
// every machine starts the game at the same tick, so equal grants give equal
// ticks) and the clumps of commands those grants scheduled after fromTick.
//
// A grant carries no tick of its own: each machine schedules its commands
// after every tick granted before. A host lost while it wrote one grant to
// its players one after another leaves some survivors five ticks ahead of
// the others, and the new host's commands would run that far apart. So a
// survivor that rejoins reports what it holds (MigrationGrantsCommand), and
// the new host brings every machine, itself included, to the furthest
// grant any of them holds before it grants anything itself
// (MigrationCatchUpCommand); each takes the clumps after its own tick.
//
// Saved form: "fromTick", "throughTick", "clumpCount", then each clump
// under "clump" (its tick and commands). Reading is bounded and checked:
// at most MAX_SPAN_TICKS from fromTick to throughTick, one clump per grant
// of that span at most, each clump's tick after fromTick, at most
// throughTick and after the clump before it. What fails the checks fails
// the read, and the grants read are empty.
//
// The clumps read are owned; clumps lent for a write stay their owner's.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Network/CommandSystem.h"
#include "Game/Network/MultiPlayerUpdate.h"

namespace Kvar
{
    class GrantedTicks final : public Archivable
    {
    public:
        using Clump = CommandSystem::SimulationCommandClump;

        // Far more than a host grants ahead of its slowest player's reports,
        // which stop its grants at "LaggingPlayersToleranceForDropping".
        static constexpr int MAX_SPAN_TICKS = 1000;
        static constexpr int MAX_CLUMPS = MAX_SPAN_TICKS / MultiPlayerUpdate::TICKS_PER_GRANT;

        GrantedTicks() = default;
        ~GrantedTicks();
        GrantedTicks(const GrantedTicks&) = delete;
        GrantedTicks& operator=(const GrantedTicks&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // A clump to write, in tick order; it stays its owner's.
        void Lend(Clump* clump);
        // Moves the owned clumps whose tick is after the given one into the
        // list, in order; the others are deleted. Nothing stays here.
        void TakeClumpsAfter(int tick, DynamicVector<Clump*, 1>& into);
        int GetClumpCount() const { return m_Clumps.Size(); }
        const Clump& GetClump(int index) const { return *m_Clumps[index]; }
        // Takes over the source's ticks and clumps; the source is left empty.
        void MoveFrom(GrantedTicks& source);
        // Lends every clump here to the borrower, in order.
        void LendTo(GrantedTicks& borrower) const;
        // Deletes owned clumps, forgets lent ones.
        void Clear();

        int fromTick = 0;
        int throughTick = 0;

    private:
        DynamicVector<Clump*, 1> m_Clumps;
        bool m_OwnsClumps = false;
    };
}
