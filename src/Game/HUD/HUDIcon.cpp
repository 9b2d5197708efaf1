/*
 * Appends the parts of an entity's icon to a caller's layered list: underlays, status bars, player
 * theme icon, overlay and number. Where a part has nothing to show, a placeholder entry goes in
 * instead, so later entries keep their positions. Sizes, offsets and underlay brushes come from
 * the shared def that SetDef installs and GetDef hands out. RenderUnderlays lets a busy state from
 * GetBusyUnderlay take the place of the selection fill, and RenderBarsAndThemeIcon goes through
 * Render, which picks the rows for the kind of entity and passes them to HUDBar.
 */
#include "Game/HUD/HUDIcon.h"

#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/Fader.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowDebugOptions.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPing.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/Order.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/BusyEntityUnderlay.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/HUDBar.h"
#include "Game/HUD/HUDIconDef.h"
#include "Game/HUD/HUDIconOverlayDef.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Player/AllPlayerSensorInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int NAMED_COLOUR_WHITE = 135;
        constexpr int NAMED_COLOUR_OUTLINE = 112;
        constexpr int NAMED_COLOUR_EMPTY_BAR = 7;
        constexpr float BUSY_PULSE_RATE = 2.0f;
        constexpr int THEME_ICON_SIZE_VARIANT = 1;

        // Held but not owned: nothing here deletes it, so the installer must keep the def alive
        // until another pointer, or null, replaces it.
        HUDIconDef* s_pDef = nullptr;

        Color IconWhite(float alpha) { return Color(1.0f, 1.0f, 1.0f, alpha); }

        // The fallback serves entities that live in no galaxy. The result may still be null, and
        // the callers here test it before use.
        Galaxy* IconGalaxyOf(const Entity& entity)
        {
            Galaxy* galaxy = entity.GetGalaxy();
            return galaxy != nullptr ? galaxy : Galaxy::GetRunningGalaxy();
        }

        // The -1 returned without a galaxy equals the index of an unowned entity. Callers must
        // therefore rule out owner -1 before comparing, or unowned entities would pass as the
        // local player's.
        int IconLocalPlayerIndexOf(const Entity& entity)
        {
            const Galaxy* galaxy = IconGalaxyOf(entity);
            return galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        }

        // A fleet stands for its leader.
        Entity* IconOwnerOf(Entity* entity)
        {
            if (entity == nullptr)
            {
                return nullptr;
            }
            if (const IFleet* fleet = entity->GetIFleetPtr())
            {
                // The leader is passed on without a check, so callers have to handle null here as
                // well as for a null entity.
                return fleet->GetLeader();
            }
            return entity;
        }

        bool IsIconSubSelected(const Entity* entity)
        {
            // Without the null test, a null entity would match whenever nothing is sub-selected
            // and the interface returns null.
            return entity != nullptr && MainViewInterface::Get().GetSubSelectedEntity() == entity;
        }

        bool IsIconSelected(const Entity* entity)
        {
            const IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr;
            return ui != nullptr && ui->isSelected;
        }

        // In the HUD one frame brush serves all kinds of entity; only the main view distinguishes
        // stars and star bases from the rest.
        Brush* IconFrameBrush(HUDIconDef::FrameDef& frame, const Entity& entity, bool isHUD)
        {
            if (isHUD)
            {
                return frame.hudIconUnderlay.GetBrush();
            }
            if (entity.GetIStarPtr() != nullptr)
            {
                return frame.mainViewIconUnderlayStar.GetBrush();
            }
            if (entity.GetIStarBasePtr() != nullptr)
            {
                return frame.mainViewIconUnderlayStarBase.GetBrush();
            }
            return frame.mainViewIconUnderlayOther.GetBrush();
        }

        Brush* IconFillBrush(HUDIconDef::FillDef& fill, const Entity& entity, bool isHUD)
        {
            if (isHUD)
            {
                if (entity.GetIStarPtr() != nullptr)
                {
                    return fill.hudIconUnderlayNoBars.GetBrush();
                }
                const IAntiMatterPool* pool = entity.GetIAntiMatterPoolPtr();
                // This is the same pool test that HUDBar::AddAntiMatterRow starts with, so the
                // underlay chosen fits the bars drawn over it. Changing one means changing the
                // other.
                return pool != nullptr && pool->HasAntiMatterPool() ? fill.hudIconUnderlayWithAntiMatter.GetBrush()
                                                                    : fill.hudIconUnderlayWithoutAntiMatter.GetBrush();
            }
            if (entity.GetIStarPtr() != nullptr)
            {
                return fill.mainViewIconUnderlayStar.GetBrush();
            }
            if (entity.GetIStarBasePtr() != nullptr)
            {
                return fill.mainViewIconUnderlayStarBase.GetBrush();
            }
            return fill.mainViewIconUnderlayOther.GetBrush();
        }

        // Any of three causes is enough: recent damage, a recent bombing of a planet, or a
        // modifier that forces the state during hyperspace. The last two are tried only if the
        // earlier ones fail.
        bool IsIconAttacked(const Entity& entity)
        {
            if (const IDamage* damage = entity.GetIDamagePtr(); damage != nullptr && damage->WasRecentlyDamaged())
            {
                return true;
            }
            const IPlanet* planet = entity.GetIPlanetPtr();
            const Galaxy* galaxy = IconGalaxyOf(entity);
            // HasBeenBombed comes first so that the time since the last bombing is only consulted
            // once there has been one. With a limit of 30, a bombing 10 ago counts and one exactly
            // 30 ago does not.
            if (planet != nullptr && planet->HasBeenBombed() && galaxy != nullptr)
            {
                const GameplayConstants* constants = galaxy->GetGameOptions().GetGameplayConstants();
                if (constants != nullptr && planet->GetTimeSinceBombed() <
                                                constants->GetPlanetRuleConstants().considerBeingBombedTimeForHealthRegen)
                {
                    return true;
                }
            }
            const IBuffContainer* buffs = entity.GetIBuffContainerPtr();
            const IHyperspace* hyperspace = entity.GetIHyperspacePtr();
            // The modifier has an effect only while the state is exactly Hyperspace; in any other
            // hyperspace state it is ignored.
            return buffs != nullptr && hyperspace != nullptr &&
                   hyperspace->GetHyperspaceState() == HyperspaceState::Hyperspace &&
                   buffs->IsBoolModifierOn(BuffEntityBoolModifierType::ForceIsDamagedOverlayInHyperspace);
        }

        // A planet of the player where the player last saw enemy ships.
        bool IsIconThreatened(const Entity& entity, int player)
        {
            // The orbit body interface is taken only for planets, so other orbit bodies come out
            // as not threatened, whatever was detected there.
            const IOrbitBody* body = entity.GetIPlanetPtr() != nullptr ? entity.GetIOrbitBodyPtr() : nullptr;
            const PlayerOrbitBodyInfo* info = body != nullptr ? body->GetConstPlayerOrbitBodyInfo(player) : nullptr;
            return info != nullptr && info->GetLastDetectedFleetInfoOfEnemyEntities().GetTotal() > 0.0f;
        }

        bool HasIconCultureWarning(const Entity& entity)
        {
            const IPlanet* planet = entity.GetIPlanetPtr();
            const Galaxy* galaxy = IconGalaxyOf(entity);
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            // Both conditions must hold: allegiance is falling and already at or below the warning
            // level. With a level of 0.2, an allegiance of 0.15 warns while the rate is negative
            // and stops warning once the rate reaches zero.
            return planet != nullptr && constants != nullptr && planet->GetAllegianceRate() < 0.0f &&
                   planet->GetAllegiance() <= constants->GetPlanetRuleConstants().planetCultureTakeOverPercWarning;
        }

        bool IsIconRalliedTo(const Entity& entity)
        {
            const IMainViewIcon* icon = entity.GetIMainViewIconPtr();
            return icon != nullptr && icon->IsRallyPointRecentlySet();
        }

        bool IsIconDocking(const Entity& entity)
        {
            const IOrder* order = entity.GetIOrderPtr();
            if (order == nullptr)
            {
                return false;
            }
            const Order::Enum current = order->GetCurrentOrder();
            return current == Order::DOCK || current == Order::AUTODOCK;
        }

        // Measures the text and places its box at the requested corner, inset by an amount from
        // the def. The result is usable only if isPlaced comes back true. If the font is missing,
        // width and line height are zero and the box shrinks accordingly.
        FontTextInfo IconNumberText(const char16_t* text, const Rectangle& area, const Color& colour, int corner,
                                bool& isPlaced)
        {
            const HUDIconDef& def = HUDIcon::GetDef();
            FontTextInfo info;
            info.text = text;
            info.colour = colour;
            info.fontIndex = FontID::HudIconNumberOverlay;
            Font* font = g_FontSystem.GetFont(FontID::HudIconNumberOverlay);
            const int width = font != nullptr ? font->GetTextWidth(text) : 0;
            const int lineHeight = font != nullptr ? font->GetLineHeight() : 0;
            // Every position but the bottom right gets a box one pixel taller. With line height
            // 12, inset 2 and an area bottom of 100, the box starts at 86 on the bottom right and
            // at 85 on the bottom left.
            const int height = corner == HUDIcon::BottomRight ? lineHeight : lineHeight + 1;
            // The area's width alone selects the inset; an icon exactly smallIconWidth wide still
            // counts as small.
            const Point inset = area.GetSize().x <= def.smallIconWidth ? def.numberOffsetFromSmallIconCorner
                                                                        : def.numberOffsetFromIconCorner;
            Point topLeft;
            isPlaced = true;
            switch (corner)
            {
            case HUDIcon::BottomRight:
                // Text on the right is placed by its left edge, so the measured width is
                // subtracted; longer numbers grow leftwards and keep the inset from the edge.
                topLeft = Point(area.right - inset.x - width, area.bottom - inset.y - height);
                info.format = {1, 1, 1, 0, 0};
                break;
            case HUDIcon::BottomLeft:
                topLeft = Point(area.left + inset.x, area.bottom - inset.y - height);
                info.format = {0, 1, 1, 0, 0};
                break;
            case HUDIcon::TopLeft:
                topLeft = Point(area.left + inset.x, area.top + inset.y);
                info.format = {0, 0, 1, 0, 0};
                break;
            case HUDIcon::TopRight:
                topLeft = Point(area.right - inset.x - width, area.top + inset.y);
                info.format = {1, 0, 1, 0, 0};
                break;
            case HUDIcon::Centre:
            {
                const Point centre = area.GetCenter();
                topLeft = Point(centre.x - width / 2, centre.y - height / 2);
                info.format = {2, 2, 1, 0, 0};
                break;
            }
            default:
                // An unknown corner is reported and leaves isPlaced false, which makes
                // RenderNumber append an empty entry instead of the text.
                isPlaced = VerifyText(false, u"false");
                break;
            }
            info.area = Rectangle(topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height);
            return info;
        }
    }

    // Returning the previous def lets a caller install its own for a while and put the old one
    // back afterwards.
    HUDIconDef* HUDIcon::SetDef(HUDIconDef* def)
    {
        HUDIconDef* previous = s_pDef;
        s_pDef = def;
        return previous;
    }

    HUDIconDef& HUDIcon::GetDef()
    {
        if (s_pDef != nullptr)
        {
            return *s_pDef;
        }
        // Built on first use: the tool never draws an icon.
        static HUDIconDef empty;
        // This one object is shared by all callers that arrive while no def is installed, so a
        // change made through the reference stays visible to later ones.
        return empty;
    }

    void HUDIcon::AddEmpty(LayeredItem& list) { list.Add(EMPTY_ENTRY_KIND, -1); }

    void HUDIcon::AddBrush(LayeredItem& list, Brush* brush, const Rectangle& area, const Color& colour)
    {
        // A missing brush still takes up its place in the list, so callers may pass null for a
        // part that is not shown.
        if (brush == nullptr)
        {
            AddEmpty(list);
            return;
        }
        list.AddBrush(BrushInfo(brush, area, colour, BrushDrawMode::Centered));
    }

    // Appends exactly two entries on every path: first the frame, then the busy underlay or
    // selection fill. Keep that count when adding an early return, because the caller's later
    // layers depend on it.
    void HUDIcon::RenderUnderlays(Entity* entity, LayeredItem& list, const Rectangle& area, float alpha, bool isHUD,
                                  bool isPlanet)
    {
        HUDIconDef& def = GetDef();
        Entity* owner = IconOwnerOf(entity);

        HUDIconDef::FrameDef* frame = nullptr;
        // Pip clouds get no frame at all, even under the cursor, but the fill further down is
        // still worked out for them.
        if (entity != nullptr && entity->GetIPipCloudPtr() == nullptr)
        {
            const IUserInterface* ui = entity->GetIUserInterfacePtr();
            // Hovering and box marking are tested on the entity itself, selection on its owner. A
            // fleet icon is therefore framed as selected when its leader is, yet highlighted only
            // when the fleet itself is under the cursor. The first match wins, so hovering hides
            // the selection frame.
            if (MainViewInterface::Get().GetMouseOverEntity() == entity || (ui != nullptr && ui->isBoxMarked))
            {
                frame = &def.frameDefUnderCursor;
            }
            else if (IsIconSubSelected(owner))
            {
                frame = &def.frameDefSubSelected;
            }
            else if (IsIconSelected(owner))
            {
                frame = &def.frameDefSelected;
            }
        }
        // A frame is chosen only inside the null check above, so entity can be dereferenced
        // whenever frame is set.
        AddBrush(list, frame != nullptr ? IconFrameBrush(*frame, *entity, isHUD) : nullptr, area, IconWhite(alpha));

        if (owner == nullptr)
        {
            AddEmpty(list);
            return;
        }
        Color busyColour;
        // A busy brush replaces the selection fill, while the frame already added still shows the
        // selection. Null means either that the entity is not busy or that the def holds no brush
        // for it; both cases go on to the selection fill.
        if (Brush* busy = GetBusyUnderlay(*owner, alpha, isHUD, isPlanet, busyColour))
        {
            AddBrush(list, busy, area, busyColour);
            return;
        }
        HUDIconDef::FillDef* fill = nullptr;
        if (IsIconSubSelected(owner))
        {
            fill = &def.fillDefSubSelected;
        }
        else if (IsIconSelected(owner))
        {
            fill = &def.fillDefSelected;
        }
        AddBrush(list, fill != nullptr ? IconFillBrush(*fill, *owner, isHUD) : nullptr, area, IconWhite(alpha));
    }

    // Settles on one state by priority, then returns the brush for the icon's kind and writes the
    // pulsing tint to colour. A ping outranks everything, whoever owns the entity. The attack,
    // threat, docking and culture states are tested only for the local player's entities, so
    // another player's entity can show just a ping or the cursor over a game event.
    Brush* HUDIcon::GetBusyUnderlay(const Entity& entity, float alpha, bool isHUD, bool isPlanet, Color& colour)
    {
        // Set before any return, so the caller gets a defined colour even when the result is null.
        colour = IconWhite(1.0f);
        int pulse = -1;
        const IPing* ping = entity.GetIPingPtr();
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        if (ping != nullptr && ping->GetLastPingTime() > 0.0f && ping->IsPinged())
        {
            pulse = BusyEntityUnderlay::PingMin;
        }
        else if (owner == -1)
        {
            // Without an owner the only state left to test is the rally point.
            if (IsIconRalliedTo(entity))
            {
                pulse = BusyEntityUnderlay::RalliedToMin;
            }
        }
        else if (owner == IconLocalPlayerIndexOf(entity))
        {
            // The order of this chain is the priority: an attacked planet that is also losing its
            // culture shows the attack alone.
            if (IsIconAttacked(entity))
            {
                pulse = BusyEntityUnderlay::AttackingMin;
            }
            else if (IsIconThreatened(entity, owner))
            {
                pulse = BusyEntityUnderlay::WarningMin;
            }
            else if (IsIconDocking(entity))
            {
                pulse = BusyEntityUnderlay::DockingMin;
            }
            else if (HasIconCultureWarning(entity))
            {
                pulse = BusyEntityUnderlay::PlanetCultureTakeOverWarningMin;
            }
            else if (IsIconRalliedTo(entity))
            {
                pulse = BusyEntityUnderlay::RalliedToMin;
            }
        }
        if (pulse == -1)
        {
            // The game event under the cursor is the last resort, looked at only when no state was
            // found. An entity already pulsing for another reason keeps that colour.
            const BottomWindow* bar = g_HUD.GetBottomWindow();
            if (bar == nullptr || bar->GetGameEventEntityUnderCursor() != &entity)
            {
                return nullptr;
            }
            pulse = BusyEntityUnderlay::CursorOverGameEventMin;
        }
        // The two colours of a state sit side by side in the table: a ping pulses between the
        // entries PingMin and PingMin + 1. A new state therefore needs two neighbouring entries.
        colour = GetBusyPulseColor(pulse, pulse + 1, alpha);
        HUDIconDef::IsBusyDef& busy = GetDef().isBusyDef;
        if (isHUD)
        {
            return busy.hudIconUnderlay.GetBrush();
        }
        // The planet brush needs both the caller's isPlanet and an orbit body interface; if either
        // is missing, the star base test and the general brush follow.
        if (isPlanet && entity.GetIOrbitBodyPtr() != nullptr)
        {
            return busy.mainViewIconUnderlayPlanet.GetBrush();
        }
        if (entity.GetIStarBasePtr() != nullptr)
        {
            return busy.mainViewIconUnderlayStarBase.GetBrush();
        }
        return busy.mainViewIconUnderlayOther.GetBrush();
    }

    Color HUDIcon::GetBusyPulseColor(int minIndex, int maxIndex, float alpha)
    {
        // One pulse for every busy icon, created on first use.
        static Fader s_Pulse;
        s_Pulse.Update(BUSY_PULSE_RATE, true);
        const int count = int(g_HUDColor.isBusyEntityUnderlayColor.Size());
        // Indices are checked against the table's actual size. One outside it is reported and
        // gives plain white at the requested alpha instead of reading past the end.
        if (!Verify(minIndex >= 0 && minIndex < count && maxIndex >= 0 && maxIndex < count))
        {
            return IconWhite(alpha);
        }
        Color from = g_HUDColor.isBusyEntityUnderlayColor[size_t(minIndex)];
        Color to = g_HUDColor.isBusyEntityUnderlayColor[size_t(maxIndex)];
        // The alpha of both ends is scaled before blending, so the pulse fades together with its
        // icon: an entry alpha of 0.8 on an icon at 0.5 gives 0.4.
        from.a *= alpha;
        to.a *= alpha;
        return Color::Lerp(from, to, s_Pulse.value);
    }

    // Appends seven entries whatever the entity: six from the bars and one for the theme icon or
    // its placeholder.
    void HUDIcon::RenderBarsAndThemeIcon(Entity* entity, LayeredItem& list, const Rectangle& area, float alpha,
                                         bool withThemeIcon)
    {
        const HUDIconDef& def = GetDef();
        const Point anchor(area.GetCenter().x, area.bottom - def.barsOffsetFromIconBottom);
        // The edge offset is the total for both sides, because the bars are centred on the anchor.
        // An icon 64 wide with an offset of 8 gets bars 56 wide, with 4 pixels free on either
        // side.
        Render(list, entity, anchor, area.GetSize().x - def.barsOffsetFromIconEdge, alpha);
        if (withThemeIcon && entity != nullptr && ShowsPlayerThemeIcon(*entity))
        {
            RenderPlayerThemeIcon(*entity, list, area, alpha);
            return;
        }
        AddEmpty(list);
    }

    bool HUDIcon::ShowsPlayerThemeIcon(const Entity& entity)
    {
        // Having no galaxy rules out reference entities, which stand for something that can be
        // built rather than an owned object.
        if (entity.GetIResearchSubjectPtr() != nullptr || entity.GetIAbilityPtr() != nullptr ||
            entity.GetGalaxy() == nullptr)
        {
            return false;
        }
        if (entity.GetIPlanetPtr() != nullptr)
        {
            const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
            // This reads the same visible index that GetIconColor uses to find the player, so the
            // two agree on whether a planet has an owner to show.
            return owned != nullptr && owned->GetVisiblePlayerIndex() != -1;
        }
        return true;
    }

    void HUDIcon::RenderPlayerThemeIcon(const Entity& entity, LayeredItem& list, const Rectangle& area, float alpha)
    {
        const HUDIconDef& def = GetDef();
        const Point centre = area.GetCenter();
        // The offset leads from the icon's centre to the theme icon's top left corner, not to its
        // centre. An offset of (4, -10) from centre (32, 32) puts that corner at (36, 22).
        const Point topLeft(centre.x + def.playerThemeIconOffsetFromIconCenter.x,
                            centre.y + def.playerThemeIconOffsetFromIconCenter.y);
        const Rectangle themeArea(topLeft.x, topLeft.y, topLeft.x + def.playerThemeIconSize.x,
                                  topLeft.y + def.playerThemeIconSize.y);
        Brush* brush = nullptr;
        Color colour;
        // The returned bool can be ignored: when there is no theme, brush is null and AddBrush
        // appends an empty entry.
        GetIconColor(entity, THEME_ICON_SIZE_VARIANT, alpha, brush, colour);
        AddBrush(list, brush, themeArea, colour);
    }

    // Brush and colour are written on every path, so callers need not initialise them. False goes
    // with a null brush and the default white.
    bool HUDIcon::GetIconColor(const Entity& entity, int sizeVariant, float alpha, Brush*& brush, Color& colour)
    {
        colour = IconWhite(alpha);
        brush = nullptr;
        const Galaxy* galaxy = IconGalaxyOf(entity);
        if (galaxy == nullptr || !galaxy->GetGame().IsSimulationRunning())
        {
            return false;
        }
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        const int owner = owned != nullptr ? owned->GetVisiblePlayerIndex() : -1;
        if (owner == -1)
        {
            // No planet definition carries a neutral-theme flag: an unowned
            // planet, like anything else without an owner, shows no theme.
            return false;
        }
        IPlayer* player = PlayerOf(galaxy->GetPlayer(owner));
        if (player == nullptr)
        {
            return false;
        }
        brush = player->GetThemeRef().GetTheme(sizeVariant);
        // Players from MAX_NORMAL_PLAYER_COUNT upwards keep their theme brush in plain white; only
        // lower indices are tinted with the entity's display colour.
        if (owner < AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT)
        {
            colour = g_HUDColor.GetEntityDisplayColor(&entity, alpha);
        }
        return brush != nullptr;
    }

    // Picks one overlay by trying groups in order: unspent points and squads, planet marks,
    // resource asteroids, then fleet leader and stack level. Later groups are reached only while
    // nothing has been chosen. It appends one entry, or two for a home planet with a known
    // artifact, so callers cannot count on a fixed number.
    void HUDIcon::RenderOverlay(bool isHUD, LayeredItem& list, const Rectangle& area, float alpha, Entity& entity,
                                int stackLevel, HUDIconOverlayDef& overlays)
    {
        BrushRef* chosen = nullptr;
        BrushRef* second = nullptr;
        const int local = IconLocalPlayerIndexOf(entity);
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        const ICapitalShip* capitalShip = entity.GetICapitalShipPtr();
        const ISquadOwner* squadOwner = entity.GetISquadOwnerPtr();
        const IPlanet* planet = entity.GetIPlanetPtr();
        // These hints concern things the player can still act on, so they are limited to the local
        // player's own entities. The owner test against -1 matters because local is also -1 when
        // there is no galaxy.
        if (isHUD && (capitalShip != nullptr || squadOwner != nullptr) && owner != -1 && owner == local &&
            entity.GetGalaxy() != nullptr)
        {
            const bool hasPoints =
                capitalShip != nullptr && capitalShip->GetUnspentAbilityPoints(UISimulationContext::UserInterface) > 0;
            // A squad owner with 2 of 4 squads has room left and gets the mark; at 4 of 4 it does
            // not.
            const bool hasSquads =
                squadOwner != nullptr &&
                squadOwner->GetTotalSquadCount(UISimulationContext::UserInterface) < squadOwner->GetMaxNumSquads();
            if (hasPoints && hasSquads)
            {
                chosen = &overlays.unspentAbilityPointsAndUnassignedSquads;
            }
            else if (hasPoints)
            {
                chosen = &overlays.unspentAbilityPoints;
            }
            else if (hasSquads)
            {
                chosen = &overlays.unassignedSquads;
            }
        }
        if (chosen == nullptr && isHUD && planet != nullptr)
        {
            const Galaxy* galaxy = IconGalaxyOf(entity);
            const bool isSeen = galaxy != nullptr && galaxy->IsVisibleToActivePlayer(entity);
            // The home mark appears only while the active player sees the planet; the artifact
            // mark below has no such condition.
            const bool isHome = planet->GetPlanetUpgrade()->GetHomePathFlag() && isSeen;
            // Knowledge of an artifact is kept per planet, not per player: a
            // discovered artifact counts as known to the local player.
            const bool isArtifact = planet->artifacts.HasArtifact() &&
                                    ((galaxy != nullptr && galaxy->IsFullVisibilityEnabled()) ||
                                     planet->artifacts.HasArtifactBeenDiscoveredByAnyPlayer());
            if (isHome)
            {
                chosen = &overlays.homePlanet;
                second = isArtifact ? &overlays.artifactPlanet : nullptr;
            }
            else if (isArtifact)
            {
                chosen = &overlays.artifactPlanet;
            }
        }
        if (chosen == nullptr && !isHUD && entity.GetIPlanetModulePtr() != nullptr)
        {
            const IPlanetModuleDefinition* def = entity.GetIPlanetModulePtr()->GetPlanetModuleDefinition();
            const Resource::Enum resource = def != nullptr ? def->resourceExtractionType : Resource::Invalid;
            // Only these two resource values have an overlay. A module without a definition is
            // treated as Invalid, and any other value leaves chosen null for the group below.
            if (resource == Resource::Enum(1))
            {
                chosen = &overlays.resourceAsteroidMetal;
            }
            else if (resource == Resource::Enum(2))
            {
                chosen = &overlays.resourceAsteroidCrystal;
            }
        }
        if (chosen == nullptr)
        {
            const IFleetMember* member = entity.GetIFleetMemberPtr();
            if (member != nullptr && member->IsFleetLeader() && owner != -1 && owner == local)
            {
                chosen = &overlays.fleetLeader;
            }
            // Tested after the leader mark and assigned over it, so levels 1 to 3 replace that
            // mark. Any other level, such as 0, leaves it in place.
            if (stackLevel == 1)
            {
                chosen = &overlays.partiallyStacked;
            }
            else if (stackLevel == 2)
            {
                chosen = &overlays.almostFullyStacked;
            }
            else if (stackLevel == 3)
            {
                chosen = &overlays.fullyStacked;
            }
        }
        AddBrush(list, chosen != nullptr ? chosen->GetBrush() : nullptr, area, IconWhite(alpha));
        if (second != nullptr)
        {
            AddBrush(list, second->GetBrush(), area, IconWhite(alpha));
        }
    }

    // Appends exactly one entry, the text or a placeholder. The debug outline goes straight to the
    // painter and does not add to the list.
    void HUDIcon::RenderNumber(LayeredItem& list, const char16_t* text, const Rectangle& area, const Color& colour,
                               int corner)
    {
        bool isPlaced = false;
        const FontTextInfo info = IconNumberText(text, area, colour, corner, isPlaced);
        if (!isPlaced)
        {
            AddEmpty(list);
            return;
        }
        list.Add(LayeredItem::SubFontText, g_WindowPainter.AddFontTextInfo(info));
        if (WindowDebugOptions::Get().IsWindowOutlineShown())
        {
            g_WindowPainter.AddRectangleBorder(info.area, Color::GetNamedColor(NAMED_COLOUR_OUTLINE), 1);
        }
    }

    HUDIcon::CountText HUDIcon::FormatCount(int count)
    {
        CountText text;
        // A count of zero skips formatting and leaves the text as constructed, so no zero is
        // written on the icon.
        if (count != 0)
        {
            String::Format(text, g_StringSystem.GetString(u"IDS_HUDICON_NUMENTITIES_FORMAT"), count);
        }
        return text;
    }

    HUDIcon::CountText HUDIcon::FormatCountWithMax(int count, int maximum)
    {
        // Zero is formatted here, unlike in FormatCount, because 0 of 5 still tells the player
        // something.
        CountText text;
        String::Format(text, g_StringSystem.GetString(u"IDS_HUDICON_NUMENTITIESWITHMAX_FORMAT"), count, maximum);
        return text;
    }

    // Collects the rows for the first matching kind of entity and hands them to HUDBar::Render.
    // The chain's order matters: a ship that also has a build interface is handled as a ship and
    // gets no construction bar. Rows added first end up lowest.
    void HUDIcon::Render(LayeredItem& list, const Entity* entity, const Point& anchor, int width, float alpha)
    {
        HUDBar::RowList rows;
        if (entity != nullptr)
        {
            const IScuttle* scuttle = entity->GetIScuttlePtr();
            const bool isScuttling = scuttle != nullptr && scuttle->IsScuttled();
            // Dereferences scuttle without a test, so it may be called only when isScuttling is
            // true. The bar shows what is left: progress 0.3 gives a fraction of 0.7.
            const auto addScuttleRow = [&] {
                const float remaining = 1.0f - scuttle->GetScuttleProgress();
                HUDBar::AddRow(rows, {remaining, g_HUDColor.GetDeconstructionColor(remaining, alpha)});
            };
            const IBuildOverTime* build = entity->GetIBuildOverTimePtr();
            if (entity->GetICapitalShipPtr() != nullptr || entity->GetIFrigatePtr() != nullptr)
            {
                HUDBar::AddHullAndShieldRow(*entity, rows, alpha);
                HUDBar::AddAntiMatterRow(*entity, rows, alpha);
                // Hull, antimatter and scuttling together fill all three places of the RowList; a
                // further row for ships would need a larger MAX_ROWS.
                if (isScuttling)
                {
                    addScuttleRow();
                }
            }
            else if (const IPlanet* planet = entity->GetIPlanetPtr())
            {
                const Galaxy* galaxy = IconGalaxyOf(*entity);
                // Health is shown only for planets in sight, allegiance only for the local
                // player's own. An owned planet out of sight thus shows just the allegiance bar,
                // which then takes the lowest place.
                if (galaxy != nullptr && galaxy->IsVisibleToActivePlayer(*entity))
                {
                    const float health = planet->GetHealthPerc();
                    HUDBar::AddRow(rows, {health, g_HUDColor.GetHullColor(health, alpha)});
                }
                const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(entity);
                if (owner != -1 && owner == IconLocalPlayerIndexOf(*entity))
                {
                    const float allegiance = std::clamp(planet->GetAllegiance(), 0.0f, 1.0f);
                    HUDBar::AddRow(rows, {allegiance, g_HUDColor.GetAntiMatterColor(allegiance, alpha)});
                }
            }
            else if (build != nullptr)
            {
                HUDBar::AddHullAndShieldRow(*entity, rows, alpha);
                HUDBar::AddAntiMatterRow(*entity, rows, alpha);
                // Scuttling and construction exclude each other, which keeps this branch at three
                // rows at most. An unfinished structure being scuttled shows the scuttling bar.
                if (isScuttling)
                {
                    addScuttleRow();
                }
                else if (!build->IsConstructionFinished())
                {
                    const float done = build->GetConstructionPerc();
                    HUDBar::AddRow(rows, {done, g_HUDColor.GetConstructionColor(done, alpha)});
                }
            }
            else if (entity->GetIFighterPtr() != nullptr)
            {
                HUDBar::AddHullAndShieldRow(*entity, rows, alpha);
            }
            else if (const IResearchSubject* research = entity->GetIResearchSubjectPtr())
            {
                // A subject with no queued level gets no bar, so an empty bar means research that
                // is queued but has made no progress.
                if (research->GetQueuedLevels(UISimulationContext::UserInterface) > 0)
                {
                    const float done = research->GetUpgradeProgress();
                    Color colour = g_HUDColor.researchUpgradePercentage;
                    colour.a *= alpha;
                    HUDBar::AddRow(rows, {done, colour});
                }
            }
            else if (entity->GetIStarPtr() != nullptr)
            {
                // The zero fraction produces a rectangle of zero width: the star has a row in the
                // list, but no fill.
                HUDBar::AddRow(rows, {0.0f, Color::GetNamedColor(NAMED_COLOUR_EMPTY_BAR)});
            }
            else if (const ISquad* squad = entity->GetISquadPtr())
            {
                const int maximum = squad->GetMaxNumFighters();
                // Both counts are converted before dividing, since whole-number division would
                // turn 5 of 8 into 0 instead of 0.625. A maximum of zero gives an empty bar rather
                // than a division by zero.
                const float fighters = maximum > 0 ? float(squad->GetNumRealFighters()) / float(maximum) : 0.0f;
                HUDBar::AddRow(rows, {fighters, g_HUDColor.GetHullColor(fighters, alpha)});
            }
        }
        // Called even for a null entity or an empty list, because HUDBar::Render then appends its
        // six empty entries and the icon's layers stay in step.
        HUDBar::Render(anchor, list, rows, width);
    }
}
