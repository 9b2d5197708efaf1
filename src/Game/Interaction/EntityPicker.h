#pragma once
// Which entity the cursor points at in the galaxy view, filled every frame:
// first among the entities drawn with meshes (a ray from camera 0 through
// the cursor), then among the main-view icons (screen rectangles), so an
// icon wins over a mesh behind it. Two slots are filled: the entity for
// clicks, orders and hovering (nearest to the camera) and the one the
// camera zooms to at the cursor (nearest to the cursor on screen). Also the
// band box's contents and the selection marks the renderers draw.
//
// The user-interface hub owns one; nothing persists between frames but the
// slots, which the hub clears (ClearTargets) and the hover update refills.
// Camera 0 is GalaxyViewCamera::Get(CameraID::Main) with its
// GalaxyViewCameraControl; without them nothing is picked.

#include "Engine/Math/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class Entity;
    class Galaxy;
    class GalaxyViewCamera;
    class Matrix33;
    class RenderVisibility;
    class Vector3;
    class GroupSelection;
    class InfoCardWindow;
    class Selection;

    class EntityPicker
    {
    public:
        enum class Slot
        {
            Cursor,
            ZoomToCursor,
        };

        // Where the slot's entity was found: -1 nowhere, 0 a mesh, 1 an icon.
        static constexpr int PICK_SOURCE_NONE = -1;
        static constexpr int PICK_SOURCE_MESH = 0;
        static constexpr int PICK_SOURCE_ICON = 1;
        // Screen rectangles at most this wide are picked by their sphere.
        static constexpr int PRECISE_PICK_MIN_WIDTH = 50;

        EntityPicker() = default;
        EntityPicker(const EntityPicker&) = delete;
        EntityPicker& operator=(const EntityPicker&) = delete;

        // The frame's picking and, in the galaxy view with "ShowInfoCards"
        // on or the modifier held, the hover card of the mouse-over entity.
        void UpdateHover(Point cursor, bool isBandBoxOn, bool isGalaxyView, bool isModifierHeld,
                         InfoCardWindow* infoCard);
        // markHits: the debug pick test marks the mesh hits.
        void UpdateEntityUnderCursor(Point cursor, bool isBandBoxOn, bool markHits);
        // The hub's frame update.
        void ClearTargets();

        // The band box's group is refilled from camera 0's drawn entities
        // and icons inside a box of at least 3 x 3 pixels.
        static void UpdateBandBoxedEntities(GroupSelection& bandBoxed, bool isBandBoxOn, const Rectangle& box);
        // The selected and band-boxed flags of the entities (change and
        // selection times at realTime); an entity outside the galaxy's
        // potentially-visible list keeps its flags.
        static void UpdateSelectionHighlights(const Selection& selection, const GroupSelection& bandBoxed,
                                              const Galaxy* galaxy, float realTime);

        Entity* GetEntityUnderCursor() const { return m_pEntityUnderCursor; }
        Entity* GetEntityUnderCursorForZoomToCursor() const { return m_pEntityUnderCursorForZoomToCursor; }
        Entity* GetNearestEntityToCursor() const { return m_pNearestEntityToCursor; }
        float GetNearestEntityDistance() const { return m_NearestEntityDistance; }
        int GetPickSource() const { return m_PickSource; }
        // The HUD's hovered entity, used while nothing in the view is.
        void SetEntityUnderCursorForHUD(Entity* entity) { m_pEntityUnderCursorForHUD = entity; }
        Entity* GetEntityUnderCursorForHUD() const { return m_pEntityUnderCursorForHUD; }

        // The entity the cursor stands for: a resource asteroid's extractor
        // once it is begun or seen, else the entity under the cursor, else
        // the HUD's.
        Entity* GetMouseOverEntity() const;
        // A pip cloud gives its first entity in display order, a fleet its
        // leader, anything else itself.
        static Entity* ResolveToSingleEntity(Entity* entity);
        // A fleet, or an entity with a user-interface part that is pickable.
        static bool CanBeUnderCursor(const Entity* entity);
        bool AcceptEntityUnderCursor(Slot slot, Entity* entity, int pickSource);

        void OnEntityReleased(const Entity& entity);

        // The developer's mesh-picking test: while set, the hover pass marks
        // its mesh hits (an effect at the hit point), and RenderPickMark draws
        // a marker at the latest one.
        void SetMarkHits(bool isOn) { m_IsMarkingHits = isOn; }
        void RenderPickMark() const;

    private:
        void PickMeshes(Slot slot, float& best, Point cursor, bool markHits);
        void PickIcons(Slot slot, float best, Point cursor, bool trackNearest);
        // Large on screen: the ray must hit the mesh itself, not only its
        // sphere. With markHits a mesh hit starts the pick mark's effect at
        // the hit point on the entity (the developer's mesh-picking test).
        bool HitTestMeshPrecisely(Entity& entity, const RenderVisibility& visibility,
                                         const Vector3& fromCamera, const Matrix33& orientation,
                                         const Vector3& direction, const GalaxyViewCamera& camera, bool markHits);
        // The effect "WEAPON_PSISUPPORTBEAMLIGHT_TRAVEL" at a point in the
        // entity's own space.
        static void MarkPickHit(Entity& entity, const Vector3& localPoint);
        // A pip cloud stands for its container, a fleet for its leader.
        static Entity* StandInForNearest(Entity* entity);
        Entity*& SlotEntity(Slot slot);

        Entity* m_pEntityUnderCursor = nullptr;
        Entity* m_pEntityUnderCursorForZoomToCursor = nullptr;
        Entity* m_pEntityUnderCursorForHUD = nullptr;
        Entity* m_pNearestEntityToCursor = nullptr;
        float m_NearestEntityDistance = 0.0f;
        int m_PickSource = PICK_SOURCE_NONE;
        bool m_IsMarkingHits = false;
        // The latest marked hit, for the marker (looks only).
        bool m_HasPickMark = false;
        GalaxyPosition m_LastPickMark;
    };
}
