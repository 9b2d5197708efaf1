#pragma once
// What gravity and the phase lanes act on: the orbiters that gravity pulls,
// the orbit bodies (planets and stars, in order of registration) and the
// ships travelling through hyperspace (in order of entry). Every 50 ticks it
// applies gravity, turns the planets about their own axes by one degree per
// second, and spreads culture along the phase lanes.
//
// Culture moves in one fixed order so every machine computes the same bits:
// every connection's flows reset, every body's connected-by-culture marks
// cleared, every body (in order) spreads its leading player's rate into its
// phase lanes and on past the lanes that player dominates (each branch of
// the walk with its own visited bodies, cut where the passed-on amount falls
// to the minimum), then every connection but a wormhole settles and
// advances its flows, every dominant player marks both ends, and every body
// refreshes its culture state. An index outside the ten normal players
// spreads and marks nothing.
//
// A ship in hyperspace has no parent and stands in its destination's list of
// arriving ships until it drops out there.
//
// Saved: the ships in hyperspace, as IDs under "numShipsInHyperspace" (the
// other lists come back as the loaded entities register).

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

#include <vector>

namespace Kvar
{
    class Entity;
    class Galaxy;
    class Vector3;

    class OrbitSystem : public Archivable
    {
    public:
        explicit OrbitSystem(Galaxy& galaxy) : m_Galaxy(galaxy) {}
        // The orbiter and hyperspace lists must be empty.
        virtual ~OrbitSystem();
        OrbitSystem(const OrbitSystem&) = delete;
        OrbitSystem& operator=(const OrbitSystem&) = delete;

        void AddEntity(Entity& entity);
        void RemoveEntity(Entity& entity);

        // The jump starts: the ship leaves its parent's children and joins
        // the destination's arriving ships.
        void AddShipInHyperspace(Entity& ship, Entity* destination);
        // The ship drops out: a child of the destination, no longer arriving.
        void RemoveShipInHyperspace(Entity& ship, Entity* destination);

        // Read appends the saved ships, filled when the load's pointers are.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void Update(float dt);
        void UpdateCulture(float dt);
        // Alliances or pacts changed: every body's per-player knowledge again.
        void RefreshOrbitBodyInfos();
        // Spawned ships at an orbit body, the first at the body's position
        // plus the offset (facing away from the body, or as the body faces
        // for no offset), the others in formation, each ordered to jump in.
        // False for an empty list.
        bool PlaceShipsAtOrbitBody(const EntityList& ships, Entity& orbitBody, const Vector3& offset);

        // Once the saved IDs are filled: the read ships in hyperspace are listed again.
        void PostLoad();

        const EntityList& GetShipsInHyperspace() const { return m_shipsInHyperspace.GetList(); }
        const EntityList& GetOrbitersAffectedByGravity() const { return m_orbitersAffectedByGravity.GetList(); }
        // The galaxy's orbit bodies: the galaxy answers its list of them with this one.
        const EntityList& GetOrbitBodies() const { return m_OrbitBodies.GetList(); }

    private:
        using VisitedBodies = std::vector<const Entity*>;
        void SpreadCulture(VisitedBodies& visited, Entity& body, int playerIndex, float amount);

        Galaxy& m_Galaxy;
        IndexedEntityList m_shipsInHyperspace;
        // A read's ships in hyperspace until their IDs are filled (an indexed
        // list cannot hold a pointer that is still to come).
        EntityList m_readShipsInHyperspace;
        IndexedEntityList m_orbitersAffectedByGravity;
        IndexedEntityList m_OrbitBodies;
        // The culture spread's path from the body it starts at, kept between
        // updates so that the spread allocates nothing once it has grown.
        VisitedBodies m_CulturePath;
    };
}
