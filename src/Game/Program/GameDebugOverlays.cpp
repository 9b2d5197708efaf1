/*
 * Draws the developer overlays on top of the game's picture, as switched on in the debug menu.
 * Render is the entry point: it goes through the overlays in a fixed order, tests the menu's
 * switches and hands the work to the functions below, to EntityDebugDrawings or to the system that
 * owns the data. A text overlay fills a StringList, sometimes through a Get...Lines function that
 * collects without drawing, and Draw then places it on the screen. The galaxy, the players and the
 * selected entity can be absent, so lookups end in null tests. Between frames the object keeps the
 * overlay brush, made on first use, and a flag that the bloom targets were dumped.
 */
#include "Game/Program/GameDebugOverlays.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugMemorySystem.h"
#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/DebugVariable.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/Input/XInputPads.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Render/Font/FontSystem.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Sound/AudioSystem.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/Sound.h"
#include "Engine/Sound/SoundData.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/MainWindow.h"
#include "Engine/Window/ProfilerCard.h"
#include "Engine/Window/WindowPainter.h"
#include "Game/Debug/EntityDebugDrawings.h"
#include "Game/Debug/GameDebugStringLists.h"
#include "Game/Debug/MusicDebugTextBlock.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IMissionAttackPlanet.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/PlanetPredicates.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/Market.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Game/Galaxy/SensorSystem.h"
#include "Game/HUD/BottomWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/Interaction/Cursor.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Network/CommandID.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Program/Game.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionSystem.h"
#include "Game/Render/Particle/ParticleSimulationSystem.h"
#include "Game/Render/Particle/ParticleStats.h"
#include "Game/Window/Screens/PlayerScreen.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Switch = GameDebugMenu::Switch;
        using Placement = DebugTextRender::Placement;

        // Passed for the * in the %-*s formats of GetNetworkStateLines, by the table's header as
        // well as its player rows. Both must use the same width or the columns no longer line up.
        constexpr int NAME_COLUMN_WIDTH = 20;
        // This and the colours below are indices into the engine's named colours, not colour
        // values; Named turns them into a Color.
        constexpr int RED = 112;
        constexpr int YELLOW = 137;
        constexpr int GREEN = 50;
        constexpr int GREY = 49;
        constexpr int LIGHT_GREY = 66;
        constexpr int BLACK = 7;

        // Looks the colour up at the time of the call, so the constants above can stay plain
        // integers.
        Color Named(int index)
        {
            return Color::GetNamedColor(index);
        }

        // Shortens the common call: most text is drawn unsplit, and the separator matters to a
        // caller that sets isSplit, as the times overlay does with a colon.
        void Draw(const DebugTextRender::StringList& lines, Point at, int placement, bool isSplit = false,
                  char16_t separator = u' ')
        {
            DebugTextRender::RenderStrings(lines, at, placement, isSplit, separator);
        }

        // Lines of a text that holds line breaks, each as a block line.
        void AddTextLines(DebugTextRender::StringList& lines, std::u16string_view text)
        {
            // Takes one line off the front per pass. "a\n\nb" gives "a", an empty line and "b",
            // while "a\n" gives just "a", since the text left after the last break is empty and
            // ends the loop. An empty text adds nothing.
            while (!text.empty())
            {
                // Without a further break this is npos, and substr(0, npos) then takes the whole
                // rest as the last line.
                const size_t end = text.find(u'\n');
                // Copied into a string because a view into the middle of a text has no terminating
                // zero where the line ends, and %s needs one.
                const std::u16string line(text.substr(0, end));
                // The line goes in as an argument, not as the format, so a percent sign in it is
                // printed as it is.
                DebugTextRender::PrintWithColors(lines, u"%s", line.c_str());
                if (end == std::u16string_view::npos)
                {
                    break;
                }
                // Steps over the break as well; with end at 3, four characters go. The npos case
                // must have left the loop before this, because npos + 1 wraps to 0 and would
                // remove nothing, for ever.
                text.remove_prefix(end + 1);
            }
        }

        // A manifest without a definition counts as 0. GetEntityCreateCountLines relies on this: a
        // count above 0 proves that def is not null.
        int CreatedCount(const EntityManifest& manifest)
        {
            return manifest.def != nullptr ? manifest.def->instanceCount : 0;
        }

        // One line per entity type the galaxy lists, with its count.
        void FillEntityTypeCounts(const Game& game, DebugTextRender::StringList& lines)
        {
            // The galaxy's lists are read only once a game is created; before that the block stays
            // empty.
            if (!game.m_IsGameCreated)
            {
                return;
            }
            for (int type = 0; type < EntityType::EnumSize; ++type)
            {
                const EntityList* list = game.galaxy.GetEntityListOfType(EntityType::Enum(type));
                // Types without a list or with an empty one are left out, so the block shows just
                // the types present in the galaxy.
                if (list != nullptr && list->Size() > 0)
                {
                    DebugTextRender::PrintWithColors(lines, u"%s: %d", EntityType::ToName(type), list->Size());
                }
            }
        }

        // The lines of a part that writes its debug text line by line.
        template <class Part>
        void DrawLinesAtEntity(const Entity& entity, const Part& part)
        {
            // Part can be any type with a GetDebugText(index, line) that returns whether it wrote
            // a line; RenderSelectedEntity uses it for both movement and orders.
            DebugTextRender::StringList lines;
            FixedString<256> line;
            for (int i = 0; part.GetDebugText(i, line); ++i)
            {
                DebugTextRender::PrintWithColors(lines, u"%s", line.Get());
            }
            EntityDebugDrawings::DrawAtEntity(entity, lines);
        }

        // Null before a game is created. Callers test for that instead of repeating the
        // m_IsGameCreated check.
        const PlayerSystem* PlayersOf(const Game& game)
        {
            return game.m_IsGameCreated ? game.galaxy.GetPlayerSystem() : nullptr;
        }
    }

    // Compares frame numbers instead of testing the frustum again. A true result also proves that
    // the entity has an IRender part, which RenderEntityIdsOverlay and RenderPlanetNames rely on
    // when they read the screen position.
    bool GameDebugOverlays::IsVisibleOnScreen(const Entity& entity)
    {
        const IRender* render = entity.GetIRenderPtr();
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        if (render == nullptr || camera == nullptr || !camera->IsActive())
        {
            return false;
        }
        // The entity carries the number of the frame in which it last hit the frustum. If that is
        // 41 while the camera is at frame 42, it was not hit in the current frame and counts as
        // not visible.
        return render->GetVisibility(CameraID::Main).m_FrustumHitFrame == camera->GetFrame();
    }

    // Picks the player whose AI information Render draws. The result is null if neither source
    // yields a player.
    const IPlayer* GameDebugOverlays::GetChosenPlayer() const
    {
        // The player screen's shown player while that screen is open, else the sub-selection's owner.
        const HUD* hud = m_Game.hud->GetHUD();
        // The HUD can be missing, and then the selection decides.
        const PlayerScreen* screen = hud != nullptr ? hud->GetPlayerScreen() : nullptr;
        // A tab player index of -1 means that no player is shown, so an open screen without one
        // falls through to the selection.
        if (screen != nullptr && screen->IsOpen() && screen->GetCurrentTabPlayerIndex() != -1)
        {
            const PlayerSystem* players = m_Game.galaxy.GetPlayerSystem();
            const Entity* shown = players != nullptr ? players->GetAnyPlayer(screen->GetCurrentTabPlayerIndex()) : nullptr;
            // Once the screen names a player its answer is final: if the lookup fails the result
            // is null, and the selection's owner is not tried.
            return shown != nullptr ? shown->GetIPlayerPtr() : nullptr;
        }
        // With nothing sub-selected, or with an entity that has no owner, this ends in null.
        const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(g_Selection.GetSubSelectedEntity());
        return owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
    }

    // Called with the string lists that are filled outside this function. The numbers in the
    // comments below give the order of the overlays; keep them in step when adding or moving one.
    void GameDebugOverlays::Render(GameDebugStringLists& lists)
    {
        const GameDebugMenu& menu = m_Game.debugMenu;
        // Holds the menu, so its functions can test their own switches; that is why several of
        // them are called below without a condition.
        const EntityDebugDrawings drawings(menu);
        // 1 to 3: the window overlay and the brush blocks.
        if (menu.IsOn(Switch::ShowWindowOverlay))
        {
            RenderWindowOverlay();
        }
        if (menu.IsOn(Switch::ShowBrushesRendered))
        {
            Draw(lists.m_BrushesRendered, Point(0, 100), Placement::TopRight);
            // Emptied once drawn, so that the next frame starts a new list and does not show these
            // lines again.
            lists.m_BrushesRendered.Clear();
        }
        if (menu.IsOn(Switch::ShowBrushesUnderCursor))
        {
            Draw(lists.m_BrushesUnderCursor, Point(0, 0), Placement::TopRight);
            // Cleared after drawing for the same reason as the list of rendered brushes.
            lists.m_BrushesUnderCursor.Clear();
        }
        // 4 to 10.
        if (menu.IsOn(Switch::ShowFPS))
        {
            g_Core.RenderFPS();
        }
        if (menu.IsOn(Switch::ShowTimes))
        {
            RenderTimesOverlay();
        }
        // The card is a window with its own open state, so the switch is compared with IsOpen.
        // Show and Hide are called just when the two differ, not on each frame.
        if (ProfilerCard* card = g_Core.GetProfilerCard())
        {
            if (menu.IsOn(Switch::ShowProfiler) && !card->IsOpen())
            {
                card->Show();
            }
            else if (!menu.IsOn(Switch::ShowProfiler) && card->IsOpen())
            {
                card->Hide();
            }
        }
        if (menu.IsOn(Switch::ShowEntityCreateCounts))
        {
            RenderEntityCreateCountsOverlay();
        }
        if (menu.IsOn(Switch::ShowMemory))
        {
            DebugMemorySystem::RenderMemoryInfo();
            RenderMemoryOverlay();
        }
        if (menu.IsOn(Switch::ShowEntityTypeCounts))
        {
            // Unlike the brush lists, this one is filled here, right before it is drawn. Filling
            // appends, so without the Clear below the counts would pile up from frame to frame.
            FillEntityTypeCounts(m_Game, lists.m_EntityTypeCounts);
            Draw(lists.m_EntityTypeCounts, Point(0, 100), Placement::TopRight);
            lists.m_EntityTypeCounts.Clear();
        }
        if (menu.IsOn(Switch::ShowCameraState))
        {
            RenderStateOverlay();
        }
        // 11: the mesh-picking marker.
        if (menu.IsOn(Switch::ShowMeshPicking))
        {
            g_UserInterface.GetPicker().RenderPickMark();
        }
        // 12 to 16.
        if (menu.IsOn(Switch::ShowNetworkState))
        {
            RenderNetworkStateOverlay();
        }
        if (menu.IsOn(Switch::ShowClientUpdateStatus))
        {
            RenderClientUpdateStatusOverlay();
        }
        if (menu.IsOn(Switch::ShowCommands))
        {
            RenderCommandsOverlay();
        }
        // Depends on no menu switch: once a sync error is detected the message appears whatever
        // the menu says.
        if (m_Game.checkSumSystem.GetSyncErrorInfo().isDetected)
        {
            RenderSyncErrorOverlay();
        }
        if (menu.IsOn(Switch::ShowCursorHotSpot))
        {
            // The hot spot is drawn between Start and Stop because this function runs outside any
            // open 2D batch. Keep the three calls together.
            g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
            g_Cursor.DrawHotSpot(true);
            g_Prim2D.Stop();
        }
        // 17: each selected entity, in selection order.
        const EntityList& selected = g_Selection.GetSelectedEntities();
        // The size test comes first because begin() of an empty list must not be dereferenced. The
        // first entity is passed along with each one, as the collision box drawing takes a pair.
        Entity* first = selected.Size() > 0 ? *selected.begin() : nullptr;
        for (Entity* entity : selected)
        {
            // The list may hold null entries, so each one is tested before it is dereferenced.
            if (entity != nullptr)
            {
                RenderSelectedEntity(first, *entity);
            }
        }
        // 18: the point of approach.
        if (Entity* sub = g_Selection.GetSubSelectedEntity();
            menu.IsOn(Switch::ShowPointOfApproach) && sub != nullptr && sub->GetICollidablePtr() != nullptr)
        {
            // Draws one pair per other selected entity, always against the sub-selected one. With
            // A, B and C selected and B sub-selected the pairs are B-A and B-C.
            for (const Entity* entity : selected)
            {
                // The sub-selected entity is part of the selection too, and is skipped so that it
                // is not paired with itself.
                if (entity != nullptr && entity != sub)
                {
                    ICollidable::DrawDebug(*sub, *entity);
                }
            }
        }
        // 19 to 24: always, each testing its own toggles.
        drawings.RenderEntryVehiclePositions(g_Selection);
        RenderEntityIdsOverlay();
        drawings.RenderSelectionDistance(g_Selection);
        RenderStatusOverlays();
        RenderFleetComparisonOverlay();
        // Chosen anew on each call, so the information follows the player screen's tab or the
        // selection without any stored state.
        if (const IPlayer* player = GetChosenPlayer())
        {
            drawings.RenderPlayerAIInfo(*player);
        }
        // 25 to 29.
        if (menu.IsOn(Switch::ShowLinearPathEffects))
        {
            EffectSystems::DrawLinearPathDebug();
        }
        if (menu.IsOn(Switch::ShowWindowStatus))
        {
            // The list is local because the window tree is collected and drawn in the same step;
            // nothing carries over to the next frame.
            DebugTextRender::StringList lines;
            g_MainWindow.DumpTree(lines, 0);
            Draw(lines, Point(0, 0), Placement::TopLeft);
        }
        // Fetched again because the earlier variable of this name ended with its if statement.
        const Entity* sub = g_Selection.GetSubSelectedEntity();
        if (menu.IsOn(Switch::ShowEntityInternals) && sub != nullptr)
        {
            RenderEntityInternalsOverlay(*sub);
        }
        // An entity can have the ownership part and still belong to nobody, which index -1 stands
        // for. It is ruled out here so that RenderResearchOverlay gets a real player index.
        if (menu.IsOn(Switch::ShowResearch) && sub != nullptr && sub->GetIPlayerOwnedPtr() != nullptr &&
            sub->GetIPlayerOwnedPtr()->GetPlayerIndex() != -1)
        {
            RenderResearchOverlay(sub->GetIPlayerOwnedPtr()->GetPlayerIndex());
        }
        if (menu.IsOn(Switch::ShowPirates) && m_Game.m_IsGameCreated)
        {
            if (const PirateRaidSystem* pirates = m_Game.galaxy.GetPirateRaidSystem())
            {
                DebugTextRender::StringList lines;
                pirates->ShowDebugText(lines);
                Draw(lines, Point(5, 5), Placement::TopLeft);
            }
        }
        // 30 to 33.
        if (DebugVariables::GetBool(DebugVariable::ShowSensorSystemStatus))
        {
            // Controlled by a debug variable instead of a menu switch, so it is not found under
            // menu.IsOn.
            RenderVisibilityCountsOverlay();
        }
        if (menu.IsOn(Switch::ShowClosestColonizeablePlanets))
        {
            RenderColonizeablePlanetsOverlay();
        }
        if (menu.IsOn(Switch::ShowClosestAttackablePlanets))
        {
            RenderAttackablePlanetsOverlay();
        }
        if (menu.IsOn(Switch::ShowThreatenedFrontierPlanets))
        {
            RenderThreatenedFrontierPlanetsOverlay();
        }
        // 34 to 38.
        ParticleStats::NextFrame();
        // The frame step above stands outside this test on purpose of order: it runs on each call,
        // whether or not the statistics are printed.
        if (menu.IsOn(Switch::ShowParticleStats))
        {
            ParticleStats::DebugPrint();
        }
        if (menu.IsOn(Switch::ShowBloomCompositionSteps))
        {
            m_Game.postProcess.DebugRenderTextures();
            // The textures are drawn on each frame but dumped once. The flag is set after the
            // first dump and not cleared here, so turning the switch off and on again does not
            // dump a second time.
            if (!m_AreBloomTargetsDumped)
            {
                m_Game.postProcess.DumpTextures();
                m_AreBloomTargetsDumped = true;
            }
        }
        // Null while the main camera is not running; both position markers are skipped then.
        if (CameraController* controller = GetMainController())
        {
            if (menu.IsOn(Switch::ShowStoredPosition))
            {
                controller->RenderStoredPosition();
            }
            if (menu.IsOn(Switch::ShowZoomPosition))
            {
                controller->RenderZoomPosition();
            }
        }
        // 39 is the game's render step (the rendering dumps close where the
        // pass ends); 40 the engine debug menu's frame, drawn with the menus.
    }

    // Null is a normal answer, and both callers, Render and RenderStateOverlay, skip their drawing
    // on it.
    CameraController* GameDebugOverlays::GetMainController() const
    {
        // Camera 0 is the camera system's while it runs as the game's.
        if (m_Game.cameraSystem != &g_CameraSystem || !g_CameraSystem.IsCameraActive(0))
        {
            // Both conditions matter: the game may hold another camera system or none, and the
            // system may be in place while camera 0 is not active.
            return nullptr;
        }
        return &g_CameraSystem.GetCameraController(0);
    }

    // Called by Render once for each selected entity. The parts an entity lacks come back as null,
    // so each drawing first tests for the part it needs; a planet and a ship pass through the same
    // code and show different things.
    void GameDebugOverlays::RenderSelectedEntity(Entity* first, Entity& entity) const
    {
        const GameDebugMenu& menu = m_Game.debugMenu;
        const EntityDebugDrawings drawings(menu);
        const IOrbitBody* orbitBody = entity.GetIOrbitBodyPtr();
        const IAttacker* attacker = entity.GetIAttackerPtr();
        // Stricter than having an attacker part: the entity must also be able to attack now. Where
        // canAttack is tested below, attacker is known not to be null.
        const bool canAttack = attacker != nullptr && CanEntityAttack(&entity);
        // The calls on drawings have no switch test here, because the object was built with the
        // menu and can test it itself.
        drawings.RenderSpatialSphere(entity);
        drawings.RenderCollisionBox(first, entity);
        if (menu.IsOn(Switch::ShowFarOrbitSphere) && orbitBody != nullptr)
        {
            EntityDebugDrawings::DrawEntitySphere(entity, orbitBody->GetOrbitRadiusLimit(0.0f, 0.0f));
        }
        if (menu.IsOn(Switch::ShowMovementState) && entity.GetIMovePtr() != nullptr)
        {
            // DrawLinesAtEntity accepts the movement part and, further down, the order part,
            // because both offer the same line by line GetDebugText.
            DrawLinesAtEntity(entity, *entity.GetIMovePtr());
        }
        if (menu.IsOn(Switch::ShowFormationConnections))
        {
            if (const IFormationMember* member = entity.GetIFormationMemberPtr())
            {
                member->RenderDebugLine();
            }
        }
        if (menu.IsOn(Switch::ShowFleetConnections))
        {
            if (const IFleetMember* member = entity.GetIFleetMemberPtr())
            {
                member->RenderDebugLine();
            }
        }
        drawings.RenderShipPhysics(entity);
        if (menu.IsOn(Switch::ShowOrders) && entity.GetIOrderPtr() != nullptr)
        {
            DrawLinesAtEntity(entity, *entity.GetIOrderPtr());
        }
        if (menu.IsOn(Switch::ShowTargetLines) && canAttack)
        {
            attacker->RenderDebugTargetLines();
        }
        // Needs just the attacker part, not canAttack, so the position is also drawn for an entity
        // that cannot attack at the moment.
        if (menu.IsOn(Switch::ShowPreAutoAttackPositions) && attacker != nullptr)
        {
            attacker->RenderDebugPreAutoAttackPosition();
        }
        drawings.RenderWeaponState(entity);
        if (menu.IsOn(Switch::ShowCollisionBubbles) && orbitBody != nullptr)
        {
            orbitBody->RenderDebugCollisionBubbles();
        }
        if (menu.IsOn(Switch::ShowHangarPoints))
        {
            if (const ISquadOwner* owner = entity.GetISquadOwnerPtr())
            {
                owner->DebugDrawHangarPoints();
            }
        }
        if (menu.IsOn(Switch::ShowWeaponRanges) && canAttack)
        {
            // The range is drawn as a sphere around the entity, with the attack range as its
            // radius.
            EntityDebugDrawings::DrawEntitySphere(entity, attacker->GetAttackRange());
        }
        drawings.RenderPlanetAsteroids(entity);
        drawings.RenderPlanetDustCloud(entity);
        drawings.RenderMeshPoints(entity);
        drawings.RenderShipBuilderInfo(entity);
    }

    void GameDebugOverlays::RenderTimesOverlay() const
    {
        DebugTextRender::StringList lines;
        DebugTextRender::PrintWithColors(lines, u"RealTime        : %f", double(g_TimeSystem.GetRealTime()));
        DebugTextRender::PrintWithColors(lines, u"");
        // Narrowed to float before printing, so the shown value has single precision. The outer
        // cast gives %f the double it expects.
        DebugTextRender::PrintWithColors(lines, u"GameTime        : %f", double(float(g_TimeSystem.GetGameSeconds())));
        DebugTextRender::PrintWithColors(lines, u"GameTick        : %d", g_TimeSystem.GetGameTimeTick());
        // Ticks waiting now; the line after it shows the running total from the same update
        // object.
        DebugTextRender::PrintWithColors(lines, u"TicksQueued     : %d",
                                         m_Game.multiPlayerUpdate.serverUpdateTicksQueued);
        DebugTextRender::PrintWithColors(lines, u"TotalTicksQueued: %d",
                                         m_Game.multiPlayerUpdate.totalServerUpdateTicksQueued);
        // The one block drawn split: the text is parted at the colon, so a new line here needs
        // exactly the same "Name : value" form. The two empty lines have nothing to part.
        Draw(lines, Point(5, 30), Placement::TopLeft, true, u':');
    }

    // Collects the lines without drawing them, so the text can be had apart from the overlay. It
    // appends to the given list and does not clear it.
    void GameDebugOverlays::GetNetworkStateLines(DebugTextRender::StringList& lines) const
    {
        const NetworkSystem& network = m_Game.network;
        DebugTextRender::PrintWithColors(lines, u"OrvixClient  - %s", network.GetOrvixClient().GetDebugText().Get());
        DebugTextRender::PrintWithColors(lines, u"");
        DebugTextRender::PrintWithColors(lines, u"GameServer - %s", network.GetGameServer().GetDebugText().Get());
        DebugTextRender::PrintWithColors(lines, u"GameClient - %s", network.GetGameClient().GetDebugText().Get());
        DebugTextRender::PrintWithColors(lines, u"");
        // The migration text may hold several lines, so it goes through AddTextLines and not
        // through one %s like the texts above.
        AddTextLines(lines, network.GetMigration().GetDebugText().Get());
        DebugTextRender::PrintWithColors(lines, u"");
        // Without a running simulation there are no player figures, so the block ends with this
        // notice and the table and the queue lines below are left out.
        if (!m_Game.isSimulationStarted)
        {
            DebugTextRender::Printf(lines, Named(RED), u"Simulation not started...");
            return;
        }
        // The header and the player rows must keep the same widths. They are minimum widths: a
        // name longer than 20 characters is not cut and pushes the rest of its row to the right.
        DebugTextRender::PrintWithColors(lines, u"%-*s %-10s %-10s %-10s %-10s %-10s", NAME_COLUMN_WIDTH, u"",
                                         u"PlayerId", u"Tick", u"TickDelta", u"SimUpdate", u"Latency");
        // Brings the setup and the local player index together; its setup pointer may be null,
        // which the loop below handles.
        const MultiPlayerUpdate::Players players = m_Game.GetPacingPlayers();
        const PlayerSystem* playerSystem = PlayersOf(m_Game);
        // Goes through the setup's slots, not the existing players, so that closed slots show as
        // well and a row's place tells its slot number.
        for (int slot = 0; slot < PlayerSetup::SLOT_COUNT; ++slot)
        {
            const PlayerSetupSlot* setupSlot = players.setup != nullptr ? &players.setup->GetSlot(slot) : nullptr;
            // The slot number doubles as the player index here and in the isLocal test below.
            const Entity* playerEntity = playerSystem != nullptr ? playerSystem->GetAnyPlayer(slot) : nullptr;
            const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
            // Without a setup each slot counts as closed, so the table becomes a column of dashes
            // instead of failing.
            const int status = setupSlot != nullptr ? setupSlot->status : PlayerSetupSlotStatus::Closed;
            const bool isLocal = slot == players.localPlayerIndex;
            // A slot may be filled while its player entity is missing; the row then appears with
            // an empty name.
            const char16_t* name = player != nullptr ? player->GetName().Get() : u"";
            switch (status)
            {
            case PlayerSetupSlotStatus::Closed:
                DebugTextRender::Printf(lines, Named(GREY), u"-");
                break;
            case PlayerSetupSlotStatus::AI:
                // Shows AI only while the computer player is switched on. A slot of this status
                // whose player is missing or has it switched off reads NotAI.
                DebugTextRender::Printf(lines, Named(isLocal ? GREEN : LIGHT_GREY), u"%-*s %s", NAME_COLUMN_WIDTH,
                                        name, player != nullptr && player->IsComputerPlayerOn() ? u"AI" : u"NotAI");
                break;
            case PlayerSetupSlotStatus::Human:
            {
                const int id = setupSlot->networkPlayerID;
                const bool isInvalid = id == PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
                // Stays empty for the local player, for an invalid network ID and for a missing
                // player. It is kept as text because a number column could not show "no value" as
                // a blank.
                FixedString<32> delta;
                if (!isLocal && !isInvalid && player != nullptr)
                {
                    String::Format(delta, u"%d", player->GetTicksBehind());
                }
                // The local test comes first, so the local player is green even with an invalid
                // ID. Among the others an invalid ID gives red and a valid one yellow.
                const Color color = Named(isLocal ? GREEN : isInvalid ? RED : YELLOW);
                // The delta goes in with %-10s because it may be blank. Values of a missing player
                // print as 0. The latency is scaled by 1000 and printed without decimals, so 0.05
                // appears as 50.
                DebugTextRender::Printf(lines, color, u"%-*s %-10d %-10d %-10s %-10.0f %-10.0f", NAME_COLUMN_WIDTH,
                                        name, id, player != nullptr ? player->GetLastKnownTick() : 0, delta.Get(),
                                        double(player != nullptr ? player->GetLastSimulationUpdateTime() * 10000.0f
                                                                 : 0.0f),
                                        double(network.GetGameServer().GetPlayerLatency(id) * 1000.0f));
                break;
            }
            default:
                // Catches a status value that none of the cases above knows, so that it shows in
                // red instead of leaving the row out.
                DebugTextRender::Printf(lines, Named(RED), u"???");
                break;
            }
        }
        DebugTextRender::PrintWithColors(lines, u"");
        DebugTextRender::PrintWithColors(lines, u"QueuedUpdates                      : %d",
                                         m_Game.multiPlayerUpdate.serverUpdateTicksQueued);
        // Shown as a flag, not as the count: with 7 starved frames it still prints 1, and 0 once
        // the count is back at zero.
        DebugTextRender::PrintWithColors(lines, u"WaitingForQueuedUpdates            : %d",
                                         m_Game.multiPlayerUpdate.m_StarvedFrameCount > 0 ? 1 : 0);
        DebugTextRender::PrintWithColors(lines, u"");
    }

    void GameDebugOverlays::RenderNetworkStateOverlay() const
    {
        DebugTextRender::StringList lines;
        // The collecting is separate, so this function adds only the place on the screen.
        GetNetworkStateLines(lines);
        Draw(lines, Point(5, 30), Placement::TopLeft);
    }

    // Draws the recent history of ticks run as a row of coloured dots, one pixel for each entry,
    // so a disturbed stretch shows as a change of colour along the row.
    void GameDebugOverlays::RenderClientUpdateStatusOverlay() const
    {
        const FixedLoopVector<int, 1000>& history = m_Game.multiPlayerUpdate.m_TicksRunHistory;
        // Above the bottom bar; without one (no HUD yet) above the main window's bottom edge.
        const BottomWindow* bottomBar = g_HUD.GetBottomWindow();
        // The bar's top edge and the main window's bottom edge play the same part: the row lies 20
        // pixels above whichever is used.
        const Point corner = bottomBar != nullptr ? Point(bottomBar->area.left, bottomBar->area.top)
                                                  : Point(g_MainWindow.area.left, g_MainWindow.area.bottom);
        // The dots share one Start and Stop, so the whole row goes out in a single batch and not
        // one batch per pixel.
        g_Prim2D.Start(PipelineEffectID::PRIM2D, nullptr);
        for (int i = 0; i < history.Size(); ++i)
        {
            const int entry = history[i];
            // 1 is red, 2 yellow and 3 green. Anything else is black, which covers 0 as well as 4
            // and more.
            const int color = entry == 1 ? RED : entry == 2 ? YELLOW : entry == 3 ? GREEN : BLACK;
            // Entry i lies 10 + i pixels right of the corner: entry 0 at 10, entry 25 at 35. A
            // full history of 1000 entries is therefore 1000 pixels wide.
            const int x = corner.x + 10 + i;
            const int y = corner.y - 20;
            // Right and bottom are one more than left and top, which makes the rectangle a single
            // pixel.
            g_Prim2D.DrawRectangle(Rectangle(x, y, x + 1, y + 1), Named(color));
        }
        g_Prim2D.Stop();
    }

    void GameDebugOverlays::RenderWindowOverlay()
    {
        // The brush is looked up by name on first use and kept. The flag, not the brush, records
        // the attempt, so a brush that was not found is not looked up by name again on each frame.
        if (!m_IsDebugOverlayBrushMade)
        {
            m_DebugOverlayBrush = BrushRef(u"DebugOverlay");
            m_IsDebugOverlayBrushMade = true;
        }
        // Without a brush nothing is drawn, and the other overlays go on as usual.
        if (Brush* brush = m_DebugOverlayBrush.GetBrush())
        {
            g_WindowPainter.AddBrush(brush, g_MainWindow.area, Named(135));
            g_WindowPainter.Flush();
        }
    }

    // Appends the byte totals and then one row for each command ID, without drawing.
    void GameDebugOverlays::GetCommandsLines(DebugTextRender::StringList& lines) const
    {
        const CommandSystem& commands = m_Game.commandSystem;
        DebugTextRender::PrintWithColors(lines, u"OutBytes: %d", commands.GetTotalBytesSent());
        DebugTextRender::PrintWithColors(lines, u"InBytes : %d", commands.GetTotalBytesReceived());
        DebugTextRender::PrintWithColors(lines, u"%-40s %-10s %-10s", u"", u"In", u"Out");
        // Commands with no traffic are listed too, so the rows keep their places while the counts
        // change.
        for (int id = 0; id < CommandID::COUNT; ++id)
        {
            // The received count stands before the sent count, to match the In and Out columns of
            // the header.
            DebugTextRender::PrintWithColors(lines, u"%-40s %-10d %-10d", CommandID::ToString(id),
                                             commands.GetReceivedCount(id), commands.GetSentCount(id));
        }
    }

    void GameDebugOverlays::RenderCommandsOverlay() const
    {
        DebugTextRender::StringList lines;
        GetCommandsLines(lines);
        Draw(lines, Point(5, 5), Placement::TopRight);
    }

    // Render calls this after finding isDetected set; the test is not repeated here, so another
    // caller must make it first.
    void GameDebugOverlays::RenderSyncErrorOverlay() const
    {
        const SyncErrorInfo& info = m_Game.checkSumSystem.GetSyncErrorInfo();
        const PlayerSystem* players = PlayersOf(m_Game);
        // Turns a player index into a name, or into an empty text if the players, the entity or
        // its player part is missing. The message prints the index beside the name, so the player
        // can still be told apart.
        const auto nameOf = [players](int index) -> const char16_t* {
            const Entity* entity = players != nullptr ? players->GetAnyPlayer(index) : nullptr;
            const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
            return player != nullptr ? player->GetName().Get() : u"";
        };
        FixedString<512> text;
        // For players P and Q at indices 0 and 3 and tick 512 the text reads "Sync Error detected
        // between P:0 and Q:3 at tick:512".
        String::Format(text, u"Sync Error detected between %s:%d and %s:%d at tick:%d", nameOf(info.playerIndexA),
                       info.playerIndexA, nameOf(info.playerIndexB), info.playerIndexB, info.tick);
        DebugTextRender::DrawScreenMessage(text.Get(), Named(RED));
    }

    void GameDebugOverlays::GetSoundsLines(DebugTextRender::StringList& lines) const
    {
        const bool isStarted = g_AudioSystem.IsStarted();
        // Read once and used for both count lines and for the loop below, so the figures agree
        // with the number of sounds looked at.
        const int playing = g_SoundSystem.GetPlayingCount();
        // Not a measured value: -1 while the audio system is started and 0 while it is not. The
        // software channel and channel lines do the same.
        DebugTextRender::PrintWithColors(lines, u"CPUUsage: %f", isStarted ? -1.0 : 0.0);
        DebugTextRender::PrintWithColors(lines, u"ChannelsPlaying: %d", playing);
        DebugTextRender::PrintWithColors(lines, u"SoftwareChannels: %d", isStarted ? -1 : 0);
        DebugTextRender::PrintWithColors(lines, u"2DHardWareChannels: %d", 0);
        DebugTextRender::PrintWithColors(lines, u"3DHardWareChannels: %d", 0);
        DebugTextRender::PrintWithColors(lines, u"Channels: %d", isStarted ? -1 : 0);
        DebugTextRender::PrintWithColors(lines, u"Sounds: %d", playing);
        DebugTextRender::PrintWithColors(lines, u"");
        DebugTextRender::PrintWithColors(lines, u"%-30s Channel Volume", u"");
        for (int i = 0; i < playing; ++i)
        {
            const Sound* sound = g_SoundSystem.GetPlayingSound(i);
            // A place in the playing list may be empty. It is skipped, so fewer rows than the
            // printed count can appear.
            if (sound == nullptr)
            {
                continue;
            }
            const SoundData* data = sound->GetSoundData();
            // A sound without data keeps its row, with an empty name, so that its channel and
            // volume still show.
            DebugTextRender::PrintWithColors(lines, u"%-30s %d %f", data != nullptr ? data->name.Get() : u"",
                                             sound->GetChannel(), double(sound->GetVolume()));
        }
    }

    void GameDebugOverlays::RenderSoundsOverlay() const
    {
        DebugTextRender::StringList lines;
        GetSoundsLines(lines);
        Draw(lines, Point(5, 5), Placement::TopLeft);
    }

    // Gathers the overlays that describe whole systems and not a selected entity. Render calls it
    // without a condition, and the switches are tested here.
    void GameDebugOverlays::RenderStatusOverlays() const
    {
        const GameDebugMenu& menu = m_Game.debugMenu;
        if (menu.IsOn(Switch::ShowSounds))
        {
            RenderSoundsOverlay();
        }
        if (menu.IsOn(Switch::ShowMusic))
        {
            MusicDebugTextBlock block;
            g_MusicSystem.GetDebugText(block);
        }
        // The market belongs to the galaxy, so the switch has an effect only once a game is
        // created.
        if (menu.IsOn(Switch::ShowMarketStatus) && m_Game.m_IsGameCreated)
        {
            if (const Market* market = m_Game.galaxy.GetMarket())
            {
                DebugTextRender::StringList lines;
                market->ShowDebugText(lines);
                Draw(lines, Point(5, 5), Placement::TopLeft);
            }
        }
        if (menu.IsOn(Switch::ShowEffectStats))
        {
            EffectSystems::DrawStatistics();
        }
        if (menu.IsOn(Switch::ShowXInputStatus))
        {
            if (const XInputPads* pads = g_Core.GetXInputPads())
            {
                pads->GetDebugText();
            }
        }
        if (menu.IsOn(Switch::ShowFrontEndStatus))
        {
            DebugTextRender::StringList lines;
            m_Game.frontEnd->GetDebugText(lines);
            Draw(lines, Point(10, 50), Placement::TopLeft);
        }
        const D3D9* layer = g_Core.GetD3D9();
        // Called without a switch test, and with null when there is no device layer, so the
        // function has to cope with missing settings.
        EntityDebugDrawings(menu).RenderDeviceSetup(layer != nullptr ? &layer->GetCurrentSettings() : nullptr);
        if (menu.IsOn(Switch::ShowTextures))
        {
            DebugTextRender::StringList lines;
            g_TextureSystem.GetMemoryReport(lines);
            Draw(lines, Point(5, 5), Placement::TopLeft);
        }
        if (menu.IsOn(Switch::ShowShaders))
        {
            g_PipelineEffectSystem.GetDebugText();
        }
    }

    // Starts from the selected entities and goes through the mission each one belongs to.
    // RenderDebug runs per selected entity, so two of them on the same mission draw it twice.
    void GameDebugOverlays::RenderFleetComparisonOverlay() const
    {
        if (!m_Game.debugMenu.IsOn(Switch::ShowFleetComparison))
        {
            return;
        }
        for (const Entity* entity : g_Selection.GetSelectedEntities())
        {
            const IMissionRosterMember* member = entity != nullptr ? entity->GetIMissionRosterMemberPtr() : nullptr;
            const Entity* mission = member != nullptr ? member->GetMission() : nullptr;
            // The mission must have the attack part, and the selected entity, not the mission,
            // must be on the screen.
            if (mission == nullptr || mission->GetIMissionAttackPlanetPtr() == nullptr || !IsVisibleOnScreen(*entity))
            {
                continue;
            }
            // Having the attack interface does not prove the concrete class, and RenderDebug is
            // called on that class, so a mission of another type is passed over.
            if (const auto* attack = dynamic_cast<const Mission_AttackPlanet*>(mission))
            {
                attack->RenderDebug();
            }
        }
    }

    void GameDebugOverlays::RenderEntityIdsOverlay() const
    {
        if (!m_Game.debugMenu.IsOn(Switch::ShowEntityIDs))
        {
            return;
        }
        for (const Entity* entity : g_Selection.GetSelectedEntities())
        {
            // The null test must come before the visibility test, which takes a reference. Passing
            // it also proves that the IRender part used below exists.
            if (entity == nullptr || !IsVisibleOnScreen(*entity))
            {
                continue;
            }
            // One block for each entity, because each is drawn at its own screen position.
            DebugTextRender::StringList lines;
            DebugTextRender::PrintWithColors(lines, u"%d", entity->GetEntityID());
            Draw(lines, entity->GetIRenderPtr()->GetVisibility(CameraID::Main).GetScreenPosition(),
                 Placement::TopLeft);
        }
    }

    void GameDebugOverlays::RenderEntityCreateCountsOverlay() const
    {
        DebugTextRender::StringList lines;
        // The collecting function is static and gets the entity system as an argument, so it does
        // not depend on the game object.
        GetEntityCreateCountLines(lines, m_Game.entitySystem);
        Draw(lines, Point(20, 20), Placement::TopLeft);
    }

    // Lists the entity definitions with at least one instance, the most numerous first. It sorts
    // indices into the manifest and leaves the manifest itself untouched.
    void GameDebugOverlays::GetEntityCreateCountLines(DebugTextRender::StringList& lines, const EntitySystem& system)
    {
        std::vector<int> created;
        for (int i = 0; i < system.GetManifestCount(); ++i)
        {
            // Filters out the manifests without a definition as well, since CreatedCount gives 0
            // for them. The def->name access in the last loop depends on this.
            if (CreatedCount(system.GetManifest(i)) > 0)
            {
                created.push_back(i);
            }
        }
        // A stable sort keeps equal counts in manifest order, so rows do not swap places between
        // frames. Counts of 3, 0, 7 and 3 give the indices 2, 0, 3.
        std::stable_sort(created.begin(), created.end(), [&system](int a, int b) {
            return CreatedCount(system.GetManifest(a)) > CreatedCount(system.GetManifest(b));
        });
        for (const int index : created)
        {
            const EntityManifest& manifest = system.GetManifest(index);
            DebugTextRender::PrintWithColors(lines, u"%-50s %d", manifest.def->name.GetText(), CreatedCount(manifest));
        }
    }

    void GameDebugOverlays::RenderMemoryOverlay() const
    {
        DebugTextRender::StringList lines;
        // A fixed line, not a figure; Render calls DebugMemorySystem::RenderMemoryInfo just before
        // this overlay.
        DebugTextRender::PrintWithColors(lines, u"ENGINE_DEFINE__COMPILE_IN_DEBUG_STATS not #defined.");
        Draw(lines, Point(5, 5), Placement::TopRight);
    }

    void GameDebugOverlays::RenderStateOverlay() const
    {
        // Serves as the test that camera 0 exists and is active, which the GetCameraInfo(0) call
        // below needs too.
        CameraController* controller = GetMainController();
        if (controller == nullptr)
        {
            return;
        }
        DebugTextRender::StringList lines;
        // The galaxy is passed as null before a game is created, since the camera can already run
        // then.
        g_CameraSystem.GetCameraInfo(0).visibility.PrintDebugText(lines, m_Game.m_IsGameCreated ? &m_Game.galaxy
                                                                                               : nullptr);
        DebugTextRender::PrintWithColors(lines, u"");
        const Entity* nearest = g_UserInterface.GetPicker().GetNearestEntityToCursor();
        // With no entity near the cursor the ID is given as -1.
        controller->PrintDebugText(lines, nearest != nullptr ? nearest->GetEntityID() : -1);
        Draw(lines, Point(5, 5), Placement::TopLeft);
    }

    // Builds one block out of the parts the entity has. Each part adds its own lines if it is
    // present, so the block's length and content differ with the kind of entity, and the order of
    // the tests is the order of the lines.
    void GameDebugOverlays::RenderEntityInternalsOverlay(const Entity& entity) const
    {
        DebugTextRender::StringList lines;
        if (const EntityDef* def = entity.GetDef())
        {
            DebugTextRender::PrintWithColors(lines, u"Def: %s", def->name.GetText());
        }
        DebugTextRender::PrintWithColors(lines, u"ID: %d Owner: %d", entity.GetEntityID(),
                                         IPlayerOwned::GetEntityPlayerOwnerIndex(&entity));
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        const IRender* render = entity.GetIRenderPtr();
        if (camera != nullptr && render != nullptr)
        {
            const RenderVisibility& visibility = render->GetVisibility(CameraID::Main);
            // Takes the vector from the camera's position to the entity's drawn position and
            // prints its length without decimals. The position comes from the render basis, so it
            // is the one used for drawing.
            DebugTextRender::PrintWithColors(
                lines, u"DistToCamera: %.0f",
                double(camera->GetPosition().GetVectorToPrecise(visibility.m_RenderBasis.m_Position).GetLength()));
        }
        const IOrbitBody* orbitBody = entity.GetIOrbitBodyPtr();
        if (const IDamage* damage = entity.GetIDamagePtr())
        {
            // This text can hold line breaks, so it is split into block lines first.
            AddTextLines(lines, damage->GetDebugText());
        }
        if (render != nullptr)
        {
            // The fraction is shown as a percentage: 0.25 prints as 25.0.
            DebugTextRender::PrintWithColors(lines, u"RenderInterpPerc: %.1f",
                                             double(render->GetInterpolationFraction() * 100.0f));
        }
        if (const IHyperspace* hyperspace = entity.GetIHyperspacePtr())
        {
            hyperspace->RenderDebugText(lines);
        }
        if (const IStar* star = entity.GetIStarPtr())
        {
            star->PrintDebugText(lines);
        }
        if (orbitBody != nullptr)
        {
            orbitBody->RenderDebugText(lines);
            // The connections are entities of their own and their text joins the block of the body
            // they start from. Null entries and entities without the connection part are skipped.
            for (const Entity* connection : orbitBody->GetAllConnections())
            {
                if (const IPlanetConnection* part = connection != nullptr ? connection->GetIPlanetConnectionPtr()
                                                                          : nullptr)
                {
                    part->DrawDebugText(lines);
                }
            }
        }
        if (const ISquad* squad = entity.GetISquadPtr())
        {
            FixedString<256> line;
            // Follows the same pattern as DrawLinesAtEntity, but adds to the shared block, so it
            // cannot use that function, which draws a block of its own.
            for (int i = 0; squad->GetDebugText(i, line); ++i)
            {
                DebugTextRender::PrintWithColors(lines, u"%s", line.Get());
            }
        }
        if (const ISquadOwner* owner = entity.GetISquadOwnerPtr())
        {
            DebugTextRender::PrintWithColors(lines, u"");
            DebugTextRender::PrintWithColors(lines, u"Hangar Points : %d", owner->GetHangarPointCount());
        }
        // Having the part is not enough: an entity can carry the interface without a pool, and the
        // rate would then mean nothing.
        if (const IAntiMatterPool* pool = entity.GetIAntiMatterPoolPtr(); pool != nullptr && pool->HasAntiMatterPool())
        {
            DebugTextRender::PrintWithColors(lines, u"AM Regen: %0.2f", double(pool->GetAntiMatterRestoreRate()));
        }
        if (const IBuffContainer* buffs = entity.GetIBuffContainerPtr())
        {
            buffs->RenderDebugText(lines);
        }
        // Skipped while neither a pickup nor a dropoff module is set; one of the two is enough to
        // show the text.
        if (const ICargoShip* cargo = entity.GetICargoShipPtr(); cargo != nullptr && (cargo->GetPickupModule() != nullptr || cargo->GetDropoffModule() != nullptr))
        {
            cargo->PrintDebugText(lines);
        }
        Draw(lines, Point(10, 10), Placement::BottomLeft);
    }

    // Prints the text of the player who owns the sub-selected entity. Render has already ruled out
    // index -1.
    void GameDebugOverlays::RenderResearchOverlay(int playerIndex) const
    {
        const PlayerSystem* players = PlayersOf(m_Game);
        const Entity* entity = players != nullptr ? players->GetAnyPlayer(playerIndex) : nullptr;
        const IPlayer* player = entity != nullptr ? entity->GetIPlayerPtr() : nullptr;
        // Reached when no game is created, when no player has this index or when the entity has no
        // player part. Nothing is drawn then, not even an empty block.
        if (player == nullptr)
        {
            return;
        }
        DebugTextRender::StringList lines;
        player->PrintDebugText(lines);
        Draw(lines, Point(10, 10), Placement::BottomLeft);
    }

    // Narrower than GetChosenPlayer: it ignores the player screen and accepts only a sub-selected
    // orbit body. The three planet overlays below use it, so they stay blank until one with an
    // owner is sub-selected.
    const IPlayer* GameDebugOverlays::GetSubSelectedOrbitBodyOwner() const
    {
        const Entity* sub = g_Selection.GetSubSelectedEntity();
        if (sub == nullptr || sub->GetIOrbitBodyPtr() == nullptr)
        {
            return nullptr;
        }
        const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(sub);
        return owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
    }

    // Writes each planet's name centred on its place on the screen. Planets without a name part or
    // outside the current view are left out.
    void GameDebugOverlays::RenderPlanetNames(const EntityList& planets, const Color& color)
    {
        for (const Entity* planet : planets)
        {
            const IName* name = planet != nullptr ? planet->GetINamePtr() : nullptr;
            if (name == nullptr || !IsVisibleOnScreen(*planet))
            {
                continue;
            }
            DebugTextRender::StringList lines;
            // The name is an argument to %s, so a percent sign in it is not read as a format. It
            // becomes lines[0], which is measured below.
            DebugTextRender::AddString(lines, Color(color), Color(0.0f, 0.0f, 0.0f, 1.0f), u"%s", name->GetName().Get());
            // Centred: the block's size as the block renderer measures it.
            const Font* font = g_FontSystem.GetFont(0);
            // Without a font both sizes are 0, and the text starts at the planet's position
            // instead of being centred on it.
            const int width = font != nullptr ? font->GetTextWidth(lines[0].text.Get()) : 0;
            const int height = font != nullptr ? font->GetLineHeight() : 0;
            const Point at = planet->GetIRenderPtr()->GetVisibility(CameraID::Main).GetScreenPosition();
            // Moves the corner up and left by half the size, with the fraction cut off. A text 101
            // wide and 16 high at (400, 300) starts at (350, 292).
            Draw(lines, Point(at.x - int(float(width) / 2.0f), at.y - int(float(height) / 2.0f)), Placement::TopLeft);
        }
    }

    void GameDebugOverlays::RenderColonizeablePlanetsOverlay() const
    {
        if (const IPlayer* owner = GetSubSelectedOrbitBodyOwner())
        {
            EntityList planets;
            // The test is built for the owner's index, so the result holds planets this player
            // could colonise, not any player.
            owner->FindPlanetsNearOwnedPlanets(planets, IsPlanetColonizeable(owner->GetPlayerIndex()), true);
            RenderPlanetNames(planets, Named(GREEN));
        }
    }

    void GameDebugOverlays::RenderAttackablePlanetsOverlay() const
    {
        if (const IPlayer* owner = GetSubSelectedOrbitBodyOwner())
        {
            EntityList planets;
            // Same search as for the planets to colonise, with the attack test in its place and
            // red for the names.
            owner->FindPlanetsNearOwnedPlanets(planets, IsPlanetAttackable(owner->GetPlayerIndex()), true);
            RenderPlanetNames(planets, Named(RED));
        }
    }

    // Marks the owner's frontier planets in green and the threatened ones in red. The frontier is
    // worked out here, while the threatened planets come from the player object.
    void GameDebugOverlays::RenderThreatenedFrontierPlanetsOverlay() const
    {
        const IPlayer* owner = GetSubSelectedOrbitBodyOwner();
        if (owner == nullptr)
        {
            return;
        }
        // The frontier: owned planets with a neighbour the player does not own.
        const int playerIndex = owner->GetPlayerIndex();
        EntityList frontier;
        for (Entity* planet : owner->GetOwnedPlanets())
        {
            const IOrbitBody* body = planet != nullptr ? planet->GetIOrbitBodyPtr() : nullptr;
            // An owned planet without an orbit body has no connections to follow, so it cannot
            // count as frontier.
            if (body == nullptr)
            {
                continue;
            }
            // Made anew for each planet, so that neighbours of the planet before it are not tested
            // again.
            EntityList neighbours;
            // Takes neighbours of any owner, because the ownership test is made in the loop below.
            body->CollectConnectedOrbitBodies(neighbours, nullptr, IsPlanetAny(playerIndex));
            for (const Entity* neighbour : neighbours)
            {
                // For player 2 with neighbours owned by 2, 2 and 5, the first two pass and the
                // third makes the planet a frontier planet. If all belong to player 2, it is not
                // added.
                if (IPlayerOwned::GetEntityPlayerOwnerIndex(neighbour) != playerIndex)
                {
                    frontier.PushBack(planet);
                    // One foreign neighbour is enough. Going on would add the same planet again
                    // for each further one.
                    break;
                }
            }
        }
        EntityList threatened;
        // Needed as the call's second list; only the threatened planets are drawn, not what
        // threatens them.
        EntityList threats;
        owner->CollectThreatenedPlanets(threatened, threats);
        RenderPlanetNames(frontier, Named(GREEN));
        // Drawn after the frontier names. A planet in both lists gets both names at the same spot,
        // and the red one comes last.
        RenderPlanetNames(threatened, Named(RED));
    }

    // Shows how many entities, meshes and icons are up for drawing. The lines always appear and
    // read 0 where the source is missing.
    void GameDebugOverlays::RenderVisibilityCountsOverlay() const
    {
        DebugTextRender::StringList lines;
        const GalaxySystems* systems = m_Game.m_IsGameCreated ? m_Game.galaxy.GetSystems() : nullptr;
        DebugTextRender::PrintWithColors(lines, u"# PotVis: %d",
                                         systems != nullptr ? systems->sensors.GetPotentiallyVisibleEntities().Size()
                                                            : 0);
        // Makes only the first of GetMainController's two tests: the visibility lists are read
        // even if camera 0 is not active.
        const bool hasCamera = m_Game.cameraSystem == &g_CameraSystem;
        const VisibilitySystem* visibility = hasCamera ? &g_CameraSystem.GetCameraInfo(0).visibility : nullptr;
        // The list's size is cast to int because %d expects one and size_t may be wider.
        DebugTextRender::PrintWithColors(lines, u"# Meshes: %d",
                                         visibility != nullptr ? int(visibility->GetMeshList().size()) : 0);
        DebugTextRender::PrintWithColors(lines, u"# Icons: %d",
                                         visibility != nullptr ? int(visibility->GetIconList().size()) : 0);
        Draw(lines, Point(10, 10), Placement::TopRight);
    }
}
