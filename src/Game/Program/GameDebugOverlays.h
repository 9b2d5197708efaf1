#pragma once
// The developer overlays drawn over each rendered frame of a running game,
// after the main view, the HUD and the cursor: text blocks, strips and 3-D
// markers that show the game's internal state, each switched by a toggle of
// the game debug menu (one by an engine debug variable). Render is the pass:
// it consults the toggles in a fixed order and draws its own overlays or has
// the part that owns the state draw it.
//
// The pass only reads: it sends no command, draws nothing from the
// deterministic stream and changes no simulated state. Its only state is the
// "DebugOverlay" brush reference, made on first use; the game's three debug
// text blocks (GameDebugStringLists) are drawn and emptied each frame.

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/EntityList.h"

namespace Kvar
{
    class CameraController;
    class Entity;
    class EntitySystem;
    class Game;
    class GameDebugStringLists;
    class IPlayer;

    class GameDebugOverlays
    {
    public:
        explicit GameDebugOverlays(Game& game) : m_Game(game) {}
        GameDebugOverlays(const GameDebugOverlays&) = delete;
        GameDebugOverlays& operator=(const GameDebugOverlays&) = delete;

        // The pass, in its fixed order of steps.
        void Render(GameDebugStringLists& lists);

        // The overlays of the pass that draw themselves.
        void RenderTimesOverlay() const;
        void RenderNetworkStateOverlay() const;
        void RenderClientUpdateStatusOverlay() const;
        void RenderWindowOverlay();
        void RenderCommandsOverlay() const;
        void RenderSyncErrorOverlay() const;
        void RenderSoundsOverlay() const;
        void RenderStatusOverlays() const;
        void RenderFleetComparisonOverlay() const;
        void RenderEntityIdsOverlay() const;
        void RenderEntityCreateCountsOverlay() const;
        void RenderMemoryOverlay() const;
        void RenderStateOverlay() const;
        void RenderEntityInternalsOverlay(const Entity& entity) const;
        void RenderResearchOverlay(int playerIndex) const;
        void RenderVisibilityCountsOverlay() const;
        // Only for a sub-selected orbit body with an owner: its AI's nearest
        // colonizeable (green) or attackable (red) planets, its frontier
        // (green) and threatened (red) planets, each name centred on the
        // planet while it is on screen.
        void RenderColonizeablePlanetsOverlay() const;
        void RenderAttackablePlanetsOverlay() const;
        void RenderThreatenedFrontierPlanetsOverlay() const;

        // The lines of the blocks above, for the overlays whose text is their point.
        void GetNetworkStateLines(DebugTextRender::StringList& lines) const;
        void GetCommandsLines(DebugTextRender::StringList& lines) const;
        void GetSoundsLines(DebugTextRender::StringList& lines) const;
        // "<definition> <count>" for each definition created at least once,
        // most created first, equal counts in manifest order.
        static void GetEntityCreateCountLines(DebugTextRender::StringList& lines, const EntitySystem& system);

        // The player of the AI texts: the owner of the sub-selected entity
        // (the player screen's choice comes with the screens); NULL for none.
        const IPlayer* GetChosenPlayer() const;
        // The entity's render record is this frame's visible one of camera 0,
        // and the camera renders.
        static bool IsVisibleOnScreen(const Entity& entity);

    private:
        void RenderSelectedEntity(Entity* first, Entity& entity) const;
        const IPlayer* GetSubSelectedOrbitBodyOwner() const;
        static void RenderPlanetNames(const EntityList& planets, const Color& color);
        // Camera 0's controller while the camera system runs it, else NULL.
        CameraController* GetMainController() const;

        Game& m_Game;
        BrushRef m_DebugOverlayBrush;
        bool m_IsDebugOverlayBrushMade = false;
        // The glow's targets are listed the first time their steps are shown.
        bool m_AreBloomTargetsDumped = false;
    };
}
