#pragma once
// What each player detects. Every 50 ticks the detection pass rebuilds every
// player's detected orbit bodies and detected ships in hyperspace from
// scratch: a player detects an orbit body where it has presence (it owns the
// body or a unit there, it was granted sight of the body or of a unit there,
// its culture reaches the planet with the research that shows it) or where a
// vision partner has presence that the pact covers (an internal-vision
// partner inside its own bodies, an external-vision partner elsewhere), and a
// ship in hyperspace when it owns it, its research shows jumps, or it was
// warned of arrivals at the ship's destination. The pass then stamps every
// detected body's knowledge of that player with its tick, which is the
// current sensor frame that PlayerEntities::IsDetected compares with, and
// lets the pip clouds show what the local player now sees. Between passes
// the lists hold the last pass. A second, staggered pass refreshes each
// player's knowledge of one orbit body every 10 ticks, for every player that
// detects it.
//
// The potentially-visible list and full visibility belong to the local
// viewer (the player system's active player): nothing of the simulation
// reads them, and they are neither saved nor summed. The list is refilled
// every pass, with as many entities as the viewer detects (every unit of
// each detected well), so it is a flat array whose entities keep their own
// slots (PotentiallyVisibleList): a pass writes no node and no table entry.
// A viewer who sees everything sees every placed entity: the list is then
// the spatial list's copy, which a pass brings up to date by appending what
// was placed since the last (PotentiallyVisibleList::CopyOf).
//
// Presence is kept per player index, sized to the largest index of the
// galaxy's players plus one; an owner outside it gives no presence.
//
// Saved: "lastUpdateFrame", then "playerOrbitBodyInfoUpdater" (the updater's
// cursors); the galaxy adds the orbit bodies to the updater again before its
// PostLoad.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityStaggerUpdateCallback.h"
#include "Game/Entity/EntityStaggerUpdater.h"
#include "Game/Galaxy/PotentiallyVisibleList.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Entity;
    class Galaxy;
    class IPlayer;

    class SensorSystem : public Archivable
    {
    public:
        static constexpr int DETECTION_INTERVAL = 50;
        static constexpr int ORBIT_BODY_UPDATE_INTERVAL = 10;
        static constexpr int ORBIT_BODY_UPDATE_MAX_COUNT = 1;

        explicit SensorSystem(Galaxy& galaxy);
        // The potentially-visible list must be empty.
        virtual ~SensorSystem();
        SensorSystem(const SensorSystem&) = delete;
        SensorSystem& operator=(const SensorSystem&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Every tick: the detection pass on multiples of 50, then the
        // orbit-body knowledge updater.
        void Update(int tick);
        // The detection pass at the time system's current tick; also asked
        // for by whoever needs fresh detection.
        void UpdateVisibility();
        // The tick of the last detection pass: the current sensor frame.
        unsigned int GetLastUpdateFrame() const { return m_LastUpdateFrame; }
        // The galaxy's shut-down.
        void ResetLastUpdateFrame() { m_LastUpdateFrame = 0; }

        // The local viewer's answers.
        static bool IsFullVisibilityEnabled(const Galaxy& galaxy);
        static bool IsVisibleToActivePlayer(const Galaxy& galaxy, const Entity& entity);
        bool IsPotentiallyVisible(const Entity& entity) const { return m_PotentiallyVisibleEntities.Contains(entity); }
        const PotentiallyVisibleList& GetPotentiallyVisibleEntities() const { return m_PotentiallyVisibleEntities; }
        // Changes whenever the potentially-visible list may have changed,
        // and is never the same for two lists (nor for one list before and
        // after a change), so a view can keep what it drew from the list
        // while the stamp stays.
        uint64_t GetPotentiallyVisibleStamp() const { return m_PotentiallyVisibleStamp; }
        // A launched fighter is shown where its squad is.
        void AddLaunchedFighter(Entity& fighter);

        // Registration: an orbit body joins the knowledge updater; a
        // released entity leaves the updater and the potentially-visible list.
        void AddEntity(Entity& orbitBody);
        void RemoveEntity(Entity& entity);
        // Loads what a removal of the entity looks up first.
        void Prefetch(const Entity& entity) const { PotentiallyVisibleList::Prefetch(entity); }
        void PostLoad() { m_OrbitBodyUpdater.PostLoad(); }
        // The list again from the players' detected lists and knowledge as
        // they stand, touching neither: a loaded game holds those but not
        // the list, and its viewer must not wait for the next pass to see.
        void RebuildPotentiallyVisibleEntities();

        // One list of terms feeds both: the frame, the updater's cursors and
        // its carried fraction.
        uint32_t GetCheckSum() const;
        // "SensorSystem Checksum: %d\n" through the galaxy's check-sum system.
        void DumpCheckSum() const;

        const EntityStaggerUpdater& GetOrbitBodyUpdater() const { return m_OrbitBodyUpdater; }

    private:
        // The updater's callback: every player that detects the orbit body
        // refreshes what it knows of it.
        class PlayerOrbitBodyInfoUpdater final : public EntityStaggerUpdateCallback
        {
        public:
            explicit PlayerOrbitBodyInfoUpdater(Galaxy& galaxy) : m_Galaxy(galaxy) {}
            void Update(Entity* orbitBody) override;

        private:
            Galaxy& m_Galaxy;
        };

        template <class IO>
        void Transfer(IO& io);

        // The detection pass, step by step.
        void ResetPresence(bool base);
        void GivePresence(int playerIndex);
        void GivePresenceToOwner(const Entity& entity);
        void GivePresenceToListed(const EntityList& players);
        void GivePresenceAtOrbitBody(Entity& orbitBody);
        bool GivePresenceAtHyperspaceTarget(const Entity& ship);
        bool HasPresence(int playerIndex) const;
        bool Detects(const IPlayer& player, const Entity& entity) const;
        void DetectOrbitBodies(const EntityList* bodies, bool allDetected);
        void DetectShipsInHyperspace(const EntityList& players, bool allDetected);
        void StampDetectedOrbitBodies(const EntityList& players) const;
        // What the rebuild can list at most for the viewer (or none).
        int CountPotentiallyVisibleAtMost(const IPlayer* active) const;

        Galaxy& m_Galaxy;
        unsigned int m_LastUpdateFrame = 0;
        PotentiallyVisibleList m_PotentiallyVisibleEntities;
        uint64_t m_PotentiallyVisibleStamp;
        // Scratch of one pass: presence at the body or ship being examined;
        // the players' parts in list order; by player index, whether the
        // player's research lets its culture detect planets.
        std::vector<uint8_t> m_Presence;
        std::vector<IPlayer*> m_Players;
        std::vector<uint8_t> m_CultureDetectsPlanets;
        PlayerOrbitBodyInfoUpdater m_OrbitBodyCallback;
        EntityStaggerUpdater m_OrbitBodyUpdater;
    };
}
