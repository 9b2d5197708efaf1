/*
 * Builds and draws the column that lists orbit bodies, fleets and their entities around the
 * selection and the pins, and turns clicks on its icons into selections and orders. The layout is
 * kept in the entities: each has records 0 and 1, and a record counts only while its generation
 * equals m_RefreshStamp. Rebuild collects the entries, adds, stacks and sorts their children,
 * gives out rows and then writes the rectangles. Painting and the cursor and wheel handlers first
 * call UpdateIfNeeded, then work from those rectangles.
 */
#include "Game/HUD/EmpireWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/ViewportChange.h"
#include "Engine/Sound/SoundPauseState.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/ScrollBarCallback.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySortOrder.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/EmpireWindowInfo.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IEmpireWindow.h"
#include "Game/Entity/Interfaces/IEmpireWindowNode.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPipCloudContainer.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/LocalState.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/PipCloudContainer.h"
#include "Game/Entity/Support/PipCloudContainerSystem.h"
#include "Game/Entity/Support/PipCloudType.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/GameEventWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDServices.h"
#include "Game/Window/HUDColor.h"
#include "Game/Interaction/CursorActionMode.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Player/IPlayer.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        // The record's layout fields by their use in this window.
        constexpr int HAS_TOGGLE_BUTTON = 0;
        // A record with this flag belongs to an entity that lies in a head's stackedEntities. It
        // is not in the entry's children list, so it gets no row, column or icon of its own.
        constexpr int IS_IN_STACK = 1;
        // These pick a group of layoutValues, each group holding one rectangle as four numbers.
        // LayoutRows writes all three areas for an entry but just the icon area for a child.
        constexpr int TOGGLE_AREA = 0;
        constexpr int ICON_AREA = 1;
        constexpr int TEXT_AREA = 2;
        // Indices into layoutIndices. Rows count down the whole tree from 0; columns count along a
        // row of children, where column 0 holds the group node or, on a wrapped row, the first
        // icon.
        constexpr int ROW = 0;
        constexpr int COLUMN = 1;

        // Named colours: white (stack counts, expand buttons, pinned marks)
        // and the debug outlines of icons and expand buttons.
        constexpr int WHITE = 135;
        constexpr int ICON_OUTLINE = 111;
        // The layered list kind of the column's icons.
        constexpr int ICON_LIST_KIND = 8;
        constexpr int TOGGLE_OUTLINE = 3;
        constexpr int SCROLL_BAR_VERTICAL = 1;

        // One report per run of the program, however often a fix-up stalls.
        bool s_HasReportedFixupLoop = false;

        // The order left, top, right, bottom must stay the same as in SetRecordArea, since the
        // record holds bare numbers without names.
        Rectangle GetRecordArea(const EmpireWindowInfo& info, int which)
        {
            const int32_t* v = info.layoutValues[which];
            return Rectangle(v[0], v[1], v[2], v[3]);
        }

        void SetRecordArea(EmpireWindowInfo& info, int which, const Rectangle& r)
        {
            int32_t* v = info.layoutValues[which];
            v[0] = r.left;
            v[1] = r.top;
            v[2] = r.right;
            v[3] = r.bottom;
        }

        // The edges count as inside, so a rectangle from 10 to 20 takes both 10 and 20. Where a
        // toggle button and an icon share an edge, HandleItem settles it by testing the button
        // first.
        bool Contains(const Rectangle& r, const Point& p)
        {
            return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
        }

        Rectangle Sized(int left, int top, const Point& size)
        {
            return Rectangle(left, top, left + size.x, top + size.y);
        }

        // -1 stands for an entity without an owner part as well as for one whose owner index is
        // -1. IsEntityListed shows both without asking about enemies or allies.
        int OwnerOf(const Entity& entity)
        {
            const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
            return owned != nullptr ? owned->GetPlayerIndex() : -1;
        }

        // Any link of the chain may be missing: an entity outside a fleet is simply no leader.
        // TryStack asks this to keep a leader's icon out of the stacks.
        bool IsFleetLeader(const Entity& entity)
        {
            const IFleetMember* member = entity.GetIFleetMemberPtr();
            const Entity* fleet = member != nullptr ? member->GetFleet() : nullptr;
            const IFleet* fleetPart = fleet != nullptr ? fleet->GetIFleetPtr() : nullptr;
            return fleetPart != nullptr && fleetPart->GetLeader() == &entity;
        }

        // A mine is known by its own interface or by a planet module with the mine role.
        // AddChildEntity tries to stack these even when the stacking setting is off.
        bool IsMine(const Entity& entity)
        {
            return entity.GetISpaceMinePtr() != nullptr ||
                   IPlanetModule::HasRole(&entity, PlanetModuleRoleType::SPACEMINE);
        }

        // The entity must have an empire window part, as the pointer is used unchecked.
        // AddTopLevelEntry, AddChildEntity and TakeNode turn away entities without one, so what
        // they put into the tree can be passed here.
        EmpireWindowInfo& InfoOf(Entity& entity, int index) { return entity.GetIEmpireWindowPtr()->GetInfo(index); }

        // Tells which record the children of this entry use; anything but 1 becomes 0, so the
        // result is a valid index. ExpandEntity writes a fleet's ships to record 1, and sorting,
        // rows and painting find them there only if the fleet answers 1 here.
        int ChildIndexOf(const Entity& entity)
        {
            const IEmpireWindow* window = entity.GetIEmpireWindowPtr();
            const int index = window != nullptr ? window->GetInfoIndexForChildren() : 0;
            return index == 1 ? 1 : 0;
        }

        // The stack priority: the sub-selected entity, then selected, then box-marked ones.
        int StackPriority(const Entity& entity)
        {
            // This test comes first because the sub-selected entity may be selected too and would
            // otherwise rank no higher than the rest of the selection.
            if (g_Selection.GetSubSelectedEntity() == &entity)
            {
                return 3;
            }
            const IUserInterface* ui = entity.GetIUserInterfacePtr();
            if (ui != nullptr && ui->isSelected)
            {
                return 2;
            }
            return ui != nullptr && ui->isBoxMarked ? 1 : 0;
        }

        PipCloudContainer* ContainerOf(Entity& entity)
        {
            IPipCloudContainer* holder = entity.GetIPipCloudContainerPtr();
            return holder != nullptr ? &holder->GetPipCloudContainer() : nullptr;
        }
    }

    EmpireWindow::EmpireWindow()
        : Window(u"EmpireWindow"), m_ScrollBar(u"scrollBar", SCROLL_BAR_VERTICAL),
          m_OptionsWindow(m_Def.optionsWindowDef, *this), m_SelectionWindow(m_Def.selectionWindowDef, *this)
    {
        AddChild(&m_ScrollBar);
        AddChild(&m_OptionsWindow);
        AddChild(&m_SelectionWindow);
        ClearTree();
        // -1 means that no tree has been built: GetCurrentInfo then gives no record at all. The
        // first Rebuild raises the stamp to 0.
        m_RefreshStamp = -1;
        m_LastRefreshTick = -1;
        m_SelectionWindow.Close();
    }

    EmpireWindow::~EmpireWindow()
    {
        // Both lists must be empty by now: the pins go through SetEntityPinned or UnpinAll, the
        // nodes through ClearTree or Reset. The nodes are borrowed from g_EntitySystem, so the
        // window does not delete them.
        VerifyText(pinnedEntities.Size() == 0, u"pinnedEntities.Size() == 0");
        VerifyText(nodes.Size() == 0, u"nodes.Size() == 0");
        // The child windows are members and are destroyed before the base class, so they are
        // detached while they still exist.
        RemoveChild(&m_SelectionWindow);
        RemoveChild(&m_OptionsWindow);
        RemoveChild(&m_ScrollBar);
    }

    void EmpireWindow::SetServices(HUDServices* services)
    {
        m_pServices = services;
        m_OptionsWindow.services = services;
        m_SelectionWindow.services = services;
    }

    Galaxy* EmpireWindow::GetGalaxy() { return Galaxy::GetRunningGalaxy(); }

    // -1 without a running galaxy, which the callers treat as having no local player.
    int EmpireWindow::GetLocalPlayerIndex() const
    {
        const Galaxy* galaxy = GetGalaxy();
        return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
    }

    // Guards the divisions: UpdateScrollBar divides by rowHeight and GetRowTop by
    // rowScrollBarUnitHeight. While either is zero or less, no row is laid out, no item counts as
    // visible and the scroll position stays at 0.
    bool EmpireWindow::HasRowGeometry() const { return m_Def.rowHeight > 0 && m_Def.rowScrollBarUnitHeight > 0; }

    // ---- The tree ---------------------------------------------------------------

    void EmpireWindow::UpdateIfNeeded()
    {
        const Galaxy* galaxy = GetGalaxy();
        if (galaxy == nullptr || GetLocalPlayerIndex() == -1)
        {
            return;
        }
        // Within one game tick the tree is built once, however many paints and cursor events ask
        // for it, unless a refresh was requested in between.
        bool isDue = m_IsRefreshRequested || g_TimeSystem.GetGameTimeTick() != m_LastRefreshTick;
        if (!isDue)
        {
            // The tick test alone would freeze the column in a pause, when game time stands still.
            // During a pause each call therefore rebuilds, so a selection changed meanwhile still
            // shows.
            const SoundPauseState* pause = g_SoundSystem.GetPauseState();
            if (pause != nullptr)
            {
                isDue = galaxy->GetGame().IsNetworkGame() ? pause->IsMultiplayerPaused()
                                                          : pause->GetSinglePlayerPauseCount() > 0;
            }
        }
        if (isDue)
        {
            Rebuild();
            m_IsRefreshRequested = false;
        }
    }

    void EmpireWindow::RequestRefresh(bool scrollToSubSelected)
    {
        m_IsRefreshRequested = true;
        // Joined with the earlier value, so that a later request without scrolling does not cancel
        // a scroll still waiting for the next Rebuild.
        m_IsScrollToSubSelectedRequested = m_IsScrollToSubSelectedRequested || scrollToSubSelected;
    }

    // The steps depend on each other. The entries must be complete before children are added,
    // sorting must precede the rows because rows follow the order of the lists, the row count sets
    // the range of the scroll bar, and LayoutRows comes after the scroll bar because GetRowTop
    // reads its position.
    void EmpireWindow::Rebuild()
    {
        // Raising the stamp makes the records of the last tree stale in one stroke, so none of
        // them has to be visited and cleared.
        ++m_RefreshStamp;
        m_LastRefreshTick = g_TimeSystem.GetGameTimeTick();
        ClearTree();
        Galaxy* galaxy = GetGalaxy();
        const int local = GetLocalPlayerIndex();
        Entity* localPlayer = galaxy != nullptr && local >= 0 ? galaxy->GetPlayer(local) : nullptr;
        const IPlayer* player = localPlayer != nullptr ? localPlayer->GetIPlayerPtr() : nullptr;

        for (Entity* entity : g_Selection.GetSelectedEntities())
        {
            AddRoot(*entity);
        }
        for (Entity* pinned : pinnedEntities)
        {
            const IEmpireWindow* window = pinned->GetIEmpireWindowPtr();
            VerifyText(window != nullptr && window->IsPinned(), u"pinnedEntity->GetIEmpireWindowPtr()->IsPinned()");
            // A pinned orbit body is listed whether detected or not. Another pinned entity that is
            // not detected is left out of this tree but keeps its pin, so it comes back once it is
            // detected again.
            if (pinned->GetIOrbitBodyPtr() != nullptr || (player != nullptr && player->IsDetected(*pinned)))
            {
                AddRoot(*pinned);
            }
        }
        if (player != nullptr && g_Settings.GetBool(Settings::Index::AlwaysShowEmpireWindowFleets))
        {
            for (Entity* fleet : player->GetOwnedFleets())
            {
                AddTopLevelEntry(*fleet);
            }
        }
        for (Entity* top : topLevelEntities)
        {
            // The flag is read after AddTopLevelEntry has reset the record, so
            // EmpireWindowInfo::Reset has to leave it alone for an opened entry to stay open from
            // one tree to the next.
            if (InfoOf(*top, 0).areChildrenVisible)
            {
                ExpandEntity(*top);
            }
        }
        SortTree();
        m_RowCount = AssignRows();
        PlaceSubWindows();
        UpdateScrollBar(m_RowCount);
        LayoutRows();

        // Scrolling waits until here because ScrollToEntity reads the row numbers from AssignRows
        // and the page size from UpdateScrollBar.
        if (m_IsScrollToSubSelectedRequested)
        {
            if (const Entity* sub = g_Selection.GetSubSelectedEntity())
            {
                ScrollToEntity(*sub);
            }
            m_IsScrollToSubSelectedRequested = false;
        }
        // These requests change flags only. The tree above was already built from the old ones, so
        // the entries open or close with the next Rebuild.
        if (m_IsExpandAllRequested || m_IsCollapseAllRequested)
        {
            // Collapse wins when both came in one tick: it is applied last.
            for (const bool expand : {true, false})
            {
                bool& request = expand ? m_IsExpandAllRequested : m_IsCollapseAllRequested;
                if (!request)
                {
                    continue;
                }
                request = false;
                for (Entity* top : topLevelEntities)
                {
                    InfoOf(*top, 0).areChildrenVisible = expand;
                }
            }
        }
        if (m_IsToggleSubSelectedRequested)
        {
            m_IsToggleSubSelectedRequested = false;
            const Entity* sub = g_Selection.GetSubSelectedEntity();
            // Index 0 searches the entries whose children use record 0, so a selected ship toggles
            // the orbit body or hyperspace entry it stands under rather than its fleet. A
            // sub-selected entity that is an entry itself is toggled directly.
            Entity* entry = sub != nullptr ? FindEntityEntry(*sub, 0) : nullptr;
            if (entry != nullptr)
            {
                EmpireWindowInfo& info = InfoOf(*entry, 0);
                info.areChildrenVisible = !info.areChildrenVisible;
                // Set after the scroll request above was served, so it waits for the next Rebuild,
                // when the rows of the toggled entry have changed.
                m_IsScrollToSubSelectedRequested = true;
            }
        }
    }

    // Empties the lists of the window but not the records in the entities. Those go stale through
    // the stamp, which Rebuild raises and Reset sets to -1.
    void EmpireWindow::ClearTree()
    {
        topLevelEntities.Clear();
        // The nodes were taken by TakeNode and are given back here before the list forgets them;
        // clearing the list alone would leave them taken for good.
        for (Entity* node : nodes)
        {
            if (g_EntitySystem != nullptr)
            {
                g_EntitySystem->ReleaseNode(node);
            }
        }
        nodes.Clear();
        const Galaxy* galaxy = GetGalaxy();
        const GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr;
        Entity* hyperspace = systems != nullptr ? systems->pipClouds.GetHyperspaceNode() : nullptr;
        // The hyperspace node is not one of the borrowed nodes but lives on with the pip cloud
        // systems, so its entity list is emptied by hand instead.
        if (IEmpireWindowNode* node = hyperspace != nullptr ? hyperspace->GetIEmpireWindowNodePtr() : nullptr)
        {
            node->m_entities.Clear();
        }
    }

    void EmpireWindow::Reset()
    {
        ClearTree();
        // With the stamp at -1 no record counts as current, and with the tick at -1 the next
        // UpdateIfNeeded sees a different tick and builds a new tree.
        m_RefreshStamp = -1;
        m_LastRefreshTick = -1;
        CloseSelectionWindow();
    }

    // Lists the place an entity is at rather than the entity itself: its orbit body ancestor, or
    // the entity when it has no child part and is an orbit body. Selecting five ships at one
    // planet asks for the same entry five times, and AddTopLevelEntry keeps the first.
    void EmpireWindow::AddRoot(Entity& entity)
    {
        const IChild* child = entity.GetIChildPtr();
        Entity* root = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true)
                                        : (entity.GetIOrbitBodyPtr() != nullptr ? &entity : nullptr);
        // Having no orbit body around it puts the entity under the hyperspace node. Without a
        // galaxy or its systems there is no such node, and no place is listed.
        if (root == nullptr)
        {
            const Galaxy* galaxy = GetGalaxy();
            const GalaxySystems* systems = galaxy != nullptr ? galaxy->GetSystems() : nullptr;
            root = systems != nullptr ? systems->pipClouds.GetHyperspaceNode() : nullptr;
        }
        if (root != nullptr)
        {
            AddTopLevelEntry(*root);
        }
        // With the setting on, a fleet member brings in two entries: the place it is at and its
        // fleet. That is why ships need a second record.
        const IFleetMember* member = entity.GetIFleetMemberPtr();
        if (member != nullptr && member->GetFleet() != nullptr &&
            g_Settings.GetBool(Settings::Index::ShowEmpireWindowFleets))
        {
            AddTopLevelEntry(*member->GetFleet());
        }
    }

    void EmpireWindow::AddTopLevelEntry(Entity& entity)
    {
        IEmpireWindow* window = entity.GetIEmpireWindowPtr();
        if (window == nullptr)
        {
            return;
        }
        EmpireWindowInfo& info = window->GetInfo(0);
        // Children are placed only after every entry is in, so a record of
        // this tree with a toggle button is an entry already listed.
        if (info.generation == m_RefreshStamp && info.layoutFlags[HAS_TOGGLE_BUTTON])
        {
            // Listing the entry again would give it two rows, while its one record can hold the
            // position of just one.
            return;
        }
        info.Reset(m_RefreshStamp);
        info.layoutFlags[HAS_TOGGLE_BUTTON] = true;
        topLevelEntities.PushBack(&entity);
    }

    // Fills the children of one entry from the source that fits its kind: the child list of an
    // orbit body, the pip clouds of the hyperspace node or the ships of a fleet. The record must
    // belong to this tree and have no children yet; otherwise nothing is added.
    void EmpireWindow::ExpandEntity(Entity& parent)
    {
        EmpireWindowInfo& parentInfo = InfoOf(parent, 0);
        if (!VerifyText(parentInfo.generation == m_RefreshStamp, u"parentInfo->IsValid()") ||
            !VerifyText(parentInfo.children.Size() == 0, u"parentInfo->childrenEntities.Size() == 0"))
        {
            return;
        }
        const Galaxy* galaxy = GetGalaxy();
        if (parent.GetIOrbitBodyPtr() != nullptr)
        {
            // An orbit body the active player cannot see keeps its row, but its children stay out
            // even when it is expanded, so the column gives nothing away.
            if (galaxy == nullptr || !galaxy->IsVisibleToActivePlayer(parent))
            {
                return;
            }
            const IParent* parentPart = parent.GetIParentPtr();
            if (!VerifyText(parentPart != nullptr, u"parent->GetIParentPtr() != NULL"))
            {
                return;
            }
            for (Entity* child : parentPart->GetChildren())
            {
                AddChildEntity(parent, *child, 0);
            }
        }
        else if (const IEmpireWindowNode* node = parent.GetIEmpireWindowNodePtr())
        {
            PipCloudContainer* container = ContainerOf(parent);
            if (!node->m_IsHyperspaceNode || container == nullptr)
            {
                return;
            }
            // The hyperspace node's entities are gathered type by type from its pip clouds. A type
            // may have no cloud and a cloud may have empty places, so both are tested.
            for (int type = 0; type < PipCloudType::EnumSize; ++type)
            {
                const IPipCloud* cloud = container->GetPipCloud(type);
                for (int i = 0; cloud != nullptr && i < cloud->GetEntityCount(); ++i)
                {
                    if (Entity* entity = cloud->GetEntity(i))
                    {
                        AddChildEntity(parent, *entity, 0);
                    }
                }
            }
        }
        else if (const IFleet* fleet = parent.GetIFleetPtr())
        {
            for (Entity* ship : fleet->GetShips())
            {
                // Index 1 lets the same ship stand under its orbit body with record 0 and under
                // its fleet with record 1 in one tree, each with its own place and stack.
                AddChildEntity(parent, *ship, 1);
            }
        }
        else
        {
            VerifyText(false, u"false");
        }
    }

    void EmpireWindow::AddChildEntity(Entity& parent, Entity& child, int index)
    {
        IEmpireWindow* window = child.GetIEmpireWindowPtr();
        if (window == nullptr || !IsEntityListed(child))
        {
            return;
        }
        EmpireWindowInfo& info = window->GetInfo(index);
        // A record with the current stamp already has its place, as an entry or as a child.
        // Resetting it again would wipe that place while a list still holds the entity.
        if (info.generation == m_RefreshStamp)
        {
            return;
        }
        info.Reset(m_RefreshStamp);
        EntityList& children = InfoOf(parent, 0).children;
        if (IsMine(child) || g_Settings.GetBool(Settings::Index::IsEmpireWindowStacked))
        {
            // The first head that accepts the child takes it. The cost grows with the number of
            // heads, since a child that fits nowhere is compared with all of them.
            for (Entity* head : children)
            {
                if (TryStack(*head, child, index))
                {
                    break;
                }
            }
        }
        // A child that no head accepted becomes a child of its own and may be the head for those
        // that come after it.
        if (!info.layoutFlags[IS_IN_STACK])
        {
            children.PushBack(&child);
        }
    }

    // Puts the child into the head's stack if they can be grouped and there is room, and reports
    // whether the child now lies in a stack. Both records are taken at the same index, so a stack
    // under a fleet does not mix with one under an orbit body.
    bool EmpireWindow::TryStack(Entity& head, Entity& child, int index) const
    {
        EmpireWindowInfo& childInfo = InfoOf(child, index);
        // A fleet leader neither joins a stack nor heads one, so its icon stays visible on its
        // own.
        if (IsFleetLeader(head) || IsFleetLeader(child))
        {
            return false;
        }
        const int limit = g_Settings.GetInt(Settings::Index::MaxEmpireWindowStackSize);
        EmpireWindowInfo& headInfo = InfoOf(head, index);
        // The limit counts the head too. With a limit of 5, a head with 3 stacked entities takes a
        // fourth since 4 < 5, and then refuses the next since 5 < 5 fails. A limit of 1 or less
        // allows no stacks.
        if (head.GetIEmpireWindowPtr()->CanGroupWith(&child) && headInfo.stackedEntities.Size() + 1 < limit)
        {
            headInfo.stackedEntities.PushBack(&child);
            childInfo.layoutFlags[IS_IN_STACK] = true;
        }
        return childInfo.layoutFlags[IS_IN_STACK];
    }

    // Decides whether an entity may appear as a child. Unowned entities and the local player's own
    // pass as soon as they are listed at all; the further tests concern the entities of other
    // players.
    bool EmpireWindow::IsEntityListed(const Entity& entity) const
    {
        const IEmpireWindow* window = entity.GetIEmpireWindowPtr();
        if (window == nullptr || !window->IsListed())
        {
            return false;
        }
        const int local = GetLocalPlayerIndex();
        const int owner = OwnerOf(entity);
        if (local < 0 || local > 9 || owner == -1 || owner == local)
        {
            return true;
        }
        const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
        // Another player's building that has been placed but has no progress yet is kept out of
        // the column until its construction has begun.
        if (build != nullptr && !build->IsConstructionFinished() && build->GetPrevConstructionPerc() <= 0.0f)
        {
            return false;
        }
        const Galaxy* galaxy = GetGalaxy();
        const Entity* localPlayer = galaxy != nullptr ? galaxy->GetPlayer(local) : nullptr;
        const IPlayer* player = localPlayer != nullptr ? localPlayer->GetIPlayerPtr() : nullptr;
        if (player == nullptr)
        {
            return true;
        }
        // Enemies and friends have a setting each. An owner who is neither passes both tests, so
        // neutral entities are shown whatever the settings are.
        if (!g_Settings.GetBool(Settings::Index::ShowEmpireWindowEnemies) && player->IsEnemy(owner))
        {
            return false;
        }
        return g_Settings.GetBool(Settings::Index::ShowEmpireWindowAllies) || !player->IsFriendlyPlayer(owner);
    }

    // The stacks are put right before the children are sorted, because FixupStackedEntities
    // appends new heads at the end of the list and the sort then moves them to their places.
    // AssignGroupRows compares neighbours only, so this order also decides how the children fall
    // into groups.
    void EmpireWindow::SortTree()
    {
        topLevelEntities.Sort(EntitySortOrder(false));
        for (Entity* top : topLevelEntities)
        {
            EntityList& children = InfoOf(*top, 0).children;
            FixupStackedEntities(ChildIndexOf(*top), children);
            children.Sort(EntitySortOrder(false));
        }
    }

    // Makes the entity of highest priority the head of its stack, so that a selected ship shows
    // its own icon instead of being hidden in the count. With a head of priority 0 and stacked
    // ones of 1, 3 and 2, the one of priority 3 becomes the head.
    void EmpireWindow::FixupStackedEntities(int index, EntityList& children)
    {
        int steps = 0;
        for (auto i = children.Begin(); i != children.End();)
        {
            // Counts loop turns, not swaps. At the limit the remaining stacks keep their present
            // heads for this tree, which leaves the lists usable.
            if (++steps > MAX_FIXUP_STEPS)
            {
                if (!s_HasReportedFixupLoop)
                {
                    s_HasReportedFixupLoop = true;
                    ReportError(u"FixupStackedEntities has gone into a potential infinite loop.\n");
                }
                return;
            }
            Entity* head = *i;
            EmpireWindowInfo& headInfo = InfoOf(*head, index);
            Entity* best = head;
            int bestPriority = StackPriority(*head);
            for (Entity* stacked : headInfo.stackedEntities)
            {
                const int priority = StackPriority(*stacked);
                // A strict comparison: on equal priority the present head stays. With >= two equal
                // entities would change places on each visit and the walk would not settle.
                if (priority > bestPriority)
                {
                    best = stacked;
                    bestPriority = priority;
                }
            }
            if (best == head)
            {
                ++i;
                continue;
            }
            // The walk goes on after the old head rather than from the first
            // child: the heads before it are settled and best, appended at
            // the end, is reached again, so a long row of stacks to put
            // right costs one pass instead of one pass per stack.
            i = children.Erase(i);
            // Only the head moves between the lists here; the stacked entities follow through the
            // record copied below.
            children.PushBack(best);
            // The best entity takes the head's place in the tree; its own
            // expanded flag is its own and stays.
            EmpireWindowInfo& bestInfo = InfoOf(*best, index);
            // The copied flags come from a head, so they also clear the in-stack flag that best
            // carried until now.
            bestInfo.generation = headInfo.generation;
            bestInfo.children = headInfo.children;
            bestInfo.stackedEntities = headInfo.stackedEntities;
            std::copy(std::begin(headInfo.layoutFlags), std::end(headInfo.layoutFlags), bestInfo.layoutFlags);
            for (int group = 0; group < EmpireWindowInfo::LAYOUT_GROUP_COUNT; ++group)
            {
                std::copy(std::begin(headInfo.layoutValues[group]), std::end(headInfo.layoutValues[group]),
                          bestInfo.layoutValues[group]);
            }
            std::copy(std::begin(headInfo.layoutIndices), std::end(headInfo.layoutIndices), bestInfo.layoutIndices);
            // The copied stack still contains best itself. It has to leave it and the old head has
            // to enter, so that the count of the stack stays the same and no entity is in it
            // twice.
            bestInfo.stackedEntities.Remove(best);
            bestInfo.stackedEntities.PushBack(head);
            // The old head now lies in best's stack: a record of this tree
            // without an icon of its own, so that the sub-selection's cycling
            // passes it by like every other stacked entity.
            headInfo.generation = -1;
            headInfo.Reset(m_RefreshStamp);
            headInfo.layoutFlags[IS_IN_STACK] = true;
        }
    }

    // Gives each entry a row, then the rows its children need, then one empty row. With a
    // collapsed entry followed by another, the first gets row 0, row 1 stays empty and the second
    // gets row 2. The result includes the empty row after the last entry.
    int EmpireWindow::AssignRows()
    {
        int row = 0;
        for (Entity* top : topLevelEntities)
        {
            EmpireWindowInfo& info = InfoOf(*top, 0);
            info.layoutIndices[ROW] = row;
            ++row;
            AssignGroupRows(info.children, ChildIndexOf(*top), row);
            ++row;
        }
        return row;
    }

    // Borrows a node to stand at the head of a group of children and stamps its record as part of
    // this tree. NULL when none can be had; the group then goes without a node. Nodes entered in
    // the list are given back by ClearTree.
    Entity* EmpireWindow::TakeNode(int index, int row, int column)
    {
        Entity* node = g_EntitySystem != nullptr ? g_EntitySystem->AcquireNode(GetGalaxy()) : nullptr;
        if (node == nullptr || node->GetIEmpireWindowPtr() == nullptr)
        {
            return nullptr;
        }
        nodes.PushBack(node);
        EmpireWindowInfo& info = InfoOf(*node, index);
        info.Reset(m_RefreshStamp);
        info.layoutIndices[ROW] = row;
        info.layoutIndices[COLUMN] = column;
        return node;
    }

    // Spreads the children over rows and puts a node in front of each group of equal category and
    // owner. If maxRowIconCount is 4, six children of one group starting at row 1 take columns 1
    // to 4 of row 1 and columns 0 and 1 of row 2, and row is 3 afterwards.
    void EmpireWindow::AssignGroupRows(EntityList& children, int index, int& row)
    {
        if (children.IsEmpty())
        {
            return;
        }
        Entity* node = TakeNode(index, row, 0);
        auto i = children.Begin();
        if (node != nullptr)
        {
            // The node becomes part of the children list, so painting and the cursor treat it like
            // any other child. The iterator then steps past it, or the node would be entered as a
            // member of its own group.
            i = children.Insert(children.Begin(), node);
            ++i;
        }
        int column = 1;
        while (i != children.End())
        {
            Entity* child = *i;
            EmpireWindowInfo& info = InfoOf(*child, index);
            info.layoutIndices[ROW] = row;
            info.layoutIndices[COLUMN] = column;
            ++column;
            // The node collects the stacked entities as well as the visible heads, so clicking it
            // acts on the whole group and not just on the icons shown.
            if (IEmpireWindowNode* group = node != nullptr ? node->GetIEmpireWindowNodePtr() : nullptr)
            {
                group->m_entities.PushBack(child);
                for (Entity* stacked : info.stackedEntities)
                {
                    group->m_entities.PushBack(stacked);
                }
            }
            auto next = i;
            ++next;
            // Neighbours of different category or owner end the group: the next one starts on a
            // new row with its own node. Column 1 is kept for the first child even when no node
            // could be taken.
            if (next != children.End() &&
                (child->GetIEmpireWindowPtr()->GetEmpireWindowCategory() !=
                     (*next)->GetIEmpireWindowPtr()->GetEmpireWindowCategory() ||
                 OwnerOf(*child) != OwnerOf(**next)))
            {
                ++row;
                column = 1;
                node = TakeNode(index, row, 0);
                if (node != nullptr)
                {
                    next = children.Insert(next, node);
                    ++next;
                }
            }
            else if (column > m_Def.maxRowIconCount)
            {
                ++row;
                column = 0;
            }
            i = next;
        }
        // Closes a row that was begun. After a wrap the column is 0 and the row has already moved
        // on, so counting again would leave an extra gap.
        if (column > 0)
        {
            ++row;
        }
    }

    // ---- Layout and scrolling ----------------------------------------------------

    void EmpireWindow::OnParentAreaChanged()
    {
        if (parent == nullptr)
        {
            return;
        }
        // The area keeps the full width of the parent; m_Def.width bounds the backdrop, the
        // options window and the test against the bottom bar instead.
        Rectangle column = parent->area;
        // A bar that reaches under the column would cover its lowest rows:
        // the column then ends above the game event line, which sits over the bar.
        const BottomWindow* bar = g_HUD.GetBottomWindow();
        const GameEventWindow* events = g_HUD.GetGameEventWindow();
        if (bar != nullptr && events != nullptr && bar->ComputeArea(parent->area).left <= m_Def.width)
        {
            column.bottom = events->ComputeArea(parent->area, g_HUD.IsFullScreenWindowOpen()).top;
        }
        SetArea(column);
        // One step of the wheel moves the column by one row.
        m_ScrollBar.wheelStep = m_Def.rowScrollBarUnitHeight;
        m_IsRefreshRequested = true;
    }

    // The options window fills the strip above the scroll bar, and the selection window opens
    // directly below that strip at the size its definition gives.
    void EmpireWindow::PlaceSubWindows()
    {
        const int optionsBottom = area.top + m_Def.scrollBarOffsetFromTop;
        m_OptionsWindow.SetArea(Rectangle(area.left, area.top, area.left + m_Def.width, optionsBottom));
        const Point& size = m_Def.selectionWindowDef.windowSize;
        m_SelectionWindow.SetArea(Rectangle(area.left, optionsBottom, area.left + size.x, optionsBottom + size.y));
    }

    // Works in units, not pixels. With 20 rows, a unit of 10, a row height of 32 and a bar 330
    // high, 10 whole rows fit: the maximum is 200, the page 100 and the last position 100.
    void EmpireWindow::UpdateScrollBar(int rows)
    {
        const int left = area.left + m_Def.scrollBarOffsetFromLeft;
        const Rectangle barArea(left, area.top + m_Def.scrollBarOffsetFromTop, left + m_Def.scrollBarWidth,
                                area.bottom);
        m_ScrollBar.SetArea(barArea);
        m_ScrollBar.minimum = 0;
        if (!HasRowGeometry())
        {
            // No row heights read: no rows to scroll through.
            m_ScrollBar.maximum = 0;
            m_ScrollBar.pageSize = 0;
            m_ScrollBar.position = 0;
        }
        else
        {
            const int unit = m_Def.rowScrollBarUnitHeight;
            m_ScrollBar.maximum = rows * unit;
            const int visibleRows =
                int(std::floor(float(barArea.bottom - barArea.top) / float(m_Def.rowHeight)));
            m_ScrollBar.pageSize = std::max(0, std::min(visibleRows, rows)) * unit;
            m_ScrollBar.position = std::clamp(m_ScrollBar.position, 0, m_ScrollBar.maximum);
        }
        // Called even when the position did not change, because a new row count can alter the
        // highest position allowed and whether the bar is shown.
        SetScrollPosition(m_ScrollBar.position);
    }

    // Keeps the position between the minimum and the maximum less one page, so the last page ends
    // with the last row. With a maximum of 200 and a page of 100, asking for 150 gives 100. If
    // everything fits on one page, the position is the minimum and the bar is hidden.
    void EmpireWindow::SetScrollPosition(int position)
    {
        m_ScrollBar.position =
            position < m_ScrollBar.minimum ? m_ScrollBar.minimum
                                           : std::max(m_ScrollBar.minimum,
                                                      std::min(position, m_ScrollBar.maximum - m_ScrollBar.pageSize));
        if (m_ScrollBar.callback != nullptr)
        {
            m_ScrollBar.callback->OnScrollPositionChanged(&m_ScrollBar);
        }
        m_ScrollBar.isVisible = m_ScrollBar.pageSize < m_ScrollBar.maximum;
        m_ScrollBar.OnOpenChanged();
    }

    int EmpireWindow::GetRowTop(int row) const
    {
        const int top = area.top + m_Def.scrollBarOffsetFromTop + m_Def.itemOffsetFromTop;
        if (!HasRowGeometry())
        {
            return top;
        }
        const float unit = float(m_Def.rowScrollBarUnitHeight);
        // Turns scroll units into pixels. With a unit of 10, a row height of 32 and a position of
        // 25, row 4 lies (40 - 25) / 10 = 1.5 rows or 48 pixels below the top. Rows scrolled past
        // come out above the top.
        return top + int(std::lround(((float(row) * unit - float(m_ScrollBar.position)) / unit) * float(m_Def.rowHeight)));
    }

    bool EmpireWindow::IsItemVisible(const Entity& entity, int index) const
    {
        const EmpireWindowInfo* info = GetCurrentInfo(entity, index);
        if (info == nullptr || info->layoutIndices[ROW] < 0 || !HasRowGeometry())
        {
            return false;
        }
        const int unit = m_Def.rowScrollBarUnitHeight;
        const int at = info->layoutIndices[ROW] * unit;
        // Allows one row above the position and the row at the end of the page, so rows cut by an
        // edge still count. With a unit of 10, a position of 25 and a page of 50, rows 2 to 7
        // pass.
        return at >= m_ScrollBar.position - unit && at <= m_ScrollBar.position + m_ScrollBar.pageSize;
    }

    // Writes the rectangles that painting and hit tests read until the next layout. They hold the
    // scroll position of this moment, so the scroll bar has to be set up before.
    void EmpireWindow::LayoutRows()
    {
        if (!HasRowGeometry())
        {
            return;
        }
        const int rowHeight = m_Def.rowHeight;
        for (Entity* top : topLevelEntities)
        {
            EmpireWindowInfo& info = InfoOf(*top, 0);
            const int y = GetRowTop(info.layoutIndices[ROW]);
            SetRecordArea(info, TOGGLE_AREA,
                    Sized(area.left + m_Def.toggleButtonIndent, y + rowHeight / 2 - m_Def.toggleButtonSize.y / 2,
                          m_Def.toggleButtonSize));
            const Rectangle icon =
                Sized(area.left + m_Def.parentIconIndent, y + (rowHeight - m_Def.iconSize.y) / 2, m_Def.iconSize);
            SetRecordArea(info, ICON_AREA, icon);
            SetRecordArea(info, TEXT_AREA,
                    Sized(icon.right + m_Def.iconTextSpacing, y + (rowHeight - m_Def.textSize.y) / 2, m_Def.textSize));
            PipCloudContainer* container = ContainerOf(*top);
            if (VerifyText(container != nullptr, u"pipCloudContainer != NULL"))
            {
                // The pip clouds are laid out from the lower right corner of the entry's icon;
                // HandleItem later asks each cloud for the rectangle that results.
                container->LayoutEmpireWindow(icon.GetBottomRight(), m_Def.pipCloudEmpireWindowRenderDef);
            }
            const int index = ChildIndexOf(*top);
            for (Entity* child : info.children)
            {
                EmpireWindowInfo& childInfo = InfoOf(*child, index);
                // Each column is as wide as an icon and its spacing: with icons 32 wide and a
                // spacing of 4, column 3 starts 108 pixels right of the child indent.
                const int left =
                    area.left + m_Def.childIconIndent + childInfo.layoutIndices[COLUMN] * (m_Def.iconSize.x + m_Def.iconIconSpacing);
                SetRecordArea(childInfo, ICON_AREA,
                        Sized(left, GetRowTop(childInfo.layoutIndices[ROW]) + (rowHeight - m_Def.iconSize.y) / 2,
                              m_Def.iconSize));
            }
        }
    }

    // Finds the entry an entity is listed under, looking at entries whose children use the given
    // record. An entity that is an entry itself is returned whatever the index is. NULL when there
    // is no match.
    Entity* EmpireWindow::FindEntityEntry(const Entity& entity, int index) const
    {
        const EmpireWindowInfo* own = GetCurrentInfo(entity, 0);
        if (own != nullptr && own->layoutFlags[HAS_TOGGLE_BUTTON])
        {
            return const_cast<Entity*>(&entity);
        }
        const IChild* child = entity.GetIChildPtr();
        Entity* found = nullptr;
        for (Entity* top : topLevelEntities)
        {
            if (ChildIndexOf(*top) != index)
            {
                continue;
            }
            // An entry with a parent part is matched through the entity's parent, which also works
            // while it is collapsed or the entity is stacked. Other entries are matched by their
            // list of children, which holds the heads of stacks only.
            if (top->GetIParentPtr() != nullptr)
            {
                if (child != nullptr && child->GetParent() == top)
                {
                    return top;
                }
            }
            else if (InfoOf(*top, 0).children.Contains(const_cast<Entity*>(&entity)))
            {
                found = top;
            }
        }
        return found;
    }

    // Scrolls so that the entity's row is on the page, starting from the top of its entry where
    // possible. Nothing moves when the whole entry already fits on the page, or when the entity
    // has no entry.
    void EmpireWindow::ScrollToEntity(const Entity& entity)
    {
        if (!HasRowGeometry())
        {
            return;
        }
        const int unit = m_Def.rowScrollBarUnitHeight;
        int firstRow = -1;
        int entityRow = -1;
        int lastRow = -1;
        // Record 0 is tried first, so an entity's place wins over its fleet. Any entry found sets
        // lastRow and thereby ends the loop, also when it is collapsed and its children are not
        // looked at.
        for (int index = 0; index < 2 && lastRow == -1; ++index)
        {
            Entity* entry = FindEntityEntry(entity, index);
            if (entry == nullptr)
            {
                continue;
            }
            const EmpireWindowInfo& info = InfoOf(*entry, 0);
            firstRow = entityRow = lastRow = info.layoutIndices[ROW];
            if (!info.areChildrenVisible)
            {
                continue;
            }
            for (Entity* child : info.children)
            {
                const int row = InfoOf(*child, index).layoutIndices[ROW];
                lastRow = std::max(lastRow, row);
                if (child == &entity)
                {
                    entityRow = row;
                }
            }
        }
        if (lastRow == -1)
        {
            return;
        }
        const int position = m_ScrollBar.position;
        const int page = m_ScrollBar.pageSize;
        if (firstRow * unit >= position && position + page >= lastRow * unit + unit)
        {
            return;
        }
        int newPosition = firstRow * unit;
        // How far the entity's row would hang below a page that starts at the entry. With a unit
        // of 10, a page of 50, the entry at row 4 and the entity at row 12, this is 10 + 120 - 50
        // - 40 = 40, so the position becomes 80 and row 12 is the last on the page.
        const int below = unit + entityRow * unit - page - firstRow * unit;
        if (below > 0)
        {
            newPosition += below;
        }
        m_ScrollBar.position = std::clamp(newPosition, m_ScrollBar.minimum, std::max(0, m_ScrollBar.maximum));
        if (m_ScrollBar.callback != nullptr)
        {
            m_ScrollBar.callback->OnScrollPositionChanged(&m_ScrollBar);
        }
        m_ScrollBar.isVisible = m_ScrollBar.pageSize < m_ScrollBar.maximum;
        m_ScrollBar.OnOpenChanged();
    }

    Rectangle EmpireWindow::GetTutorialArea() const
    {
        return Rectangle(area.left, area.top, area.left + m_Def.width, area.bottom + m_Def.tutorialAreaHeightOffset);
    }

    // The check to use before reading a record from outside the build: it gives NULL for an entity
    // that is not in the present tree, whose record still holds the rows and rectangles of an
    // older one.
    const EmpireWindowInfo* EmpireWindow::GetCurrentInfo(const Entity& entity, int index) const
    {
        const IEmpireWindow* window = entity.GetIEmpireWindowPtr();
        if (window == nullptr || index < 0 || index > 1 || m_RefreshStamp < 0)
        {
            return nullptr;
        }
        const EmpireWindowInfo& info = window->GetInfo(index);
        return info.generation == m_RefreshStamp ? &info : nullptr;
    }

    bool EmpireWindow::IsShownStacked(const Entity& entity) const
    {
        const EmpireWindowInfo* info = GetCurrentInfo(entity, 0);
        return info != nullptr && info->layoutFlags[IS_IN_STACK];
    }

    // The entity itself comes first, then those stacked under it. Without a current record the
    // list holds the entity alone.
    void EmpireWindow::GetEntryEntities(Entity& entity, int index, EntityList& out) const
    {
        out.Clear();
        out.PushBack(&entity);
        if (const EmpireWindowInfo* info = GetCurrentInfo(entity, index))
        {
            out.Append(info->stackedEntities);
        }
    }

    // ---- Pins -----------------------------------------------------------------------

    void EmpireWindow::SetEntityPinned(Entity& entity, bool pinned)
    {
        IEmpireWindow* window = entity.GetIEmpireWindowPtr();
        // The flag in the entity and the list in the window must agree, so both change here
        // together. A call that would change nothing ends here, which keeps an entity from
        // entering the list twice.
        if (!VerifyText(window != nullptr, u"entity->GetIEmpireWindowPtr() != 0") || window->IsPinned() == pinned)
        {
            return;
        }
        if (window->IsPinned())
        {
            pinnedEntities.Remove(&entity);
        }
        window->SetPinned(pinned);
        if (pinned && VerifyText(!pinnedEntities.Contains(&entity),
                                 u"pinnedEntities.Find(entity) == pinnedEntities.ConstEnd()"))
        {
            pinnedEntities.PushBack(&entity);
        }
    }

    bool EmpireWindow::IsEntityPinned(const Entity& entity) const
    {
        const IEmpireWindow* window = entity.GetIEmpireWindowPtr();
        return VerifyText(window != nullptr, u"entity->GetIEmpireWindowPtr() != 0") && window->IsPinned();
    }

    // SetEntityPinned takes the first entity out of the list, so each turn shortens it. An
    // iterator is not kept, as the removal would invalidate it.
    void EmpireWindow::UnpinAll()
    {
        while (!pinnedEntities.IsEmpty())
        {
            Entity* first = *pinnedEntities.Begin();
            const IEmpireWindow* window = first != nullptr ? first->GetIEmpireWindowPtr() : nullptr;
            if (window == nullptr || !window->IsPinned())
            {
                // A list entry the flag does not back: dropped, so the loop ends.
                pinnedEntities.PopFront();
                continue;
            }
            SetEntityPinned(*first, false);
        }
    }

    void EmpireWindow::SelectAllPinned()
    {
        g_Selection.SelectOnly(nullptr);
        for (Entity* entity : pinnedEntities)
        {
            g_Selection.AddEntity(entity);
        }
    }

    // The second half of loading: Read fills the list with entities, and this sets their flags. A
    // list of A, NULL, A, B ends as A, B, because the second A is already marked when the walk
    // reaches it.
    void EmpireWindow::MarkPinnedEntities()
    {
        for (auto i = pinnedEntities.Begin(); i != pinnedEntities.End();)
        {
            Entity* entity = *i;
            IEmpireWindow* window = entity != nullptr ? entity->GetIEmpireWindowPtr() : nullptr;
            // A saved ID that found no entity (or a load that was refused),
            // an entity that cannot be pinned or a repeated one is what the
            // file said: it is dropped, never pinned twice or as NULL.
            if (window == nullptr || window->IsPinned())
            {
                i = pinnedEntities.Erase(i);
                continue;
            }
            window->SetPinned(true);
            ++i;
        }
    }

    void EmpireWindow::Read(Archive& archive)
    {
        // A saved game is read into a stopped game, whose releases unpinned everything.
        VerifyText(pinnedEntities.IsEmpty(), u"pinnedEntities.Size() == 0");
        pinnedEntities.Clear();
        // Only the list is filled here. Until MarkPinnedEntities has run, the flags in the
        // entities do not match it, and Rebuild verifies that they do.
        ReadEntityPtrList(archive, u"pinnedEntities", pinnedEntities);
    }

    void EmpireWindow::Write(Archive& archive)
    {
        if (!g_IsWritingLocalState)
        {
            // The field is written empty rather than left out, so the archive has the same fields
            // in both cases and Read finds the list it expects.
            const EntityList none;
            WriteEntityPtrList(archive, u"pinnedEntities", none);
            return;
        }
        WriteEntityPtrList(archive, u"pinnedEntities", pinnedEntities);
    }

    // ---- The menus -------------------------------------------------------------------

    void EmpireWindow::GetEntitiesForSelectionType(EntityList& out, int kind) const
    {
        ::Kvar::GetEntitiesForSelectionType(GetGalaxy(), kind, out);
    }

    void EmpireWindow::ToggleSelectionWindow()
    {
        if (m_SelectionWindow.IsOpen())
        {
            m_SelectionWindow.Close();
        }
        else
        {
            m_SelectionWindow.Open(m_PaintCount);
        }
        if (Galaxy* galaxy = GetGalaxy())
        {
            // Raised for closing as well as for opening the window.
            galaxy->GetTutorialNotices().RaiseTutorialEvent(GalaxyTutorialEventType::SearchWindowToggled);
        }
    }

    void EmpireWindow::CloseSelectionWindow() { m_SelectionWindow.Close(); }

    // ---- Painting and the cursor -------------------------------------------------

    bool EmpireWindow::IsOutlineShown() const
    {
        return m_pServices != nullptr && m_pServices->IsDebugSwitchOn(HUDServices::DebugSwitch::ShowWindowAreas);
    }

    // Chooses between pip clouds and the name next to an icon. PaintPass and HandleItem both ask
    // here, so the cursor meets a cloud only where one is painted. Names win while their key is
    // held, and for an expanded entry while the names setting is on.
    bool EmpireWindow::ArePipCloudsShown(Entity& entity) const
    {
        PipCloudContainer* container = ContainerOf(entity);
        if (container == nullptr || container->IsEmpty())
        {
            return false;
        }
        const IEmpireWindow* window = entity.GetIEmpireWindowPtr();
        if (g_Settings.GetBool(Settings::Index::ShowNames) && window != nullptr && window->GetInfo(0).areChildrenVisible)
        {
            return false;
        }
        const UserInput* showAll = g_UserInputSystem.GetUserInput(UserInputID::ShowAllNames);
        return showAll == nullptr || !showAll->IsDown();
    }

    // Visits each entry with record 0 and then its children with the record they use, in the order
    // of the rows. The visitor returns false to end the walk. Stacked entities are not visited;
    // they are reached through the record of their head.
    template <class Visit>
    void EmpireWindow::WalkItems(Visit&& visit)
    {
        for (Entity* top : topLevelEntities)
        {
            if (!visit(*top, 0))
            {
                return;
            }
            const int index = ChildIndexOf(*top);
            for (Entity* child : InfoOf(*top, 0).children)
            {
                if (!visit(*child, index))
                {
                    return;
                }
            }
        }
    }

    void EmpireWindow::PaintIcon(Entity& entity, EmpireWindowInfo& info, const Color& white)
    {
        // One layered list per icon, so the painter draws the column's icons layer by layer.
        const IEmpireWindow& window = *entity.GetIEmpireWindowPtr();
        const Rectangle iconArea = GetRecordArea(info, ICON_AREA);
        LayeredItem list;
        list.Reset(ICON_LIST_KIND);
        HUDIcon::RenderUnderlays(&entity, list, iconArea, alpha, true, false);
        if (Brush* icon = window.GetIcon())
        {
            HUDIcon::AddBrush(list, icon, iconArea, window.GetOwnerColor(alpha));
        }
        else
        {
            // An empty item takes the place of the missing one, so the layers that follow keep the
            // same position in each icon's list.
            HUDIcon::AddEmpty(list);
        }
        // What the local player does not see shows no bars (their places stay, empty).
        const Galaxy* galaxy = GetGalaxy();
        const bool isSeen = galaxy != nullptr && galaxy->IsVisibleToActivePlayer(entity);
        HUDIcon::RenderBarsAndThemeIcon(isSeen ? &entity : nullptr, list, iconArea, alpha, true);
        if (!info.stackedEntities.IsEmpty())
        {
            // The head is not in its own stack, so one is added: four stacked entities show as 5.
            const HUDIcon::CountText count = HUDIcon::FormatCount(info.stackedEntities.Size() + 1);
            HUDIcon::RenderNumber(list, count.Get(), iconArea, white, HUDIcon::BottomRight);
        }
        else
        {
            HUDIcon::AddEmpty(list);
        }
        HUDIcon::RenderOverlay(true, list, iconArea, alpha, entity, 0, m_Def.iconOverlayDef);
        g_WindowPainter.AddLayeredItem(list);
    }

    // Draws one kind of thing for all visible items: 0 the names or pip clouds, 1 the icons, 2 the
    // toggle buttons and any other number the pinned marks. Going pass by pass puts the marks
    // above the icons of neighbouring items as well.
    void EmpireWindow::PaintPass(int pass, const Point& cursorPosition)
    {
        const float windowAlpha = alpha;
        Color white = Color::GetNamedColor(WHITE);
        white.a *= windowAlpha;
        WalkItems([&](Entity& entity, int index) {
            if (!IsItemVisible(entity, index))
            {
                return true;
            }
            IEmpireWindow& window = *entity.GetIEmpireWindowPtr();
            EmpireWindowInfo& info = window.GetInfo(index);
            switch (pass)
            {
            case 0:
                if (ArePipCloudsShown(entity))
                {
                    ContainerOf(entity)->DrawEmpireWindow(cursorPosition, m_Def.pipCloudEmpireWindowRenderDef);
                }
                else if (const IName* name = entity.GetINamePtr())
                {
                    FontTextInfo text;
                    text.text = name->GetName().Get();
                    text.area = GetRecordArea(info, TEXT_AREA);
                    text.colour = window.GetEntityColor(windowAlpha);
                    text.fontIndex = m_Def.nameFontId;
                    g_WindowPainter.AddFontText(text);
                }
                break;
            case 1:
                PaintIcon(entity, info, white);
                if (IsOutlineShown())
                {
                    g_WindowPainter.AddRectangleBorder(GetRecordArea(info, ICON_AREA), Color::GetNamedColor(ICON_OUTLINE), 1);
                }
                break;
            case 2:
                if (info.layoutFlags[HAS_TOGGLE_BUTTON])
                {
                    BrushRef& brush = info.areChildrenVisible ? m_Def.toggleButtonIconOn : m_Def.toggleButtonIconOff;
                    g_WindowPainter.AddBrush(brush.GetBrush(), GetRecordArea(info, TOGGLE_AREA), white);
                    if (IsOutlineShown())
                    {
                        g_WindowPainter.AddRectangleBorder(GetRecordArea(info, TOGGLE_AREA),
                                                           Color::GetNamedColor(TOGGLE_OUTLINE), 1);
                    }
                }
                break;
            default:
            {
                if (!VerifyText(!info.layoutFlags[IS_IN_STACK], u"!info->isInStack"))
                {
                    break;
                }
                bool isPinned = window.IsPinned();
                for (Entity* stacked : info.stackedEntities)
                {
                    // One pinned entity anywhere in the stack is enough to mark its icon, as a
                    // pinned entity hidden in the stack has no icon of its own to carry the mark.
                    isPinned = isPinned || stacked->GetIEmpireWindowPtr()->IsPinned();
                }
                if (isPinned)
                {
                    g_WindowPainter.AddBrush(m_Def.isPinnedIconOverlay.GetBrush(), GetRecordArea(info, ICON_AREA), white);
                }
                break;
            }
            }
            return true;
        });
    }

    void EmpireWindow::Paint(const Point& cursorPosition)
    {
        // Counted on each paint; ToggleSelectionWindow hands the count to the selection window
        // when it opens.
        ++m_PaintCount;
        UpdateIfNeeded();
        if (g_Settings.GetBool(Settings::Index::ShowEmpireWindowBackdrop) && parent != nullptr)
        {
            // The backdrop reaches to the bottom of the parent even when the column itself ends
            // higher, above the game event line.
            g_WindowPainter.AddRectangle(Rectangle(area.left, area.top, area.left + m_Def.width, parent->area.bottom),
                                         g_HUDColor.empireWindowBackdropColor, nullptr);
        }
        // What was queued so far must be drawn before the viewport is narrowed to the column. The
        // second flush draws the column's own items before the viewport is put back.
        g_WindowPainter.Flush();
        ViewportChange viewport(area, 0.0f, 1.0f);
        const bool isStarted = viewport.Start();
        PaintPass(0, cursorPosition);
        PaintPass(1, cursorPosition);
        PaintPass(2, cursorPosition);
        // The pinned marks appear while the cursor rests on the options window's pin button, above
        // the icons drawn before.
        if (Contains(m_OptionsWindow.GetToggleIsPinnedButtonArea(), cursorPosition))
        {
            PaintPass(3, cursorPosition);
        }
        g_WindowPainter.Flush();
        if (isStarted)
        {
            viewport.Stop();
        }
    }

    bool EmpireWindow::OnCursorButtonDown(const Point& position, int button)
    {
        return WalkCursor(Event::Down, position, button);
    }

    bool EmpireWindow::OnCursorButtonClicked(const Point& position, int button)
    {
        return WalkCursor(Event::Clicked, position, button);
    }

    bool EmpireWindow::OnCursorOver(const Point& position) { return WalkCursor(Event::Over, position, -1); }

    // Offers the event to each entry and then to its children until one takes it; the rest are
    // passed over. UpdateIfNeeded runs before the walk and not during it: a toggle only requests a
    // refresh, so the lists stay whole while they are walked.
    bool EmpireWindow::WalkCursor(Event event, const Point& position, int button)
    {
        UpdateIfNeeded();
        bool handled = false;
        for (Entity* top : topLevelEntities)
        {
            handled = HandleItem(*top, 0, event, position, button) || handled;
            const int index = ChildIndexOf(*top);
            for (Entity* child : InfoOf(*top, 0).children)
            {
                handled = handled || HandleItem(*child, index, event, position, button);
            }
            if (handled)
            {
                return true;
            }
        }
        return handled;
    }

    // Tests the toggle button, then the icon, then the pip clouds, and returns whether the
    // position hit one of them. A button press counts as handled although it does nothing yet; the
    // action follows with the click.
    bool EmpireWindow::HandleItem(Entity& entity, int index, Event event, const Point& position, int button)
    {
        if (!IsItemVisible(entity, index))
        {
            return false;
        }
        EmpireWindowInfo& info = InfoOf(entity, index);
        if (info.layoutFlags[HAS_TOGGLE_BUTTON] && Contains(GetRecordArea(info, TOGGLE_AREA), position))
        {
            if (event == Event::Clicked)
            {
                info.areChildrenVisible = !info.areChildrenVisible;
                // The children are added or dropped by the next UpdateIfNeeded, which this request
                // makes rebuild even within the same tick.
                m_IsRefreshRequested = true;
            }
            if (event == Event::Over)
            {
                BrushRef& brush = info.areChildrenVisible ? m_Def.toggleButtonIconOn : m_Def.toggleButtonIconOff;
                g_HUD.GetEmpireWindowInfoCard().ShowChildrenButton(brush.GetBrush(), &entity, index);
            }
            return true;
        }
        if (Contains(GetRecordArea(info, ICON_AREA), position))
        {
            IconReaction(entity, info, event, button);
            return true;
        }
        if (ArePipCloudsShown(entity))
        {
            PipCloudContainer& container = *ContainerOf(entity);
            for (int type = 0; type < PipCloudType::EnumSize; ++type)
            {
                const IPipCloud* cloud = container.GetPipCloud(type);
                if (cloud == nullptr || cloud->GetEntityCount() < 1 ||
                    !Contains(cloud->GetEmpireWindowRectangle(), position))
                {
                    continue;
                }
                // The cloud's entities are copied so that they can be sorted without touching the
                // cloud and so that empty places drop out. ListReaction must not get an empty
                // list.
                EntityList list;
                for (int i = 0; i < cloud->GetEntityCount(); ++i)
                {
                    if (Entity* member = cloud->GetEntity(i))
                    {
                        list.PushBack(member);
                    }
                }
                list.Sort(EntitySortOrder(true));
                if (!list.IsEmpty())
                {
                    ListReaction(list, event, button);
                }
                return true;
            }
        }
        return false;
    }

    // Group nodes and fleets stand for several entities and pass the event on to the list they
    // hold. Other icons act on the single entity, even when a stack lies under it, except that the
    // info card covers the whole stack.
    void EmpireWindow::IconReaction(Entity& entity, EmpireWindowInfo& info, Event event, int button)
    {
        if (const IEmpireWindowNode* node = entity.GetIEmpireWindowNodePtr())
        {
            if (!node->m_entities.IsEmpty())
            {
                ListReaction(node->m_entities, event, button);
            }
            return;
        }
        if (const IFleet* fleet = entity.GetIFleetPtr())
        {
            if (!fleet->GetShips().IsEmpty())
            {
                ListReaction(fleet->GetShips(), event, button);
            }
            return;
        }
        if (event == Event::Clicked)
        {
            // The caller passes the record and not its index, so the index is found by comparing
            // addresses: 1 for a ship under its fleet, 0 otherwise.
            const int context = &info == &InfoOf(entity, 1) ? 1 : 0;
            g_UserInterface.ResolveOrder(button, &entity, UserInterface::PICK_SOURCE_EMPIRE_WINDOW, context);
        }
        else if (event == Event::Over)
        {
            g_UserInterface.SetEntityUnderCursorForHUD(&entity);
            if (!info.stackedEntities.IsEmpty())
            {
                EntityList group;
                GetEntryEntities(entity, &info == &InfoOf(entity, 1) ? 1 : 0, group);
                g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(group));
            }
            else
            {
                g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(&entity));
            }
        }
    }

    // Acts on a list as one group. The list must not be empty, since its first entity is read for
    // the default order and for the hover; the callers test this.
    void EmpireWindow::ListReaction(const EntityList& list, Event event, int button)
    {
        if (event == Event::Clicked && button == 0)
        {
            if (g_UserInterface.GetCursorActionMode() == CursorActionMode::None)
            {
                g_UserInterface.SelectByClick(list, true);
            }
            else
            {
                // The pending action is carried out before the mode is reset, because its record
                // is read from the user interface in the same call. One click thus uses up one
                // action.
                g_UserInterface.ExecuteCursorActionOnGroup(list, g_UserInterface.GetCursorActionRecord());
                g_UserInterface.SetCursorActionMode(CursorActionMode::None);
            }
        }
        else if (event == Event::Clicked && button == 1)
        {
            CursorActionRecord order;
            // The order is worked out for the first entity alone and then given for the whole
            // list, so the order of the list matters.
            g_UserInterface.GetDefaultOrder(*list.begin(), order);
            g_UserInterface.ExecuteCursorActionOnGroup(list, order);
        }
        else if (event == Event::Over)
        {
            g_UserInterface.SetEntityUnderCursorForHUD(*list.begin());
            g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(list));
        }
    }

    bool EmpireWindow::OnScrollWheel(const Point& position, float delta)
    {
        UpdateIfNeeded();
        const Rectangle bar = m_ScrollBar.area;
        // The wheel works in the region from the scroll bar's upper left corner to the furthest
        // right and bottom icon edges. The height starts at the bar's top, so without any icons
        // the region is empty and the wheel is left to others.
        Point extent(bar.right, bar.top);
        WalkItems([&](Entity& entity, int index) {
            const EmpireWindowInfo* info = GetCurrentInfo(entity, index);
            if (info != nullptr)
            {
                const Rectangle icon = GetRecordArea(*info, ICON_AREA);
                extent.x = std::max(extent.x, icon.right);
                extent.y = std::max(extent.y, icon.bottom);
            }
            return true;
        });
        if (!(position.x > bar.left && position.y > bar.top && position.x < extent.x && position.y < extent.y))
        {
            return false;
        }
        // A positive delta moves up the list: with a step of 10 and a delta of 1, position 50
        // becomes 40. Fractions are cut off, so a delta of 0.5 moves nothing, yet the event still
        // counts as handled.
        SetScrollPosition(m_ScrollBar.position - int(delta) * m_ScrollBar.wheelStep);
        return true;
    }
}
