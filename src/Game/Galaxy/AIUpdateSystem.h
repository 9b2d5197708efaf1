#pragma once
// When each unit, planet and player gets its computer-player step. Ten
// stagger updaters, one per kind, spread the steps over the ticks: every
// unit's order step once per 50 ticks and one unit's slow step of each kind
// per tick, one planet every 5 ticks, one normal player's alliance offers
// every 5000 ticks and each player's AI step once per 1000 ticks. The
// schedule depends only on the tick and the lists' order, so every machine
// runs the same steps at the same ticks; a dead unit that still waits for
// its release gets none.
//
// An entity goes to the first updater whose kind it has (a module first,
// then star base, mine, capital ship, frigate, planet, squad, fighter); a
// player goes to "allPlayerUpdater" and, with an index of 9 or less, to
// "normalPlayerUpdater" too. Entities of no such kind are not taken.
//
// Saved: each updater's cursors and carried fraction (its keys under its
// own label); the galaxy adds the entities again before PostLoad. A step
// observer (tests) hears every step that runs, before it runs.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityStaggerUpdateCallback.h"
#include "Game/Entity/EntityStaggerUpdater.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;

    class AIStepObserver
    {
    public:
        enum Step
        {
            FastOrder,
            SlowOrder,
            SlowPlanet,
            FastFighter,
            SlowFighter,
            PlayerAIStep,
            AllianceOffers,
        };
        virtual void OnAIStep(Step step, Entity& entity) = 0;

    protected:
        ~AIStepObserver() = default;
    };

    class AIUpdateSystem : public Archivable
    {
    public:
        static constexpr int UNIT_FAST_PERIOD = 50;
        static constexpr int UNIT_SLOW_INTERVAL = 1;
        static constexpr int PLANET_SLOW_INTERVAL = 5;
        static constexpr int ALLIANCE_OFFERS_INTERVAL = 5000;
        static constexpr int PLAYER_AI_PERIOD = 1000;
        static constexpr int NORMAL_PLAYER_LAST_INDEX = 9;

        explicit AIUpdateSystem(Galaxy& galaxy);
        virtual ~AIUpdateSystem() = default;
        AIUpdateSystem(const AIUpdateSystem&) = delete;
        AIUpdateSystem& operator=(const AIUpdateSystem&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Every tick.
        void Update();
        void AddEntity(Entity& entity);
        // Only for released entities: a dead one keeps its place, skipped.
        void RemoveEntity(Entity& entity);
        // Loads what a removal or registration of the entity looks up first (AddressMap::Prefetch).
        void Prefetch(const Entity& entity) const;
        void PostLoad();
        uint32_t GetCheckSum() const;

        void SetStepObserver(AIStepObserver* observer) { m_Callbacks.observer = observer; }

        // The updaters, in the order they are declared.
        enum UpdaterKind
        {
            CapitalShips,
            Frigates,
            Planets,
            Squads,
            Fighters,
            Modules,
            StarBases,
            SpaceMines,
            NormalPlayers,
            AllPlayers,
            UpdaterCount,
        };
        const EntityStaggerUpdater& GetUpdater(UpdaterKind kind) const { return m_Updaters[kind]; }

        // Every player's step searches sized for the galaxy's wells whenever
        // their count changed, so that no player's first step, spread over
        // a whole period, grows them. The galaxy asks once its bodies are
        // known (start-up); each tick asks again, for a count that changed.
        void ReservePlayerSearches();

    private:
        // One callback per step; each skips what may not act and tells the
        // observer of what runs.
        struct Callbacks;
        class StepCallback final : public EntityStaggerUpdateCallback
        {
        public:
            StepCallback(Callbacks& owner, AIStepObserver::Step step) : m_Owner(owner), m_Step(step) {}
            void Update(Entity* entity) override;
            void PrefetchParts(const Entity& entity) const override;
            void PrefetchLinked(const Entity& entity) const override;

        private:
            Callbacks& m_Owner;
            AIStepObserver::Step m_Step;
        };
        struct Callbacks
        {
            explicit Callbacks(Galaxy& galaxy);

            Galaxy& galaxy;
            AIStepObserver* observer = nullptr;
            StepCallback fastOrder;
            StepCallback slowOrder;
            StepCallback slowPlanet;
            StepCallback fastFighter;
            StepCallback slowFighter;
            StepCallback playerAI;
            StepCallback allianceOffers;
        };

        template <class IO>
        void Transfer(IO& io);
        // The first kind the entity has; UpdaterCount for none (and for a
        // player, whose updaters the callers handle).
        static UpdaterKind KindOf(const Entity& entity);
        // The updater of that kind; NULL for none.
        EntityStaggerUpdater* ChooseUpdater(const Entity& entity);

        Callbacks m_Callbacks;
        EntityStaggerUpdater m_Updaters[UpdaterCount];
        int m_ReservedWells = -1;
    };
}
