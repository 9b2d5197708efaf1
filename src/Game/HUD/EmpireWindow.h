#pragma once
// The empire window: the HUD column that lists the local player's empire as
// a two-level tree. Top-level entries are orbit bodies, the galaxy's
// hyperspace node and fleets; under an expanded entry its children stand in
// rows of icons, grouped by category and owner (each group behind an
// EmpireWindowNode taken from the entity system's pool) and piled into
// stacks of like entities.
//
// The tree is rebuilt from scratch at most once per game tick (on every
// call while paused, and at once after a refresh request), so every pointer
// in it is good for the current tick only. Per-entity state lives in the
// entities' IEmpireWindow records: a record is this tree's when its stamp
// equals the window's refresh stamp. Only "areChildrenVisible" (record 0)
// outlives a rebuild; requests to expand, collapse or toggle change it after
// the tree is built, so they show at the next rebuild.
//
// Pins survive rebuilds and are saved as "pinnedEntities" (empty in a
// synchronisation snapshot); the HUD unpins every entity it is told of
// before it goes, and marks the loaded pins once the saved pointers are
// fixed up (an ID that found no entity is dropped with a report).
//
// Geometry comes from EmpireWindowDef: one row is "rowHeight" pixels and
// "rowScrollBarUnitHeight" scroll units; zero for either lays out no rows
// and keeps the scroll position at 0.

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/ScrollBar.h"
#include "Engine/Window/Window.h"
#include "Game/Entity/EntityList.h"
#include "Game/HUD/EmpireWindowDef.h"

namespace Kvar
{
    class EmpireWindowInfo;
    class Entity;
    class Galaxy;
    class HUDServices;

    class EmpireWindow final : public Window, public Archivable
    {
    public:
        // The fix-up of one entry's stacks gives up after this many steps.
        static constexpr int MAX_FIXUP_STEPS = 10000;

        EmpireWindow();
        // Expects no pin and no tree left (reported).
        ~EmpireWindow() override;

        EmpireWindowDef& GetDef() { return m_Def; }
        // The HUD's services (debug outlines); NULL for none.
        void SetServices(HUDServices* services);

        // --- The tree ------------------------------------------------------
        void UpdateIfNeeded();
        void Rebuild();
        void ClearTree();
        // The stop of a simulation: no tree, no stamp, the menu closed.
        void Reset();
        // Rebuild at the next update, scrolling to the sub-selected entity when asked.
        void RequestRefresh(bool scrollToSubSelected);
        void RequestCollapseAll() { m_IsCollapseAllRequested = true; }
        void RequestExpandAll() { m_IsExpandAllRequested = true; }
        void RequestToggleSubSelected() { m_IsToggleSubSelectedRequested = true; }
        bool IsEntityListed(const Entity& entity) const;

        const EntityList& GetTopLevelEntities() const { return topLevelEntities; }
        const EntityList& GetPinnedEntities() const { return pinnedEntities; }
        int GetNodeCount() const { return nodes.Size(); }
        int GetRowCount() const { return m_RowCount; }
        int GetRefreshStamp() const { return m_RefreshStamp; }
        int GetLastRefreshTick() const { return m_LastRefreshTick; }
        bool IsRefreshRequested() const { return m_IsRefreshRequested; }
        bool IsScrollToSubSelectedRequested() const { return m_IsScrollToSubSelectedRequested; }
        // The entity's record of the index when it belongs to the current tree; NULL otherwise.
        const EmpireWindowInfo* GetCurrentInfo(const Entity& entity, int index) const;
        // The entity lies in another's stack in the current tree (record 0).
        bool IsShownStacked(const Entity& entity) const;
        // The entity with the entities stacked under it at the index; itself alone when none.
        void GetEntryEntities(Entity& entity, int index, EntityList& out) const;

        // --- Pins -----------------------------------------------------------
        void SetEntityPinned(Entity& entity, bool pinned);
        bool IsEntityPinned(const Entity& entity) const;
        void UnpinAll();
        void SelectAllPinned();
        // After a load's fix-ups: the pins are marked on their entities.
        void MarkPinnedEntities();

        // --- Rows and scrolling ----------------------------------------------
        ScrollBar& GetScrollBar() { return m_ScrollBar; }
        int GetRowTop(int row) const;
        bool IsItemVisible(const Entity& entity, int index) const;
        // The top-level entry under which the entity is listed with the index, or NULL.
        Entity* FindEntityEntry(const Entity& entity, int index) const;
        void ScrollToEntity(const Entity& entity);
        Rectangle GetTutorialArea() const;

        // --- The menus -------------------------------------------------------
        void GetEntitiesForSelectionType(EntityList& out, int kind) const;
        void ToggleSelectionWindow();
        void CloseSelectionWindow();
        bool IsSelectionWindowOpen() const { return m_SelectionWindow.IsOpen(); }
        EmpireWindowOptionsWindow& GetOptionsWindow() { return m_OptionsWindow; }
        EmpireWindowSelectionWindow& GetSelectionWindow() { return m_SelectionWindow; }
        // Paints so far: tells the release of the menu's opening click.
        int GetPaintCount() const { return m_PaintCount; }

        // --- Window -----------------------------------------------------------
        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;
        bool OnCursorButtonDown(const Point& position, int button) override;
        bool OnCursorButtonClicked(const Point& position, int button) override;
        bool OnCursorOver(const Point& position) override;
        bool OnScrollWheel(const Point& position, float delta) override;

        // --- Archivable ---------------------------------------------------------
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        enum class Event
        {
            Down,
            Clicked,
            Over,
        };

        static Galaxy* GetGalaxy();
        int GetLocalPlayerIndex() const;
        bool HasRowGeometry() const;

        void AddRoot(Entity& entity);
        void AddTopLevelEntry(Entity& entity);
        void ExpandEntity(Entity& parent);
        void AddChildEntity(Entity& parent, Entity& child, int index);
        bool TryStack(Entity& head, Entity& child, int index) const;
        void SortTree();
        void FixupStackedEntities(int index, EntityList& children);
        int AssignRows();
        void AssignGroupRows(EntityList& children, int index, int& row);
        Entity* TakeNode(int index, int row, int column);
        void PlaceSubWindows();
        void UpdateScrollBar(int rows);
        void SetScrollPosition(int position);
        void LayoutRows();

        bool ArePipCloudsShown(Entity& entity) const;
        template <class Visit>
        void WalkItems(Visit&& visit);
        void PaintPass(int pass, const Point& cursorPosition);
        // Pass 1 of an item: the icon's layers, its stack count and its overlay.
        void PaintIcon(Entity& entity, EmpireWindowInfo& info, const Color& white);
        bool WalkCursor(Event event, const Point& position, int button);
        bool HandleItem(Entity& entity, int index, Event event, const Point& position, int button);
        void IconReaction(Entity& entity, EmpireWindowInfo& info, Event event, int button);
        void ListReaction(const EntityList& list, Event event, int button);
        bool IsOutlineShown() const;

        EmpireWindowDef m_Def;
        ScrollBar m_ScrollBar;
        EntityList pinnedEntities;
        EntityList topLevelEntities;
        EntityList nodes;
        bool m_IsRefreshRequested = false;
        bool m_IsScrollToSubSelectedRequested = false;
        bool m_IsCollapseAllRequested = false;
        bool m_IsExpandAllRequested = false;
        bool m_IsToggleSubSelectedRequested = false;
        int m_RefreshStamp = -1;
        int m_LastRefreshTick = -1;
        int m_RowCount = 0;
        int m_PaintCount = 0;
        HUDServices* m_pServices = nullptr;
        EmpireWindowOptionsWindow m_OptionsWindow;
        EmpireWindowSelectionWindow m_SelectionWindow;
    };
}
