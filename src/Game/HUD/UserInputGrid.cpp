/*
 * Runs a grid of command slots: it places them, draws them and turns clicks and hovers into user
 * actions, info cards and sound. Slots are filled through SetSlotAction, which stores the actions
 * and an icon and hands back the slot so that the caller can add entities or upgrade data. Layout
 * must have set the slot areas before painting or hit tests mean anything. Paint and OnCursorOver
 * then read the same slot fields, together with the live selection, to choose icon, decorations
 * and card. The slots only borrow their entities, so Clear has to run before the grid is
 * destroyed.
 */
#include "Game/HUD/UserInputGrid.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IHUD.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/UseCostType.h"
#include "Game/HUD/DetailedInfoCardContext.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/HUD/HUDServices.h"
#include "Game/HUD/UserInputGridDef.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserActionSystem.h"
#include "Game/Render/CameraController.h"
#include "Game/Render/CameraSystem.h"

namespace Kvar
{
    namespace
    {
        constexpr int NAMED_COLOUR_SLOT_OUTLINE = 50;
        // The painter draws the decorations of one group together, layer by layer.
        constexpr int GROUP_CAPITAL_SHIP_BUILD = 36;
        constexpr int GROUP_FRIGATE_BUILD = 37;
        constexpr int GROUP_SQUAD_BUILD = 38;
        constexpr int GROUP_MODULE_BUILD = 39;
        constexpr int GROUP_INTERNALS = 40;
        constexpr int GROUP_ABILITY_COOLDOWN = 41;
        constexpr int GROUP_ABILITY_LEVEL = 42;
        constexpr int GROUP_LEVEL_PURCHASE = 43;
        constexpr int GROUP_PLANET_UPGRADE = 44;
        constexpr int GROUP_ORBIT_MODULES = 45;
        constexpr int GROUP_SQUAD_CAPACITY = 46;
        constexpr int GROUP_FRIGATE_QUEUE = 47;
        constexpr int GROUP_PLANET_UPGRADES = 48;
        constexpr int GROUP_STAR_BASE_UPGRADES = 49;
        constexpr int GROUP_IN_FLEET = 50;
        constexpr int GROUP_STAR_BASE_UPGRADE = 51;

        // PaintSlot uses this twice: to keep a passive ability's icon lit although it may have no
        // action, and to lay the passive overlay over it. A null entity, or one without an ability
        // part or definition, counts as not passive.
        bool IsGridPassiveAbility(const Entity* ability)
        {
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            const IAbilityDef* def = part != nullptr ? part->GetAbilityDef() : nullptr;
            return def != nullptr && def->m_useCostType == UseCostType::Passive;
        }

        Brush* GridHUDIconOf(const Entity* entity)
        {
            const IHUD* hud = entity != nullptr ? entity->GetIHUDPtr() : nullptr;
            return hud != nullptr ? hud->GetHUDIcon() : nullptr;
        }

        // The slot's icon: the first entity it names, else its own brush.
        Brush* GridSlotIcon(const UserInputGrid::SlotInfo& slot)
        {
            // The order of this list is the priority. The first entity present decides even when
            // it has no icon of its own: the slot's brush is not tried then, so a slot with both a
            // frigate and an icon brush shows the frigate's icon or nothing.
            for (const Entity* entity : {slot.abilityToUse, slot.capitalShipAbilityToUpgrade, slot.capitalShipToBuild,
                                         slot.frigateToBuild, slot.planetModuleToBuild, slot.starBaseUpgradeToChange})
            {
                if (entity != nullptr)
                {
                    return GridHUDIconOf(entity);
                }
            }
            return slot.iconBrush;
        }

        // A follower whose fleet's leader is selected takes its orders from the fleet.
        bool IsGridGovernedBySelectedFleet(const Entity& entity)
        {
            const IFleetMember* member = entity.GetIFleetMemberPtr();
            if (member == nullptr || !member->IsFollower())
            {
                return false;
            }
            const Entity* leader = member->GetFleetLeader();
            return leader != nullptr && g_Selection.IsSelected(leader);
        }

        // The reference squad of the type slot, from the first selected squad owner that has one.
        Entity* GridSquadReference(int squadType)
        {
            EntityList owners;
            g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
            for (const Entity* owner : owners)
            {
                const ISquadOwner* squads = owner != nullptr ? owner->GetISquadOwnerPtr() : nullptr;
                const ISquadOwnerDef* def = squads != nullptr ? squads->GetSquadOwnerDef() : nullptr;
                // The range test has to stand before the indexing. With three squad types, index 3
                // fails here and the next owner is tried; the first owner with a valid definition
                // at that index ends the search.
                if (def != nullptr && squadType >= 0 && squadType < int(def->squadTypes.Size()) &&
                    def->squadTypes[size_t(squadType)].squadTypeEntityDef.IsValid() && g_EntitySystem != nullptr)
                {
                    return g_EntitySystem->GetEntityRefForPlayer(def->squadTypes[size_t(squadType)].squadTypeEntityDef,
                                                                 g_UserActionSystem.GetLocalPlayerIndex());
                }
            }
            return nullptr;
        }

        // The edges are left out: an area from 10 to 50 holds 11 to 49. Slots that touch therefore
        // never share a point, and an area without width or height contains nothing.
        bool GridSlotContains(const Rectangle& area, const Point& position)
        {
            return position.x > area.left && position.x < area.right && position.y > area.top &&
                   position.y < area.bottom;
        }
    }

    // Tells whether Overwrite would replace something. Helper fields such as planetToBuildFrom and
    // planetUpgradePath are not looked at, so on their own they leave a slot empty.
    bool UserInputGrid::SlotInfo::IsEmpty() const
    {
        return button0Action == -1 && button1Action == -1 && iconBrush == nullptr && abilityToUse == nullptr &&
               capitalShipToBuild == nullptr && frigateToBuild == nullptr && planetModuleToBuild == nullptr &&
               starBaseUpgradeToChange == nullptr;
    }

    UserInputGrid::UserInputGrid(const UserInputGridDef* def, int width, int height)
        : m_pDef(def), m_Width(width), m_Height(height)
    {
        VerifyText(width > 0 && width <= MAX_WIDTH && height > 0 && height <= MAX_HEIGHT, u"false");
        // The check above is for a bad size; the clamp then keeps the loops within the maximum
        // dimensions. A width of MAX_WIDTH + 2 becomes MAX_WIDTH and -1 becomes 0, which leaves a
        // grid whose loops do nothing.
        m_Width = width < 0 ? 0 : (width > MAX_WIDTH ? MAX_WIDTH : width);
        m_Height = height < 0 ? 0 : (height > MAX_HEIGHT ? MAX_HEIGHT : height);
    }

    UserInputGrid::~UserInputGrid()
    {
        // Nothing is deleted here, since the slots do not own these entities. The checks expect
        // that Clear has run, and they go over the whole array rather than just the width and
        // height in use.
        for (const SlotInfo& slot : m_Slots)
        {
            VerifyText(slot.abilityToUse == nullptr, u"abilityToUse == NULL");
            VerifyText(slot.capitalShipAbilityToUpgrade == nullptr, u"capitalShipAbilityToUpgrade == NULL");
            VerifyText(slot.planetToBuildFrom == nullptr, u"planetToBuildFrom == NULL");
            VerifyText(slot.capitalShipToBuild == nullptr, u"capitalShipToBuild == NULL");
            VerifyText(slot.frigateToBuild == nullptr, u"frigateToBuild == NULL");
            VerifyText(slot.planetModuleToBuild == nullptr, u"planetModuleToBuild == NULL");
            VerifyText(slot.starBaseUpgradeToChange == nullptr, u"starBaseUpgradeToChange == NULL");
        }
    }

    void UserInputGrid::Clear()
    {
        for (int y = 0; y < m_Height; ++y)
        {
            for (int x = 0; x < m_Width; ++x)
            {
                SlotInfo& slot = At(Point(x, y));
                // The area comes from Layout, not from the slot's content, so it is carried over
                // the reset. Losing it would leave the cleared slot without a place on screen
                // until the next Layout.
                const Rectangle area = slot.area;
                slot = SlotInfo();
                slot.area = area;
            }
        }
    }

    UserInputGrid::SlotInfo& UserInputGrid::Overwrite(const Point& point, int action, int secondAction, Brush* icon)
    {
        SlotInfo& slot = At(point);
        // A clash is reported but not refused: the later action wins.
        if (!slot.IsEmpty())
        {
            ReportError(u"Slot %s can't be setup over %s.\n", UserInputID::ToString(action),
                        UserInputID::ToString(slot.button0Action));
        }
        const Rectangle area = slot.area;
        // Starting from a fresh slot drops the entities of the former action. GridSlotIcon prefers
        // entities to the icon brush, so a leftover one would be drawn in place of the new icon.
        slot = SlotInfo();
        slot.area = area;
        slot.button0Action = action;
        slot.button1Action = secondAction;
        slot.iconBrush = icon;
        return slot;
    }

    // Returns the slot for further filling, or null when the point is outside the grid or the
    // action cannot be offered, so callers must test the result before they add to it.
    UserInputGrid::SlotInfo* UserInputGrid::SetSlotAction(const Point& point, int action, int secondAction, Brush* icon)
    {
        if (!Verify(point.x >= 0 && point.x < m_Width && point.y >= 0 && point.y < m_Height))
        {
            return nullptr;
        }
        // An unavailable action is an ordinary case and leaves the slot as it was, without a
        // failed check. The range test comes first, so the action system is asked only about
        // values from FIRST_ACTION to LAST_ACTION.
        if (action < FIRST_ACTION || action > LAST_ACTION ||
            !g_UserActionSystem.IsUserActionAvailable(UserInputID::Enum(action), true))
        {
            return nullptr;
        }
        // The second action is optional, -1 meaning none. The result of its check is not used to
        // turn the slot down, unlike that of the first action.
        if (secondAction != -1)
        {
            VerifyText(g_UserActionSystem.IsUserActionAvailable(UserInputID::Enum(secondAction), true),
                       u"g_UserActionSystem.IsActionAvailable(_button1Action, true)");
        }
        return &Overwrite(point, action, secondAction, icon);
    }

    bool UserInputGrid::IsSlotEmpty(const Point& point) const
    {
        VerifyText(point.x < m_Width, u"slotPoint.m_X < width");
        VerifyText(point.y < m_Height, u"slotPoint.m_Y < height");
        // The limits here are the maximum dimensions, not those of the grid in use, and they guard
        // the lookup below. An x of -1 or MAX_WIDTH counts as empty.
        if (point.x < 0 || point.y < 0 || point.x >= MAX_WIDTH || point.y >= MAX_HEIGHT)
        {
            return true;
        }
        return At(point).IsEmpty();
    }

    const UserInputGrid::SlotInfo& UserInputGrid::GetSlot(const Point& point) const
    {
        if (!Verify(point.x >= 0 && point.x < MAX_WIDTH && point.y >= 0 && point.y < MAX_HEIGHT))
        {
            return m_Slots[0];
        }
        return At(point);
    }

    // Compares addresses, so it finds this very entity and not others of its type. The list covers
    // the same seven pointers the destructor checks; an entity field added to SlotInfo belongs in
    // both, or it goes unnoticed here.
    bool UserInputGrid::Names(const Entity& entity) const
    {
        for (const SlotInfo& slot : m_Slots)
        {
            for (const Entity* named :
                 {slot.abilityToUse, slot.capitalShipAbilityToUpgrade, slot.planetToBuildFrom, slot.capitalShipToBuild,
                  slot.frigateToBuild, slot.planetModuleToBuild, slot.starBaseUpgradeToChange})
            {
                if (named == &entity)
                {
                    return true;
                }
            }
        }
        return false;
    }

    // Must run again whenever the grid moves, as slots hold absolute positions. With a slot size
    // of 40 by 40, a gap of 4 and a top left of (100, 200), slot (2, 1) starts at 100 + 2 * 44 =
    // 188 and 200 + 44 = 244 and ends at (228, 284).
    void UserInputGrid::Layout(const Point& topLeft)
    {
        const Point size = m_pDef != nullptr ? m_pDef->slotSize : Point();
        const Point gap = m_pDef != nullptr ? m_pDef->slotGap : Point();
        for (int y = 0; y < m_Height; ++y)
        {
            for (int x = 0; x < m_Width; ++x)
            {
                const int left = topLeft.x + x * (size.x + gap.x);
                const int top = topLeft.y + y * (size.y + gap.y);
                At(Point(x, y)).area = Rectangle(left, top, left + size.x, top + size.y);
            }
        }
    }

    void UserInputGrid::Paint(Brush* backdrop, const Color& colour)
    {
        for (int y = 0; y < m_Height; ++y)
        {
            for (int x = 0; x < m_Width; ++x)
            {
                PaintSlot(At(Point(x, y)), backdrop, colour);
            }
        }
    }

    void UserInputGrid::PaintSlot(SlotInfo& slot, Brush* backdrop, const Color& colour)
    {
        BrushInfo back(backdrop, slot.area, colour, BrushDrawMode::Centered);
        // The backdrop looks only at whether there is a first action, whereas the icon below also
        // asks whether that action is enabled. A passive ability without an action thus has a
        // disabled backdrop under an enabled icon.
        back.isEnabled = slot.button0Action != -1;
        if (backdrop != nullptr)
        {
            g_WindowPainter.AddBrushItem(back);
        }

        Brush* icon = GridSlotIcon(slot);
        // A squad slot names a type index instead of an entity, so its icon is looked up from the
        // selection at each paint. A slot that also names an ability keeps the ability's icon.
        if (slot.squadTypeIndexToManage != -1 && slot.abilityToUse == nullptr)
        {
            Entity* squad = GridSquadReference(slot.squadTypeIndexToManage);
            VerifyText(squad != nullptr, u"squad != 0");
            const ISquad* part = squad != nullptr ? squad->GetISquadPtr() : nullptr;
            ISquadDef* def = part != nullptr ? const_cast<ISquadDef*>(part->GetSquadDef()) : nullptr;
            // Type 0 shows the squad itself, 1 its launch icon and 2 its dock icon. If no
            // reference squad is found these give null and no icon is drawn; another value fails
            // the check and keeps the icon found by GridSlotIcon.
            switch (slot.squadManagementType)
            {
            case 0:
                icon = GridHUDIconOf(squad);
                break;
            case 1:
                icon = def != nullptr ? def->launchIcon.GetBrush() : nullptr;
                break;
            case 2:
                icon = def != nullptr ? def->dockIcon.GetBrush() : nullptr;
                break;
            default:
                VerifyText(false, u"false");
                break;
            }
        }
        if (icon != nullptr)
        {
            BrushInfo info(icon, slot.area, colour, BrushDrawMode::Centered);
            // A passive ability is drawn enabled whatever its action. For the rest, the -1 test
            // has to come before the cast so that a missing action is not put to the action
            // system.
            info.isEnabled = IsGridPassiveAbility(slot.abilityToUse) ||
                             (slot.button0Action != -1 &&
                              g_UserActionSystem.IsUserActionEnabled(UserInputID::Enum(slot.button0Action), false));
            g_WindowPainter.AddBrushItem(info);
        }
        PaintAnimations(slot, colour);

        if (IsGridPassiveAbility(slot.abilityToUse) && m_pDef != nullptr)
        {
            // The reference only caches its brush.
            Brush* overlay = const_cast<BrushRef&>(m_pDef->passiveAbilityOverlay).GetBrush();
            if (overlay != nullptr)
            {
                g_WindowPainter.AddBrush(overlay, slot.area, colour);
            }
        }

        PaintDecorations(slot, colour.a);

        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(slot.area, Color::GetNamedColor(NAMED_COLOUR_SLOT_OUTLINE), 1);
        }
    }

    // Works out two independent flags, an action under way and an automatic mode switched on, and
    // draws a frame for each that holds, so a slot can show both at once. In each chain the first
    // matching branch decides.
    void UserInputGrid::PaintAnimations(const SlotInfo& slot, const Color& colour)
    {
        if (m_pServices == nullptr || m_pDef == nullptr)
        {
            return;
        }
        Entity* sub = g_Selection.GetSubSelectedEntity();
        const int action = slot.button0Action;
        const bool hasIcon = slot.iconBrush != nullptr;

        bool inProgress = false;
        // A follower whose leader is selected gets no mark here, since its orders come from the
        // fleet. For other entities, plain attack orders and automatic ones both count.
        if (hasIcon && action == UserInputID::ACTION_CAPITALSHIP_ATTACK && sub != nullptr &&
            g_Selection.CanEntityPerformAction(nullptr, sub, SelectionActionType::Attack, true) &&
            !IsGridGovernedBySelectedFleet(*sub))
        {
            const IOrder* order = sub->GetIOrderPtr();
            const Order::Enum current = order != nullptr ? order->GetCurrentOrder() : Order::NONE;
            inProgress = current == Order::ATTACK || current == Order::ATTACKAUTO;
        }
        else if (action == UserInputID::ACTION_CAPITALSHIP_MOVE)
        {
            inProgress = g_UserActionSystem.GetMovingState() == 2;
        }
        else if (slot.abilityToUse != nullptr)
        {
            const IAbility* ability = slot.abilityToUse->GetIAbilityPtr();
            const Entity* owner = ability != nullptr ? ability->GetOwner() : nullptr;
            const IOrder* order = owner != nullptr ? owner->GetIOrderPtr() : nullptr;
            const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
            if (order != nullptr && def != nullptr)
            {
                // The order tells which ability it uses by definition name, so the names are
                // compared. The name is tested for null before it goes into EntityDefName. With
                // the owner ordered to use another ability, this slot stays unmarked although the
                // kind of order matches.
                const Order::Enum current = order->GetCurrentOrder();
                const char16_t* used = order->GetFirstOrderAbilityDefName();
                inProgress = (current == Order::USETARGETABILITY || current == Order::USETARGETABILITYAUTO) &&
                             used != nullptr && slot.abilityToUse->GetDef() != nullptr &&
                             slot.abilityToUse->GetDef()->name == EntityDefName(used);
            }
        }
        else if (action == UserInputID::ActionCameraFocus)
        {
            // Marks the slot while the camera's zoom focus is an entity; the active test guards
            // the request for the controller.
            inProgress = g_CameraSystem.IsCameraActive(0) &&
                         g_CameraSystem.GetCameraController(0).GetZoomFocus().IsEntityFocus();
        }

        bool isAutoCast = false;
        // What counts as automatic depends on the slot: auto spend for the internals button, auto
        // attack, auto join, or the ability's own auto-cast. The fleet slot is recognised by its
        // second action, as that is where its toggle sits.
        if (hasIcon && action == UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS)
        {
            isAutoCast = g_UserActionSystem.IsSubSelectedAutoSpendOn();
        }
        else if (hasIcon && action == UserInputID::ACTION_CAPITALSHIP_ATTACK)
        {
            isAutoCast = g_UserActionSystem.IsSubSelectedAutoAttackOn();
        }
        else if (hasIcon && slot.button1Action == UserInputID::ActionToggleAutoJoinFleet)
        {
            isAutoCast = g_UserActionSystem.IsSubSelectedAutoJoinFleetOn();
        }
        else if (slot.abilityToUse != nullptr)
        {
            const IAbility* ability = slot.abilityToUse->GetIAbilityPtr();
            isAutoCast = ability != nullptr && ability->IsAutoCastEnabled(UISimulationContext::UserInterface);
        }

        const Point centre = slot.area.GetCenter();
        const auto drawFrame = [&](const char16_t* name, const Point& offset) {
            const Brush* frame = m_pServices->GetBrushAnimationFrame(name);
            if (frame == nullptr)
            {
                return;
            }
            // The frame keeps its own pixel size and is centred, not stretched to the slot. For a
            // centre of (120, 220), an offset of (0, -4) and a 32 by 20 frame, the corner is (120
            // - 16, 220 - 4 - 10) = (104, 206).
            const Point size = frame->states[0].pixelBox.GetSize();
            const Point at(centre.x + offset.x - size.x / 2, centre.y + offset.y - size.y / 2);
            g_WindowPainter.AddBrush(const_cast<Brush*>(frame), Rectangle(at.x, at.y, at.x + size.x, at.y + size.y),
                                     colour);
        };
        if (inProgress)
        {
            drawFrame(m_pDef->actionInProgressBrushAnimation.Get(), m_pDef->actionInProgressIconOffsetFromCenter);
        }
        if (isAutoCast)
        {
            drawFrame(m_pDef->autoCastBrushAnimation.Get(), m_pDef->autoCastIconOffsetFromCenter);
        }
    }

    // Adds counts, bars and status marks. A slot with an icon brush is treated by its action,
    // otherwise by the first entity or squad type it names. Planet and star base upgrades are then
    // handled on their own, so they can come on top of either.
    void UserInputGrid::PaintDecorations(SlotInfo& slot, float alpha)
    {
        // Bars are anchored at the middle of the slot, measured down from its top edge. For a slot
        // 40 wide at (100, 200), a bar offset of 4 and a width modifier of -6 give an anchor of
        // (120, 204) and a bar 34 wide.
        const Point anchor(slot.area.GetCenter().x, slot.area.top + (m_pDef != nullptr ? m_pDef->barOffsetFromTop : 0));
        const int barWidth = slot.area.GetSize().x + (m_pDef != nullptr ? m_pDef->barWidthModifier : 0);
        const Rectangle& area = slot.area;
        Entity* sub = g_Selection.GetSubSelectedEntity();
        // The sub-selected entity when it can act so, else the one acting for it.
        const auto acting = [sub](SelectionActionType::Enum kind, const char16_t* assertion) -> Entity* {
            Entity* entity = nullptr;
            if (sub != nullptr)
            {
                entity = g_Selection.CanEntityPerformAction(nullptr, sub, kind, true) ? sub
                                                                                       : g_Selection.GetActingEntity(kind, sub);
            }
            VerifyText(entity != nullptr, assertion);
            return entity;
        };
        // One item serves every decoration in turn: Reset gives it its group, the HUDIcon calls
        // fill it and queue hands it on. Keep that order, as the upgrade blocks at the end may run
        // after an earlier block has already used the item.
        LayeredItem list;
        const auto queue = [&list] { g_WindowPainter.AddLayeredItem(list); };
        const int action = slot.button0Action;

        if (slot.iconBrush != nullptr)
        {
            switch (action)
            {
            case UserInputID::ACTION_CAPITALSHIP_OPENMANAGEINTERNALS:
            {
                // No other entity is looked for here, unlike in the cases that use acting: the
                // points shown belong to the sub-selected ship itself, and only when the local
                // player commands it.
                Entity* ship = sub != nullptr && sub->GetICapitalShipPtr() != nullptr &&
                                       g_Selection.IsControlledByLocalPlayer(sub, SelectionActionType::CapitalShip)
                                   ? sub
                                   : nullptr;
                if (VerifyText(ship != nullptr, u"capitalShip != NULL"))
                {
                    list.Reset(GROUP_INTERNALS);
                    HUDIcon::RenderUnspentAbilityPointCount(list, area, alpha, *ship);
                    queue();
                }
                break;
            }
            case UserInputID::ACTION_PLANET_OPENCAPITALSHIPMANAGEMENT:
            {
                Entity* builder =
                    sub != nullptr ? g_Selection.GetEntityOrActingEntityForAction(sub, SelectionActionType::BuildCapitalShips)
                                   : nullptr;
                if (VerifyText(builder != nullptr, u"planet != NULL"))
                {
                    list.Reset(GROUP_INTERNALS);
                    HUDIcon::RenderCapitalShipQueueCount(list, area, alpha, *builder);
                    queue();
                }
                break;
            }
            case UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0:
            case UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT1:
                if (Entity* planet = acting(SelectionActionType::BuildPlanetModules, u"planet != NULL"))
                {
                    list.Reset(GROUP_ORBIT_MODULES);
                    HUDIcon::RenderOrbitModuleBuildCount(
                        list, area, alpha, *planet,
                        action == UserInputID::ACTION_PLANET_OPENPLANETMODULEMANAGEMENT_ORBIT0 ? 0 : 1);
                    queue();
                }
                break;
            case UserInputID::ACTION_CAPITALSHIP_CHANGEAUTOATTACKRANGE:
                if (Entity* ship = acting(SelectionActionType::Tactics, u"ship != NULL"))
                {
                    list.Reset(GROUP_IN_FLEET);
                    HUDIcon::RenderInFleetOverlay(list, area, alpha, *ship);
                    queue();
                }
                break;
            case UserInputID::ACTION_CAPITALSHIP_PURCHASENEXTLEVEL:
                if (Entity* ship = acting(SelectionActionType::CapitalShip, u"capitalShip != NULL"))
                {
                    list.Reset(GROUP_LEVEL_PURCHASE);
                    HUDIcon::RenderLevelPurchaseProgress(list, anchor, barWidth, alpha, *ship);
                    HUDIcon::RenderLevelPurchaseCount(list, area, alpha, *ship);
                    queue();
                }
                break;
            case UserInputID::ACTION_CAPITALSHIP_OPENMANAGESQUADRONS:
            {
                // The count is for the selected squad owners as a group, so the whole list is
                // passed in place of a single entity.
                EntityList owners;
                g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
                list.Reset(GROUP_SQUAD_CAPACITY);
                HUDIcon::RenderSquadCapacityCount(list, area, alpha, owners);
                queue();
                break;
            }
            case UserInputID::ActionPlanetOpenUpgradeManagement:
                if (Entity* planet = acting(SelectionActionType::Planet, u"planet != NULL"))
                {
                    list.Reset(GROUP_PLANET_UPGRADES);
                    HUDIcon::RenderPlanetUpgradeQueueCount(list, area, alpha, *planet);
                    queue();
                }
                break;
            case UserInputID::ActionStarBaseOpenUpgradeManagement:
                if (Entity* starBase = acting(SelectionActionType::StarBase, u"starBase != NULL"))
                {
                    list.Reset(GROUP_STAR_BASE_UPGRADES);
                    HUDIcon::RenderStarBaseUpgradeQueueCount(list, area, alpha, *starBase);
                    queue();
                }
                break;
            default:
                break;
            }
            // Kept apart from the switch, whose default case lets these two actions through. They
            // differ only in the index, 0 or 1, handed to the count.
            if (action == UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0 ||
                action == UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT1)
            {
                if (Entity* builder = acting(SelectionActionType::BuildFrigates, u"planet != NULL"))
                {
                    list.Reset(GROUP_FRIGATE_QUEUE);
                    HUDIcon::RenderFrigateQueueCount(list, area, alpha, *builder,
                                                     action == UserInputID::ACTION_PLANET_OPENFRIGATEMANAGEMENT0 ? 0 : 1);
                    queue();
                }
            }
        }
        else if (slot.abilityToUse != nullptr)
        {
            // Reached only when the slot has no icon brush, so an ability slot given one shows no
            // cooldown bar.
            list.Reset(GROUP_ABILITY_COOLDOWN);
            HUDIcon::RenderAbilityCooldown(list, anchor, barWidth, alpha, *slot.abilityToUse);
            queue();
        }
        else if (slot.capitalShipAbilityToUpgrade != nullptr)
        {
            list.Reset(GROUP_ABILITY_LEVEL);
            HUDIcon::RenderAbilityLevel(list, area, alpha, slot.capitalShipAbilityToUpgrade);
            queue();
        }
        else if (slot.capitalShipToBuild != nullptr)
        {
            // Knowing what to build is not enough: counts, progress and status are asked for a
            // given builder, so a slot naming a ship must also name its planet.
            if (VerifyText(slot.planetToBuildFrom != nullptr, u"slotInfo.planetToBuildFrom != NULL"))
            {
                list.Reset(GROUP_CAPITAL_SHIP_BUILD);
                HUDIcon::RenderCapitalShipRequestCount(list, area, alpha, *slot.planetToBuildFrom, *slot.capitalShipToBuild);
                HUDIcon::RenderCapitalShipBuildProgress(list, anchor, barWidth, alpha, *slot.planetToBuildFrom,
                                                        *slot.capitalShipToBuild);
                HUDIcon::RenderCapitalShipRequestStatus(list, area, alpha, *slot.planetToBuildFrom,
                                                        *slot.capitalShipToBuild);
                queue();
            }
        }
        else if (slot.frigateToBuild != nullptr)
        {
            if (VerifyText(slot.planetToBuildFrom != nullptr, u"slotInfo.planetToBuildFrom != NULL"))
            {
                list.Reset(GROUP_FRIGATE_BUILD);
                HUDIcon::RenderFrigateRequestCount(list, area, alpha, *slot.planetToBuildFrom, *slot.frigateToBuild);
                HUDIcon::RenderFrigateBuildProgress(list, anchor, barWidth, alpha, *slot.planetToBuildFrom,
                                                    *slot.frigateToBuild);
                HUDIcon::RenderFrigateRequestStatus(list, area, alpha, *slot.planetToBuildFrom, *slot.frigateToBuild);
                queue();
            }
        }
        else if (slot.squadTypeIndexToManage != -1)
        {
            // The launch and dock slots, types 1 and 2, get no decoration here; only the slot for
            // the squad type itself shows its count and build progress.
            if (slot.squadManagementType == 0)
            {
                EntityList owners;
                g_Selection.GetEntitiesForAction(owners, SelectionActionType::SquadOwner);
                list.Reset(GROUP_SQUAD_BUILD);
                HUDIcon::RenderSquadTypeCount(list, area, alpha, owners, slot.squadTypeIndexToManage);
                HUDIcon::RenderSquadBuildProgress(list, anchor, barWidth, alpha, owners, slot.squadTypeIndexToManage);
                queue();
            }
        }
        else if (slot.planetModuleToBuild != nullptr)
        {
            if (VerifyText(slot.planetToBuildFrom != nullptr, u"slotInfo.planetToBuildFrom != NULL"))
            {
                list.Reset(GROUP_MODULE_BUILD);
                HUDIcon::RenderPlanetModuleCounts(list, area, alpha, *slot.planetToBuildFrom, *slot.planetModuleToBuild);
                HUDIcon::RenderPlanetModuleBuildProgress(list, anchor, barWidth, alpha, *slot.planetToBuildFrom,
                                                         *slot.planetModuleToBuild);
                HUDIcon::RenderPlanetModuleBuildStatus(list, area, alpha, *slot.planetToBuildFrom,
                                                       *slot.planetModuleToBuild);
                queue();
            }
        }

        // Outside the chain above, so it also applies to a slot that has an icon brush or an
        // entity. A path of -1 means the slot stands for no planet upgrade.
        if (slot.planetUpgradePath != -1)
        {
            if (Entity* planet = acting(SelectionActionType::Planet, u"planet != NULL"))
            {
                list.Reset(GROUP_PLANET_UPGRADE);
                HUDIcon::RenderPlanetUpgradeProgress(list, anchor, barWidth, alpha, *planet, slot.planetUpgradePath);
                HUDIcon::RenderPlanetUpgradeCounts(list, area, alpha, planet, slot.planetUpgradePath);
                HUDIcon::RenderPlanetUpgradeStatus(list, area, alpha, *planet, slot.planetUpgradePath);
                queue();
            }
        }
        if (slot.starBaseUpgradeToChange != nullptr)
        {
            list.Reset(GROUP_STAR_BASE_UPGRADE);
            HUDIcon::RenderStarBaseUpgradeProgress(list, anchor, barWidth, alpha, *slot.starBaseUpgradeToChange);
            HUDIcon::RenderStarBaseUpgradeCounts(list, area, alpha, slot.starBaseUpgradeToChange);
            HUDIcon::RenderStarBaseUpgradeStatus(list, area, alpha, *slot.starBaseUpgradeToChange);
            queue();
        }
    }

    // Relies on the areas set by Layout. Points in the gaps or on a slot's edge give null, and the
    // search stops at the grid's width and height.
    UserInputGrid::SlotInfo* UserInputGrid::FindSlotAt(const Point& position)
    {
        for (int y = 0; y < m_Height; ++y)
        {
            for (int x = 0; x < m_Width; ++x)
            {
                SlotInfo& slot = At(Point(x, y));
                if (GridSlotContains(slot.area, position))
                {
                    return &slot;
                }
            }
        }
        return nullptr;
    }

    void UserInputGrid::OnClick(const Point& position, int button)
    {
        const SlotInfo* slot = FindSlotAt(position);
        if (slot == nullptr || (button != 0 && button != 1))
        {
            return;
        }
        // Button 0 runs the first action and button 1 the second, so a slot without a second
        // action ignores that click. Whether the action is enabled is not asked here; the call
        // goes to the action system either way.
        const int action = button == 0 ? slot->button0Action : slot->button1Action;
        if (action != -1)
        {
            g_UserActionSystem.ExecuteUserAction(UserInputID::Enum(action), false);
        }
    }

    // Returns true over every slot, even one without a card, and false only between or outside the
    // slots.
    bool UserInputGrid::OnCursorOver(const Point& position)
    {
        SlotInfo* slot = FindSlotAt(position);
        if (slot == nullptr)
        {
            return false;
        }
        const int a0 = slot->button0Action;
        const int a1 = slot->button1Action;
        const bool isSquadSlot = slot->squadTypeIndexToManage != -1;
        bool hasCard = true;
        // Starts with a card for the actions alone and replaces it when the slot names something
        // more specific; the first match in the chain wins. A slot with no entity and no first
        // action ends up without a card.
        DetailedInfoCardContext context(a0, a1);
        if (slot->abilityToUse != nullptr)
        {
            context = DetailedInfoCardContext(slot->abilityToUse, nullptr, false, a0, a1);
        }
        else if (slot->capitalShipToBuild != nullptr)
        {
            context = DetailedInfoCardContext(slot->capitalShipToBuild, slot->planetToBuildFrom, false, a0, a1);
        }
        else if (slot->frigateToBuild != nullptr)
        {
            context = DetailedInfoCardContext(slot->frigateToBuild, slot->planetToBuildFrom, false, a0, a1);
        }
        else if (!isSquadSlot && slot->planetModuleToBuild != nullptr)
        {
            context = DetailedInfoCardContext(slot->planetModuleToBuild, slot->planetToBuildFrom, false, a0, a1);
        }
        else if (!isSquadSlot && slot->capitalShipAbilityToUpgrade != nullptr)
        {
            context = DetailedInfoCardContext(slot->capitalShipAbilityToUpgrade, nullptr, true, a0, a1);
        }
        else if (!isSquadSlot && slot->starBaseUpgradeToChange != nullptr)
        {
            context = DetailedInfoCardContext(slot->starBaseUpgradeToChange, nullptr, true, a0, a1);
        }
        else if (a0 == -1)
        {
            hasCard = false;
        }
        // Only type 0 describes the squad itself, through the same reference squad that PaintSlot
        // takes its icon from; launch and dock slots keep the context chosen above. Without a
        // reference squad the context falls back to the actions.
        if (isSquadSlot && slot->squadManagementType == 0)
        {
            Entity* squad = GridSquadReference(slot->squadTypeIndexToManage);
            VerifyText(squad != nullptr, u"squad != 0");
            context = squad != nullptr ? DetailedInfoCardContext(squad, nullptr, false, a0, a1)
                                       : DetailedInfoCardContext(a0, a1);
        }
        // The extractor's own card waits for the asteroid's extractor type, which no selection names: the action alone.
        if (hasCard)
        {
            g_DetailedInfoCardWindow.Show(context);
        }

        // The slot stands for its action's button: the sound compares the
        // token only, it never reaches a window through it.
        g_SoundSystem.SetHoverWindow(reinterpret_cast<const Window*>(slot));

        // Hovering the rally point slot also shows the builder's rally effect for the local
        // player. This is done whether or not a card was shown, and it is skipped without a
        // builder or with a player index of -1.
        if (a0 == UserInputID::ActionSetRallyPoint)
        {
            Entity* builder = g_UserActionSystem.GetRallyBuilder();
            IShipBuilder* part = builder != nullptr ? builder->GetIShipBuilderPtr() : nullptr;
            const int local = g_UserActionSystem.GetLocalPlayerIndex();
            if (part != nullptr && local != -1)
            {
                part->ShowRallyEffect(local);
            }
        }
        return true;
    }

    Rectangle UserInputGrid::FindSlotArea(int action) const
    {
        // Remains a default rectangle when nothing matches, so callers get the same answer for an
        // action no slot holds as for -1.
        Rectangle found;
        // No action: empty slots hold -1 too, and none of them is meant.
        if (action == -1)
        {
            return found;
        }
        for (int x = 0; x < MAX_WIDTH; ++x)
        {
            for (int y = 0; y < MAX_HEIGHT; ++y)
            {
                const SlotInfo& slot = At(Point(x, y));
                if (slot.button0Action == action || slot.button1Action == action)
                {
                    found = slot.area;
                    break;
                }
            }
        }
        return found;
    }
}
