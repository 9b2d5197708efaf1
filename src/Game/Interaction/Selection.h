#pragma once
// The entities the local user has selected, and the one of them that is
// sub-selected (whose details and actions the HUD shows); g_Selection, one of
// the game's globals. The selection is this machine's alone: it is never sent,
// and while the synchronisation check writes the game state
// (g_IsWritingLocalState false) it is written empty.
//
// The list holds each entity once, sorted by EntitySortOrder (a stable sort
// after every addition that leaves two or more). The sub-selected entity is
// NULL exactly when the list is empty; the last sub-selected one is kept
// across changes and clears. An entity in the list carries the selected flag
// of its user-interface part, which the HUD and the entity parts read.
//
// After every change the user actions and then the HUD hear of it
// (SelectionListener), unless a step says otherwise. Released entities must
// leave through OnEntityReleased; the selection must be empty before the
// globals go (the list's nodes come from a pool that goes first).
//
// A saved selection is read in two steps: Read records the IDs, and after the
// entity archive has resolved them DropUnresolved takes out the entities that
// no longer exist (one report) and puts the sub-selection right.
//
// The game installs the user actions' listener; the HUD installs its own.
// The selection saves "selection" through the entity pointer wrappers. For
// each SelectionActionType it answers which selected entities can act
// (GetEntitiesForAction, CanEntityPerformAction) and which entity acts for a
// selected one (a factory module for its planet, a star base for its well, a
// constructor for the planet it builds at). Its control test asks the
// commands' CommandAuthority (player forms) for the local player, so the
// interface offers only what every machine will carry out. Cycling the
// sub-selection asks the HUD listener which entities the empire window stacks
// (the HUD's listener). The entity parts (hyperspace, scuttling, squad requests,
// owner changes) tell g_Selection directly; the game object's releases reach
// it as its SelectionReleases, and its saved games hold it as their
// "selection" part (with the game events as "gameEventSystem").

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/EntityList.h"
#include "Game/HUD/SelectionReleases.h"
#include "Game/Interaction/SelectionActionType.h"

namespace Kvar
{
    class Entity;
    class SelectionListener;

    class Selection : public Archivable, public SelectionReleases
    {
    public:
        Selection() = default;
        virtual ~Selection();
        Selection(const Selection&) = delete;
        Selection& operator=(const Selection&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        void DropUnresolved();

        void AddEntity(Entity* pEntity);
        // Nothing happens, and nobody hears of it, for an entity not selected.
        void RemoveEntity(Entity* pEntity);
        // Only this entity (nothing for NULL) remains selected.
        void SelectOnly(Entity* pEntity);
        // False while nothing is sub-selected.
        bool IsSelected(const Entity* pEntity) const;

        void OnEntityReleased(Entity* pEntity);
        // The game object's release of an entity.
        void OnEntityReleased(Entity& entity) override { OnEntityReleased(&entity); }
        // An entity started or stopped scuttling: the action grid shows its new state.
        // True when the entity is selected and the listeners were told.
        bool OnEntityStateChanged(Entity* pEntity);
        // An entity left hyperspace where the local player no longer detects it.
        void DeselectIfUndetected(Entity* pEntity);

        // The next (or previous) of the local player's selected entities, or
        // of all when none is the local player's; the empire window's
        // stacked entities are passed by.
        void CycleSubSelection(bool forward);

        // Which entities can perform an action of the kind, and which entity
        // acts for a selected one. The ownership step of the control test is
        // the commands' authority rule for the local player, so the interface
        // offers exactly what every machine will carry out.
        void GetEntitiesForAction(EntityList& out, SelectionActionType::Enum kind) const;
        // actingFor: the selected entity when entity is tested as its acting
        // entity, else NULL.
        bool CanEntityPerformAction(const Entity* actingFor, const Entity* entity, SelectionActionType::Enum kind,
                                    bool requireLocalControl) const;
        bool IsControlledByLocalPlayer(const Entity* entity, SelectionActionType::Enum kind) const;
        Entity* GetActingEntity(SelectionActionType::Enum kind, const Entity* entity) const;
        Entity* GetEntityOrActingEntityForAction(Entity* entity, SelectionActionType::Enum kind) const;
        Entity* GetActingEntityForSelection(SelectionActionType::Enum kind) const;
        // A capital ship, frigate, squad or star base that can move and is
        // not at cargo or construction work.
        static bool IsMobileShip(const Entity* entity);

        const EntityList& GetSelectedEntities() const { return m_SelectedEntities; }
        Entity* GetSubSelectedEntity() const { return m_pSubSelectedEntity; }
        Entity* GetLastSubSelectedEntity() const { return m_pLastSubSelectedEntity; }

        // The user actions first, then the HUD; NULL for nobody. Each must
        // outlive its use.
        void SetListeners(SelectionListener* userActions, SelectionListener* hud);

    private:
        template <class IO>
        void Transfer(IO& io);

        // Empties the list without telling anyone.
        void Empty();
        void NotifyChanged() const;
        void SetSubSelected(Entity* pEntity);
        static void MarkSelected(Entity* pEntity, bool isSelected);
        bool PassesKindTest(const Entity* actingFor, const Entity& entity, SelectionActionType::Enum kind,
                            bool requireLocalControl) const;
        bool IsFleetFollower(const Entity& entity) const;
        Entity* PickCycled(const EntityList& candidates, bool forward) const;

        EntityList m_SelectedEntities;
        Entity* m_pSubSelectedEntity = nullptr;
        Entity* m_pLastSubSelectedEntity = nullptr;
        SelectionListener* m_pUserActions = nullptr;
        SelectionListener* m_pHUD = nullptr;
    };

    // The selected flag of the entity's user-interface part; false without one.
    bool IsEntityMarkedSelected(const Entity* pEntity);

    extern Selection g_Selection;
}
