#pragma once
// The children of an entity in the gravity-well tree: every live child in
// order of addition, six typed lists that answer the frequent questions
// without a scan (planets, capital ships, star bases, ships, sensor ships,
// resource asteroids), and the dead children that still play their death
// effects.
//
// A child is in the children (and the typed lists that fit it) or in the
// dead children or, dead without death effects, in neither; never in both.
// An orbit body's per-player knowledge hears of every child that enters or
// leaves the typed lists. The lists are saved as they are, not rebuilt.
//
// A home well holds thousands of children, and a released fighter passes
// through its well on the way out, so every list knows where each entity
// stands (IndexedEntityList): a child leaves without a walk. An entity is
// in each list at most once, a ship once in the ships even when it answers
// to two ship kinds. A load fills the lists as saved; they are indexed
// before their first change, once the fix-ups have filled them.
//
// An orbit body also counts its children by owner, so that the detection
// pass learns which players have units at a well without visiting them:
// a child's owner change reaches its parent (OnChildOwnerChanged), and a
// load counts again when first asked.

#include "Game/Entity/EntityList.h"
#include "Game/Entity/IndexedEntityList.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class Archive;
    class Entity;

    class IParent
    {
    public:
        explicit IParent(Entity* owner) : m_pOwnerEntity(owner) {}
        // Removes every child; the lists must then be empty.
        virtual ~IParent();
        IParent(const IParent&) = delete;
        IParent& operator=(const IParent&) = delete;

        // A child that still has a parent is reported and not added.
        void AddChild(Entity* child);
        void RemoveChild(Entity* child);
        void RemoveAllChildren();

        // The owner planet's modules; for any other owner one shared empty list.
        const EntityList& GetPlanetModules() const;
        // Depth first, each child followed by its own descendants; each
        // parent's dead children after its live ones when includeDead.
        void GetAllDescendants(EntityList& out, bool includeDead) const;
        // The same without the direct children that are orbit bodies and
        // their subtrees.
        void GetNonOrbitBodyChildren(EntityList& out, bool includeDead) const;

        const EntityList& GetChildren() const { return m_Children.GetList(); }
        // Whether the entity is one of GetChildren, by lookup.
        bool HasChild(const Entity& entity);
        const EntityList& GetPlanets() const { return m_Planets.GetList(); }
        const EntityList& GetCapitalShips() const { return m_CapitalShips.GetList(); }
        const EntityList& GetStarBases() const { return m_StarBases.GetList(); }
        const EntityList& GetShips() const { return m_Ships.GetList(); }
        const EntityList& GetSensorShips() const { return m_SensorShips.GetList(); }
        const EntityList& GetResourceAsteroids() const { return m_ResourceAsteroids.GetList(); }
        const EntityList& GetDeadChildren() const { return m_DeadChildren.GetList(); }

        // Owner indices up to this one are counted; an owner past it makes
        // the counts unknown (false below).
        static constexpr int MAX_COUNTED_OWNER_INDEX = 31;
        // An orbit body's live children by owner index: counts[i] is how
        // many the player of index i owns (children without an owner are
        // not counted; the vector holds MAX_COUNTED_OWNER_INDEX + 1). False,
        // with nothing set, for any other parent and for an owner index past
        // MAX_COUNTED_OWNER_INDEX. A body counts its children as they come
        // from its first on; the first call after a load (or after the
        // counts were lost) counts them all.
        bool GetChildCountsByOwner(const std::vector<int>*& counts) const;
        // From the child's IPlayerOwned once its index has changed.
        void OnChildOwnerChanged(const Entity& child, int oldOwnerIndex, int newOwnerIndex);

        // Between a galaxy's ticks, for a well whose lists filled past the
        // point where they could double without an index growing: each
        // index grows to that room here, so that a mass arrival inside a
        // step adds without allocating unless a list more than doubles
        // within one tick.
        void MakeRoom();
        // Whether the well waits for MakeRoom (listed by GalaxySystems).
        bool IsWaitingForRoom() const { return m_IsWaitingForRoom; }

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        void AddToTypedLists(Entity& child);
        void RemoveFromTypedLists(Entity& child);
        void CollectDescendants(EntityList& out, bool includeDead, bool skipOrbitBodies) const;
        // The lists of a load are indexed before their first change.
        void IndexReadLists();
        // After an add to a well: asks the galaxy for MakeRoom once a list
        // lacks the room to double.
        void AskForRoomWhenCrowded();
        // One child of the given owner more (+1) or fewer (-1) at an orbit body.
        void CountOwner(int ownerIndex, int change) const;

        Entity* m_pOwnerEntity;
        IndexedEntityList m_Children;
        IndexedEntityList m_Planets;
        IndexedEntityList m_CapitalShips;
        IndexedEntityList m_StarBases;
        IndexedEntityList m_Ships;
        IndexedEntityList m_SensorShips;
        IndexedEntityList m_ResourceAsteroids;
        IndexedEntityList m_DeadChildren;
        bool m_AreListsIndexed = true;
        // Kept from a body's first child on; filled on first use
        // (GetChildCountsByOwner) after a load or an owner index past the
        // counted ones.
        mutable std::vector<int> m_ChildCountsByOwner;
        mutable bool m_AreOwnerCountsKnown = false;
        bool m_IsWaitingForRoom = false;
    };
}
