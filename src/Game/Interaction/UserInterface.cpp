/*
 * Turns cursor presses, releases and hovering in the galaxy view into selections, camera moves and
 * orders, and picks the cursor picture that announces what a click would do. A press notes its
 * position and may open a band box; a release close to that position becomes a click, which
 * ResolveOrder turns into a selection, the pending targeted action or a default order. OnCursorUp
 * has to run before FinishCursorUp, since the second clears the band box that the first one
 * completes. The pending action is a single record that ability and placement handlers read as
 * well, so other records are put in its place for the length of a call. Raw entity pointers are
 * kept between frames, which is why OnEntityReleased must reach each holder.
 */
#include "Game/Interaction/UserInterface.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Game/Debug/DebugMenuState.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySortOrder.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IModuleConstructor.h"
#include "Game/Entity/Interfaces/IPipCloud.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/CargoShips.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/EmpireWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/InfoCardWindow.h"
#include "Game/Interaction/AbilityUserActions.h"
#include "Game/Interaction/BuildUserActions.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/InputUpdateState.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Network/ConstructionCommands.h"
#include "Game/Program/Game.h"
#include "Game/Render/GalaxyViewCameraControl.h"
#include "Game/Window/GameFrontEnd.h"

#include <algorithm>
#include <vector>

namespace Kvar
{
    namespace
    {
        namespace Mode = CursorActionMode;
        using Kind = SelectionActionType::Enum;

        // These are the logical buttons, after any swap, and they also index m_CursorDownPoints
        // and the cursor's button states.
        constexpr int LEFT = 0;
        constexpr int RIGHT = 1;
        constexpr int MIDDLE = 2;
        // Default orders try ability slots 0 to 4.
        constexpr int ABILITY_SLOT_COUNT = 5;
        constexpr int ALLY_REQUEST_ATTACK = 0;
        constexpr int ALLY_REQUEST_DEFEND = 1;

        bool IsModifierKeyHeld() { return g_UserActionSystem.GetInputUpdateState().IsModifierKeyHeld(); }

        // No front-end screen is shown: clicks go to the galaxy.
        bool IsGalaxyView() { return !g_Game.frontEnd->IsScreenShownOrPending(); }

        Entity* LocalPlayer() { return g_UserActionSystem.GetLocalPlayer(); }

        bool HasNoWeapons(const Entity* entity)
        {
            // An entity without the weapon part and one whose part holds no weapons are treated
            // alike.
            const IWeaponOwner* weapons = entity->GetIWeaponOwnerPtr();
            return weapons == nullptr || weapons->GetWeaponCount() == 0;
        }

        // The record is what the handlers read while they run: the ability
        // and placement handlers act for the pending record, so a record
        // that is not pending (a default order, a copy) stands in for it.
        class PendingRecordScope
        {
        public:
            // The old record is copied in the initialiser, before the body overwrites it. Passing
            // the pending record itself is fine: it is assigned to itself and later restored to
            // the same content.
            PendingRecordScope(CursorActionRecord& pending, const CursorActionRecord& record)
                : m_Pending(pending), m_Saved(pending)
            {
                m_Pending = record;
            }
            // Restoring in the destructor covers each way out of the scope, such as the return
            // inside the loop of GetDefaultAbilitySlot. Whatever a handler writes to the pending
            // record meanwhile is undone here.
            ~PendingRecordScope() { m_Pending = m_Saved; }
            PendingRecordScope(const PendingRecordScope&) = delete;
            PendingRecordScope& operator=(const PendingRecordScope&) = delete;

        private:
            CursorActionRecord& m_Pending;
            CursorActionRecord m_Saved;
        };
    }

    UserInterface::UserInterface()
        : m_HotKeyGroups(g_Selection), m_CameraControl(g_Selection, m_Picker)
    {
    }

    UserInterface::~UserInterface()
    {
        // By now the hover targets, the pressed entity and the band box must have been emptied,
        // through ClearTargets or OnEntityReleased; a pointer still held here would mean that an
        // entity was not reported as released.
        VerifyText(m_Picker.GetEntityUnderCursor() == NULL, u"m_pEntityUnderCursor == NULL");
        VerifyText(m_pEntityUnderCursorDown == NULL, u"m_pEntityUnderCursorDown == NULL");
        VerifyText(m_Picker.GetEntityUnderCursorForHUD() == NULL, u"m_pEntityUnderCursorForHUD == NULL");
        VerifyText(m_Picker.GetEntityUnderCursorForZoomToCursor() == NULL,
                   u"m_pEntityUnderCursorForZoomToCursor == NULL");
        VerifyText(bandBoxedEntities.GetEntities().Size() == 0, u"bandBoxedEntities.GetEntities().Size() == 0");
    }

    // Only the hot-key groups go through the archive. The pending action, the band box and the
    // hover targets belong to the moment and are not stored.
    void UserInterface::Read(Archive& archive) { m_HotKeyGroups.Read(archive); }

    void UserInterface::Write(Archive& archive) { m_HotKeyGroups.Write(archive); }

    void UserInterface::Install(Galaxy* galaxy)
    {
        // A second call must not get through: HotKeyGroups::Install would then hand back this
        // object's own groups as the previous ones, and Uninstall could no longer restore the real
        // ones.
        if (m_IsInstalled)
        {
            return;
        }
        m_IsInstalled = true;
        // The camera control gets its galaxy before it is installed; Uninstall goes the other way
        // and takes the galaxy away last.
        m_CameraControl.SetGalaxy(galaxy);
        m_CameraControl.Install();
        m_HotKeyGroups.SetClickSelector(this);
        m_pPreviousHotKeyGroups = HotKeyGroups::Install(&m_HotKeyGroups);
        g_UserActionSystem.SetCameras(&m_CameraControl);
        g_UserActionSystem.SetHotKeyGroups(&m_HotKeyGroups);
    }

    void UserInterface::Uninstall()
    {
        if (!m_IsInstalled)
        {
            return;
        }
        m_IsInstalled = false;
        // Undoes Install in reverse order, so the user action system loses its pointers to the
        // groups and the camera before either of them is taken down.
        g_UserActionSystem.SetHotKeyGroups(nullptr);
        g_UserActionSystem.SetCameras(nullptr);
        // Puts back the groups that were in place before Install, which may be none.
        HotKeyGroups::Install(m_pPreviousHotKeyGroups);
        m_pPreviousHotKeyGroups = nullptr;
        m_HotKeyGroups.SetClickSelector(nullptr);
        m_CameraControl.Uninstall();
        m_CameraControl.SetGalaxy(nullptr);
    }

    void UserInterface::StartTimer() { m_Timer.Start(); }

    // ---- The frame ---------------------------------------------------------------

    void UserInterface::Update()
    {
        const Point cursor = g_Cursor.GetPosition();
        CameraControl::ScrollState scroll;
        scroll.cursor = cursor;
        scroll.screenSize = Point(g_MainWindow.area.right - g_MainWindow.area.left,
                                  g_MainWindow.area.bottom - g_MainWindow.area.top);
        scroll.isRightDown = g_Cursor.IsButtonDown(RIGHT);
        const DebugMenuState& debugMenus = g_UserActionSystem.GetDebugMenuState();
        // Scrolling stops while a debug menu, the profiler or a front-end screen is up, so that
        // moving the cursor to work there does not drag the camera along.
        scroll.isScrollBlocked = debugMenus.IsGameDebugMenuOpen() || debugMenus.IsEngineDebugMenuOpen() ||
                                 debugMenus.IsProfilerVisible() || !IsGalaxyView();
        m_CameraControl.UpdateKeyboardCamera(scroll);
        // GetBandBox verifies that a box is on, so an empty rectangle is passed when there is
        // none.
        EntityPicker::UpdateBandBoxedEntities(bandBoxedEntities, m_IsBandBoxOn,
                                              m_IsBandBoxOn ? GetBandBox() : Rectangle());
        if (IsGalaxyView())
        {
            m_CameraControl.KeepCameraFocusValid();
        }
        // Comes after the band box update, so the highlights show what the box holds in this
        // frame.
        EntityPicker::UpdateSelectionHighlights(g_Selection, bandBoxedEntities, Galaxy::GetRunningGalaxy(),
                                                g_TimeSystem.GetRealTime());
        // The targets found by the last hover pass end here, and UpdateHover finds new ones later
        // in the frame. Clicks arrive before Update, so they still act on what the player last saw
        // under the cursor.
        m_Picker.ClearTargets();
        m_Timer.Start();
    }

    void UserInterface::UpdateHover()
    {
        // Every pass starts without a card: only what is hovered now shows one.
        g_Game.infoCardWindow->Close();
        const Point cursor = g_Cursor.GetPosition();
        // While a band box is being drawn the hover update runs wherever the cursor is; otherwise
        // it is skipped when the main window's QueryCursor answers true, and the targets stay as
        // they were after Update cleared them.
        if (IsBandBoxActive() || !g_MainWindow.QueryCursor(cursor))
        {
            m_Picker.SetMarkHits(g_Game.debugMenu.IsOn(GameDebugMenu::Switch::ShowMeshPicking));
            m_Picker.UpdateHover(cursor, m_IsBandBoxOn, IsGalaxyView(), IsModifierKeyHeld(), g_Game.infoCardWindow);
        }
    }

    void UserInterface::OnCursorMoveX(float delta)
    {
        m_CameraControl.OnCursorMoveX(delta, {g_Cursor.IsButtonDown(LEFT), g_Cursor.IsButtonDown(RIGHT),
                                              g_Cursor.IsButtonDown(MIDDLE)});
    }

    void UserInterface::OnCursorMoveY(float delta)
    {
        m_CameraControl.OnCursorMoveY(delta, {g_Cursor.IsButtonDown(LEFT), g_Cursor.IsButtonDown(RIGHT),
                                              g_Cursor.IsButtonDown(MIDDLE)});
    }

    // ---- Presses and releases ------------------------------------------------------

    void UserInterface::OnCursorDown(int button)
    {
        // Dropped on each press, so an entity from an earlier press cannot be taken for this
        // one's.
        m_pEntityUnderCursorDown = nullptr;
        if (IsGalaxyView())
        {
            Entity* entity = m_Picker.GetEntityUnderCursor();
            if (button == LEFT)
            {
                // A band box starts only on empty space, with the right button up and no targeted
                // action pending; with an action pending the same press belongs to choosing its
                // target.
                if (entity == nullptr && !g_Cursor.IsButtonDown(RIGHT) && GetCursorActionMode() == Mode::None)
                {
                    m_IsBandBoxOn = true;
                    // Clears the mark of an earlier box, which would otherwise make OnClick ignore
                    // the click that this press may turn into.
                    m_IsBandBoxFinished = false;
                }
                else
                {
                    m_pEntityUnderCursorDown = entity;
                }
            }
            else if (button == RIGHT)
            {
                // Pressing right while left is held calls off the band box. The selection stays as
                // it is, because the later left release finds no box on.
                if (g_Cursor.IsButtonDown(LEFT))
                {
                    m_IsBandBoxOn = false;
                }
                else
                {
                    m_pEntityUnderCursorDown = entity;
                }
            }
            else
            {
                m_pEntityUnderCursorDown = entity;
            }
        }
        // Noted outside the galaxy view too, since GetCursorDownPoint can be asked at any time.
        // For the left button it is also the fixed corner of the band box.
        m_CursorDownPoints[button] = g_Cursor.GetPosition();
    }

    bool UserInterface::OnCursorUp(int button)
    {
        // True is returned only for a left release that completes a box larger than the minimum
        // size; any other release is left to FinishCursorUp.
        if (!IsGalaxyView() || button != LEFT || !IsBandBoxActive())
        {
            return false;
        }
        m_IsBandBoxOn = false;
        // Stays set until FinishCursorUp, where it stops OnClick from resolving the same release
        // as a click as well, which would replace the selection just made.
        m_IsBandBoxFinished = true;
        if (!IsModifierKeyHeld())
        {
            // The box replaces the selection, so one drawn around nothing clears it. The entities
            // are those collected by the last Update, not picked anew at the release.
            g_Selection.SelectOnly(nullptr);
            for (Entity* entity : bandBoxedEntities.GetEntities())
            {
                g_Selection.AddEntity(entity);
            }
        }
        else if (Entity* first = bandBoxedEntities.GetFirst())
        {
            // With the modifier held the box is a camera gesture: the view goes to its first
            // entity and the selection is left alone.
            m_CameraControl.FocusCameraOnEntity(first);
        }
        return true;
    }

    void UserInterface::FinishCursorUp(int button)
    {
        if (IsGalaxyView())
        {
            const Point d = g_Cursor.GetPosition() - m_CursorDownPoints[button];
            // The distance is judged for each axis by itself and includes the limit, so a diagonal
            // move may be somewhat longer than a straight one and still count as a click.
            if (std::abs(d.x) <= CLICK_DISTANCE && std::abs(d.y) <= CLICK_DISTANCE)
            {
                OnClick(button);
            }
            if (button == LEFT)
            {
                // A box too small to become active is not ended by OnCursorUp, so it is ended
                // here. The finished mark is cleared only after OnClick has read it.
                m_IsBandBoxOn = false;
                m_IsBandBoxFinished = false;
            }
        }
        // Reset in either view; (-1, -1) stands for no press being noted for this button.
        m_CursorDownPoints[button] = Point(-1, -1);
    }

    void UserInterface::OnClick(int button)
    {
        if (!m_IsBandBoxFinished)
        {
            ResolveOrder(button, GetMouseOverEntity(), GetPickSource(), EMPIRE_WINDOW_CONTEXT_INVALID);
        }
        // ResolveOrder ignores the middle button, so a middle click never selects or orders
        // anything; it only moves the camera.
        if (button == MIDDLE)
        {
            Entity* sub = g_Selection.GetSubSelectedEntity();
            const GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get();
            // The first middle click brings the camera to the selection. Once its focus is the
            // sub-selected entity, the next click changes the zoom instead.
            if (sub != nullptr && camera != nullptr && camera->GetFocusEntity() == sub)
            {
                m_CameraControl.ZoomInstantWithContext();
            }
            else
            {
                m_CameraControl.FocusOnSelection();
            }
        }
    }

    Rectangle UserInterface::GetBandBox() const
    {
        VerifyText(m_IsBandBoxOn, u"m_IsBandBoxOn");
        const Point down = m_CursorDownPoints[LEFT];
        const Point cursor = g_Cursor.GetPosition();
        // The corners are sorted, so a drag may go in any direction: pressed at (300, 200) with
        // the cursor at (100, 350), the box is left 100, top 200, right 300, bottom 350.
        return Rectangle(std::min(down.x, cursor.x), std::min(down.y, cursor.y), std::max(down.x, cursor.x),
                         std::max(down.y, cursor.y));
    }

    bool UserInterface::IsBandBoxActive() const
    {
        if (!m_IsBandBoxOn)
        {
            return false;
        }
        const Rectangle box = GetBandBox();
        // Both sides must exceed the minimum. A long but flat drag is therefore no active box, and
        // its release can still be a click if it ends near the press.
        return box.right - box.left > BAND_BOX_MIN_SIZE && box.bottom - box.top > BAND_BOX_MIN_SIZE;
    }

    bool UserInterface::GetActiveBandBox(Rectangle& box) const
    {
        // When no box is active the caller's rectangle is left untouched, so it must look at the
        // result first.
        if (!IsBandBoxActive())
        {
            return false;
        }
        box = GetBandBox();
        return true;
    }

    Point UserInterface::GetCursorDownPoint(int button) const { return m_CursorDownPoints[button]; }

    // ---- Orders ---------------------------------------------------------------------

    void UserInterface::ResolveOrder(int button, Entity* entity, int pickSource, int empireWindowContext)
    {
        if (button == LEFT)
        {
            // The modifier turns a left click into a zoom. It returns even when there is nothing
            // to zoom to, so a missed click neither clears the selection nor uses up a pending
            // action.
            if (IsModifierKeyHeld())
            {
                GalaxyViewCameraControl* camera = GalaxyViewCameraControl::Get();
                if (entity != nullptr && camera != nullptr && m_CameraControl.IsFocusable(entity))
                {
                    camera->ZoomToEntity(*entity);
                }
                return;
            }
            // A click uses up the pending action whether or not the target was accepted; the next
            // one is an ordinary click again. Without an entity the action is tried at the
            // cursor's place in space.
            if (GetCursorActionMode() != Mode::None)
            {
                if (entity != nullptr)
                {
                    ExecuteCursorActionOnEntity(m_CursorAction, entity, nullptr);
                }
                else
                {
                    ExecuteCursorActionAtCursor();
                }
                SetCursorActionMode(Mode::None);
                return;
            }
            if (entity == nullptr)
            {
                g_Selection.SelectOnly(nullptr);
                return;
            }
            EntityList group;
            GetClickGroup(entity, pickSource, empireWindowContext, group);
            // An empty group is GetClickGroup's way of saying that the entity stands for itself.
            if (group.IsEmpty())
            {
                ClickSingleEntity(entity);
            }
            else
            {
                SelectByClick(group, true);
            }
            return;
        }
        if (button != RIGHT)
        {
            return;
        }
        if (entity == nullptr)
        {
            // A right click on empty space in the empire window has no place in the galaxy, so it
            // gives no order.
            if (pickSource != PICK_SOURCE_EMPIRE_WINDOW)
            {
                ResolveClickInSpace();
            }
            return;
        }
        // A right click on an entity gives its default order and does not look at the pending
        // action.
        EntityList group;
        GetClickGroup(entity, pickSource, empireWindowContext, group);
        CursorActionRecord order;
        if (group.IsEmpty())
        {
            GetDefaultOrder(entity, order);
            ExecuteCursorActionOnEntity(order, entity, nullptr);
        }
        else
        {
            // The group's first entity alone decides the kind of order, so the order in which
            // GetClickGroup fills the list matters: the leader comes first in a fleet, the first
            // in sort order in a cloud.
            GetDefaultOrder(*group.begin(), order);
            ExecuteCursorActionOnGroup(group, order);
        }
    }

    void UserInterface::GetClickGroup(Entity* entity, int pickSource, int empireWindowContext,
                                      EntityList& group) const
    {
        // Cleared first because callers read an empty result as a single entity, so leftovers in
        // the list would change the meaning.
        group.Clear();
        if (entity == nullptr)
        {
            return;
        }
        if (const IPipCloud* cloud = entity->GetIPipCloudPtr())
        {
            std::vector<Entity*> members;
            for (int i = 0; i < cloud->GetEntityCount(); ++i)
            {
                if (Entity* member = cloud->GetEntity(i))
                {
                    members.push_back(member);
                }
            }
            // The sort gives a fixed sequence that does not follow the cloud's own, and being
            // stable it keeps members that compare equal in the order the cloud lists them.
            std::stable_sort(members.begin(), members.end(), EntitySortOrder());
            for (Entity* member : members)
            {
                group.PushBack(member);
            }
            return;
        }
        // A fleet without a leader does not count as a group here and falls through to the empire
        // window case.
        if (const IFleet* fleet = entity->GetIFleetPtr(); fleet != nullptr && fleet->GetLeader() != nullptr)
        {
            group.PushBack(fleet->GetLeader());
            for (Entity* ship : fleet->GetShips())
            {
                // The leader was added above and may also be among the ships, so it is skipped to
                // keep it from appearing twice.
                if (ship != fleet->GetLeader())
                {
                    group.PushBack(ship);
                }
            }
            return;
        }
        if (pickSource == PICK_SOURCE_EMPIRE_WINDOW && entity->GetIEmpireWindowPtr() != nullptr)
        {
            // A stack head in the empire window stands for its whole stack.
            const EmpireWindow* window = g_HUD.GetEmpireWindow();
            if (VerifyText(empireWindowContext != EMPIRE_WINDOW_CONTEXT_INVALID,
                           u"empireWindowContext != EmpireWindowInfoContext::Invalid") &&
                window != nullptr)
            {
                window->GetEntryEntities(*entity, empireWindowContext, group);
                // A stack of one is handled as a single entity, so that clicking it again brings
                // the camera to it through ClickSingleEntity.
                if (group.Size() == 1)
                {
                    group.Clear();
                }
            }
        }
    }

    void UserInterface::ClickSingleEntity(Entity* entity)
    {
        // An entity without the user interface part cannot be selected; clicking it leaves the
        // selection unchanged.
        if (entity == nullptr || entity->GetIUserInterfacePtr() == nullptr)
        {
            return;
        }
        // The size is tested too: clicking one of several selected entities narrows the selection
        // to it, and only a further click moves the camera.
        if (g_Selection.IsSelected(entity) && g_Selection.GetSelectedEntities().Size() == 1)
        {
            m_CameraControl.FocusCameraOnEntity(entity);
        }
        else
        {
            g_Selection.SelectOnly(entity);
        }
    }

    void UserInterface::SelectByClick(const EntityList& entities, bool usePriority)
    {
        EntityList selected;
        for (Entity* entity : entities)
        {
            if (g_Selection.IsSelected(entity))
            {
                selected.PushBack(entity);
            }
        }
        int limit = -1;
        if (!selected.IsEmpty())
        {
            const int selectedMin = GroupSelection::GetMinPriority(selected);
            // The limit is set only when the part already selected has another lowest priority
            // than the whole list. With 1 for the list and 3 for the selected part, 3 is passed to
            // AddByPriority; with 1 for both, or nothing selected, it stays -1.
            if (selectedMin != GroupSelection::GetMinPriority(entities))
            {
                limit = selectedMin;
            }
        }
        GroupSelection group;
        for (Entity* entity : entities)
        {
            if (usePriority)
            {
                group.AddByPriority(entity, limit);
            }
            else
            {
                group.AddIfAbsent(entity);
            }
        }
        // With the modifier each entity is switched by itself, so a half-selected group ends up
        // with the other half selected. Clicks from ResolveOrder do not get here, as they return
        // earlier when the modifier is held.
        if (IsModifierKeyHeld())
        {
            for (Entity* entity : group.GetEntities())
            {
                if (g_Selection.IsSelected(entity))
                {
                    g_Selection.RemoveEntity(entity);
                }
                else
                {
                    g_Selection.AddEntity(entity);
                }
            }
            return;
        }
        // Equal size and full membership together mean that the selection is exactly this group.
        // Membership alone would also be true of a larger selection, and the click would then move
        // the camera instead of narrowing it down.
        bool isSelection = !group.IsEmpty() && group.GetEntities().Size() == g_Selection.GetSelectedEntities().Size();
        for (Entity* entity : group.GetEntities())
        {
            isSelection = isSelection && g_Selection.IsSelected(entity);
        }
        if (isSelection)
        {
            m_CameraControl.FocusOnSelection();
            return;
        }
        // The listeners (the user actions, then the HUD: its grid, rename
        // window and empire window) hear the emptied selection first.
        g_Selection.SelectOnly(nullptr);
        for (Entity* entity : group.GetEntities())
        {
            if (!g_Selection.IsSelected(entity))
            {
                g_Selection.AddEntity(entity);
            }
        }
    }

    // The pointer chooses between asking and doing. With validOut the call reports whether the
    // action would be accepted, as the cursor picture needs; with null it carries the action out.
    void UserInterface::ExecuteCursorActionOnEntity(const CursorActionRecord& record, Entity* entity, bool* validOut)
    {
        Entity* target = EntityPicker::ResolveToSingleEntity(entity);
        switch (record.GetMode())
        {
        // None shares the attack path, so a default order that found nothing fitting also ends in
        // AttackTarget.
        case Mode::None:
        case Mode::Attack:
            g_UserActionSystem.AttackTarget(target, validOut);
            return;
        case Mode::Move:
            g_UserActionSystem.MoveToTarget(validOut, target);
            return;
        case Mode::UseAbility:
        {
            // The handler takes user and slot from the pending record, while the record passed in
            // may be a default order that was never pending.
            const PendingRecordScope scope(m_CursorAction, record);
            AbilityUserActions::UseAbilityOnEntity(target, validOut);
            return;
        }
        case Mode::PlaceModule:
        {
            const PendingRecordScope scope(m_CursorAction, record);
            BuildUserActions::PlaceModuleAtEntity(target, validOut);
            return;
        }
        case Mode::SetRallyPoint:
        case Mode::Ping:
            // Rally points and pings accept whichever entity is given, so a question is answered
            // with true and nothing is carried out.
            if (validOut != nullptr)
            {
                *validOut = true;
            }
            else if (record.GetMode() == Mode::Ping)
            {
                g_UserActionSystem.Ping(target);
            }
            else
            {
                g_UserActionSystem.SetRallyPoint(target);
            }
            return;
        case Mode::PingAllyAttack:
        case Mode::PingAllyDefend:
            g_UserActionSystem.RequestAllyAction(
                target, validOut, record.GetMode() == Mode::PingAllyAttack ? ALLY_REQUEST_ATTACK : ALLY_REQUEST_DEFEND);
            return;
        default:
            VerifyText(false, u"false");
            return;
        }
    }

    void UserInterface::ExecuteCursorActionOnGroup(const EntityList& entities, const CursorActionRecord& record)
    {
        if (entities.IsEmpty())
        {
            return;
        }
        // Only attacks pass on the whole list, which lets the user action system choose among the
        // targets. Other orders need one destination and take the first entity.
        if (record.GetMode() == Mode::None || record.GetMode() == Mode::Attack)
        {
            g_UserActionSystem.AttackTargets(entities);
            return;
        }
        ExecuteCursorActionOnEntity(record, *entities.begin(), nullptr);
    }

    void UserInterface::ExecuteCursorActionAtCursor()
    {
        Entity* orbitBody = m_CameraControl.GetCameraOrbitBody();
        // Without an orbit body at the camera there is nothing to measure a place against. The
        // action is dropped, and ResolveOrder clears the mode all the same.
        if (orbitBody == nullptr)
        {
            return;
        }
        const CursorTarget target = m_CameraControl.PickEntityUnderCursor(
            GetCursorActionMode(), orbitBody, g_Cursor.GetPosition(), g_Cursor.IsButtonDown(RIGHT), m_CursorAction);
        ExecuteCursorActionAtLocation(m_CursorAction, target);
    }

    void UserInterface::ExecuteCursorActionAtLocation(const CursorActionRecord& record, const CursorTarget& target)
    {
        switch (record.GetMode())
        {
        case Mode::PlaceModule:
            PlaceModuleAtLocation(record, target);
            return;
        case Mode::Move:
            // Move and rally point need a picked place, given as an entity and an offset from it.
            if (target.isLocation)
            {
                g_UserActionSystem.MoveToLocation(target.targetEntity, target.offset);
            }
            return;
        case Mode::SetRallyPoint:
            if (target.isLocation)
            {
                g_UserActionSystem.SetRallyPointAtLocation(target.targetEntity, target.offset);
            }
            return;
        case Mode::UseAbility:
            // Only abilities aimed at a location may be used on empty space; one that needs an
            // entity does nothing here.
            if (target.isLocation &&
                AbilityUserActions::GetAbilityTargetting(record.GetActingEntity(), record.GetAbilitySlot()) ==
                    BuffInstantActionTargetting::LocationTarget)
            {
                const PendingRecordScope scope(m_CursorAction, record);
                AbilityUserActions::UseAbilityAtLocation(target.targetEntity, target.offset, nullptr);
            }
            return;
        // Attacks and pings need an entity, so a click in space does nothing for them.
        default:
            return;
        }
    }

    void UserInterface::PlaceModuleAtLocation(const CursorActionRecord& record, const CursorTarget& target)
    {
        Entity* planet = record.GetPlanet();
        IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
        const PlanetModules* modules = part != nullptr ? part->GetModules() : nullptr;
        // Extractors take the place of their asteroid: no free placement.
        if (modules == nullptr || target.targetEntity == nullptr || !modules->DoesModuleNeedPos(record.GetModuleType()))
        {
            return;
        }
        // The offset is relative to the picked entity, so its own position is added to get a place
        // in the galaxy.
        const GalaxyPosition position = ISpatial::PositionOf(target.targetEntity) + target.offset;
        // The place is checked here first, so that a spot which cannot be built on sends no
        // command at all.
        if (modules->GetCanBuildModuleAtPositionStatus(record.GetModuleType(), false, false, true, nullptr, position) !=
            CanBuildPlanetModuleStatus::CanBuild)
        {
            return;
        }
        AddRemovePlanetModuleCommand command;
        command.planetID = planet->GetEntityID();
        command.moduleType = record.GetModuleType();
        command.count = 1;
        // The position is given explicitly below instead of being assigned, and -1 says that no
        // resource asteroid is involved.
        command.assignPositions = false;
        command.pos = position;
        command.resourceAsteroidID = -1;
        g_UserActionSystem.SendCommand(command);
    }

    void UserInterface::ResolveClickInSpace()
    {
        // With another action pending, such as an ability waiting for its target, a right click in
        // space gives no order and leaves that action pending.
        if (GetCursorActionMode() != Mode::None && GetCursorActionMode() != Mode::Move)
        {
            return;
        }
        Entity* orbitBody = m_CameraControl.GetCameraOrbitBody();
        // The camera must be inside the orbit body, since the order's place is measured within it.
        if (orbitBody == nullptr || !m_CameraControl.IsCameraInsideOrbitBody(orbitBody))
        {
            return;
        }
        Mode::Enum mode = Mode::None;
        // Moving comes first; a rally point is considered only when nothing in the selection can
        // act on a move.
        if (g_Selection.GetActingEntityForSelection(Kind::Move) != nullptr)
        {
            mode = Mode::Move;
        }
        else if (IsRallyPointAvailable())
        {
            mode = Mode::SetRallyPoint;
        }
        if (mode == Mode::None)
        {
            // When neither order is possible, a pending move is dropped as well.
            SetCursorActionMode(Mode::None);
            return;
        }
        const CursorTarget target = m_CameraControl.PickEntityUnderCursor(
            mode, orbitBody, g_Cursor.GetPosition(), g_Cursor.IsButtonDown(RIGHT), m_CursorAction);
        // Works on a copy, so the mode of the pending action stays as the player left it.
        CursorActionRecord record = m_CursorAction;
        record.SetMode(mode);
        ExecuteCursorActionAtLocation(record, target);
    }

    CursorTarget UserInterface::GetCursorTargetForMode()
    {
        return m_CameraControl.PickEntityUnderCursor(GetCursorActionMode(), m_CameraControl.GetCameraOrbitBody(),
                                                     g_Cursor.GetPosition(), g_Cursor.IsButtonDown(RIGHT),
                                                     m_CursorAction);
    }

    bool UserInterface::ShouldShowTacticalGrid(CursorActionMode::Enum mode, const Entity* orbitBody) const
    {
        return m_CameraControl.ShouldShowTacticalGrid(mode, orbitBody, IsModifierKeyHeld());
    }

    bool UserInterface::ShouldShowGravityWell(const Entity* entity, CursorActionMode::Enum mode) const
    {
        return m_CameraControl.ShouldShowGravityWell(entity, mode, IsModifierKeyHeld());
    }

    bool UserInterface::IsRallyPointAvailable() const
    {
        if (g_Selection.GetActingEntityForSelection(Kind::SetRallyPoint) == nullptr)
        {
            return false;
        }
        const Entity* any = g_Selection.GetActingEntityForSelection(Kind::Any);
        // The acting entity must be able to build ships and carry no weapons; for an armed builder
        // a right click therefore does not set a rally point.
        return any != nullptr && any->GetIShipBuilderFactoryPtr() != nullptr && HasNoWeapons(any);
    }

    void UserInterface::GetDefaultOrder(Entity* entity, CursorActionRecord& record)
    {
        // Starts from a fresh record, so each early return leaves mode None or exactly the order
        // found so far.
        record = CursorActionRecord();
        Entity* target = EntityPicker::ResolveToSingleEntity(entity);
        if (target == nullptr || LocalPlayer() == nullptr)
        {
            return;
        }
        EntityList attackers;
        g_Selection.GetEntitiesForAction(attackers, Kind::Attack);
        // The tests run from attack through ability and move to rally point, and the first that
        // fits wins. An enemy that could also be moved to is therefore attacked.
        if (g_UserActionSystem.CanAnyAttackTarget(attackers, target, true, false))
        {
            record.SetMode(Mode::Attack);
            return;
        }
        if (const int slot = GetDefaultAbilitySlot(target); slot >= 0)
        {
            // The ability is used by the sub-selected entity alone, whereas attack and move
            // consider all selected entities able to act.
            record.SetUseAbility(g_Selection.GetSubSelectedEntity(), slot);
            return;
        }
        EntityList movers;
        g_Selection.GetEntitiesForAction(movers, Kind::Move);
        if (g_UserActionSystem.CanAnyMoveTo(target, movers, false))
        {
            record.SetMode(Mode::Move);
            return;
        }
        if (IsRallyPointAvailable())
        {
            record.SetMode(Mode::SetRallyPoint);
        }
    }

    int UserInterface::GetDefaultAbilitySlot(Entity* target)
    {
        Entity* user = g_Selection.GetSubSelectedEntity();
        // Cargo and constructor ships are left out, so a right click with one of them goes on to a
        // move and does not use an ability.
        if (user == nullptr || user->GetIAbilityContainerPtr() == nullptr || IsEntityCargoShip(user) ||
            IsCargoOrConstructorShip(user) || !g_Selection.CanEntityPerformAction(nullptr, user, Kind::UseAbility, true))
        {
            return -1;
        }
        const Entity* userOrbitBody = IChild::OrbitBodyOf(user);
        // User and target must share an orbit body. The null test matters because two entities
        // without one would otherwise compare as equal.
        if (userOrbitBody == nullptr || userOrbitBody != IChild::OrbitBodyOf(target))
        {
            return -1;
        }
        for (int slot = 0; slot < ABILITY_SLOT_COUNT; ++slot)
        {
            // Abilities that take a location, or no single target, cannot be started by clicking
            // an entity, so they are passed over.
            if (AbilityUserActions::GetAbilityTargetting(user, slot) != BuffInstantActionTargetting::SingleTarget)
            {
                continue;
            }
            CursorActionRecord trial;
            trial.SetUseAbility(user, slot);
            bool isValid = false;
            // The trial asks the real ability handler with a validity pointer, so the rules live
            // in one place. The record is swapped in for each slot and restored at the end of each
            // pass.
            const PendingRecordScope scope(m_CursorAction, trial);
            AbilityUserActions::UseAbilityOnEntity(target, &isValid);
            if (isValid)
            {
                // The lowest slot that accepts the target wins, even if a higher one would as
                // well.
                return slot;
            }
        }
        return -1;
    }

    // ---- The pending targeted action -----------------------------------------------

    void UserInterface::SetCursorActionMode(CursorActionMode::Enum mode) { m_CursorAction.SetMode(mode); }

    void UserInterface::SetCursorActionModeUseAbility(Entity* abilityUser, int abilitySlot)
    {
        m_CursorAction.SetUseAbility(abilityUser, abilitySlot);
    }

    void UserInterface::SetCursorActionModePlaceModule(Entity* planet, const EntityDefName& moduleType)
    {
        m_CursorAction.SetPlaceModule(planet, moduleType);
    }

    // ---- Cursor picture ---------------------------------------------------------------

    void UserInterface::UpdateCursorState()
    {
        int state = CursorRenderState::Normal;
        // The modifier is tested first, matching ResolveOrder, where it turns a left click into a
        // camera move even while an action is pending.
        if (IsModifierKeyHeld())
        {
            state = CursorRenderState::Focus;
        }
        else if (GetCursorActionMode() != Mode::None)
        {
            state = GetCursorStateForMode(GetCursorActionMode());
            if (Entity* entity = GetMouseOverEntity())
            {
                // Starts as true, so the picture changes only when a handler rejects the target.
                // Over empty space no check is made and the mode keeps its normal picture.
                bool isValid = true;
                ExecuteCursorActionOnEntity(m_CursorAction, entity, &isValid);
                if (!isValid)
                {
                    state = CursorRenderState::InvalidAction;
                }
            }
        }
        else
        {
            // An entity hovered in the HUD takes precedence over the one in the galaxy behind it.
            // With neither, GetDefaultOrder leaves mode None and the normal cursor is shown.
            Entity* entity = GetEntityUnderCursorForHUD() != nullptr ? GetEntityUnderCursorForHUD()
                                                                     : GetMouseOverEntity();
            CursorActionRecord order;
            // Asks the same function as a right click does, so changing the priorities there
            // changes the picture along with the order.
            GetDefaultOrder(entity, order);
            state = GetCursorStateForDefaultOrder(order.GetMode());
        }
        g_Cursor.SetRenderState(state);
    }

    int UserInterface::GetCursorStateForMode(int mode)
    {
        switch (mode)
        {
        case Mode::None: return CursorRenderState::Normal;
        case Mode::Attack: return CursorRenderState::Attack;
        case Mode::Move: return CursorRenderState::CapitalShipMove;
        case Mode::UseAbility: return CursorRenderState::CapitalShipUseAbility;
        case Mode::PlaceModule: return CursorRenderState::ModulePlacement;
        case Mode::SetRallyPoint: return CursorRenderState::SetRallyPoint;
        case Mode::Ping: return CursorRenderState::Ping;
        case Mode::PingAllyAttack: return CursorRenderState::AllyPingAttack;
        case Mode::PingAllyDefend: return CursorRenderState::AllyPingDefend;
        default: VerifyText(false, u"false"); return CursorRenderState::Invalid;
        }
    }

    int UserInterface::GetCursorStateForDefaultOrder(int mode)
    {
        // Tested apart from the switch, because its default is a valid answer: abilities and rally
        // points given by a right click show the normal cursor.
        if (mode < 0 || mode >= Mode::EnumSize)
        {
            VerifyText(false, u"false");
            return CursorRenderState::Invalid;
        }
        switch (mode)
        {
        case Mode::Attack: return CursorRenderState::RightClickAttack;
        case Mode::Move: return CursorRenderState::RightClickMove;
        default: return CursorRenderState::Normal;
        }
    }

    // ---- What the hover update and the HUD set ------------------------------------

    void UserInterface::SetEntityUnderCursor(Entity* entity, int pickSource)
    {
        m_Picker.AcceptEntityUnderCursor(EntityPicker::Slot::Cursor, entity, pickSource);
    }

    void UserInterface::OnEntityReleased(Entity* entity)
    {
        if (entity == nullptr)
        {
            return;
        }
        // Each member that keeps entity pointers has to be told here before the entity goes away.
        // A new member holding one needs its own line, or it would be left pointing at a released
        // entity.
        m_CursorAction.OnEntityReleased(*entity);
        if (m_pEntityUnderCursorDown == entity)
        {
            m_pEntityUnderCursorDown = nullptr;
        }
        m_Picker.OnEntityReleased(*entity);
        // The band box list is filled only once per frame, so without this a release of the button
        // before the next Update would select an entity that is gone.
        bandBoxedEntities.Remove(entity);
        m_HotKeyGroups.OnEntityReleased(*entity);
        m_CameraControl.OnEntityReleased(*entity);
    }
}
