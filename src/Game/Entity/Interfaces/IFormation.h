#pragma once
// A formation: ships flying around a leader. The formation and its members
// change together (see IFormationMember); the leader is always one of the
// ships while it is set. The layout gives each member its place in the
// leader's frame, by kind (frigates, the rest) and by rank (0 to 3, each
// rank 1500 further back), centred across and with the leader at the
// origin. A formation emptied with release is queued for release.
//
// Saved (by the formation entity): "ships" (an entity list), "leader" (the
// entity ID, -1 for none).

#include "Game/Entity/EntityList.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    class IFormation
    {
    public:
        static constexpr float RANK_SPACING = 1500.0f;
        static constexpr float FRIGATE_SPACING = 250.0f;
        static constexpr float OTHER_SPACING = 1000.0f;
        static constexpr float READY_FRACTION = 0.9f;

        explicit IFormation(Entity* owner) : m_owner(owner) {}
        virtual ~IFormation() = default;
        IFormation(const IFormation&) = delete;
        IFormation& operator=(const IFormation&) = delete;

        const EntityList& GetShips() const { return ships; }
        Entity* GetLeader() const { return m_leader; }

        void AddShip(Entity* ship);
        void RemoveShip(Entity* ship, bool releaseWhenEmpty);
        void RemoveAllShips(bool releaseWhenEmpty);
        // Rebuilds the formation from the list (an empty list empties it with
        // release) and lays it out.
        void SetShips(Entity* leader, const EntityList& newShips);
        void SetLeader(Entity* leader);
        void UpdateLayout();
        // Whether enough of the formation at the ship's gravity well has
        // turned for the jump (or is jumping) for the ship to go.
        bool AreAllMembersReady(const Entity* ship) const;
        // The slowest positive top speed among the ships that steer; the
        // largest float when none does.
        float GetFormationSpeed() const;
        // Set by a computer player's attack mission as it sends the ships
        // on; neither saved nor summed.
        bool IsAttackMode() const { return m_IsAttackMode; }
        void SetAttackMode(bool isAttackMode) { m_IsAttackMode = isAttackMode; }

        // Capital ships before frigates, frigates by weapons' damage per
        // second, highest first; equal keys keep list order. NULL for an
        // empty list.
        static Entity* ChooseLeader(const EntityList& candidates);
        // A single ship only leaves its formation (NULL); otherwise a new
        // "Formation" entity of the leader's galaxy takes the ships.
        static Entity* CreateForShips(const EntityList& newShips, Entity* leader);
        // One formation per listed orbit body, of the listed ships there.
        static void CreateFormationsPerOrbitBody(EntityList& formations, const EntityList& orbitBodies,
                                                 const EntityList& newShips);

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;

    private:
        Entity* m_owner;
        EntityList ships;
        Entity* m_leader = nullptr;
        bool m_IsAttackMode = false;
    };
}
