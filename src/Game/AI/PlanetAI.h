#pragma once
// A planet's automatic behaviour, one slow step at a time (the galaxy's AI
// update system steps one planet every 5 ticks). It steers the units of the
// players beyond the ten normal ones (index above 9) that sit at the planet:
// at an unowned planet they hunt enemy colony ships, spread over them by
// entity ID; at a planet someone else owns their siege frigates bomb it. And
// when the owner sees enemy siege ships at its planet, it sends its armed
// modules, their squads and enough of its other units there against them:
// the walk over the owner's units stops once those fighting bombers carry
// (1 - health) of the owner's damage per second at the planet. Units in a
// mission's roster are left to their mission. The planet saves it as
// "planetAI", a record without keys.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class Entity;
    class IPlayer;

    class PlanetAI final : public Archivable
    {
    public:
        static constexpr int LAST_NORMAL_PLAYER_INDEX = 9;

        explicit PlanetAI(Entity* planet) : m_pPlanet(planet) {}
        PlanetAI(const PlanetAI&) = delete;
        PlanetAI& operator=(const PlanetAI&) = delete;

        void Read(Archive&) override {}
        void Write(Archive&) override {}
        void Update();

        Entity* GetPlanet() const { return m_pPlanet; }

        // Whether the unit now fights a bomber (it may have been sent at one).
        static bool AssignDefender(Entity& unit, const EntityList& siegeShips);

    private:
        void HuntColonyShipsWithExtraPlayer(IPlayer& player);
        void SiegeWithExtraPlayer(IPlayer& player);
        void DefendWithModules(const EntityList& siegeShips);
        void DefendWithUnits(IPlayer& owner, const EntityList& siegeShips);

        Entity* m_pPlanet;
    };
}
