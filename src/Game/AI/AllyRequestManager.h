#pragma once
// A computer player's answers to its allies' requests to attack or defend a
// planet, and the one help mission it runs for them at a time. A request
// comes as a synchronised command and is handled alike on every machine:
// the requester must be the player that sent the command, a valid player,
// and the request type one of the three (anything else is refused and
// changes nothing). A refusal or acceptance is answered with a taunt only
// when the requester is the local player.
//
// How much the owner likes a player and the taunts it sends are its
// diplomacy's, which the manager is given (SetDiplomacy); without one it
// likes nobody and its taunts go to the owner's computer player.
//
// The manager holds its mission only while the mission runs: the mission
// tells it when it finishes (OnMissionFinished), which every release passes
// through, so nothing finished is kept, saved or left at destruction.
//
// Saved: "mission" (the mission's entity ID, -1 for none).

#include "Engine/Archive/Archivable.h"
#include "Game/AI/TauntType.h"
#include "Game/Entity/Support/AIAttackType.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class AllyRequestManager : public Archivable
    {
    public:
        enum AllyRequestType
        {
            AttackPlanet = 0,
            DefendPlanet = 1,
            Cancel = 2,
        };

        static constexpr float ATTACK_FRIEND_MARGIN = 2.5f;

        // What the manager asks of its owner's diplomacy.
        class Diplomacy
        {
        public:
            // The owner's relationship toward the player, clamped to [0,
            // the definition's maximum]; 0 for an invalid index.
            virtual float GetClampedRelationship(int playerIndex) const = 0;
            // From the owner to the local player.
            virtual void SendTaunt(TauntType::Enum type) const = 0;

        protected:
            ~Diplomacy() = default;
        };

        explicit AllyRequestManager(Entity* owner = nullptr) : m_pOwner(owner) {}
        virtual ~AllyRequestManager();
        AllyRequestManager(const AllyRequestManager&) = delete;
        AllyRequestManager& operator=(const AllyRequestManager&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The command's execution: actingPlayerIndex is the player the
        // command layer says sent it, requesterIndex the one its payload names.
        void HandleAllyRequest(int actingPlayerIndex, int requesterIndex, int requestType, Entity* target);
        bool ShouldAcceptAllyRequest(int requesterIndex, int requestType, const Entity* target) const;

        // 7.5, 6.0 and 0 by type; 0 (reported) for any other.
        static float GetMinRelationship(int requestType);
        // The attack type of the help mission; Invalid for Cancel and
        // (reported) any other.
        static AIAttackType::Enum GetMissionAttackType(int requestType);

        // NULL: the neutral answers.
        void SetDiplomacy(const Diplomacy* diplomacy) { m_pDiplomacy = diplomacy; }
        Entity* GetMission() const { return m_pMission; }
        // The mission runs for an ally at the target.
        bool IsServing(const Entity* target) const;
        // The mission finished (or was released): it is forgotten.
        void OnMissionFinished(const Entity& mission);
        // The checksum's term: the mission's entity ID, 0 for none.
        uint32_t GetCheckSum() const;

    private:
        float GetClampedRelationship(int playerIndex) const;
        void SendTaunt(TauntType::Enum type) const;
        bool IsLocalPlayer(int playerIndex) const;
        bool IsValidRequester(int playerIndex) const;
        // Refuses with the taunt (to a local requester only); false.
        bool Refuse(int requesterIndex, TauntType::Enum type) const;

        Entity* m_pOwner;
        const Diplomacy* m_pDiplomacy = nullptr;
        Entity* m_pMission = nullptr;
    };
}
