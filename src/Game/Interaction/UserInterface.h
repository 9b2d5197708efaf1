#pragma once
// The in-game hub between the mouse cursor and the game (g_UserInterface, one
// of the game's globals). It turns button presses and releases in the galaxy
// view into band-box selections, click selections, camera focus and orders;
// it holds the pending targeted action that a user action starts and the next
// left click completes; it picks the cursor's picture once per frame; and it
// forgets every entity the galaxy releases.
//
// A frame runs: the input dispatch (presses and releases reach OnCursorDown,
// OnCursorUp and FinishCursorUp), Update, the hover update that finds the
// entity under the cursor, then UpdateCursorState. A release's click uses
// what the previous frame's hover update found.
//
// Everything here is this machine's interface state: orders leave only as
// commands, through the targeted handlers of the user actions. The entity
// pointers are observers; OnEntityReleased clears every one before an entity
// goes, so a game must leave none behind (the destructor reports any).
//
// Construction allocates nothing: the lists take pooled nodes only when
// something is band-boxed or grouped.
//
// g_UserInterface is place 28 of the globals and the game's UserInterfaceHub
// from start-up step 15: a band box is more than 2 pixels each way, a click
// within 5 pixels. It owns the picker, the band-box GroupSelection, the
// hot-key groups and the camera control, and installs them as the user
// actions' cameras and hot-key groups; it saves as "userInterface", and a
// game's load (GameStateServices::LoadGame) drops the groups' and the
// selection's IDs that found no entity once the fix-ups are done. Handlers
// that read the pending record (abilities, placement) see a default order's
// or a copy's record while the hub calls them.
//
// The helpers. GroupSelection is a list that keeps only the highest selection
// priority it has met (orbit bodies 3, other players' 1 or 2, then by kind up
// to 11 for combat ships), in arrival order; clicks and band boxes select
// through it, and its priority is the entity order's selection category.
// HotKeyGroupSet holds the ten hot-key groups (orbit bodies and the active
// player's entities), is the HotKeyGroups face of the user actions, the fleet
// code (a ship that auto-joins a fleet joins the first group holding exactly
// that fleet) and the tutorial, selects a group through the hub's click
// selection, and saves "userInterface" as ten "HotKeyGroup" objects (a count
// the input cannot hold fails the read; IDs that found no entity leave with
// DropUnresolved). EntityPicker finds the entity under the cursor each frame,
// meshes first (nearest to the camera, sphere then, above 50 pixels, the
// mesh; an orbit body's half beyond its plane is not its own), then icons,
// which win; it also refills the band box's group and the selection marks.
// CameraControl turns drags, keys and screen edges into camera moves, keeps
// the focus on something the player may see, runs the zoom presets and
// computes CursorTargets (a point on the orbit plane clamped to the move area
// or the module's placement radii); it installs itself as UserActionCameras,
// UserInterfaceCameraFocus (a docking fighter hands the focus to its carrier)
// and EntityOrderQueries.
//
// The galaxy view's previews ask the hub (GetCursorTargetForMode,
// ShouldShowTacticalGrid, ShouldShowGravityWell), which answers through
// CameraControl with the cursor and modifier key as they are now. Camera 0 is
// reached through GalaxyViewCamera (projection) and GalaxyViewCameraControl
// (pick ray, drawn entities, icons, focus, moves), both installed by the
// galaxy view (V2) and scripted by TestCamera. The orbit body an entity
// stands in by the tree alone (itself for an orbit body) is
// IChild::OrbitBodyOf, which the hub, the user actions and the unit AI's
// CurrentOrbitBodyOf share.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Time/Timer.h"
#include "Game/Entity/EntityList.h"
#include "Game/HUD/UserInterfaceHub.h"
#include "Game/Interaction/CameraControl.h"
#include "Game/Interaction/CursorActionRecord.h"
#include "Game/Interaction/CursorTarget.h"
#include "Game/Interaction/EntityPicker.h"
#include "Game/Interaction/GroupSelection.h"
#include "Game/Interaction/HotKeyGroupSet.h"

namespace Kvar
{
    class Entity;

    class Galaxy;

    class UserInterface final : public Archivable, public UserInterfaceHub, public HotKeyGroupSet::ClickSelector
    {
    public:
        // How the entity under the cursor was found.
        static constexpr int PICK_SOURCE_NONE = -1;
        static constexpr int PICK_SOURCE_MESH = 0;
        static constexpr int PICK_SOURCE_ICON = 1;
        // The empire window's clicks name their entry's context.
        static constexpr int PICK_SOURCE_EMPIRE_WINDOW = 2;
        static constexpr int EMPIRE_WINDOW_CONTEXT_INVALID = -1;
        // A release within this many pixels of its press (each axis) is a click.
        static constexpr int CLICK_DISTANCE = 5;
        // A band box must be wider and higher than this to select.
        static constexpr int BAND_BOX_MIN_SIZE = 2;
        static constexpr int BUTTON_COUNT = 3;

        UserInterface();
        ~UserInterface() override;
        UserInterface(const UserInterface&) = delete;
        UserInterface& operator=(const UserInterface&) = delete;

        // The saved "userInterface": its hot-key groups only.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The game's start-up: the hub's camera control, hot-key groups and
        // input answers become the ones the user actions, the fleets and the
        // camera focus reach; Uninstall puts back what was there.
        void Install(Galaxy* galaxy);
        void Uninstall();

        // UserInterfaceHub: the game object's calls.
        void StartTimer() override;
        void UpdateFrame() override { Update(); }
        void OnEntityReleased(Entity& entity) override { OnEntityReleased(&entity); }

        // The frame update, once per rendered frame before the hover update.
        void Update();
        // Once per rendered frame after the hover update: the cursor's picture.
        void UpdateCursorState() override;
        // A press no window took (button 0 left, 1 right, 2 middle).
        void OnCursorDown(int button) override;
        // The first step of every release: true when the hub took it (a band box completed).
        bool OnCursorUp(int button) override;
        // The last step of every release no window ended.
        void FinishCursorUp(int button) override;
        void OnEntityReleased(Entity* entity);
        // The frame's picking, after Update (the game object runs it).
        void UpdateHover() override;
        // Cursor movement from the input dispatch: camera drags.
        void OnCursorMoveX(float delta) override;
        void OnCursorMoveY(float delta) override;

        // --- The pending targeted action ------------------------------------
        const CursorActionRecord& GetCursorActionRecord() const { return m_CursorAction; }
        CursorActionMode::Enum GetCursorActionMode() const { return m_CursorAction.GetMode(); }
        void SetCursorActionMode(CursorActionMode::Enum mode);
        void SetCursorActionModeUseAbility(Entity* abilityUser, int abilitySlot);
        void SetCursorActionModePlaceModule(Entity* planet, const EntityDefName& moduleType);

        // --- Clicks and orders (also the empire window's and game events') --
        void ResolveOrder(int button, Entity* entity, int pickSource, int empireWindowContext);
        void SelectByClick(const EntityList& entities, bool usePriority) override;
        // validOut given: only whether the click would be valid; nothing is sent.
        void ExecuteCursorActionOnEntity(const CursorActionRecord& record, Entity* entity, bool* validOut);
        void ExecuteCursorActionOnGroup(const EntityList& entities, const CursorActionRecord& record);
        void ExecuteCursorActionAtLocation(const CursorActionRecord& record, const CursorTarget& target);
        // What a right click on the entity would do (a reset record for nothing).
        void GetDefaultOrder(Entity* entity, CursorActionRecord& record);
        // The entities a click on the entity stands for; empty for itself alone.
        void GetClickGroup(Entity* entity, int pickSource, int empireWindowContext, EntityList& group) const;
        bool IsRallyPointAvailable() const;

        // --- What the galaxy view's previews ask --------------------------------
        // The target a click would take now in the pending mode, at the
        // orbit body the camera looks at (frozen while the right button is down).
        CursorTarget GetCursorTargetForMode();
        // The camera's grid and gravity-well questions, with the modifier key as held now.
        bool ShouldShowTacticalGrid(CursorActionMode::Enum mode, const Entity* orbitBody) const;
        bool ShouldShowGravityWell(const Entity* entity, CursorActionMode::Enum mode) const;

        // --- Band box ---------------------------------------------------------
        bool IsBandBoxOn() const { return m_IsBandBoxOn; }
        bool IsBandBoxFinished() const { return m_IsBandBoxFinished; }
        // Between the left press and the cursor; reported while no band box is on.
        Rectangle GetBandBox() const;
        bool IsBandBoxActive() const;
        bool GetActiveBandBox(Rectangle& box) const override;
        // (-1, -1) after the button's release.
        Point GetCursorDownPoint(int button) const;

        // --- Cursor picture ----------------------------------------------------
        // -1 (reported) for a mode or order outside the known ones.
        static int GetCursorStateForMode(int mode);
        static int GetCursorStateForDefaultOrder(int mode);

        // --- What the hover update and the HUD windows set --------------------
        Entity* GetEntityUnderCursor() const { return m_Picker.GetEntityUnderCursor(); }
        int GetPickSource() const { return m_Picker.GetPickSource(); }
        // What the hover update found, as the picker takes it.
        void SetEntityUnderCursor(Entity* entity, int pickSource);
        Entity* GetEntityUnderCursorDown() const { return m_pEntityUnderCursorDown; }
        Entity* GetEntityUnderCursorForHUD() const { return m_Picker.GetEntityUnderCursorForHUD(); }
        void SetEntityUnderCursorForHUD(Entity* entity) { m_Picker.SetEntityUnderCursorForHUD(entity); }
        Entity* GetMouseOverEntity() const { return m_Picker.GetMouseOverEntity(); }
        Entity* GetNearestEntityToCursor(float& screenDistance) const
        {
            screenDistance = m_Picker.GetNearestEntityDistance();
            return m_Picker.GetNearestEntityToCursor();
        }

        // --- The parts the hub holds ---------------------------------------------
        // Refilled by each frame update from what camera 0 draws inside the band box.
        const GroupSelection& GetBandBoxedEntities() const { return bandBoxedEntities; }
        GroupSelection& GetBandBoxedEntities() { return bandBoxedEntities; }
        HotKeyGroupSet& GetHotKeyGroups() { return m_HotKeyGroups; }
        CameraControl& GetCameraControl() { return m_CameraControl; }
        EntityPicker& GetPicker() { return m_Picker; }

    private:
        void OnClick(int button);
        void ClickSingleEntity(Entity* entity);
        void ExecuteCursorActionAtCursor();
        void PlaceModuleAtLocation(const CursorActionRecord& record, const CursorTarget& target);
        void ResolveClickInSpace();
        // The sub-selected entity's first ability slot that may be used on
        // the target in its gravity well; -1 for none.
        int GetDefaultAbilitySlot(Entity* target);

        Timer<0> m_Timer;
        // The entity under the cursor (for clicks, the HUD and zooming) and
        // the one nearest to it.
        EntityPicker m_Picker;
        Entity* m_pEntityUnderCursorDown = nullptr;
        GroupSelection bandBoxedEntities;
        HotKeyGroupSet m_HotKeyGroups;
        CameraControl m_CameraControl;
        bool m_IsBandBoxOn = false;
        bool m_IsBandBoxFinished = false;
        FixedArray<Point, BUTTON_COUNT> m_CursorDownPoints;
        CursorActionRecord m_CursorAction;
        bool m_IsInstalled = false;
        HotKeyGroups* m_pPreviousHotKeyGroups = nullptr;
    };

    extern UserInterface g_UserInterface;
}
