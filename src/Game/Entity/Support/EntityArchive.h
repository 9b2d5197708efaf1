#pragma once
// Entity pointers in a saved game are entity IDs. While a saved game is read,
// the entity archive keeps the one registry (UIDMap<Entity>) that maps the
// IDs back to the entities made for them.
//
// The order of one load (the saved-game reader does this):
//   1. CreateUIDMap.
//   2. RegisterEntity(NULL, -1), so that every pointer saved as -1 resolves
//      to NULL.
//   3. Read the sections in order. The galaxy creates each entity from its
//      definition name, gives it its saved ID and registers it before the
//      entity's own state is read. Every pointer wrapper read in any section
//      (before the galaxy's too) records a fix-up: the pointer's address and
//      its ID.
//   4. ResolveFixups: every recorded pointer gets its entity, in the order
//      the pointers were read, then the post-load hook runs (the galaxy's
//      pass over its entities, which relies on every pointer being filled).
//   5. DestroyUIDMap.
// Between steps 3 and 4 no recorded pointer may move or go. Writing needs no
// registry.
//
// Without a registry, registering and recording are reported and dropped. The
// global object checks at exit that no registry was left behind.

#include "Engine/DataStructures/UIDMap.h"

namespace Kvar
{
    class Entity;

    class EntityArchive
    {
    public:
        // Runs at the end of ResolveFixups, when every pointer is filled.
        class PostLoadHook
        {
        public:
            virtual void OnFixupsResolved() = 0;

        protected:
            ~PostLoadHook() = default;
        };

        // Holds nothing: the registry exists only during a load.
        constexpr EntityArchive() = default;
        ~EntityArchive();
        EntityArchive(const EntityArchive&) = delete;
        EntityArchive& operator=(const EntityArchive&) = delete;

        void CreateUIDMap();
        // Nothing happens without a registry.
        void DestroyUIDMap();
        void RegisterEntity(Entity* entity, int entityID);
        void AddFixup(Entity** ppEntity, int entityID);
        void ResolveFixups();
        // A section that throws away what it made (a refused galaxy) rolls
        // the registry back to the mark taken before it: no pointer is later
        // filled inside what it threw away, and no ID finds it. Without a
        // registry the mark is empty and the roll-back does nothing.
        UIDMap<Entity>::Mark GetMark() const;
        void RollBack(const UIDMap<Entity>::Mark& mark);

        // The galaxy's pass; NULL for none. The hook must outlive its use.
        void SetPostLoadHook(PostLoadHook* hook) { m_pPostLoadHook = hook; }
        PostLoadHook* GetPostLoadHook() const { return m_pPostLoadHook; }

        const UIDMap<Entity>* GetUIDMap() const { return m_pUIDMap; }

    private:
        UIDMap<Entity>* m_pUIDMap = nullptr;
        PostLoadHook* m_pPostLoadHook = nullptr;
    };

    extern EntityArchive g_EntityArchive;
}
