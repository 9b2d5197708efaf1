#pragma once
// A squad: the fighters one carrier (its owner) launches together, or the
// fighters an ability conjured for an entity (its illusion owner). The
// squad owner creates the squad and builds fighters into it; each fighter's
// IFighter names the squad, and the fighters are the Squad entity's children
// in the gravity-well tree while the Squad entity is a child of the well it
// flies in (of nothing while every fighter is docked).
//
// Invariants: a fighter is listed once and its IFighter names this squad;
// an owner is set once and cleared once. A squad that has neither owner nor
// fighters asks the galaxy for its release in the same step that made it so.
//
// The entity class calls OnDestroy before its parts go (it releases the
// fighters and leaves the owner), and Forget when a whole galaxy is torn
// down (links dropped without any other effect).

#include "Game/Entity/EntityList.h"
#include "Game/Space/GalaxyBasis.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;
    class Galaxy;
    class ISquadDef;
    struct StringBuffer;

    class ISquad
    {
    public:
        // Without a galaxy in play a squad is wide enough for the interface.
        static constexpr float DEFAULT_RADIUS = 200.0f;

        explicit ISquad(Entity* entity = nullptr, const ISquadDef* def = nullptr) : m_entity(entity), m_def(def) {}
        virtual ~ISquad() = default;
        ISquad(const ISquad&) = delete;
        ISquad& operator=(const ISquad&) = delete;

        // The definition part; NULL for a squad made without one.
        virtual const ISquadDef* GetSquadDef() const { return m_def; }

        Entity* GetOwner() const { return m_owner; }
        Entity* GetIllusionOwner() const { return m_illusionOwner; }
        // A hint for a walk that will ask a fighter's carrier soon.
        void PrefetchOwners() const
        {
            __builtin_prefetch(&m_owner);
            __builtin_prefetch(&m_illusionOwner);
        }
        const EntityList& GetFighters() const { return m_fighters; }
        float GetFighterConstructionPerc() const { return m_fighterConstructionPerc; }
        void SetFighterConstructionPerc(float perc) { m_fighterConstructionPerc = perc; }
        const GalaxyBasis& GetLastKnownBasis() const { return m_lastKnownBasis; }

        // The owner takes the squad: its parent, player and abilities follow.
        void SetOwner(Entity* ownerEntity);
        // An empty squad left without owner is released and counted lost.
        void ClearOwner();
        // An illusion squad belongs to the entity it was conjured for.
        void SetIllusionOwner(Entity* illusionOwner);

        void AddFighter(Entity* fighter);
        // The fighter leaves the squad for the gravity well the squad is in.
        void RemoveFighter(Entity* fighter, Entity* killer);
        // The fighter, being destroyed, leaves the squad and its parent: it
        // does not pass through the well's lists it would leave at once.
        void RemoveDestroyedFighter(Entity* fighter);
        // Every fighter dies (death effects, no killer) and forgets the squad.
        void ReleaseFighters();
        void SetFightersPlayer();
        void DockAllFighters();

        int GetMaxNumFighters() const;
        // Illusions excluded.
        int GetNumRealFighters() const;
        // A listed fighter was made an illusion (IFighter::MakeIllusion).
        void OnFighterMadeIllusion();
        // A listed fighter docked or launched (IFighter::SetIsDocked).
        void OnFighterDockedChanged(bool docked);
        Entity* GetFirstFighter() const;
        Entity* GetFirstUndockedFighter() const;
        // Whether GetFirstUndockedFighter finds one, without reading a fighter.
        bool HasUndockedFighter() const;
        float GetTotalHullPoints() const;
        float GetTotalMaxHullPoints(const Galaxy* galaxy) const;
        // 0 when the maximum is not above 0.
        float GetHullPointsPerc(const Galaxy* galaxy) const;
        float GetRadius() const;
        float GetUserInterfaceRadius() const;

        // The galaxy's squad step, after every owner updated.
        void DecayWithoutOwner(float elapsed);
        void ExpireIllusionFighters();
        void UpdateParent();
        // From the first undocked fighter, else the owner; nothing without either.
        void UpdateLastKnownBasis();

        void OnDestroy();
        void Forget();

        void Save(Archive& archive) const;
        void Load(Archive& archive);
        uint32_t GetCheckSum() const;
        // One line per call: 0 the order, 1 the fighter type, 2 the count,
        // then one per fighter; false past the last line.
        bool GetDebugText(int line, StringBuffer text) const;

    private:
        template <class IO>
        void Transfer(IO& io);
        // Released when neither owner nor fighter is left; the loss goes to
        // the statistics as a kill by the killer.
        void ReleaseIfAbandoned(Entity* killer);
        // RemoveFighter's work, the fighter put under newParent.
        void TakeOutFighter(Entity* fighter, Entity* killer, Entity* newParent);
        // The illusions among the fighters, counted when first asked after a load.
        int GetIllusionCount() const;
        int GetUndockedCount() const;

        Entity* m_entity;
        const ISquadDef* m_def;
        Entity* m_owner = nullptr;
        Entity* m_illusionOwner = nullptr;
        EntityList m_fighters;
        // Kept as fighters join, leave and turn into illusions, so that the
        // squad step reads no fighter of the many squads that hold no
        // illusion; -1 from a load (whose fighters are filled in later)
        // until first asked.
        mutable int m_illusionFighters = 0;
        // The same for the fighters out of their carrier, so that the squad
        // step learns whether the squad flies in a well without reading its
        // fighters: -1 (counted when next asked) from a load, and after a
        // change it cannot follow.
        mutable int m_undockedFighters = 0;
        GalaxyBasis m_lastKnownBasis;
        float m_fighterConstructionPerc = 0.0f;
        bool m_isBeingDestroyed = false;
    };
}
