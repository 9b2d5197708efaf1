#pragma once
// The computer player as the players see it: its flags, its quest and
// mission bookkeeping, its dump line, and what the alliances ask of its
// diplomacy (alliance counts, relationships, pact re-evaluation, taunts). The computer players fill it; here
// no player raids or rebels, every hook does nothing, nothing is saved and
// the checksum term is 0. (Whether a player raids is IPlayer's
// IsPirateRaider.)

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/AI/TauntType.h"
#include "Game/Player/AllianceType.h"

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

        PlayerAI();

        virtual bool IsRebel() const { return false; }
        // The sensor record of another player: that player has been met.
        virtual void MarkPlayerDiscovered(int /*playerIndex*/) {}

        // Diplomacy. The alliance count of a type is the number of players
        // toward whom this player's own flag of the type is set, kept by the
        // changes it is told of: a revoked or broken flag lowers it, any
        // other change raises it. Relationships and their requirements per
        // type are 0 here.
        int GetAllianceCount(AllianceType::Enum type) const;
        virtual void OnAllianceChanged(int otherPlayerIndex, AllianceType::Enum type, bool revoked, bool broke,
                                       bool isMutual);
        virtual float GetRelationship(int /*otherPlayerIndex*/) const { return 0.0f; }
        virtual float GetRelationshipRequirement(AllianceType::Enum /*type*/) const { return 0.0f; }
        // A chat taunt of the kind from this player: its text (NULL for
        // none) is drawn from the race's taunts; here it is delivered nowhere.
        virtual void TauntFromPlayer(TauntType::Enum type);
        // The computer player commands the player's units (auto-cast then
        // follows its own rules).
        virtual bool AreUnitsControlledByAI() const { return false; }
        // Reconsiders the pacts with another normal player.
        virtual void UpdatePactsWithPlayer(int) {}
        // A cargo ship's run between this player and another ended: the
        // diplomacy's trade bonus toward the other grows by its per-trip
        // rate, clamped to its cap.
        virtual void AddTradeTripBonus(int /*otherPlayerIndex*/) {}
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

    protected:
        // The race's taunt text of the kind; NULL for none.
        virtual const char16_t* ChooseTaunt(TauntType::Enum type) const;

    private:
        FixedArray<int, AllianceType::EnumSize> m_AllianceCounts;
    };
}
