#pragma once
// The bonus entities of a planet: only what the planet calls of them,
// answering neutrally; the real record replaces this one.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlanetBonusType.h"

namespace Kvar
{
    class Entity;

    class PlanetBonuses : public Archivable
    {
    public:
        explicit PlanetBonuses(Entity* planet) : m_pPlanet(planet) {}
        virtual ~PlanetBonuses() = default;
        PlanetBonuses(const PlanetBonuses&) = delete;
        PlanetBonuses& operator=(const PlanetBonuses&) = delete;

        void Read(Archive&) override {}
        void Write(Archive&) override {}

        float GetFloatBonus(PlanetBonusType::Enum) const { return 0.0f; }
        // The bonus entities, in the order they were added.
        const EntityList& GetBonusEntities() const { return m_Bonuses; }

    private:
        [[maybe_unused]] Entity* m_pPlanet;
        EntityList m_Bonuses;
    };
}
