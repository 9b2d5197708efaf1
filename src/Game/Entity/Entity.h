#pragma once
// The base of every game object. An entity is built from its definition and
// is asked what it can do only through its interface accessors: one pair per
// interface (a const and a non-const GetI<Interface>Ptr), each returning the
// entity's sub-object for that interface or NULL. The base answers NULL to
// all of them; a class that derives from an interface overrides that pair
// (KVAR_ENTITY_ACCESSORS below). Callers test the result; there are no
// interface identifiers and no run-time type queries.
//
// The entity does not own its definition. Its ID is -1 until the galaxy
// registers it (reference entities keep -1 and no galaxy).

#include "Engine/String/StringBuffer.h"
#include "Game/Entity/EntityInterfaces.h"

#include <cstdint>

namespace Kvar
{
    class EntityDef;
    class Galaxy;

    class Entity
    {
    public:
        // Pure: every concrete class supplies its own.
        virtual ~Entity() = 0;
        Entity(const Entity&) = delete;
        Entity& operator=(const Entity&) = delete;

#define KVAR_ENTITY_ACCESSOR_DECLARE_NAMED(Name, Type) \
    virtual Type* Get##Name##Ptr();                    \
    virtual const Type* Get##Name##Ptr() const;
#define KVAR_ENTITY_ACCESSOR_DECLARE(Interface) KVAR_ENTITY_ACCESSOR_DECLARE_NAMED(Interface, Interface)
        KVAR_ENTITY_INTERFACES(KVAR_ENTITY_ACCESSOR_DECLARE, KVAR_ENTITY_ACCESSOR_DECLARE_NAMED)
#undef KVAR_ENTITY_ACCESSOR_DECLARE
#undef KVAR_ENTITY_ACCESSOR_DECLARE_NAMED

        EntityDef* GetDef() const { return m_pDef; }
        Galaxy* GetGalaxy() const { return m_pGalaxy; }
        int GetEntityID() const { return m_EntityID; }

        // Set by the galaxy when it registers the entity (or restores it
        // from a saved game).
        void SetGalaxy(Galaxy* pGalaxy) { m_pGalaxy = pGalaxy; }
        void SetEntityID(int entityID) { m_EntityID = entityID; }

        // A copy of the few buff switches the galaxy view reads of every
        // drawn entity each frame, kept here by the entity's buff container
        // whenever it works its switches out (IBuffContainer::IsViewSwitchOn
        // reads it). The view has this line loaded anyway; the container's
        // own switches lie on a line of their own. 0 without a container.
        uint8_t GetViewSwitches() const { return m_ViewSwitches; }
        void SetViewSwitches(uint8_t switches) { m_ViewSwitches = switches & VIEW_SWITCH_MASK; }
        static constexpr uint8_t VIEW_SWITCH_MASK = 0x3f;

        // Whether the entity's buff container has added a buff's switch or
        // motion modifier (linear thrust, top speed, angular thrust) to its
        // tables since it last cleared them, kept by the container
        // (IBuffContainer::AddBuffModifiers, ResetModifiers). While it is
        // false those entries are +0 and every switch off, as for most units,
        // and a unit's physics step, which has this line loaded, reads none
        // of the tables' lines. It shares the view switches' byte, as does
        // the next.
        bool HasMotionBuffModifiers() const { return m_HasMotionBuffModifiers != 0; }
        void SetHasMotionBuffModifiers(bool has) { m_HasMotionBuffModifiers = has ? 1 : 0; }
        // Whether a buff of the entity may drive its motion: set for good
        // when one of its buffs is given physics values (IBuff::
        // SetPhysicsValues) or is rebuilt into its container's tables with
        // them (a loaded one). While it is false no merged buff has such
        // values, and a physics step does not walk the buffs to look for one.
        bool MayHaveMotionBuff() const { return m_MayHaveMotionBuff != 0; }
        void MarkMotionBuff() { m_MayHaveMotionBuff = 1; }

        // The entity's slot in its galaxy's potentially-visible list, kept by
        // that list alone (PotentiallyVisibleList, which believes it only
        // while its array holds this entity there). It fills the padding
        // behind the view switches, so the base stays four words long and
        // a pass that lists tens of thousands of entities writes each one's
        // first line, which it reads anyway, and no table.
        static constexpr uint32_t POTENTIALLY_VISIBLE_SLOT_COUNT = 1u << 24;
        uint32_t GetPotentiallyVisibleSlot() const { return m_PotentiallyVisibleSlot; }
        void SetPotentiallyVisibleSlot(uint32_t slot) { m_PotentiallyVisibleSlot = slot; }

        // "name:ID" of the definition's name and the entity ID, for debug
        // output ("Frigate_A:17", a reference entity "Frigate_A:-1").
        void GetDebugName(StringBuffer debugName) const;

    protected:
        explicit Entity(EntityDef* pDef) : m_pDef(pDef) {}
        // Only a player changes its definition (its race, from the debug menu).
        void SetDef(EntityDef* pDef) { m_pDef = pDef; }

    private:
        EntityDef* m_pDef;
        Galaxy* m_pGalaxy = nullptr;
        int m_EntityID = -1;
        uint8_t m_ViewSwitches : 6 = 0;
        uint8_t m_HasMotionBuffModifiers : 1 = 0;
        uint8_t m_MayHaveMotionBuff : 1 = 0;
        uint32_t m_PotentiallyVisibleSlot : 24 = 0;
    };
}

// In a concrete entity class that derives from Interface: the accessor pair
// answering with that sub-object.
#define KVAR_ENTITY_ACCESSORS(Interface) KVAR_ENTITY_ACCESSORS_NAMED(Interface, Interface)
// The same for the accessors whose name is not the type's
// (KVAR_ENTITY_ACCESSORS_NAMED(IChangeMeshFrigate, IChangeMesh<10>)).
#define KVAR_ENTITY_ACCESSORS_NAMED(Name, Type)                      \
    Type* Get##Name##Ptr() override { return this; }                 \
    const Type* Get##Name##Ptr() const override { return this; }
