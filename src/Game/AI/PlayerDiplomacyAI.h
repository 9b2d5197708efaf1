#pragma once
// A computer player's diplomacy: its relationships toward the other players,
// its pacts, offers and taunts, on its own timers against game time. Its
// keys go straight into the computer player's record (no sub-object of
// their own).

#include "Engine/Archive/Archivable.h"
#include "Game/AI/AllyRequestManager.h"
#include "Game/Entity/EntityList.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    // Neutral until the diplomacy AI (A3): no relationships; of the keys only the ally request manager's are
    // saved, and of the checksum's terms only its mission.
    class PlayerDiplomacyAI : public Archivable
    {
    public:
        explicit PlayerDiplomacyAI(Entity* owner = nullptr) : m_pOwner(owner), m_AllyRequestManager(owner) {}

        void Read(Archive& archive) override { m_AllyRequestManager.Read(archive); }
        void Write(Archive& archive) override { m_AllyRequestManager.Write(archive); }

        // Once the galaxy is made, with every player of the game.
        void InitPlayerInfo(const EntityList&) {}
        void Update() {}
        uint32_t GetCheckSum() const { return m_AllyRequestManager.GetCheckSum(); }
        Entity* GetOwner() const { return m_pOwner; }
        AllyRequestManager& GetAllyRequestManager() { return m_AllyRequestManager; }
        const AllyRequestManager& GetAllyRequestManager() const { return m_AllyRequestManager; }

    private:
        Entity* m_pOwner;
        AllyRequestManager m_AllyRequestManager;
    };
}
