#pragma once
// The bonus entities of one planet and the sums the rest of the game reads.
// A bonus counts once the planet's artifact-level upgrade path has reached
// its level needed; the sums walk the list from the front, so they come out
// the same on every machine. Only entities with IPlanetBonus are listed: an
// entity without one is refused (reported), since every sum reads it.
//
// The list owns its bonus entities in the galaxy's sense: when it goes it
// hands each to the planet's galaxy for release. It is saved as entity IDs,
// filled in when a saved game's pointers are resolved.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlanetBonusType.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class PlanetBonuses : public Archivable
    {
    public:
        explicit PlanetBonuses(Entity* planet) : m_pPlanet(planet) {}
        virtual ~PlanetBonuses();
        PlanetBonuses(const PlanetBonuses&) = delete;
        PlanetBonuses& operator=(const PlanetBonuses&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // False (reported, nothing listed) for NULL or an entity without IPlanetBonus.
        bool AddBonus(Entity* bonus);
        const EntityList& GetBonuses() const { return m_Bonuses; }

        float GetFloatBonus(PlanetBonusType::Enum type) const;
        // The sum as a factor: 1 + x for x >= 0, 1 / (1 - x) below.
        float GetFloatBonusFactor(PlanetBonusType::Enum type) const;
        int GetIntBonus(PlanetBonusIntType::Enum type) const;

        // Whether any bonus has exactly this level needed; each one found is
        // announced to the planet's owner when that is the local player.
        bool DiscoverBonusesAtLevel(int level);

        // The planet's checksum term: the number of bonus entities.
        uint32_t GetCheckSum() const { return uint32_t(m_Bonuses.Size()); }

    private:
        template <class IO>
        void Transfer(IO& io);
        // The stage of the planet's artifact-level path; 0 without one.
        int GetArtifactLevelStage() const;
        bool Counts(const Entity& bonus) const;

        Entity* m_pPlanet;
        EntityList m_Bonuses;
    };
}
