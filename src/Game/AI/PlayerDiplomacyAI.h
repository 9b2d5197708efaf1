#pragma once
// A computer player's diplomacy: its relationships toward the other players,
// its pacts, offers and taunts, on its own timers against game time. Its
// keys go straight into the computer player's record (no sub-object of
// their own).

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    // Neutral until the diplomacy AI (A3): no relationships, no key is saved, the checksum is 0.
    class PlayerDiplomacyAI : public Archivable
    {
    public:
        explicit PlayerDiplomacyAI(Entity* owner = nullptr) : m_pOwner(owner) {}

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        // Once the galaxy is made, with every player of the game.
        void InitPlayerInfo(const EntityList&) {}
        void Update() {}
        uint32_t GetCheckSum() const { return 0; }
        Entity* GetOwner() const { return m_pOwner; }

    private:
        Entity* m_pOwner;
    };
}
