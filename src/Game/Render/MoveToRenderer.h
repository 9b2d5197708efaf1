#pragma once
// The galaxy view's travel lines: for every unit whose orders the local
// player may see, the legs its queued orders will take, coloured by what
// the leg does (moving, hyperspace travel, attacking), with a bright pulse
// that sweeps along the line of a highlighted unit once a second. It also
// owns the line primitives the view's other overlays draw with: a 3-D line
// between two galaxy positions cut into pieces, sampled against camera 0's
// near plane and projected; a screen-space line for very long distances; a
// line that ends short of a marker; circles and triangles lying in a plane.
//
// Nothing here changes game state or draws from the deterministic stream.
// The frame pass reads one View (camera 0, its visibility lists, the
// cursor, the selection, the inputs held) and draws through g_Prim2D; all
// point buffers are fixed-size on the stack, so a line costs no heap work
// beyond the copied order queue and the legs planned for each order.
//
// Life: the game's start-up takes the "gravitywell" texture (StartUp), its
// shut-down gives it back (ShutDown). The pulse timer is the global
// g_MoveToPulseTimer, started at its construction; only the pulse restarts
// it.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/Time/Timer.h"
#include "Game/Interaction/CursorActionMode.h"
#include "Game/Interaction/CursorTarget.h"
#include "Game/Render/TravelLineType.h"
#include "Game/Space/GalaxyPosition.h"

#include <vector>

namespace Kvar
{
    class Entity;
    class EntityDefName;
    class FileTexture;
    class Galaxy;
    class GalaxyBasis;
    class GalaxyCamera;

    // What the gravity-well overlays ask of the user interface about a well,
    // with the pending cursor action and the modifier key as they are now.
    class MoveToWellQueries
    {
    public:
        virtual bool IsGravityWellShown(const Entity& orbitBody) const = 0;
        virtual bool IsTacticalGridShown(const Entity& orbitBody) const = 0;
        // The height above the well's plane in which the cursor moves.
        virtual float GetTacticalPlaneHeight(const Entity& orbitBody) const = 0;
        virtual void GetGravityWellRingRadii(const Entity& orbitBody, float& inner, float& outer) const = 0;

    protected:
        ~MoveToWellQueries() = default;
    };

    // Every pulsing line of a frame shows the same phase: one real-time
    // timer, valid and started from its construction.
    class MoveToPulseTimer final : public Timer<0>
    {
    public:
        MoveToPulseTimer() { Start(); }
    };

    class MoveToRenderer
    {
    public:
        static constexpr int NEAR_LINE = 0;
        static constexpr int FAR_LINE = 1;
        // A leg this long or longer is drawn in screen space.
        static constexpr float FAR_LINE_DISTANCE = 250000.0f;
        static constexpr float FADE_SECONDS = 3.0f;
        static constexpr int CLIP_SAMPLES = 15;
        static constexpr int PULSE_RAMP_PIECES = 15;
        static constexpr int CIRCLE_POINTS = 70;
        static constexpr float RALLY_POINT_MARKER_RADIUS = 1000.0f;

        using PointBuffer = FixedVector<Vector3, 150>;
        using ScreenPointBuffer = FixedVector<Vector2, 100>;

        // Where the bright part of a pulsing line lies, as fractions of its
        // length: it rises from A to B and falls from B to C.
        struct Pulse
        {
            float a = 0.0f;
            float b = 0.0f;
            float c = 0.0f;
        };

        // What one frame pass reads. The lists are camera 0's visibility
        // lists of this frame; the screen is the camera's viewport.
        struct View
        {
            const GalaxyCamera* camera = nullptr;
            bool isCameraActive = false;
            int cameraFrame = 0;
            Galaxy* galaxy = nullptr;
            int localPlayerIndex = -1;
            bool isSimulationRunning = false;
            bool isShown = false; // the debug variable "ShowMoveToRenderer"
            const std::vector<Entity*>* meshList = nullptr;
            const std::vector<Entity*>* iconList = nullptr;
            const std::vector<Entity*>* nearPlanets = nullptr;
            Entity* entityUnderCursor = nullptr;
            Entity* subSelectedEntity = nullptr;
            Entity* lastSubSelectedEntity = nullptr;
            bool isShowTravelLinesHeld = false;
            bool isShowWeaponRangesHeld = false;
            bool isModifierKeyHeld = false;
            // The game debug menu's "Alternate Z Interface".
            bool isAlternateZInterfaceOn = false;
            // The main-view overlays' "tacticalGridLineSpacing".
            float tacticalGridLineSpacing = 0.0f;
            // NULL: no well is shown.
            const MoveToWellQueries* wellQueries = nullptr;
            // The pending cursor action and what a click would take now
            // (picked for the second call only).
            CursorActionMode::Enum cursorMode = CursorActionMode::None;
            CursorTarget cursorPick;
            // An entity the interface shows a card of though no entity of
            // the view is under the cursor.
            bool hasInfoCardEntity = false;
            // The setting "ShowConnections" and the input "ShowPlanetConnections".
            bool isShowConnectionsOn = false;
            bool isShowPlanetConnectionsHeld = false;
            // The mouse cursor lies strictly inside the HUD's top bar.
            bool isCursorInTopBar = false;
            // Camera 0's focus, for the first call's star query.
            Entity* focusEntity = nullptr;
            // The ability the detailed info card shows, and whether it
            // shows the next level.
            Entity* cardAbility = nullptr;
            bool isCardNextLevel = false;
            // Placing a module (cursor mode 4): the planet, the module type
            // and where a fresh pick puts it; the entity the interface shows
            // under the cursor.
            Entity* placementPlanet = nullptr;
            const EntityDefName* placementModuleType = nullptr;
            GalaxyPosition placementPosition;
            Entity* mouseOverEntity = nullptr;
            // The pending ability's slot (cursor mode 3), -1 for none.
            int cursorAbilitySlot = -1;
        };

        explicit MoveToRenderer(const View& view) : m_View(view) {}

        // The game's start-up and shut-down: the "gravitywell" texture.
        static void StartUp();
        static void ShutDown();
        static FileTexture* GetGravityWellTexture();
        // The game's scene pass, with camera 0, the cursor and the selection
        // as they are now.
        static void RenderFrame(bool afterScene, bool isAlternateZInterfaceOn);

        // The frame pass; afterScene false draws before the icons and
        // meshes, true at the end of the scene.
        void Render(bool afterScene) const;
        void RenderEntity(bool afterScene, Entity* entity) const;
        void RenderOrderLines(Entity& entity, float alpha) const;
        void RenderModuleOrderLines(Entity& entity, float alpha) const;
        // The overlays around a well: its disc, its rings and the tactical grid.
        void RenderGravityWell(Entity& orbitBody, bool afterScene, float alpha) const;
        void DrawGravityWellTexture(const GalaxyBasis& basis, float size, float alpha) const;
        // No grid without a positive radius, a positive line spacing and
        // at least two lines across.
        void DrawTacticalGrid(const GalaxyBasis& basis, float outerRadius, float innerRadius, float strength,
                              const Color& color) const;
        void DrawWeaponRangeRing(Entity& entity, float alpha) const;
        // The ring of a module's first ability, for the call whose role is
        // the module's own.
        void DrawModuleAbilityRange(Entity& module, float alpha, int role) const;
        void DrawTargetedAbilityRange(Entity& ability, bool nextLevel) const;
        // The planet's placement band, the module's rings at the position,
        // the rings of the modules of its role already there and, for an
        // extractor, which asteroids it may take.
        void RenderModulePlacementPreview(bool afterScene, Entity& planet, const EntityDefName& moduleType,
                                          const GalaxyPosition& position) const;
        // The local player's longest trade path while the cursor is on the top bar.
        void RenderPathLines() const;
        void RenderFocusStep() const;

        // The lanes between planets, in the first call: plain, or split by
        // the culture spreading from either end.
        void RenderPlanetConnections(bool afterScene) const;
        void RenderPlanetConnection(Entity& connection, float alpha) const;

        // What a click would do, drawn after the scene: the rally point, or
        // the line of an order from the unit (or the end of its queue).
        void RenderCursorPreview(bool afterScene) const;
        void RenderRallyPointPreview(const CursorTarget& pick) const;
        void RenderOrderPreview(const CursorTarget& pick) const;
        // Far lines through the wells of the path between the two, or one
        // pulsing line when there is none; nothing without a player.
        void RenderRoute(Entity* source, Entity* destination, const GalaxyPosition& start, int playerIndex,
                         const Color& baseColor, const Color& pulseColor) const;
        // A triangle one unit toward the well's axis, pointing away from it.
        void DrawRallyPointMarker(float radius, const GalaxyPosition& point, const GalaxyPosition& wellCenter,
                                  const Vector3& planeNormal, const Color& color) const;
        // 1 at an order or a selection, to 0 over FADE_SECONDS of real time.
        static float GetFade(const Entity& entity);

        // The primitives; colours are drawn as given.
        void DrawTravelLine(const GalaxyPosition& start, const GalaxyPosition& end, int mode, float startOffset,
                            float endOffset, const Color& baseColor, const Color& pulseColor, bool pulse) const;
        void DrawLineSegments(const GalaxyPosition& origin, const Vector3& direction, float length, float from,
                              float to, const Color& colorFrom, const Color& colorTo, int numSegments) const;
        // Keeps the part of origin+a .. origin+b in front of the near plane,
        // by sampling; false (nothing added) when less than two samples are.
        bool ClipSegmentToNearPlane(const GalaxyPosition& origin, Vector3& a, Vector3& b, int samples,
                                    PointBuffer& buffer, bool addFirst) const;
        Matrix44 ComputeLineTransform(const GalaxyPosition& position) const;
        void DrawFarLine(const GalaxyPosition& a, const GalaxyPosition& b, const Color& color) const;
        void DrawFarLineFromVisibleEnd(const GalaxyPosition& visible, const GalaxyPosition& other,
                                       const Color& color) const;
        void DrawLineWithMarker(float radius, const GalaxyPosition& start, float startOffset,
                                const GalaxyPosition& destination, const Vector3& planeNormal, const Color& baseColor,
                                const Color& pulseColor, bool pulse, bool circleMarker) const;
        void DrawMarker(const Vector3& planeNormal, float radius, const GalaxyPosition& position,
                        const Vector3& forward, bool circle, const Color& color) const;
        void DrawCircle(const GalaxyBasis& basis, float radius, const Color& color) const;
        void DrawTriangle(const GalaxyBasis& basis, float radius, const Color& color) const;

        // 1 "Moving", 2 "Hyperspacing", 3 "Attacking"; false (reported) for
        // any other kind, which names no colour.
        static bool GetTravelLineType(int legKind, TravelLineType::Enum& type);
        static bool IsFarLine(const GalaxyPosition& a, const GalaxyPosition& b);
        // The pulse's phase now; restarts the timer after a second.
        static Pulse ReadPulse();
        static Pulse GetPulseAt(float seconds);
        // 0 nothing to draw, 1 move, 2 hyperspace travel, 3 attack.
        static int GetLegKind(const Entity& unit, int order, const Entity* source, const Entity* destination);

    private:
        // The marker an order preview ends in: the unit's triangle, or for
        // an ability aimed at a location the circle it covers (a star
        // base's room, invalid where another body is nearer; a mine's reach).
        struct PreviewMarker
        {
            float radius = 0.0f;
            bool isCircle = false;
            bool isInvalid = false;
        };
        PreviewMarker GetAbilityPreviewMarker(Entity& unit, Entity& target, const CursorTarget& pick,
                                              float unitRadius) const;
        void DrawWeaponRangeAt(Entity& entity, const GalaxyBasis& basis, float alpha) const;
        void DrawModuleAbilityRangeAt(Entity& module, const GalaxyBasis& basis, float alpha, int role) const;
        void DrawPolygon(const GalaxyBasis& basis, float radius, int pointCount, const Color& color) const;
        template <class Buffer>
        void DrawOutline(const GalaxyBasis& basis, float radius, int pointCount, const Color& color,
                         Buffer& buffer) const;
        template <class Buffer>
        void DrawBuffer(const Buffer& buffer, const Matrix44& transform, const Color& color) const;
        // The clip of ClipSegmentToNearPlane with the vector from the camera
        // to the origin already taken, and the line transform from the same
        // vector: a line computes it once for all its pieces.
        bool ClipToNearPlane(const Vector3& toOrigin, Vector3& a, Vector3& b, int samples) const;
        Matrix44 ComputeLineTransformFrom(const Vector3& toOrigin) const;
        bool CanSeeOrdersOf(const Entity& entity) const;
        bool IsIconOnScreen(Entity& entity) const;

        View m_View;
        // The rows of the line transform that no line changes, for the
        // camera matrix they were computed from.
        struct LineRows
        {
            bool isValid = false;
            Matrix44 viewProjection;
            Matrix44 product;
        };
        mutable LineRows m_LineRows;
    };

    extern MoveToPulseTimer g_MoveToPulseTimer;
}
