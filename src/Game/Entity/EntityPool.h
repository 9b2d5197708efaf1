#pragma once
// The factory of the game's live entities. Entities come and go in large
// numbers (weapons, buffs, fighters, mines, debris), so every pooled type is
// built in place in a fixed-size Pool whose block is reserved once per game;
// planets, players, research subjects and stars are few and come from the
// heap. Reference entities do not come from here (EntitySystem).
//
// How data flows. The game object owns the one EntityPool: construction
// reserves nothing (every pool has capacity 0 and no block), so a program
// that never plays costs nothing; SetPoolCapacities at start-up reserves
// every block; the galaxy calls CreateEntity with a definition name and
// DestroyEntity with an entity it made; FreeAll at shut-down releases the
// blocks, after every entity is gone, so that a later start-up can reserve
// them again.
//
// Which pool a type uses is the pool column of EntityTypeCatalogue; how its
// class is built and how large it is comes from the class factory's row. A
// pool's slot is sized, when the EntityPool is constructed, for the largest
// class registered for its types, in whole cache lines (each entity starts
// one). A full pool goes on from the heap and
// tells the developer once; an entity from the heap goes back to the heap.
//
// The caller (the galaxy) gives the entity its ID and galaxy, counts it in its
// definition's instance count, and unregisters it before destroying it.
//
// EntityPool builds the game's entities in place. Each class's row in
// EntityClassFactory gives its size, its heap construction (reference
// entities, and the planets, players, research subjects and stars) and its
// typed Pool::New/Pool::Delete; a pool's slot is the largest class registered
// for its types when the EntityPool is constructed, which reserves nothing
// until SetPoolCapacities. Until the game's classes exist, the tests register
// stand-in classes and records (tests/Support/StandInEntities.h). Saved entity
// pointers are entity IDs: the five wrappers record fix-ups with
// g_EntityArchive, whose registry lives only while a saved game is read and
// whose ResolveFixups ends with the galaxy's post-load hook. Every record is
// pinned by a hand-written text fixture (text -> binary -> text and binary ->
// text -> binary byte for byte, with matching read and write traces) and by a
// golden text of its unread defaults: the files <EntityType>.entity and
// <EntityType>.defaults.entity in tests/Game/Entity/Types/Fixtures/, which
// DefinitionRecordFileTest.cpp picks up by name; a registered record without a
// fixture fails that test. .gitattributes keeps the CR LF of every content
// file in the tree as written.

#include "Engine/DataStructures/Pool.h"
#include "Game/Entity/EntityPoolKind.h"

#include <array>
#include <cstdint>
#include <utility>

namespace Kvar
{
    class Entity;
    class EntityDefName;

    class EntityPool
    {
    public:
        // The capacities SetPoolCapacities gives, sized for the largest games.
        // Constant data, so that the node pools of the units' lists can be
        // sized from them (PooledNodeLists.h).
        static constexpr std::array<uint32_t, EntityPoolKind::EnumSize> CAPACITIES = {{
            5815,  // Ability
            10000, // Buff
            25,    // CannonShell
            160,   // CapitalShip
            250,   // EntryVehicle
            3750,  // Frigate
            1000,  // Mission
            1050,  // PlanetModule
            5000,  // Debris
            19605, // Weapon
            100,   // EmpireWindowNode
            3000,  // Squad
            15000, // Fighter
            105,   // PlanetBonus
            315,   // PlanetConnection
            315,   // ResourceAsteroid
            420,   // PipCloud
            25,    // Quest
            3910,  // Fleet
            3910,  // Formation
            10500, // SpaceMine
            125,   // StarBase
            1125,  // StarBaseUpgrade
        }};

        EntityPool();
        // Every entity must have been destroyed ("m_NumEntitiesCreated == 0");
        // each pool then checks that it holds nothing.
        virtual ~EntityPool();
        EntityPool(const EntityPool&) = delete;
        EntityPool& operator=(const EntityPool&) = delete;

        void SetPoolCapacities();
        // Does not destroy entities: every one must have been destroyed before.
        void FreeAll();

        // A new entity of the named definition (looked up in g_EntitySystem,
        // the name's cached index resolved and kept). NULL, reported and not
        // counted, for a name that is not loaded or a type without an entity
        // class.
        Entity* CreateEntity(const EntityDefName& name);
        // Destroys an entity made by CreateEntity.
        void DestroyEntity(Entity* entity);

        int GetNumEntitiesCreated() const { return m_NumEntitiesCreated; }
        // A kind outside the table is reported and answered with the first pool.
        const Pool& GetPool(EntityPoolKind::Enum kind) const;

    private:
        template <size_t... KINDS>
        explicit EntityPool(std::index_sequence<KINDS...>);

        Pool* FindPool(int type);

        std::array<Pool, EntityPoolKind::EnumSize> m_Pools;
        int m_NumEntitiesCreated = 0;
    };
}
