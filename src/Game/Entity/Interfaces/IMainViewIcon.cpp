/*
 * Decides when an entity is stood for by a flat icon in the main view, where on the screen that
 * icon goes, and which owner icon, bars, level badge and name are painted with it.
 * IsIconVisibleByRule makes the choice for one camera, and DrawIconByRule works out rectangle and
 * rotation and hands them to the icon queue. The rectangle kept per camera through SetCache is
 * good for one camera frame only, so it has to be stored before RenderIconOverlay runs in that
 * frame. Entities drawn as meshes take RenderMeshOverlay instead, which works from the renderer's
 * screen rectangle.
 */
#include "Game/Entity/Interfaces/IMainViewIcon.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/PaintItems.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Interfaces/RenderVisibility.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/MainViewIconQueue.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        constexpr float DEGREES_TO_RADIANS = 0.017453293f;
        constexpr int PUSH_DIRECTIONS = 20;
        constexpr int NAMED_COLOR_ITEM_BOUNDS = 135;
        constexpr int LEVEL_BADGE_SKIN_BRUSH = 102;
        // Levels count from 0 and each has its own skin brush, in sequence from
        // LEVEL_BADGE_SKIN_BRUSH: level 0 takes brush 102, level 9 takes 111.
        constexpr int LEVEL_COUNT = 10;

        using Interface = MainViewInterface;

        // An orbit body whose distance to the camera, measured this frame,
        // lies beyond the body's visibility range.
        bool IsOrbitBodyCulledByDistance(const Entity& orbitBody, CameraID::Enum cameraID)
        {
            const IRender* render = orbitBody.GetIRenderPtr();
            const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
            if (render == nullptr || body == nullptr)
            {
                return false;
            }
            const RenderVisibility& visibility = render->GetVisibility(cameraID);
            // A distance that is not valid counts as not culled, so an old measurement can't hide
            // the icons around a body.
            return visibility.IsDistanceToCameraValid() &&
                   visibility.m_DistanceToCamera > body->GetVisibilityDistance();
        }

        Entity* FindStar(const Entity& entity)
        {
            // For a child the answer of GetStar is final, even when it is null; the entity itself
            // is tried as the star only when it has no child interface.
            if (const IChild* child = entity.GetIChildPtr())
            {
                return child->GetStar();
            }
            return entity.GetIStarPtr() != nullptr ? const_cast<Entity*>(&entity) : nullptr;
        }

        // The brush's own size: its first state's pixel box.
        Point BrushSize(const Brush* brush)
        {
            if (brush == nullptr)
            {
                return Point();
            }
            return brush->states[0].pixelBox.GetSize();
        }

        void AddBrushItem(LayeredItem& list, Brush* brush, const Rectangle& area, const Color& colour)
        {
            list.AddBrush(BrushInfo(brush, area, colour, BrushDrawMode::Centered));
        }

        bool IsHiddenByDebugOrSettings(const Entity& entity)
        {
            const Interface& ui = Interface::Get();
            // Stars and planets return before the last test, so the ShowMainViewIcons setting
            // reaches only the remaining entities. For those the debug option HideUnitItems wins
            // over everything, while KeepIconsWithoutSetting overrides just the setting.
            if (entity.GetIStarPtr() != nullptr)
            {
                return ui.IsDebugOptionSet(Interface::DebugOption::HideStarItems);
            }
            if (entity.GetIPlanetPtr() != nullptr)
            {
                return ui.IsDebugOptionSet(Interface::DebugOption::HidePlanetItems) || ui.IsFrontEndScreenActive();
            }
            return ui.IsDebugOptionSet(Interface::DebugOption::HideUnitItems) ||
                   (!g_Settings.GetBool(Settings::Index::ShowMainViewIcons) &&
                    !ui.IsDebugOptionSet(Interface::DebugOption::KeepIconsWithoutSetting));
        }

        // The owner icon above the screen rectangle, else an empty entry.
        void AddOwnerIcon(LayeredItem& list, const Entity& entity, const Rectangle& area, float alpha)
        {
            // Both ways out add one entry to the list, so its length does not depend on whether
            // the icon is shown.
            Brush* brush = nullptr;
            Color colour;
            if (!IMainViewIcon::IsOwnerIconShown(entity) ||
                !Interface::Get().GetOwnerIcon(entity, alpha, brush, colour))
            {
                IMainViewIcon::AddEmptyItem(list);
                return;
            }
            const int height = BrushSize(brush).y;
            Rectangle iconArea;
            iconArea.left = area.left;
            iconArea.right = area.right;
            // The icon is placed from the centre of the area, its lower edge a quarter of its
            // height above it. With the centre at y = 150 and a brush 40 high, bottom is 140 and
            // top is 100; screen y grows downwards.
            iconArea.bottom = area.GetCenter().y - height / 4;
            iconArea.top = iconArea.bottom - height;
            AddBrushItem(list, brush, iconArea, colour);
        }
    }

    bool IMainViewIcon::Visibility::IsCacheValid() const
    {
        // Nothing clears an entry: it goes stale by itself once its camera has moved on from the
        // frame stored with it.
        return GalaxyViewCamera::IsCurrentFrame(camera, cacheFrame);
    }

    IMainViewIcon::IMainViewIcon()
    {
        m_Visibilities[0].camera = CameraID::Main;
    }

    IMainViewIcon::Visibility& IMainViewIcon::GetVisibility(CameraID::Enum cameraID)
    {
        // An ID out of range is reported and answered with slot 0, so the caller gets a usable
        // reference but may then read or write that slot's state.
        if (!Verify(cameraID >= 0 && cameraID < CameraID::Count))
        {
            return m_Visibilities[0];
        }
        return m_Visibilities[cameraID];
    }

    const IMainViewIcon::Visibility& IMainViewIcon::GetVisibility(CameraID::Enum cameraID) const
    {
        if (!Verify(cameraID >= 0 && cameraID < CameraID::Count))
        {
            return m_Visibilities[0];
        }
        return m_Visibilities[cameraID];
    }

    void IMainViewIcon::SetCache(Visibility& visibility, const Rectangle& rectangle, int value)
    {
        // One placement per camera and frame: a second one in the same frame is reported here,
        // because the entry is then still valid.
        VerifyText(!visibility.IsCacheValid(), u"!IsCacheValid()");
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(visibility.camera);
        visibility.iconRectangle = rectangle;
        visibility.cacheValue = value;
        // The stamp comes from the camera this entry belongs to, as each camera counts its own
        // frames. It has to be the same camera that IsCacheValid asks, or the entry would be
        // judged by a foreign count.
        visibility.cacheFrame = camera != nullptr ? camera->GetFrame() : -1;
    }

    // Ask IsCacheValid first. The result refers to the entry itself, so a later SetCache changes
    // it under the caller; copy it to keep it.
    const Rectangle& IMainViewIcon::GetCache(const Visibility& visibility, int& value) const
    {
        VerifyText(visibility.IsCacheValid(), u"IsCacheValid()");
        value = visibility.cacheValue;
        return visibility.iconRectangle;
    }

    void IMainViewIcon::MarkRallyPointSet()
    {
        m_RallyPointTime = float(g_TimeSystem.GetGameSeconds());
    }

    bool IMainViewIcon::IsRallyPointRecentlySet() const
    {
        // The limit is exclusive: at exactly RALLY_POINT_RECENT_SECONDS of game time the rally
        // point no longer counts as recent.
        return float(g_TimeSystem.GetGameSeconds()) - m_RallyPointTime < RALLY_POINT_RECENT_SECONDS;
    }

    Entity* IMainViewIcon::FindOrbitBodyAncestor(const Entity& entity)
    {
        if (const IChild* child = entity.GetIChildPtr())
        {
            return child->FindAncestorOfType(ChildAncestorType::OrbitBody, true);
        }
        return entity.GetIOrbitBodyPtr() != nullptr ? const_cast<Entity*>(&entity) : nullptr;
    }

    // The tests run from the cheapest to the entity's own mesh, and the first that fails hides the
    // icon. A false needsGalaxyView hides it outright. shownAtCulledOrbitBody lifts only the orbit
    // body's distance test; a culled star still hides the icon.
    bool IMainViewIcon::IsIconVisibleByRule(Entity& entity, CameraID::Enum cameraID, bool needsGalaxyView,
                                            bool shownAtCulledOrbitBody)
    {
        if (!needsGalaxyView || Interface::Get().IsFrontEndScreenActive())
        {
            return false;
        }
        Entity* orbitBody = FindOrbitBodyAncestor(entity);
        if (orbitBody != nullptr && !shownAtCulledOrbitBody && IsOrbitBodyCulledByDistance(*orbitBody, cameraID))
        {
            return false;
        }
        if (Entity* star = FindStar(entity))
        {
            if (star->GetIStarPtr()->IsCulledByDistance(cameraID))
            {
                return false;
            }
        }
        // With a mesh interface the icon is the mesh's exact opposite, so by this rule the two
        // never show together for a camera. Without one, the entity needs an orbit body to get an
        // icon.
        if (const IMesh* mesh = entity.GetIMeshPtr())
        {
            return !mesh->IsMeshVisible(cameraID);
        }
        return orbitBody != nullptr;
    }

    Rectangle IMainViewIcon::GetIconRectangle(Entity* orbitBody, CameraID::Enum cameraID, const Point& iconSize,
                                              const Point& screenCenter, const Entity& entity)
    {
        // Whole-number halves keep the rectangle centred, at the price of a pixel for odd sizes:
        // 25 wide gives 12 to each side, so 24.
        const int halfWidth = iconSize.x / 2;
        const int halfHeight = iconSize.y / 2;
        Rectangle rectangle(screenCenter.x - halfWidth, screenCenter.y - halfHeight, screenCenter.x + halfWidth,
                            screenCenter.y + halfHeight);
        if (orbitBody == nullptr)
        {
            return rectangle;
        }
        IMainViewIcon* bodyIcon = orbitBody->GetIMainViewIconPtr();
        const IRender* bodyRender = orbitBody->GetIRenderPtr();
        // The icon gives way only to a body icon that is visible itself; otherwise there is
        // nothing to uncover and the centred rectangle stands.
        if (bodyIcon == nullptr || !bodyIcon->IsIconVisible(cameraID) || bodyRender == nullptr)
        {
            return rectangle;
        }
        const RenderVisibility& bodyVisibility = bodyRender->GetVisibility(cameraID);
        if (!bodyRender->IsScreenSpaceInfoValid(bodyVisibility))
        {
            return rectangle;
        }
        const Point body = bodyVisibility.m_ScreenPoint;
        // The edges are exclusive: a body point exactly on the border does not count as covered.
        if (body.x <= rectangle.left || body.x >= rectangle.right || body.y <= rectangle.top ||
            body.y >= rectangle.bottom)
        {
            return rectangle;
        }
        // Twenty directions between 40 and 320 degrees, leaving the gap above
        // the body's own icon free; an ID outside a galaxy counts as its
        // positive remainder.
        const int k = ((entity.GetEntityID() % PUSH_DIRECTIONS) + PUSH_DIRECTIONS) % PUSH_DIRECTIONS;
        // The steps are 14 degrees: k = 0 gives 40, k = 10 gives 180 and k = 19 gives 306. As the
        // direction hangs on the entity's ID alone, an icon keeps its side from frame to frame and
        // neighbours with different remainders spread out.
        const float angle = (float(k) / float(PUSH_DIRECTIONS) * 280.0f + 40.0f) * DEGREES_TO_RADIANS;
        Vector3 direction(0.0f, -1.0f, 0.0f);
        direction.Transform(Matrix33::MakeRotationZ(angle));
        const float dx = float(screenCenter.x - body.x);
        const float dy = float(screenCenter.y - body.y);
        const float distance = Math::Sqrt(dx * dx + dy * dy);
        // The closer the two points, the longer the push: an icon 32 wide whose centre is 5 pixels
        // from the body moves 27. From a full width away it would be 0, and the clamp keeps it
        // from turning into a pull.
        const float push = std::max(float(iconSize.x) - distance, 0.0f);
        rectangle.Offset(Point(int(direction.x * push), int(direction.y * push)));
        return rectangle;
    }

    // The entity's forward row is flattened into the camera's plane and measured against camera
    // row 0. Along row 0 the angle is 0, along row 1 it is -pi/2, and against row 1 it is +pi/2.
    float IMainViewIcon::GetIconRotation(const GalaxyViewCamera& camera, const GalaxyBasis& basis)
    {
        const Matrix33& axes = camera.GetAxes();
        const Vector3 cameraForward = axes.GetRow(2);
        const Vector3 forward = basis.m_Orientation.GetRow(2);
        const Vector3 inPlane = (forward - cameraForward * Vector3::Dot(forward, cameraForward)).GetNormalized();
        // Rounding can carry the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents that.
        const float angle = std::acos(Math::Clamp(Vector3::Dot(inPlane, axes.GetRow(0)), -1.0f, 1.0f));
        // acos gives only 0 to pi and can't tell the two sides of row 0 apart; the part along row
        // 1 supplies the sign.
        return Vector3::Dot(inPlane, axes.GetRow(1)) > 0.0f ? -angle : angle;
    }

    void IMainViewIcon::DrawIconByRule(Entity& entity, CameraID::Enum cameraID, const Point& screenCenter,
                                       float alpha, const Point& iconSize, bool rotates)
    {
        IMainViewIcon* icon = entity.GetIMainViewIconPtr();
        MainViewIconQueue* queue = MainViewIconQueue::Get();
        // An entity without an icon interface is a caller's error and is reported, while a missing
        // queue just means that nothing is queued.
        if (!Verify(icon != nullptr) || queue == nullptr)
        {
            return;
        }
        const Rectangle rectangle =
            GetIconRectangle(FindOrbitBodyAncestor(entity), cameraID, iconSize, screenCenter, entity);
        // Stays 0 for icons that don't rotate, and also when the camera or the entity's spatial
        // interface is absent.
        float rotation = 0.0f;
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(cameraID);
        if (rotates && camera != nullptr && entity.GetISpatialPtr() != nullptr)
        {
            rotation = GetIconRotation(*camera, entity.GetISpatialPtr()->GetBasis());
        }
        queue->AddMainViewIcon(cameraID, entity, rectangle, alpha, rotation, icon->GetVisibility(cameraID).fadeAlpha,
                               0);
    }

    bool IMainViewIcon::AddLayeredItemsForCamera(Entity& entity, LayeredItem& list, CameraID::Enum cameraID,
                                                 int kind, float alpha)
    {
        IMainViewIcon* icon = entity.GetIMainViewIconPtr();
        if (icon == nullptr || !icon->HasLayeredItems(kind))
        {
            return false;
        }
        // The key starts as -1 and the icon's AddLayeredItems must replace it, which the check
        // below the call enforces. An override that forgets the key is reported there.
        list.Reset(-1);
        if (kind == 0)
        {
            // Kind 0 alone gets the standard icon, and it enters the list ahead of the icon's own
            // items.
            Interface::Get().AddStandardIconItem(list, entity, alpha);
        }
        icon->AddLayeredItems(list, cameraID, kind, alpha);
        VerifyText(list.key != -1, u"layeredItemInfo.m_UniqueID != -1");
        // Tested after the list is built, so a hidden entity still runs its AddLayeredItems and
        // the key check. The return value is true only when the list went to the painter.
        if (IsHiddenByDebugOrSettings(entity))
        {
            return false;
        }
        g_WindowPainter.AddLayeredItem(list);
        if (Interface::Get().IsDebugOptionSet(Interface::DebugOption::ShowItemBounds))
        {
            g_WindowPainter.AddRectangleBorder(icon->GetVisibility(cameraID).iconRectangle,
                                               Color::GetNamedColor(NAMED_COLOR_ITEM_BOUNDS), 1);
        }
        return true;
    }

    bool IMainViewIcon::IsOverlayPassOn()
    {
        return Interface::Get().IsHUDShown();
    }

    void IMainViewIcon::AddEmptyItem(LayeredItem& list)
    {
        list.Add(EMPTY_ITEM_KIND, -1);
    }

    bool IMainViewIcon::IsStatusShown(Entity& entity)
    {
        // The mesh is judged for the main camera whichever camera is being drawn. An entity
        // without a mesh interface passes on to the next tests.
        if (IMesh* mesh = entity.GetIMeshPtr(); mesh != nullptr && mesh->UpdateMeshState(CameraID::Main) == nullptr)
        {
            return false;
        }
        if (const IPlanet* planet = entity.GetIPlanetPtr())
        {
            const IPlanetDefinition* def = planet->GetPlanetDef();
            if (def != nullptr && !def->isColonizable)
            {
                return false;
            }
        }
        const Interface& ui = Interface::Get();
        if (ui.IsInputHeld(Interface::HeldInput::ShowAllBars) || ui.GetMouseOverEntity() == &entity)
        {
            return true;
        }
        const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
        return build != nullptr && !build->IsConstructionFinished();
    }

    bool IMainViewIcon::IsOwnerIconShown(const Entity& entity)
    {
        // Dead entities and debris are refused before the pointer is looked at, so neither
        // hovering nor selecting brings their icon back.
        if (const IDamage* damage = entity.GetIDamagePtr(); damage != nullptr && damage->IsDead())
        {
            return false;
        }
        if (entity.GetIDebrisPtr() != nullptr)
        {
            return false;
        }
        const Interface& ui = Interface::Get();
        const IUserInterface* userInterface = entity.GetIUserInterfacePtr();
        const bool isPointedAt = ui.GetMouseOverEntity() == &entity ||
                                 (userInterface != nullptr && (userInterface->isBoxMarked || userInterface->isSelected));
        // These return early: neither the always-show setting nor the modifier key reaches them,
        // only being hovered, box-marked or selected.
        if (entity.GetIResourceAsteroidPtr() != nullptr || entity.GetIFighterPtr() != nullptr)
        {
            return isPointedAt;
        }
        if (const IMesh* mesh = entity.GetIMeshPtr(); mesh != nullptr && mesh->GetMesh() == nullptr)
        {
            return false;
        }
        // The fleet leader's own icon stands for its fleet.
        if (const IFleetMember* member = entity.GetIFleetMemberPtr(); member != nullptr && member->IsFleetLeader())
        {
            return false;
        }
        return g_Settings.GetBool(Settings::Index::ShowMeshPlayerOwnerIconAlways) || isPointedAt ||
               ui.IsModifierKeyHeld();
    }

    void IMainViewIcon::AddLevelBadge(LayeredItem& list, const Entity& entity, const Rectangle& area, float alpha)
    {
        const ICapitalShip* capitalShip = entity.GetICapitalShipPtr();
        const int level = capitalShip != nullptr ? capitalShip->GetExperienceLevel() : -1;
        // Covers entities that are no capital ship (-1) and keeps the brush index inside the badge
        // range: level 3 takes brush 105, whereas level 10 would reach 112, past the last badge.
        // The empty entry stands in for the badge.
        if (level < 0 || level >= LEVEL_COUNT)
        {
            AddEmptyItem(list);
            return;
        }
        const Interface& ui = Interface::Get();
        AddBrushItem(list, ui.GetSkinBrush(LEVEL_BADGE_SKIN_BRUSH + level), area, ui.GetBadgeColor(alpha));
    }

    bool IMainViewIcon::IsNameShown(const Entity& entity)
    {
        const Interface& ui = Interface::Get();
        return ui.IsInputHeld(Interface::HeldInput::ShowAllNames) || g_Settings.GetBool(Settings::Index::ShowNames) ||
               ui.GetRenamedEntity() == &entity;
    }

    void IMainViewIcon::AddName(LayeredItem& list, const Entity& entity, const Rectangle& area, float alpha)
    {
        const Interface& ui = Interface::Get();
        // Only planets are named here; for other entities the setting and the held key have no
        // effect on this entry.
        if (entity.GetIPlanetPtr() == nullptr || !IsNameShown(entity))
        {
            AddEmptyItem(list);
            return;
        }
        FontTextInfo text;
        text.text = ui.GetEntityDisplayName(entity).Get();
        const int height = area.bottom - area.top;
        // The text box sits directly on top of the area, as high as the area and three times as
        // wide, which leaves room for long names. An area from (100, 50) to (140, 90) gives a box
        // from (60, 10) to (180, 50).
        text.area = Rectangle(area.left - area.GetSize().x, area.top - height, area.right + area.GetSize().x, area.top);
        text.colour = g_HUDColor.GetEntityDisplayColor(&entity, alpha);
        text.format.m_HorizontalAlignment = 1;
        list.Add(LayeredItem::SubFontText, g_WindowPainter.AddFontTextInfo(text));
    }

    void IMainViewIcon::RenderMeshOverlay(Entity& entity, CameraID::Enum cameraID)
    {
        const IRender* render = entity.GetIRenderPtr();
        if (render == nullptr)
        {
            return;
        }
        const RenderVisibility& visibility = render->GetVisibility(cameraID);
        // Both must hold: the entity was in this camera's frustum this frame, and its screen
        // values are valid. Otherwise the rectangle below would be left over from an earlier view
        // and the overlay would float away from the mesh.
        if (!GalaxyViewCamera::IsCurrentFrame(cameraID, visibility.m_FrustumHitFrame) ||
            !render->IsScreenSpaceInfoValid(visibility))
        {
            return;
        }
        const Rectangle area = visibility.m_ScreenRectangle;
        LayeredItem list;
        list.Reset(MESH_OVERLAY_UNIQUE_ID);
        AddOwnerIcon(list, entity, area, 1.0f);
        Interface::Get().AddIconAndBars(list, entity, area, 1.0f, IsStatusShown(entity));
        AddLevelBadge(list, entity, area, 1.0f);
        g_WindowPainter.AddLayeredItem(list);
    }

    void IMainViewIcon::RenderIconOverlay(Entity& entity, CameraID::Enum cameraID)
    {
        const IMainViewIcon* icon = entity.GetIMainViewIconPtr();
        if (icon == nullptr)
        {
            return;
        }
        // An entity whose icon was not placed this frame has nothing cached
        // to draw over.
        const Visibility& visibility = icon->GetVisibility(cameraID);
        if (!visibility.IsCacheValid())
        {
            return;
        }
        int cacheValue = 0;
        const Rectangle area = icon->GetCache(visibility, cacheValue);
        // Only icons cached with value 0 get an overlay; any other value leaves the icon bare.
        if (cacheValue != 0)
        {
            return;
        }
        // The overlay shares the icon's fade, so bars, badge and name appear and vanish together
        // with it; the mesh overlay is drawn at full alpha.
        const float alpha = visibility.fadeAlpha;
        LayeredItem list;
        list.Reset(ICON_OVERLAY_UNIQUE_ID);
        Interface::Get().AddIconAndBars(list, entity, area, alpha, IsStatusShown(entity));
        Rectangle badgeArea = area;
        // Half a width to the left centres the badge on the icon's left edge: an area from x = 100
        // to 140 puts it at 80 to 120. The copy is moved so that the name below still uses the
        // icon's own area.
        badgeArea.Offset(Point(-area.GetSize().x / 2, 0));
        AddLevelBadge(list, entity, badgeArea, alpha);
        AddName(list, entity, area, alpha);
        g_WindowPainter.AddLayeredItem(list);
    }
}
