#pragma once
// An entity's flat icon in the galaxy view, per camera. The entity class
// decides whether its icon shows (most classes through the shared rule,
// IsIconVisibleByRule, with their own two switches) and queues it (most
// through DrawIconByRule, with their icon size and rotation switch). The
// icon is pushed out of the way of the icon of the orbit body it is at, so
// the icons of the entities at one body fan out in 20 directions by entity
// ID. The icon system stamps the cache (SetCache) when it takes the icon;
// the cache counts only in the camera frame it was filled in.
//
// The overlay pass draws the HUD icon, bars, level badge and name over the
// entities drawn as meshes and over the icons queued this frame, through
// layered items of the window painter. Nothing here is saved.
//
// Main-view icons (IMainViewIcon) share one visibility rule and one drawing
// rule (the class picks its switches, icon size and rotation); an icon over
// its orbit body's icon is pushed out in one of 20 directions by entity ID.
// MainViewIconList (src/Game/Render/) is the icon system's accepting half: at
// most 1999 icons a camera a frame, each stamping its entity's icon cache.
// Pings (IPing) post a game event whose text tells only what the local player
// knows of the place. Pip clouds (IPipCloud, PipCloudContainer,
// PipCloudContainerSystem in Support/) are refilled from scratch after every
// visibility update; only the clouds' owners are saved. What these ask of the
// player interaction, HUD, front end, debug tools and game object goes through
// MainViewInterface (src/Game/HUD/), whose neutral answers name their owners; tests install
// tests/Support/TestMainView and build the pip cloud and empire window node
// entities from tests/Support/PipCloudKitEntities; a test that hands the test
// world its PipCloudContainerSystem has it refilled by each visibility update
// and told of each released entity.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Time/Timer.h"
#include "Game/Render/CameraID.h"

namespace Kvar
{
    class Brush;
    class Entity;
    class GalaxyBasis;
    class GalaxyViewCamera;
    class LayeredItem;

    class IMainViewIcon
    {
    public:
        // Game seconds during which a freshly set rally point counts as recent.
        static constexpr float RALLY_POINT_RECENT_SECONDS = 4.0f;
        // The unique IDs of the overlay pass's two item lists.
        static constexpr int MESH_OVERLAY_UNIQUE_ID = 28;
        static constexpr int ICON_OVERLAY_UNIQUE_ID = 29;
        // The layered list's empty entry.
        static constexpr int EMPTY_ITEM_KIND = 4;

        struct Visibility
        {
            CameraID::Enum camera = CameraID::Invalid;
            int cacheFrame = -1;
            Rectangle iconRectangle;
            int cacheValue = 0;
            // Kept by the visibility pass: the icon test's answer, the fade
            // timer restarting whenever it turns.
            bool isVisible = false;
            // Kept by the icon system.
            bool isFading = false;
            float fadeAlpha = 0.0f;
            bool wasQueued = false;
            Timer<0> fadeTimer;
            float fadeDuration = 2.0f;

            // Filled in the camera's current frame.
            bool IsCacheValid() const;
        };

        IMainViewIcon();
        virtual ~IMainViewIcon() = default;
        IMainViewIcon(const IMainViewIcon&) = delete;
        IMainViewIcon& operator=(const IMainViewIcon&) = delete;

        virtual bool IsIconVisible(CameraID::Enum cameraID) = 0;
        // Queues the icon with the icon system.
        virtual void DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha) = 0;
        // Once a frame for every queued icon.
        virtual void OnIconQueued(CameraID::Enum) {}
        virtual bool IsUnitIcon() const { return false; }
        virtual bool HasLayeredItems(int /*kind*/) const { return true; }
        // The brush of the entity's icon on the main view, where one brush
        // stands for it (a star, a planet), as the screens show it; NULL
        // where the icon is drawn otherwise.
        virtual Brush* GetMainViewIconBrush() const { return nullptr; }
        // Fills the entity's items and gives the list a unique ID.
        virtual void AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha) = 0;

        Visibility& GetVisibility(CameraID::Enum cameraID);
        const Visibility& GetVisibility(CameraID::Enum cameraID) const;
        // Asserts the cache is not yet filled this frame.
        void SetCache(Visibility& visibility, const Rectangle& rectangle, int value);
        // Asserts the cache is this frame's.
        const Rectangle& GetCache(const Visibility& visibility, int& value) const;

        // The rally point was set now (game time).
        void MarkRallyPointSet();
        bool IsRallyPointRecentlySet() const;
        float GetRallyPointTime() const { return m_RallyPointTime; }

        // The shared visibility rule.
        static bool IsIconVisibleByRule(Entity& entity, CameraID::Enum cameraID, bool needsGalaxyView,
                                        bool shownAtCulledOrbitBody);
        // The icon's screen rectangle around the centre, pushed away from the
        // orbit body's screen point when that lies inside it.
        static Rectangle GetIconRectangle(Entity* orbitBody, CameraID::Enum cameraID, const Point& iconSize,
                                          const Point& screenCenter, const Entity& entity);
        // Radians: the angle of the entity's forward axis in the screen plane.
        static float GetIconRotation(const GalaxyViewCamera& camera, const GalaxyBasis& basis);
        // The shared drawing: rectangle, rotation (when rotates) and the queue.
        static void DrawIconByRule(Entity& entity, CameraID::Enum cameraID, const Point& screenCenter, float alpha,
                                   const Point& iconSize, bool rotates);
        // The entity's orbit body, itself included (NULL for none).
        static Entity* FindOrbitBodyAncestor(const Entity& entity);

        // The icon system's layering step: the entity's items of the kind,
        // handed to the window painter unless the debug options or the
        // settings hide them. False when nothing was handed over.
        static bool AddLayeredItemsForCamera(Entity& entity, LayeredItem& list, CameraID::Enum cameraID, int kind,
                                             float alpha);

        // The overlay pass of one camera over the entities drawn as meshes and
        // those shown as icons this frame (only while the HUD is shown).
        template <class EntityRange>
        static void RenderOverlays(CameraID::Enum cameraID, const EntityRange& meshEntities,
                                   const EntityRange& iconEntities)
        {
            if (!IsOverlayPassOn())
            {
                return;
            }
            for (Entity* entity : meshEntities)
            {
                RenderMeshOverlay(*entity, cameraID);
            }
            for (Entity* entity : iconEntities)
            {
                RenderIconOverlay(*entity, cameraID);
            }
        }
        static bool IsOverlayPassOn();
        static void RenderMeshOverlay(Entity& entity, CameraID::Enum cameraID);
        static void RenderIconOverlay(Entity& entity, CameraID::Enum cameraID);

        // The overlay rules.
        static bool IsStatusShown(Entity& entity);
        static bool IsOwnerIconShown(const Entity& entity);
        // The level badge, else an empty entry.
        static void AddLevelBadge(LayeredItem& list, const Entity& entity, const Rectangle& area, float alpha);
        // Names show above the icons: "ShowAllNames" held, "ShowNames" on,
        // or the entity is being renamed.
        static bool IsNameShown(const Entity& entity);
        // A planet's name above the icon when names show, else an empty entry.
        static void AddName(LayeredItem& list, const Entity& entity, const Rectangle& area, float alpha);
        static void AddEmptyItem(LayeredItem& list);

    private:
        float m_RallyPointTime = -100.0f;
        FixedArray<Visibility, CameraID::Count> m_Visibilities;
    };
}
