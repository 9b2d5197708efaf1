#pragma once
// Per capital ship type, the highest experience level a destroyed capital
// ship of the player's had reached, so that a new ship of the type can be
// given that level back once. At most nine types, in the order first
// recorded; entries are never removed, only raised or set back to 0.
//
// Saved straight into the player's record: "deadShipLevelInfoCount", then
// that many "deadShipLevelInfo" objects ("shipType", "level"); a longer
// list is reported and its first nine kept.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityDefName.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class PlayerShipResurrection : public Archivable
    {
    public:
        static constexpr int MAX_SHIP_TYPES = 9;

        class DeadShipLevelInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            EntityDefName shipType;
            int level = 0;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        explicit PlayerShipResurrection(Entity* player) : m_pPlayer(player) {}
        virtual ~PlayerShipResurrection() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The galaxy released the entity (reason 0): a capital ship of this
        // player's leaves its level behind.
        void OnEntityReleased(Entity& entity);
        // The first entry of the type: equal cached definition indexes when
        // both have one, else equal texts. NULL when none.
        DeadShipLevelInfo* FindDeadShipLevelInfo(const EntityDefName& shipType);
        // The level a new ship of the type at shipLevel is to have: the
        // recorded level when higher, which the entry then gives up (0).
        int TakeResurrectionLevel(const EntityDefName& shipType, int shipLevel);
        uint32_t GetCheckSum() const;

        const FixedVector<DeadShipLevelInfo, MAX_SHIP_TYPES>& GetDeadShipLevelInfos() const { return m_Infos; }

    private:
        template <class IO>
        void Transfer(IO& io);

        Entity* m_pPlayer;
        FixedVector<DeadShipLevelInfo, MAX_SHIP_TYPES> m_Infos;
    };
}
