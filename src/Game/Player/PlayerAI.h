#pragma once
// The computer player as the players see it: its flags, its quest and
// mission bookkeeping and its dump line. The computer players fill it; here
// no player raids or rebels, every hook does nothing, nothing is saved and
// the checksum term is 0. (Whether a player raids is IPlayer's
// IsPirateRaider.)

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Kvar
{
    class CheckSumSystem;
    class Entity;

    class PlayerAI : public Archivable
    {
    public:
        virtual ~PlayerAI() = default;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        virtual bool IsRebel() const { return false; }
        // The computer player commands the player's units (auto-cast then
        // follows its own rules).
        virtual bool AreUnitsControlledByAI() const { return false; }
        // Reconsiders the pacts with another normal player.
        virtual void UpdatePactsWithPlayer(int) {}
        // Quests and missions hear of game events and entities going.
        virtual void UpdateQuests() {}
        virtual void OnPlanetBombed(int, Entity&) {}
        virtual void OnEntityDestroyedByPlayer(int, Entity&) {}
        virtual void OnPlanetEvent(int, int) {}
        virtual void ForgetMissionTarget(Entity&) {}
        // Missions and the single target drop the entity.
        virtual void OnEntityReleased(Entity&) {}
        // At shut-down: the missions' and quests' references go.
        virtual void ReleaseReferences() {}
        virtual void WriteCheckSumDump(CheckSumSystem&) const {}
        uint32_t GetCheckSum() const { return 0; }
    };
}
