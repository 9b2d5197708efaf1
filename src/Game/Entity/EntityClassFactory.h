#pragma once
// The entity class of each EntityType, built on the heap from its
// definition record: the reference entity of every loaded definition comes
// from here (EntitySystem::CreateReferenceEntity). The game's own entities
// come from the entity pools instead.
//
// Registered the way records are (EntityDefFactory.h): the entity class's
// source file defines
//
//     KVAR_ENTITY_CLASS_FACTORY(Frigate, Frigate, FrigateDef)   // type, class, record
//
// and the type's row in EntityClassFactory.cpp is switched on:
//
//     KVAR_ENTITY_CLASS(Frigate)
//
// The row gives the class's size and its construction on the heap and in a
// pool slot (EntityPool builds the game's entities in place). The class is
// constructed from its own record type: the definition handed in was built by
// the definition factory for the same type, so it is that record (a Replace
// of one table and not the other breaks this).
//
// The concrete entity classes (src/Game/Entity/Types/) derive from Entity and
// their interfaces in declaration order, bind each interface to its part of
// the record, and route IArchive and ICheckSum through the interfaces in a
// fixed order; each registers with KVAR_ENTITY_CLASS_FACTORY and comes from
// its entity pool. Capital ships and frigates share their mesh, effect, sound
// and death handling through ShipEntityParts and ShipEntityRules, and declare
// and answer the slots they share once (ShipEntitySlots.h: the shared slot
// declarations, bodies, accessor pairs and base runs, spliced into each class
// so that each keeps its own base order); the per-level-mesh caches the
// records hold but files never carry (ShipMeshLevelCaches) are made on first
// use. Mission membership is IMissionRosterMember (missions keep the rosters);
// icon sizes come from the camera system's MainViewOverlaySystemDef.
// Every rule looks up an entity's galaxy and players through
// EntityLookups.h (GalaxyOf, PlayerOf, OwnerPlayerOf), never a copy of its
// own. Every unit that dies with one death explosion (ships, fighters, mines)
// takes the same dead-state step (UnitDeathStep.h) and asks its
// ExplosionEffect whether the wreck is hidden; a holder of a mesh table shared
// by its definition lets go of it through SharedMeshTable.h. The camera's
// hand-over from a dead fighter goes through the seam
// UserInterfaceCameraFocus.
//
// The craft classes without a death of their own (CannonShell, EntryVehicle,
// Squad, Debris) keep to the same pattern: the shell and the vehicle bind
// their mesh at construction and release it at destruction (the vehicle also
// stops its moving sounds there, as nothing else does), the squad stands where
// its fighters were last seen, and a debris piece is drawn only under the
// "ShowDebris" setting. The mesh-derived data a shell's and a vehicle's record
// hold (flair, exhaust points) is found at run time and never written. A
// unit's scuttle state enters its checksum through GetScuttleCheckSum
// (Support/ScuttleCheckSum.h).
//
// The star base (StarBase) takes most of its figures from its upgrades
// (IStarBase::GetUpgradePropertyValue), dies through the same dead-state step
// as the units, and keeps its build effect table in its record
// (Support/BuildEffectCache.h, made on first use, as a ship factory module's
// record does) beside its per-level-mesh caches.

#include "Engine/DataStructures/Pool.h"
#include "Game/Entity/Support/EntityType.h"

#include <cstddef>
#include <type_traits>

namespace Kvar
{
    class Entity;
    class EntityDef;
    class IMove;
    class IOrder;

    namespace EntityClassFactory
    {
        using CreateFunction = Entity* (*)(EntityDef& def);
        using NewFunction = Entity* (*)(Pool& pool, EntityDef& def);
        using DeleteFunction = void (*)(Pool& pool, Entity* entity);

        // Everything the system needs of one entity class: its construction
        // on the heap (reference entities, and the types that have no pool)
        // and in a pool slot, its destruction from a slot, and its size,
        // which sizes the slots of its pool; whether it holds a move queue and
        // an order queue, whose node pools are sized for the pools of such
        // classes (PooledNodeLists.h).
        struct Row
        {
            CreateFunction create = nullptr;
            size_t size = 0;
            NewFunction newInPool = nullptr;
            DeleteFunction deleteFromPool = nullptr;
            bool hasMoveQueue = false;
            bool hasOrderQueue = false;
        };

        // A new entity of the definition's type, or NULL for a type without
        // an entity class; the caller reports.
        Entity* Create(EntityDef& def);
        CreateFunction GetCreateFunction(int type);
        // NULL for a type without an entity class.
        const Row* GetRow(int type);
        // As EntityDefFactory::Replace; the row must outlive its use (NULL
        // takes the type's class away).
        const Row* Replace(EntityType::Enum type, const Row* row);

        // The row of a class built from its record type (see above).
        template <class Class, class Record>
        constexpr Row MakeRow()
        {
            static_assert(std::is_base_of_v<Entity, Class>, "an entity class derives from Entity");
            static_assert(std::is_base_of_v<EntityDef, Record>, "a record derives from EntityDef");
            Row row;
            row.create = [](EntityDef& def) -> Entity* { return new Class(static_cast<Record&>(def)); };
            row.size = sizeof(Class);
            row.newInPool = [](Pool& pool, EntityDef& def) -> Entity*
            { return pool.New<Class>(static_cast<Record&>(def)); };
            // The slot is the class's own address, which need not be the
            // Entity base's: the cast finds it before the slot is returned.
            row.deleteFromPool = [](Pool& pool, Entity* entity) { pool.Delete(static_cast<Class*>(entity)); };
            row.hasMoveQueue = std::is_base_of_v<IMove, Class>;
            row.hasOrderQueue = std::is_base_of_v<IOrder, Class>;
            return row;
        }
    }
}

#define KVAR_ENTITY_CLASS_FACTORY(Type, Class, Record)             \
    namespace Kvar::EntityClassFactory::Detail                     \
    {                                                              \
        static_assert(EntityType::Type >= 0);                      \
        extern const Row ROW_##Type;                               \
        constinit const Row ROW_##Type = MakeRow<Class, Record>(); \
    }
