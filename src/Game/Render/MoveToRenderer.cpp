/*
 * Draws the overlay of lines, rings and discs in the galaxy view that shows order routes, planet
 * lanes, gravity wells, ranges and placement previews. RenderFrame copies what a pass needs from
 * the game's global systems into a View, and a temporary MoveToRenderer draws from it, with the
 * afterScene flag choosing what belongs to the pass. The Render methods decide what to show; the
 * Draw methods reduce it to line strips clipped at the near plane, lines in screen space or a
 * textured quad. StartUp loads the well texture that all instances share, and pulsing lines share
 * one timer.
 */
#include "Game/Render/MoveToRenderer.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/DebugMenu.h"
#include "Engine/Debug/DebugVariable.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/InputState.h"
#include "Engine/Window/WindowTextColour.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFighterDef.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMainViewIcon.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetConnection.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IRigidBody.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/PlanetModules.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/RaceBuildTable.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/HUD/DetailedInfoCardWindow.h"
#include "Game/HUD/HUD.h"
#include "Game/HUD/TopWindow.h"
#include "Game/Interaction/Selection.h"
#include "Game/Interaction/UserInputSystem.h"
#include "Game/Interaction/UserInterface.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/CameraSystem.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/VisibilitySystem.h"
#include "Game/Research/ResearchBoolModifierType.h"
#include "Game/Space/GalaxyBasis.h"
#include "Game/Window/HUDColor.h"
#include "Game/Window/WidgetPaint.h"

#include <cstring>

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* GRAVITY_WELL_TEXTURE_NAME = u"gravitywell";
        constexpr float TWO_PI = 6.2831855f;
        // A third of a full turn in radians, so corners at 0, 1 and 2 steps form an equilateral
        // triangle.
        constexpr float TRIANGLE_STEP = 2.0943952f;
        // The module roles whose ability ranges show, in drawing order: at
        // a module placed now, and at the modules already standing.
        constexpr int PLACEMENT_RANGE_ROLES[] = {PlanetModuleRoleType::REPAIRPLATFORM, PlanetModuleRoleType::JUMPBLOCKER,
                                                 PlanetModuleRoleType::NANOWEAPONJAMMER,
                                                 PlanetModuleRoleType::ANTIMATTERRECHARGER};
        constexpr int MODULE_RANGE_ROLES[] = {PlanetModuleRoleType::REPAIRPLATFORM, PlanetModuleRoleType::JUMPBLOCKER,
                                              PlanetModuleRoleType::ANTIMATTERRECHARGER,
                                              PlanetModuleRoleType::NANOWEAPONJAMMER};

        // Held per program rather than per instance, because RenderFrame makes a new
        // MoveToRenderer on each call. It is null before StartUp and again after ShutDown.
        FileTexture* s_GravityWellTexture = nullptr;

        // An input id for which the input system returns no entry counts as not held.
        bool IsHeld(UserInputID::Enum id)
        {
            const UserInput* input = g_UserInputSystem.GetUserInput(id);
            return input != nullptr && input->IsDown();
        }

        // Entities of these kinds get their order lines in the pass after the scene. Planet
        // modules and star bases are not counted here: RenderEntity sends them through
        // RenderModuleOrderLines in the other pass.
        bool IsUnit(const Entity& entity)
        {
            return entity.GetICapitalShipPtr() != nullptr || entity.GetIFrigatePtr() != nullptr ||
                   entity.GetISquadPtr() != nullptr;
        }

        // The pointer must not be null. Render tests its three single entities before asking, but
        // walks the mesh and icon lists without such a test, so those lists must hold no null
        // entries.
        bool IsOrbitBody(const Entity* entity) { return entity->GetIOrbitBodyPtr() != nullptr; }

        const GalaxyBasis* RenderBasisOf(const Entity* entity)
        {
            const IRender* render = entity != nullptr ? entity->GetIRenderPtr() : nullptr;
            return render != nullptr ? &render->GetRenderBasis() : nullptr;
        }

        GalaxyPosition RenderPositionOf(const Entity& entity)
        {
            // The render basis comes first so that lines and rings sit where the entity is drawn;
            // the spatial position serves an entity without a render part.
            const GalaxyBasis* basis = RenderBasisOf(&entity);
            return basis != nullptr ? basis->m_Position : ISpatial::PositionOf(&entity);
        }

        // A planned leg names a place to go (turning on the spot does not).
        bool HasDestination(const IMove::MoveSegment& leg)
        {
            return leg.m_goToPosition || leg.m_goThruPosition || leg.m_goToMovingPosition || leg.m_avoidCollision ||
                   leg.m_exitGravityWell || leg.m_hyperspaceToPosition;
        }

        // The plane a unit's markers lie in: its well's, else its own.
        Vector3 PlaneNormalOf(const Entity& entity)
        {
            const IChild* child = entity.GetIChildPtr();
            const Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true)
                                                  : nullptr;
            const ISpatial* wellSpatial = well != nullptr ? well->GetISpatialPtr() : nullptr;
            if (wellSpatial != nullptr)
            {
                // Row 1 of an orientation is taken as its up axis all through this code, and rows
                // 0 and 2 as the two axes lying in the plane. A unit outside any well falls back
                // to its own up axis, then to the world's.
                return wellSpatial->GetOrientation().GetRow(1);
            }
            const GalaxyBasis* basis = RenderBasisOf(&entity);
            return basis != nullptr ? basis->m_Orientation.GetRow(1) : Vector3(0.0f, 1.0f, 0.0f);
        }

        bool IsAttackOrder(int order)
        {
            return order == Order::ATTACK || order == Order::ATTACKAUTO || order == Order::BOMB ||
                   order == Order::BOMBAUTO;
        }

        // An ability order whose action neither has a range nor aims at a
        // location is one straight line to its target.
        bool IsRangelessAbilityOrder(const Entity& unit, const IOrder::OrderSegment& order)
        {
            // Each lookup that fails answers false. That sends the order on to the ordinary route
            // planning in RenderOrderLines, so an ability that cannot be resolved is treated like
            // any other order.
            const IAbilityContainer* container = unit.GetIAbilityContainerPtr();
            if (order.m_order != Order::USETARGETABILITY || container == nullptr)
            {
                return false;
            }
            if (!VerifyText(order.m_abilityIndex != -1, u"false"))
            {
                return false;
            }
            const Entity* ability = container->GetAbility(order.m_abilityIndex);
            const IAbility* part = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
            const IAbilityDef* definition = part != nullptr ? part->GetAbilityDef() : nullptr;
            if (definition == nullptr)
            {
                return false;
            }
            const BuffInstantAction& action = definition->m_buffApplyAction;
            return !action.HasRange() && action.GetTargetting() != BuffInstantActionTargetting::LocationTarget;
        }
    }

    void MoveToRenderer::StartUp()
    {
        VerifyText(s_GravityWellTexture == nullptr, u"m_gravityWellTexture == NULL");
        FileTexture::LoadParams params;
        params.isPreload = true;
        params.qualitySettingId = -1;
        params.fixedQuality = 3;
        // A second start-up keeps the first reference counted, as the texture system was asked twice.
        s_GravityWellTexture = g_TextureSystem.GetFileTexture(GRAVITY_WELL_TEXTURE_NAME, params);
    }

    void MoveToRenderer::ShutDown()
    {
        // Clearing the pointer after the release makes a second ShutDown do nothing, and lets a
        // later StartUp pass its check that no texture is held.
        if (s_GravityWellTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(s_GravityWellTexture);
        }
        s_GravityWellTexture = nullptr;
    }

    FileTexture* MoveToRenderer::GetGravityWellTexture() { return s_GravityWellTexture; }

    namespace
    {
        // The galaxy view's answers: the user interface hub's.
        class InterfaceWellQueries final : public MoveToWellQueries
        {
        public:
            // The four answers are read live from the user interface at each call, not from the
            // cursor mode that RenderFrame copied into the View. Code that needs wells and cursor
            // previews to agree relies on the mode staying the same during a pass.
            bool IsGravityWellShown(const Entity& orbitBody) const override
            {
                return g_UserInterface.ShouldShowGravityWell(&orbitBody, g_UserInterface.GetCursorActionMode());
            }
            bool IsTacticalGridShown(const Entity& orbitBody) const override
            {
                return g_UserInterface.ShouldShowTacticalGrid(g_UserInterface.GetCursorActionMode(), &orbitBody);
            }
            float GetTacticalPlaneHeight(const Entity& orbitBody) const override
            {
                return CameraControl::GetTargetHeight(&orbitBody, g_UserInterface.GetCursorActionMode());
            }
            void GetGravityWellRingRadii(const Entity& orbitBody, float& inner, float& outer) const override
            {
                g_UserInterface.GetCameraControl().GetPlacementRadii(orbitBody, g_UserInterface.GetCursorActionRecord(),
                                                                    inner, outer);
            }
        };
    }

    void MoveToRenderer::RenderFrame(bool afterScene, bool isAlternateZInterfaceOn)
    {
        // It has no state of its own, so one object serves every frame. The View stores its
        // address, so it has to outlive the MoveToRenderer made below.
        static const InterfaceWellQueries s_WellQueries;
        CameraSystem::CameraInfo& info = g_CameraSystem.GetCameraInfo(0);
        View view;
        view.camera = &info.camera;
        view.isCameraActive = info.isActive;
        view.cameraFrame = info.GetFrame();
        view.galaxy = Galaxy::GetRunningGalaxy();
        // Without a running galaxy the View keeps its own defaults for the player index and the
        // simulation flag, and its galaxy pointer stays null, which the methods below test for
        // before they look up players.
        if (view.galaxy != nullptr)
        {
            view.localPlayerIndex = view.galaxy->GetGame().GetLocalPlayerIndex();
            view.isSimulationRunning = view.galaxy->GetGame().IsSimulationRunning();
        }
        view.isShown = DebugVariables::GetBool(DebugVariable::ShowMoveToRenderer);
        view.meshList = &info.visibility.GetMeshList();
        view.iconList = &info.visibility.GetIconList();
        view.nearPlanets = &info.visibility.GetNearPlanets();
        view.entityUnderCursor = g_UserInterface.GetEntityUnderCursor();
        view.subSelectedEntity = g_Selection.GetSubSelectedEntity();
        view.lastSubSelectedEntity = g_Selection.GetLastSubSelectedEntity();
        view.isShowTravelLinesHeld = IsHeld(UserInputID::ShowTravelLines);
        view.isShowWeaponRangesHeld = IsHeld(UserInputID::ShowWeaponRanges);
        view.isModifierKeyHeld = g_UserInputSystem.IsModifierKeyHeld();
        view.isAlternateZInterfaceOn = isAlternateZInterfaceOn;
        view.tacticalGridLineSpacing = g_CameraSystem.GetOverlaySystemDef().tacticalGridLineSpacing;
        view.wellQueries = &s_WellQueries;
        view.cursorMode = g_UserInterface.GetCursorActionMode();
        // The pick is asked for in one pass only, because RenderCursorPreview, its one reader,
        // returns at once when afterScene is false.
        if (afterScene)
        {
            view.cursorPick = g_UserInterface.GetCursorTargetForMode();
        }
        view.hasInfoCardEntity = g_UserInterface.GetEntityUnderCursorForHUD() != nullptr;
        view.mouseOverEntity = g_UserInterface.GetMouseOverEntity();
        const CursorActionRecord& pending = g_UserInterface.GetCursorActionRecord();
        view.cursorAbilitySlot = pending.GetAbilitySlot();
        // The placement fields stay at their defaults in the pass before the scene. Render tests
        // the planet and the module type for null, so the preview is then skipped.
        if (afterScene && view.cursorMode == CursorActionMode::PlaceModule)
        {
            view.placementPlanet = pending.GetPlanet();
            view.placementModuleType = &pending.GetModuleType();
            const CursorTarget pick = g_UserInterface.GetCursorTargetForMode();
            view.placementPosition = ISpatial::PositionOf(pick.targetEntity);
            // A pick that is no location leaves the position at the target's own centre. With a
            // location the offset is added to that centre, and the sum is normalized, as is done
            // for every sum of a galaxy position and an offset here.
            if (pick.isLocation && pick.targetEntity != nullptr)
            {
                view.placementPosition += pick.offset;
                view.placementPosition.Normalize();
            }
        }
        view.isShowConnectionsOn = g_Settings.GetBool(Settings::Index::ShowConnections);
        view.isShowPlanetConnectionsHeld = IsHeld(UserInputID::ShowPlanetConnections);
        const TopWindow* topBar = g_HUD.GetTopWindow();
        // The cursor being inside the visible top bar is what turns on the longest path lines in
        // RenderPathLines.
        view.isCursorInTopBar = topBar != nullptr && topBar->isVisible &&
                                WidgetPaint::IsStrictlyInside(topBar->area, InputState::Get().GetCursorPosition());
        view.focusEntity = info.GetFocusEntity();
        const DetailedInfoCardContext& card = g_DetailedInfoCardWindow.GetContext();
        // The range of a card's ability is drawn only while the card is about an entity that is
        // itself an ability; for other cards cardAbility keeps its default and Render skips the
        // ring.
        if (card.m_Kind == DetailedInfoCardContext::EntityCard && card.m_pTarget != nullptr &&
            card.m_pTarget->GetIAbilityPtr() != nullptr)
        {
            view.cardAbility = card.m_pTarget;
            view.isCardNextLevel = card.m_IsUpgradeView;
        }
        MoveToRenderer(view).Render(afterScene);
    }

    void MoveToRenderer::Render(bool afterScene) const
    {
        if (!m_View.isShown || !m_View.isSimulationRunning || m_View.camera == nullptr)
        {
            return;
        }
        Entity* const underCursor = m_View.entityUnderCursor;
        if (m_View.meshList != nullptr)
        {
            for (Entity* entity : *m_View.meshList)
            {
                // Two kinds of entity are left for later loops. The one under the cursor is drawn
                // with the selected entities below, and orbit bodies come from the near planet
                // list. That list is walked without a cursor test, and the loop after it skips
                // orbit bodies, so a planet under the cursor is not drawn a second time there.
                if (entity != underCursor && !IsOrbitBody(entity))
                {
                    RenderEntity(afterScene, entity);
                }
            }
        }
        if (m_View.iconList != nullptr)
        {
            for (Entity* entity : *m_View.iconList)
            {
                // Icons get one more test than meshes: the icon's rectangle has to overlap the
                // viewport, which saves planning order lines for units off the screen.
                if (entity != underCursor && !IsOrbitBody(entity) && IsIconOnScreen(*entity))
                {
                    RenderEntity(afterScene, entity);
                }
            }
        }
        if (m_View.nearPlanets != nullptr)
        {
            for (Entity* entity : *m_View.nearPlanets)
            {
                RenderEntity(afterScene, entity);
            }
        }
        // These may have been drawn above already; their lines are then drawn again.
        for (Entity* entity : {m_View.subSelectedEntity, underCursor, m_View.lastSubSelectedEntity})
        {
            if (entity != nullptr && !IsOrbitBody(entity))
            {
                RenderEntity(afterScene, entity);
            }
        }
        // Neither this call nor RenderPathLines looks at afterScene, so they draw in whichever
        // pass Render is called for. The planet connections and the cursor preview get the flag
        // and pick their own pass.
        if (m_View.cardAbility != nullptr)
        {
            DrawTargetedAbilityRange(*m_View.cardAbility, m_View.isCardNextLevel);
        }
        RenderPlanetConnections(afterScene);
        RenderPathLines();
        RenderCursorPreview(afterScene);
        if (!afterScene)
        {
            RenderFocusStep();
        }
        if (m_View.cursorMode == CursorActionMode::PlaceModule && m_View.placementPlanet != nullptr &&
            m_View.placementModuleType != nullptr)
        {
            RenderModulePlacementPreview(afterScene, *m_View.placementPlanet, *m_View.placementModuleType,
                                         m_View.placementPosition);
        }
    }

    namespace
    {
        // A planet without a main view icon counts as fully faded. RenderPlanetConnections takes
        // the larger value of a lane's two ends, so ends of 0.2 and 0.7 give a lane alpha of 0.7,
        // and one faded end does not hide the lane.
        float IconFadeOf(const Entity* planet)
        {
            const IMainViewIcon* icon = planet != nullptr ? planet->GetIMainViewIconPtr() : nullptr;
            return icon != nullptr ? icon->GetVisibility(CameraID::Main).fadeAlpha : 0.0f;
        }

        bool IsSelected(const Entity* entity)
        {
            const IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr;
            return ui != nullptr && ui->IsSelected();
        }

        // Returns null when there is no planet, no orbit body part or no local player. Callers
        // read null as neither explored nor detected.
        const PlayerOrbitBodyInfo* LocalInfoOf(const Entity* planet, int localPlayerIndex)
        {
            const IOrbitBody* body = planet != nullptr ? planet->GetIOrbitBodyPtr() : nullptr;
            return body != nullptr && localPlayerIndex != -1 ? body->GetConstPlayerOrbitBodyInfo(localPlayerIndex)
                                                             : nullptr;
        }
    }

    void MoveToRenderer::RenderPlanetConnections(bool afterScene) const
    {
        const EntityList* connections = m_View.galaxy != nullptr ? m_View.galaxy->GetPlanetConnections() : nullptr;
        // Lanes belong to the pass before the scene. They show while the setting is on, while the
        // key is held, or while the cursor is in move mode, when the player is choosing where to
        // send units.
        if (afterScene || connections == nullptr ||
            !(m_View.isShowConnectionsOn || m_View.isShowPlanetConnectionsHeld ||
              m_View.cursorMode == CursorActionMode::Move))
        {
            return;
        }
        for (Entity* connection : *connections)
        {
            const IPlanetConnection* lane = connection->GetIPlanetConnectionPtr();
            if (lane == nullptr || lane->GetEndPointA() == nullptr || lane->GetEndPointB() == nullptr)
            {
                continue;
            }
            const IChild* childA = lane->GetEndPointA()->GetIChildPtr();
            const IChild* childB = lane->GetEndPointB()->GetIChildPtr();
            Entity* starA = childA != nullptr ? childA->GetStar() : nullptr;
            Entity* starB = childB != nullptr ? childB->GetStar() : nullptr;
            // Culling by distance applies only when both ends belong to the same star: the lane
            // then vanishes together with that star's other content. For a lane whose ends have
            // different stars, or none, star stays null, so the lane is drawn whatever the
            // distance.
            IStar* star = starA != nullptr && starA == starB ? starA->GetIStarPtr() : nullptr;
            if (star != nullptr && star->IsCulledByDistance(CameraID::Main))
            {
                continue;
            }
            RenderPlanetConnection(*connection,
                                   Math::Max(IconFadeOf(lane->GetEndPointA()), IconFadeOf(lane->GetEndPointB())));
        }
    }

    void MoveToRenderer::RenderPlanetConnection(Entity& connection, float alpha) const
    {
        const IPlanetConnection* lane = connection.GetIPlanetConnectionPtr();
        if (lane == nullptr)
        {
            return;
        }
        Entity* planetA = lane->GetEndPointA();
        Entity* planetB = lane->GetEndPointB();
        // A lane with a missing end cannot be placed, and one that joins two stars directly is
        // left out.
        if (planetA == nullptr || planetB == nullptr ||
            (planetA->GetIStarPtr() != nullptr && planetB->GetIStarPtr() != nullptr))
        {
            return;
        }
        GalaxyPosition a = RenderPositionOf(*planetA);
        GalaxyPosition b = RenderPositionOf(*planetB);
        float length = a.GetVectorToPrecise(b).GetLength();
        const IPlanetConnection::PlayerCultureInfo cultureA = lane->GetLeaderInfo(IPlanetConnection::Side::A);
        const IPlanetConnection::PlayerCultureInfo cultureB = lane->GetLeaderInfo(IPlanetConnection::Side::B);
        // Each fraction is the share of the lane, measured from its own end, that the leading
        // culture there has covered. An end without a leader, index -1, counts as 0, so the plain
        // line reaches all the way to it.
        float fractionA = cultureA.playerIndex != -1 ? cultureA.GetInterpolatedCulturePoints() : 0.0f;
        float fractionB = cultureB.playerIndex != -1 ? cultureB.GetInterpolatedCulturePoints() : 0.0f;
        const Entity* localPlayer = m_View.galaxy != nullptr ? m_View.galaxy->GetPlayer(m_View.localPlayerIndex)
                                                             : nullptr;
        // An end whose well is shown starts at the well's rim; the culture
        // fractions keep to where the fronts are on the shorter line.
        const auto clipAtWell = [&](const Entity& planet, GalaxyPosition& end, const GalaxyPosition& otherEnd,
                                    float& own, float& other) {
            // The line keeps running to the planet's centre when its well is not shown or its mesh
            // is not visible, since there is then no rim on screen to start from.
            if (m_View.wellQueries == nullptr || !m_View.wellQueries->IsGravityWellShown(planet) ||
                !VisibilitySystem::IsMeshVisible(const_cast<Entity&>(planet), CameraID::Main))
            {
                return;
            }
            const IOrbitBody* body = planet.GetIOrbitBodyPtr();
            const IOrbitBodyDefinition* definition = body != nullptr ? body->GetDefinition() : nullptr;
            // The radius follows what is drawn around the planet: the move area while the tactical
            // grid is up, otherwise the exit radius of the local player. A missing definition
            // gives 0 and so no shortening.
            const float radius = m_View.wellQueries->IsTacticalGridShown(planet)
                                     ? (definition != nullptr ? definition->moveAreaRadius : 0.0f)
                                     : IHyperspace::GetHyperspaceExitRadiusForPlayer(localPlayer, planet);
            const float cut = Math::Clamp(radius / length, 0.0f, 1.0f);
            // A well that reaches over the whole line leaves it unshortened. This test also keeps
            // the divisions by 1 - cut below from dividing by zero.
            if (!(cut < 1.0f))
            {
                return;
            }
            end = end + end.GetVectorToPrecise(otherEnd) * cut;
            end.Normalize();
            // On a line of 1000 with a well radius of 200, cut is 0.2. A front at 0.5 from this
            // end becomes (0.5 - 0.2) / 0.8 = 0.375, the same place on the remaining 800, and one
            // at 0.2 from the other end becomes 0.25. A front still inside the well ends up at 0,
            // as Min keeps the difference from going negative.
            own = (own - Math::Min(cut, own)) / (1.0f - cut);
            other = other / (1.0f - cut);
            length *= 1.0f - cut;
        };
        if (length > 0.0f)
        {
            clipAtWell(*planetA, a, b, fractionA, fractionB);
            // The second call swaps ends and fractions and works on what the first one left. In
            // the example above a radius of 200 at planetB is a cut of 0.25 of the remaining 800,
            // not 0.2 of the first length, so the order of the two updates inside clipAtWell
            // matters.
            clipAtWell(*planetB, b, a, fractionB, fractionA);
        }
        // Judged after both ends are shortened. It applies to wormholes and lanes without visible
        // culture; the culture pieces below are drawn as far lines whatever their length.
        const int lineMode = length >= FAR_LINE_DISTANCE ? FAR_LINE : NEAR_LINE;
        const IPlayer* local = localPlayer != nullptr ? localPlayer->GetIPlayerPtr() : nullptr;
        if (lane->GetConnectionType() == PlanetConnectionType::Wormhole)
        {
            // A wormhole shows while one of its planets is selected, and then only to a player who
            // has travelled it or when the galaxy grants full visibility. It returns before the
            // exploration and culture rules, which do not apply to it.
            const bool isKnown = (local != nullptr && local->HasTravelledWormHole(&connection)) ||
                                 (m_View.galaxy != nullptr && m_View.galaxy->IsFullVisibilityEnabled());
            if ((IsSelected(planetA) || IsSelected(planetB)) && isKnown)
            {
                Color color = g_HUDColor.wormholeConnectionColor;
                color.a *= alpha;
                DrawTravelLine(a, b, lineMode, 0.0f, 0.0f, color, color, false);
            }
            return;
        }
        const PlayerOrbitBodyInfo* infoA = LocalInfoOf(planetA, m_View.localPlayerIndex);
        const PlayerOrbitBodyInfo* infoB = LocalInfoOf(planetB, m_View.localPlayerIndex);
        // One explored end is enough to show the lane; with neither explored the player would
        // learn of a connection not found yet.
        if (!(infoA != nullptr && infoA->IsExplored()) && !(infoB != nullptr && infoB->IsExplored()))
        {
            return;
        }
        Color plain = g_HUDColor.connectionColor;
        plain.a *= alpha;
        const bool isSeen = (infoA != nullptr && infoA->IsDetected()) || (infoB != nullptr && infoB->IsDetected());
        const bool isOwnCulture = m_View.localPlayerIndex != -1 && (cultureA.playerIndex == m_View.localPlayerIndex ||
                                                                    cultureB.playerIndex == m_View.localPlayerIndex);
        const bool showsCulture =
            local != nullptr && local->GetResearchBoolModifier(ResearchBoolModifierType::CultureSpreadIsAlwaysVisible);
        // Culture is shown when either end is detected, when the local player leads at either end,
        // or when research reveals it. Otherwise the lane is drawn in one plain colour, so that
        // its colours give away nothing about the other side.
        if (!isSeen && !isOwnCulture && !showsCulture)
        {
            DrawTravelLine(a, b, lineMode, 0.0f, 0.0f, plain, plain, false);
            return;
        }
        const float cultureAlpha = alpha * g_HUDColor.cultureConnectionColor.a;
        if (fractionA > 0.0f)
        {
            const Color color = g_HUDColor.GetPlayerDisplayColor(cultureA.playerIndex, cultureAlpha);
            // The end offset trims the far part, so the coloured piece covers fractionA of the
            // line starting at a. With a fraction of 0.375 on a length of 800 the offset is 500,
            // which leaves 300. The line from b below works the same way with the ends swapped.
            DrawTravelLine(a, b, FAR_LINE, 0.0f, (1.0f - fractionA) * length, color, color, false);
        }
        if (fractionB > 0.0f)
        {
            const Color color = g_HUDColor.GetPlayerDisplayColor(cultureB.playerIndex, cultureAlpha);
            DrawTravelLine(b, a, FAR_LINE, 0.0f, (1.0f - fractionB) * length, color, color, false);
        }
        // The plain piece fills the gap between the two fronts. With fractions 0.375 and 0.25 on a
        // length of 800 the offsets are 300 and 200, leaving 300 in the middle. When the fractions
        // add up to 1 within 0.01 the fronts meet and there is no gap worth a line; when both are
        // 0 it covers the whole lane.
        if (!(Math::Abs(1.0f - fractionB - fractionA) < 0.01f))
        {
            DrawTravelLine(a, b, FAR_LINE, fractionA * length, fractionB * length, plain, plain, false);
        }
    }

    void MoveToRenderer::RenderCursorPreview(bool afterScene) const
    {
        const CursorTarget& pick = m_View.cursorPick;
        if (!afterScene || pick.actingEntity == nullptr || pick.targetEntity == nullptr)
        {
            return;
        }
        // Module placement is excluded here because Render calls its preview separately. An info
        // card entity under the cursor on the HUD suppresses the order preview, but not that of a
        // rally point.
        if (m_View.cursorMode == CursorActionMode::SetRallyPoint)
        {
            RenderRallyPointPreview(pick);
        }
        else if (m_View.cursorMode != CursorActionMode::PlaceModule && !m_View.hasInfoCardEntity)
        {
            RenderOrderPreview(pick);
        }
    }

    void MoveToRenderer::RenderRallyPointPreview(const CursorTarget& pick) const
    {
        Entity& unit = *pick.actingEntity;
        const Color base = g_HUDColor.GetTravelLineBaseColor(TravelLineType::RallyPoint, 1.0f);
        if (pick.isLocation)
        {
            const IChild* child = unit.GetIChildPtr();
            Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
            // An entity with no orbit body above it stands in as its own well, so the marker is
            // still placed relative to something that has a position.
            if (well == nullptr)
            {
                well = &unit;
            }
            const GalaxyPosition center = ISpatial::PositionOf(well);
            GalaxyPosition point = center + pick.offset;
            point.Normalize();
            const ISpatial* spatial = well->GetISpatialPtr();
            const Vector3 up = spatial != nullptr ? spatial->GetOrientation().GetRow(1) : Vector3(0.0f, 1.0f, 0.0f);
            DrawRallyPointMarker(RALLY_POINT_MARKER_RADIUS, point, center, up, base);
            return;
        }
        RenderRoute(&unit, pick.targetEntity, RenderPositionOf(unit), m_View.localPlayerIndex, base,
                    g_HUDColor.GetTravelLinePulseColor(TravelLineType::RallyPoint, 1.0f));
    }

    void MoveToRenderer::DrawRallyPointMarker(float radius, const GalaxyPosition& point,
                                              const GalaxyPosition& wellCenter, const Vector3& planeNormal,
                                              const Color& color) const
    {
        // The direction to the well's centre is flattened into the plane by removing its part
        // along the normal, so the marker lies flat. The marker is moved one unit along that
        // direction, and its forward is the opposite one, away from the centre.
        const Vector3 toCenter = point.GetVectorToPrecise(wellCenter);
        const Vector3 d = (toCenter - planeNormal * Vector3::Dot(toCenter, planeNormal)).GetNormalized();
        GalaxyPosition at = point + d;
        at.Normalize();
        GalaxyBasis basis;
        basis.Set(at, d * -1.0f, planeNormal);
        DrawTriangle(basis, radius, color);
    }

    MoveToRenderer::PreviewMarker MoveToRenderer::GetAbilityPreviewMarker(Entity& unit, Entity& target,
                                                                          const CursorTarget& pick,
                                                                          float unitRadius) const
    {
        PreviewMarker marker;
        // The unit's own radius is the starting value and stays in place for orders, for abilities
        // not aimed at a location, and for the action types below that find no better one.
        marker.radius = unitRadius;
        const IAbilityContainer* abilities = unit.GetIAbilityContainerPtr();
        Entity* ability = m_View.cursorMode == CursorActionMode::UseAbility && abilities != nullptr &&
                                  m_View.cursorAbilitySlot >= 0
                              ? abilities->GetAbility(m_View.cursorAbilitySlot)
                              : nullptr;
        const IAbility* abilityPart = ability != nullptr ? ability->GetIAbilityPtr() : nullptr;
        const IAbilityDef* abilityDef = abilityPart != nullptr ? abilityPart->GetAbilityDef() : nullptr;
        if (abilityDef != nullptr &&
            abilityDef->m_buffApplyAction.GetTargetting() == BuffInstantActionTargetting::LocationTarget)
        {
            marker.isCircle = true;
            const BuffInstantAction& action = abilityDef->m_buffApplyAction;
            const Entity* ownerPlayer = m_View.galaxy != nullptr
                                            ? m_View.galaxy->GetPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(&unit))
                                            : nullptr;
            const EntityDefName built =
                RaceBuildTable::GetDefNameForAction(ownerPlayer != nullptr ? ownerPlayer->GetIPlayerPtr() : nullptr,
                                                    action);
            switch (action.buffInstantActionType)
            {
            case BuffInstantActionType::CreateStarBase:
            {
                const int level = abilityPart->GetLevel(UISimulationContext::UserInterface);
                // A level below 0 gives a radius of 0, so the range table is not read with a
                // negative level.
                marker.radius = level < 0 ? 0.0f : action.range.GetValue(level);
                const IOrbitBody* body = target.GetIOrbitBodyPtr();
                if (body != nullptr && pick.isLocation)
                {
                    GalaxyPosition site = ISpatial::PositionOf(&target) + pick.offset;
                    site.Normalize();
                    marker.isInvalid = !body->IsPositionClearOfChildren(site, marker.radius, &unit, true);
                    Entity* starBase = g_EntitySystem != nullptr && built.IsValid()
                                           ? g_EntitySystem->GetEntityRefForPlayer(built, -1)
                                           : nullptr;
                    const ISpatial* targetSpatial = target.GetISpatialPtr();
                    if (starBase != nullptr && targetSpatial != nullptr)
                    {
                        GalaxyBasis at;
                        at.m_Position = site;
                        at.m_Orientation.SetOrthonormal(targetSpatial->GetOrientation());
                        // Besides filling in the marker, this draws the weapon range the star base
                        // would have at the site. The base is a reference entity with no place of
                        // its own there, so the basis is built from the picked site and the
                        // target's plane. Calling this method twice for one preview would draw the
                        // ring twice.
                        DrawWeaponRangeAt(*starBase, at, 1.0f);
                    }
                }
                else if (body == nullptr)
                {
                    // Away from an orbit body the only accepted target is the acting unit itself.
                    marker.isInvalid = &target != &unit;
                }
                break;
            }
            case BuffInstantActionType::CreateSpaceMine:
            {
                Entity* mine = g_EntitySystem != nullptr && built.IsValid()
                                   ? g_EntitySystem->GetEntityRefForPlayer(built, -1)
                                   : nullptr;
                const IRigidBody* rigidBody = mine != nullptr ? mine->GetIRigidBodyPtr() : nullptr;
                const float mass = rigidBody != nullptr ? rigidBody->GetMass() : 0.0f;
                // The radius is the impulse divided by the mine's mass, so an impulse of 5000 on a
                // mass of 10 gives 500. Without a mass above 0 there is nothing to divide by, and
                // the unit's radius stays.
                if (mass > 0.0f)
                {
                    marker.radius = action.impulse / mass;
                }
                break;
            }
            case BuffInstantActionType::ConvertSquadMembersToMines:
            {
                const ISquad* squad = unit.GetISquadPtr();
                const ISquadDef* squadDef = squad != nullptr ? squad->GetSquadDef() : nullptr;
                Entity* fighter = squadDef != nullptr && g_EntitySystem != nullptr
                                      ? g_EntitySystem->GetEntityRefForPlayer(squadDef->fighterEntityDef, -1)
                                      : nullptr;
                const IFighter* fighterPart = fighter != nullptr ? fighter->GetIFighterPtr() : nullptr;
                // The fighter's definition supplies the radius, because the squad's definition
                // only names which fighter it is made of.
                if (fighterPart != nullptr && fighterPart->GetFighterDef() != nullptr)
                {
                    marker.radius = fighterPart->GetFighterDef()->formationOffsetDistance;
                }
                break;
            }
            default:
                break;
            }
        }
        return marker;
    }

    void MoveToRenderer::RenderOrderPreview(const CursorTarget& pick) const
    {
        Entity& unit = *pick.actingEntity;
        IOrder* orders = unit.GetIOrderPtr();
        if (!VerifyText(orders != nullptr, u"info.m_firstControllableEntity != 0 && "
                                           u"info.m_firstControllableEntity->GetIOrderPtr() != 0"))
        {
            return;
        }
        Entity& target = *pick.targetEntity;
        const IRender* render = unit.GetIRenderPtr();
        const float radius = render != nullptr ? render->GetRenderRadius() : 0.0f;
        const GalaxyPosition unitPosition = RenderPositionOf(unit);
        // A queued order is previewed from where the queue ends.
        const IOrder::OrderSegment* last = m_View.isModifierKeyHeld ? orders->GetLastOrderSegmentWithTarget() : nullptr;
        GalaxyPosition start = unitPosition;
        // The last queued order is planned again to find where the unit will be after it. Later
        // legs overwrite earlier ones, so start ends at the final leg that has a destination; a
        // plan with none leaves it at the unit's position.
        if (last != nullptr)
        {
            IMove::SegmentList plan;
            orders->BuildOrderMovePlan(last->m_target, &unit, *last, plan, unitPosition);
            for (const IMove::MoveSegment& leg : plan)
            {
                if (HasDestination(leg))
                {
                    start = leg.GetDestinationPosition(true);
                }
            }
        }
        // An ability aimed at a location shows the circle it would cover.
        const PreviewMarker marker = GetAbilityPreviewMarker(unit, target, pick, radius);
        const bool circle = marker.isCircle;
        const bool isInvalid = marker.isInvalid;
        const float markerRadius = marker.radius;
        const GalaxyPosition targetPosition = RenderPositionOf(target);
        if (pick.isLocation)
        {
            const ISpatial* targetSpatial = target.GetISpatialPtr();
            const Vector3 targetUp = targetSpatial != nullptr ? targetSpatial->GetOrientation().GetRow(1)
                                                              : Vector3(0.0f, 1.0f, 0.0f);
            // The pick gives the offset in the target's plane and the height apart. Adding the
            // height along the target's up axis gives the point in space.
            const Vector3 offset = pick.offset + targetUp * pick.height;
            GalaxyPosition point = targetPosition + offset;
            point.Normalize();
            const IChild* child = unit.GetIChildPtr();
            Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
            // A unit that is in no well has no plane to lay the marker in, so nothing is drawn for
            // a location.
            if (well == nullptr)
            {
                return;
            }
            const Vector3 up = well->GetISpatialPtr()->GetOrientation().GetRow(1);
            const Vector3 fromWell = RenderPositionOf(*well).GetVectorToPrecise(unitPosition);
            const IChild* targetChild = target.GetIChildPtr();
            const bool isSameWell =
                &target == well || (targetChild != nullptr && targetChild->GetOrbitBody() == well);
            const Color offsetBase = g_HUDColor.GetTravelLineBaseColor(TravelLineType::ArbitraryPositionPlaneOffset,
                                                                       isInvalid, 1.0f);
            // For a location in another well the marker alone is drawn, without a line from the
            // unit. The marker points along the direction from the unit's well to the unit, and
            // uses the offset colour rather than that of the move.
            if (!isSameWell)
            {
                DrawMarker(up, markerRadius, point, fromWell, circle, offsetBase);
                return;
            }
            DrawLineWithMarker(markerRadius, start, 0.0f, point, up,
                               g_HUDColor.GetTravelLineBaseColor(TravelLineType::ArbitraryPosition, isInvalid, 1.0f),
                               g_HUDColor.GetTravelLinePulseColor(TravelLineType::ArbitraryPosition, isInvalid, 1.0f),
                               false, circle);
            // The upright lines below tie points to the plane; with the alternate height interface
            // on they are left out.
            if (m_View.isAlternateZInterfaceOn)
            {
                return;
            }
            const Color offsetPulse = g_HUDColor.GetTravelLinePulseColor(
                TravelLineType::ArbitraryPositionPlaneOffset, isInvalid, 1.0f);
            // The unit's height above the plane, and the point's.
            const float along = Vector3::Dot(fromWell, up);
            // A height of at most half the marker's radius gets no upright line, as the marker
            // would nearly cover it. With a radius of 50, a unit 25 above the plane has none and
            // one at 26 has. The absolute value makes it work below the plane too.
            if (Math::Abs(along) > 0.5f * markerRadius)
            {
                GalaxyPosition foot = targetPosition + (fromWell - up * along);
                foot.Normalize();
                DrawTravelLine(foot, unitPosition, NEAR_LINE, 0.0f, 0.0f, offsetBase, offsetPulse, false);
            }
            // The same rule for the picked point: the line runs from its foot in the plane, which
            // is the pick without its height, up or down to the point itself.
            if (Math::Abs(pick.height) > 0.5f * markerRadius)
            {
                GalaxyPosition inPlane = targetPosition + pick.offset;
                inPlane.Normalize();
                DrawTravelLine(inPlane, point, NEAR_LINE, 0.0f, 0.0f, offsetBase, offsetPulse, false);
            }
            return;
        }
        GalaxyPosition routeStart = unitPosition;
        Entity* source = &unit;
        if (last != nullptr)
        {
            IMove::MoveSegment segment;
            // For an entity target, the route continues from the last queued order's own
            // destination, and the path search starts from that order's target instead of the
            // unit. Without a queue, both are the unit.
            routeStart = orders->MakeMoveSegmentForOrder(last->m_target, *last, segment).GetDestinationPosition(true);
            source = last->m_target;
        }
        const Color base = g_HUDColor.GetTravelLineBaseColor(TravelLineType::TargetPosition, 1.0f);
        const Color pulse = g_HUDColor.GetTravelLinePulseColor(TravelLineType::TargetPosition, 1.0f);
        // An ability without a range is shown as one straight line, in the way RenderOrderLines
        // shows such an order once it is queued. Other orders follow the planets on the way.
        if (!pick.isAbilityWithoutRange)
        {
            RenderRoute(source, &target, routeStart, m_View.localPlayerIndex, base, pulse);
        }
        else if (target.GetIRenderPtr() != nullptr)
        {
            DrawTravelLine(routeStart, targetPosition, FAR_LINE, 0.0f, 0.0f, base, pulse, false);
        }
    }

    void MoveToRenderer::RenderRoute(Entity* source, Entity* destination, const GalaxyPosition& start,
                                     int playerIndex, const Color& baseColor, const Color& pulseColor) const
    {
        // Missing ends are reported, while a missing player, index -1, is passed over without a
        // report. The path search needs the player, so there is no route without one.
        if (!VerifyText(source != nullptr && destination != nullptr, u"src != 0 && dst != 0") || playerIndex == -1)
        {
            return;
        }
        Galaxy* galaxy = source->GetGalaxy() != nullptr ? source->GetGalaxy() : m_View.galaxy;
        const IChild* sourceChild = source->GetIChildPtr();
        const IChild* destinationChild = destination->GetIChildPtr();
        EntityList route;
        if (galaxy != nullptr)
        {
            PathFinderParams params(sourceChild != nullptr ? sourceChild->GetOrbitBody() : nullptr,
                                    destinationChild != nullptr ? destinationChild->GetOrbitBody() : nullptr,
                                    galaxy->GetPlayer(playerIndex));
            const IMove* move = source->GetIMovePtr();
            // A source without a move part, such as a planet setting a rally point, puts no
            // restriction on enemy planets along the route.
            params.failIfEnemyPlanetFound = move != nullptr && !move->AllowsEnemyPlanetsOnRoute();
            // A failed search may leave entries behind; clearing them makes failure and an empty
            // path end in the same fallback below.
            if (galaxy->FindPath(route, params) != PathFindResult::Success)
            {
                route.Clear();
            }
        }
        // With no path to follow, one pulsing line goes straight to the destination. It is drawn
        // as a near line whatever its length, since DrawTravelLine gives far lines no pulse.
        if (route.IsEmpty())
        {
            DrawTravelLine(start, RenderPositionOf(*destination), NEAR_LINE, 0.0f, 0.0f, baseColor, pulseColor, true);
            return;
        }
        GalaxyPosition from = start;
        // Each piece starts where the one before ended, so the route is one unbroken chain from
        // start through the bodies in path order.
        for (Entity* body : route)
        {
            const GalaxyPosition to = RenderPositionOf(*body);
            DrawTravelLine(from, to, FAR_LINE, 0.0f, 0.0f, baseColor, pulseColor, false);
            from = to;
        }
    }

    bool MoveToRenderer::IsIconOnScreen(Entity& entity) const
    {
        const IRender* render = entity.GetIRenderPtr();
        if (render == nullptr || !m_View.isCameraActive)
        {
            return false;
        }
        const RenderVisibility& visibility = render->GetVisibility(CameraID::Main);
        // The rectangle compared below means something only when the screen space info is valid.
        // An entity without it, or a camera that is not active, counts as off screen.
        if (!render->IsScreenSpaceInfoValid(visibility))
        {
            return false;
        }
        const GalaxyCamera::Viewport& viewport = m_View.camera->GetViewport();
        const Rectangle screen(0, 0, int(viewport.width), int(viewport.height));
        return Rectangle::IsOverlapping(visibility.GetScreenRect(), screen);
    }

    float MoveToRenderer::GetFade(const Entity& entity)
    {
        const IUserInterface* ui = entity.GetIUserInterfacePtr();
        if (ui == nullptr)
        {
            return 0.0f;
        }
        const float now = g_TimeSystem.GetRealTime();
        // Both ramps fall from 1 to 0 over FADE_SECONDS of real time, and Min holds them at 0
        // after that. A unit ordered half of FADE_SECONDS ago gives 0.5; if it was selected a
        // quarter ago and still is, the larger 0.75 wins. Deselecting drops the second ramp at
        // once, while the order's ramp goes on.
        const float sinceOrder = 1.0f - Math::Min((now - ui->lastOrderTime) / FADE_SECONDS, 1.0f);
        const float sinceSelection =
            ui->IsSelected() ? 1.0f - Math::Min((now - ui->selectedTime) / FADE_SECONDS, 1.0f) : 0.0f;
        return Math::Max(sinceOrder, sinceSelection);
    }

    void MoveToRenderer::RenderEntity(bool afterScene, Entity* entity) const
    {
        if (entity == nullptr)
        {
            return;
        }
        // These cases show order lines at full strength whatever the time since the last order or
        // selection. The others fade by GetFade, and at 0 the lines are not planned at all.
        const bool shown = m_View.isShowTravelLinesHeld ||
                           (m_View.isModifierKeyHeld && entity == m_View.subSelectedEntity) ||
                           entity == m_View.entityUnderCursor;
        if (IsUnit(*entity))
        {
            const float alpha = shown ? 1.0f : GetFade(*entity);
            if (alpha > 0.0f && afterScene)
            {
                RenderOrderLines(*entity, alpha);
            }
        }
        // Wells take no part in the fade; RenderGravityWell does its own pass, culling and mode
        // checks.
        if (IsOrbitBody(entity))
        {
            RenderGravityWell(*entity, afterScene, 1.0f);
        }
        if (entity->GetIPlanetModulePtr() != nullptr || entity->GetIStarBasePtr() != nullptr)
        {
            const float alpha = shown ? 1.0f : GetFade(*entity);
            if (alpha > 0.0f && !afterScene)
            {
                RenderModuleOrderLines(*entity, alpha);
            }
        }
        const bool isPointedAt = entity == m_View.entityUnderCursor || entity == m_View.subSelectedEntity;
        if (entity->GetIWeaponOwnerPtr() != nullptr && m_View.isShowWeaponRangesHeld)
        {
            const bool isHeavy = entity->GetICapitalShipPtr() != nullptr || entity->GetIPlanetModulePtr() != nullptr ||
                                 entity->GetIStarBasePtr() != nullptr;
            // While the key is held, capital ships, modules and star bases show a faint ring at a
            // quarter of the alpha. Lighter entities such as frigates and squads show theirs only
            // when under the cursor or sub-selected, which keeps a large fleet from filling the
            // view with circles.
            if (isPointedAt || isHeavy)
            {
                DrawWeaponRangeRing(*entity, isPointedAt ? 1.0f : 0.25f);
            }
        }
        if (entity->GetIPlanetModulePtr() != nullptr && m_View.isShowWeaponRangesHeld &&
            m_View.localPlayerIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == m_View.localPlayerIndex)
        {
            // DrawModuleAbilityRangeAt draws nothing unless the module has the role passed in, so
            // at most one of these calls gives a ring. The faint alpha follows the same rule as
            // the weapon ring.
            for (const int role : MODULE_RANGE_ROLES)
            {
                DrawModuleAbilityRange(*entity, isPointedAt ? 1.0f : 0.25f, role);
            }
        }
    }

    void MoveToRenderer::DrawWeaponRangeRing(Entity& entity, float alpha) const
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        const int local = m_View.localPlayerIndex;
        const IChild* child = entity.GetIChildPtr();
        Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, false) : nullptr;
        const IAttacker* attacker = entity.GetIAttackerPtr();
        // An entity in no well has no plane for its ring, so a ship between wells shows none.
        if (local == -1 || well == nullptr || attacker == nullptr || !CanEntityAttack(&entity))
        {
            return;
        }
        if (owner != local)
        {
            // An enemy's reach shows only where the local player's sensors see it now.
            const Entity* localPlayer = m_View.galaxy != nullptr ? m_View.galaxy->GetPlayer(local) : nullptr;
            const IPlayer* player = localPlayer != nullptr ? localPlayer->GetIPlayerPtr() : nullptr;
            IOrbitBody* body = well->GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info = body != nullptr ? body->GetConstPlayerOrbitBodyInfo(local) : nullptr;
            // All conditions must hold for a ring that is not the player's own: the owner is an
            // enemy and the well is detected at this moment. Entities of allies and those without
            // an owner therefore show no ring.
            if (player == nullptr || owner == -1 || !player->IsEnemy(owner) || info == nullptr ||
                !info->IsDetected())
            {
                return;
            }
        }
        GalaxyBasis basis;
        basis.m_Position = RenderPositionOf(entity);
        // The ring takes the well's orientation and not the ship's, so it stays flat in the plane
        // of movement while the ship banks or turns.
        basis.m_Orientation.SetOrthonormal(well->GetISpatialPtr()->GetOrientation());
        DrawWeaponRangeAt(entity, basis, alpha);
    }

    void MoveToRenderer::DrawWeaponRangeAt(Entity& entity, const GalaxyBasis& basis, float alpha) const
    {
        const IAttacker* attacker = entity.GetIAttackerPtr();
        // The test is repeated because the placement and star base previews call this directly,
        // without going through DrawWeaponRangeRing. A module type without weapons then simply
        // draws no ring.
        if (attacker == nullptr || !CanEntityAttack(&entity))
        {
            return;
        }
        Color color = g_HUDColor.attackRangeColor;
        color.a *= alpha;
        DrawCircle(basis, attacker->GetAttackRange(), color);
    }

    namespace
    {
        // The ability range of a level: its range table's value, NULL-safe;
        // false when the ability has no range table.
        bool GetAbilityRange(const Entity& ability, int level, float& range)
        {
            const IAbility* part = ability.GetIAbilityPtr();
            const IAbilityDef* definition = part != nullptr ? part->GetAbilityDef() : nullptr;
            BuffLevelFloatTable table;
            // The output is written only on success. On failure the caller's value stays as it
            // was, so callers test the result and do not judge by the range.
            if (definition == nullptr || g_EntitySystem == nullptr ||
                !FindBuffInstantActionRange(*definition, *g_EntitySystem, table))
            {
                return false;
            }
            range = table.GetValue(level);
            return true;
        }

        // The plane of the well the entity is in, at the entity.
        bool WellPlaneAt(const Entity& entity, GalaxyBasis& basis)
        {
            const IChild* child = entity.GetIChildPtr();
            const Entity* well = child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, false)
                                                  : nullptr;
            const ISpatial* spatial = well != nullptr ? well->GetISpatialPtr() : nullptr;
            // On false the basis is left untouched. The callers differ in what follows:
            // DrawModuleAbilityRange draws nothing, while DrawTargetedAbilityRange goes on with
            // the caster's own render basis.
            if (spatial == nullptr)
            {
                return false;
            }
            basis.m_Position = RenderPositionOf(entity);
            basis.m_Orientation.SetOrthonormal(spatial->GetOrientation());
            return true;
        }
    }

    void MoveToRenderer::DrawModuleAbilityRange(Entity& module, float alpha, int role) const
    {
        GalaxyBasis basis;
        if (WellPlaneAt(module, basis))
        {
            DrawModuleAbilityRangeAt(module, basis, alpha, role);
        }
    }

    void MoveToRenderer::DrawModuleAbilityRangeAt(Entity& module, const GalaxyBasis& basis, float alpha,
                                                  int role) const
    {
        const IPlanetModule* part = module.GetIPlanetModulePtr();
        const IPlanetModuleDefinition* definition = part != nullptr ? part->GetPlanetModuleDefinition() : nullptr;
        const IAbilityContainer* abilities = module.GetIAbilityContainerPtr();
        // Only the ability in slot 0 is considered, so a module shows the range of its first
        // ability and of no other.
        Entity* ability = abilities != nullptr ? abilities->GetAbility(0) : nullptr;
        if (definition == nullptr || int(definition->planetModuleRoleType) != role || ability == nullptr)
        {
            return;
        }
        const int level = ability->GetIAbilityPtr() != nullptr
                              ? ability->GetIAbilityPtr()->GetLevel(UISimulationContext::UserInterface)
                              : -1;
        float range = 0.0f;
        // A level of -1 stands for no usable ability part; negative levels end here, before the
        // range table is read.
        if (level >= 0 && GetAbilityRange(*ability, level, range))
        {
            DrawCircle(basis, range, g_HUDColor.GetAbilityRangeColor(alpha));
        }
    }

    void MoveToRenderer::DrawTargetedAbilityRange(Entity& ability, bool nextLevel) const
    {
        const IAbility* part = ability.GetIAbilityPtr();
        Entity* caster = part != nullptr ? part->GetOwner() : nullptr;
        const IRender* render = caster != nullptr ? caster->GetIRenderPtr() : nullptr;
        // The ring is drawn only if the caster's screen space info was stamped in the camera's
        // current frame, which leaves out casters that info was not renewed for. A missing caster
        // ends here as well.
        if (render == nullptr || render->GetVisibility(CameraID::Main).m_ScreenSpaceFrame != m_View.cameraFrame)
        {
            return;
        }
        float range = 0.0f;
        // Level 0 is read just to learn whether the ability has a range table at all. The value is
        // replaced by that of the level really shown before any circle is drawn.
        if (!GetAbilityRange(ability, 0, range))
        {
            return;
        }
        GalaxyBasis basis;
        if (!WellPlaneAt(*caster, basis))
        {
            basis = render->GetRenderBasis();
        }
        const ISpatial* spatial = caster->GetISpatialPtr();
        const float casterRadius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
        const int level = part->GetLevel(UISimulationContext::UserInterface);
        const IAbilityDef* definition = part->GetAbilityDef();
        const int lastLevel = definition != nullptr ? int(definition->m_maxNumLevels) - 1 : 0;
        if (!nextLevel)
        {
            if (level >= 0 && GetAbilityRange(ability, level, range))
            {
                // The caster's radius is added because the range counts from its hull and not from
                // its centre: a range of 500 on a caster of radius 40 gives a ring of 540.
                DrawCircle(basis, range + casterRadius, g_HUDColor.GetAbilityRangeColor(1.0f));
            }
            return;
        }
        if (level >= 0 && level < lastLevel && GetAbilityRange(ability, level, range))
        {
            DrawCircle(basis, range + casterRadius, g_HUDColor.GetAbilityRangeColor(0.5f));
        }
        // With 4 levels lastLevel is 3. At level 1 the upgrade view draws level 1 at half alpha
        // and level 2 at full. At level -1, not learned yet, only level 0 is drawn, at full alpha.
        // At level 3 there is nothing higher, so the faint ring is skipped and level 3 itself is
        // drawn at full alpha.
        const int shown = level < lastLevel ? level + 1 : level;
        if (shown >= 0 && GetAbilityRange(ability, shown, range))
        {
            DrawCircle(basis, range + casterRadius, g_HUDColor.GetAbilityRangeColor(1.0f));
        }
    }

    void MoveToRenderer::RenderModulePlacementPreview(bool afterScene, Entity& planet, const EntityDefName& moduleType,
                                                      const GalaxyPosition& position) const
    {
        const IPlanet* planetPart = planet.GetIPlanetPtr();
        const PlanetModules* modules = planetPart != nullptr ? planetPart->GetModules() : nullptr;
        const ISpatial* spatial = planet.GetISpatialPtr();
        if (!afterScene || modules == nullptr || spatial == nullptr)
        {
            return;
        }
        const float height = m_View.wellQueries != nullptr ? m_View.wellQueries->GetTacticalPlaneHeight(planet) : 0.0f;
        GalaxyBasis plane;
        plane.m_Orientation.SetOrthonormal(spatial->GetOrientation());
        plane.m_Position = RenderPositionOf(planet) + plane.m_Orientation.GetRow(1) * height;
        plane.m_Position.Normalize();
        float innerRadius = modules->GetMinPlacementDistance(moduleType);
        float outerRadius = modules->GetMaxPlacementDistance(moduleType);
        // A limit around the planet is a sphere, and a plane raised by the height cuts it in a
        // smaller circle. With a height of 300, a radius of 500 becomes the root of 250000 -
        // 90000, which is 400, while a radius of 200 does not reach the plane and becomes 0. The
        // absolute value serves planes below the planet.
        if (height != 0.0f && m_View.isAlternateZInterfaceOn)
        {
            const auto cut = [height](float radius) {
                return Math::Abs(height) < radius ? Math::Sqrt(radius * radius - height * height) : 0.0f;
            };
            innerRadius = cut(innerRadius);
            outerRadius = cut(outerRadius);
        }
        const Color highlight = g_HUDColor.GetHighlight(1.0f);
        DrawCircle(plane, innerRadius, highlight);
        DrawCircle(plane, outerRadius, highlight);

        // The module does not exist yet, so a reference entity for the type supplies its
        // definition, weapons and abilities. It has no useful position, which is why the ranges
        // below are drawn at an explicit basis. If the type cannot be resolved, only the two limit
        // rings appear.
        Entity* module = g_EntitySystem != nullptr
                             ? g_EntitySystem->GetEntityRefForPlayer(moduleType, m_View.localPlayerIndex)
                             : nullptr;
        const IPlanetModule* modulePart = module != nullptr ? module->GetIPlanetModulePtr() : nullptr;
        const IPlanetModuleDefinition* definition =
            modulePart != nullptr ? modulePart->GetPlanetModuleDefinition() : nullptr;
        if (definition == nullptr)
        {
            return;
        }
        const float ring = definition->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE
                               ? modulePart->GetPlacementDiameterTimesFour()
                               : definition->placementRadius;
        const bool isExtractor = definition->resourceExtractionType != Resource::Invalid;
        const bool isValid =
            // The place decides the colour; cost, research and slots are the build button's.
            modules->IsSpaceAvailable(position, moduleType) &&
            (m_View.mouseOverEntity != nullptr || !isExtractor);
        // The preview keeps the orientation of the planet's plane and takes only its position from
        // the cursor, so all rings of the module lie flat.
        GalaxyBasis at = plane;
        at.m_Position = position;
        DrawCircle(at, ring, isValid ? g_HUDColor.GetPositive(1.0f) : g_HUDColor.GetNegative(1.0f));
        DrawWeaponRangeAt(*module, at, 1.0f);
        for (const int role : PLACEMENT_RANGE_ROLES)
        {
            DrawModuleAbilityRangeAt(*module, at, 1.0f, role);
        }
        // The modules of the same role already there.
        for (Entity* other : modules->GetAllModules())
        {
            const IPlanetModule* otherPart = other != nullptr ? other->GetIPlanetModulePtr() : nullptr;
            const IPlanetModuleDefinition* otherDefinition =
                otherPart != nullptr ? otherPart->GetPlanetModuleDefinition() : nullptr;
            // Only modules with the role of the one being placed show their ranges, at three
            // quarters of the alpha. The player can see where cover already exists and where the
            // new ring would overlap it.
            if (otherDefinition == nullptr || otherDefinition->planetModuleRoleType != definition->planetModuleRoleType)
            {
                continue;
            }
            GalaxyBasis there = plane;
            there.m_Position = RenderPositionOf(*other);
            DrawWeaponRangeAt(*other, there, 0.75f);
            for (const int role : PLACEMENT_RANGE_ROLES)
            {
                DrawModuleAbilityRangeAt(*other, there, 0.75f, role);
            }
        }
        if (!isExtractor)
        {
            return;
        }
        for (Entity* asteroid : planetPart->GetResourceAsteroids())
        {
            const IResourceAsteroid* resource = asteroid != nullptr ? asteroid->GetIResourceAsteroidPtr() : nullptr;
            const ISpatial* asteroidSpatial = asteroid != nullptr ? asteroid->GetISpatialPtr() : nullptr;
            if (resource == nullptr || asteroidSpatial == nullptr)
            {
                continue;
            }
            // An asteroid is marked as usable when it holds the resource this module extracts and
            // has no extractor yet. The others get the negative colour instead of no ring, so the
            // player sees why they do not count.
            const bool isFree =
                resource->GetResource() == int(definition->resourceExtractionType) && resource->GetExtractor() == nullptr;
            const GalaxyBasis* basis = RenderBasisOf(asteroid);
            // The asteroid's render basis is preferred so that the ring turns and moves with what
            // is drawn; the spatial basis serves when there is no render part.
            DrawCircle(basis != nullptr ? *basis : asteroidSpatial->GetBasis(), 2.0f * asteroidSpatial->GetRadius(),
                       isFree ? g_HUDColor.GetPositive(1.0f) : g_HUDColor.GetNegative(1.0f));
        }
    }

    void MoveToRenderer::RenderPathLines() const
    {
        if (!m_View.isCursorInTopBar || m_View.galaxy == nullptr)
        {
            return;
        }
        const Entity* player = m_View.galaxy->GetPlayer(m_View.localPlayerIndex);
        const IPlayer* part = player != nullptr ? player->GetIPlayerPtr() : nullptr;
        if (part == nullptr)
        {
            return;
        }
        const Color color = g_HUDColor.GetNormal(1.0f);
        const Entity* previous = nullptr;
        for (const Entity* entry : part->GetLongestPath())
        {
            // Lines join neighbouring entries of the path. The first entry has nothing before it,
            // and a null entry breaks the chain on both sides, because previous then becomes null
            // as well.
            if (previous != nullptr && entry != nullptr)
            {
                DrawTravelLine(RenderPositionOf(*previous), RenderPositionOf(*entry), FAR_LINE, 0.0f, 0.0f, color,
                               color, false);
            }
            previous = entry;
        }
    }

    void MoveToRenderer::RenderFocusStep() const
    {
        // Keeps the focus star's distance culling current; nothing is drawn.
        const IChild* child = m_View.focusEntity != nullptr ? m_View.focusEntity->GetIChildPtr() : nullptr;
        Entity* star = child != nullptr ? child->GetStar() : nullptr;
        if (IStar* part = star != nullptr ? star->GetIStarPtr() : nullptr)
        {
            part->IsCulledByDistance(CameraID::Main);
        }
    }

    void MoveToRenderer::RenderGravityWell(Entity& orbitBody, bool afterScene, float alpha) const
    {
        const IChild* child = orbitBody.GetIChildPtr();
        Entity* star = child != nullptr ? child->GetStar() : nullptr;
        IStar* starPart = star != nullptr ? star->GetIStarPtr() : nullptr;
        const IOrbitBody* body = orbitBody.GetIOrbitBodyPtr();
        const ISpatial* spatial = orbitBody.GetISpatialPtr();
        // A body without a star is not drawn, since the star's distance culling decides whether
        // wells show at all. The wells are drawn after the scene only.
        if (!afterScene || !m_View.isSimulationRunning || starPart == nullptr ||
            starPart->IsCulledByDistance(CameraID::Main) || body == nullptr || spatial == nullptr ||
            m_View.wellQueries == nullptr)
        {
            return;
        }
        const MoveToWellQueries& queries = *m_View.wellQueries;
        GalaxyBasis plane;
        plane.m_Position = RenderPositionOf(orbitBody);
        plane.m_Orientation.SetOrthonormal(spatial->GetOrientation());
        GalaxyBasis raised = plane;
        const Entity* localPlayer = m_View.galaxy != nullptr ? m_View.galaxy->GetPlayer(m_View.localPlayerIndex)
                                                             : nullptr;
        float exitRadius = IHyperspace::GetHyperspaceExitRadiusForPlayer(localPlayer, orbitBody);
        const IOrbitBodyDefinition* definition = body->GetDefinition();
        const float moveAreaRadius = definition != nullptr ? definition->moveAreaRadius : 0.0f;

        if (queries.IsGravityWellShown(orbitBody))
        {
            // The size passed is a full width and not a radius, hence the factor of 2.
            DrawGravityWellTexture(plane, 2.0f * 1.007f * exitRadius, alpha);
        }
        // The texture can show without the grid, but the rings and lines below belong to the
        // tactical grid and end here without it.
        if (!queries.IsTacticalGridShown(orbitBody))
        {
            return;
        }
        const float height = queries.GetTacticalPlaneHeight(orbitBody);
        Color ringColor = g_HUDColor.planetRangeColor[HUDPlanetRange::HyperspaceStart];
        ringColor.a *= alpha;
        Color gridColor = g_HUDColor.GetPlanetTravelGridColor();
        gridColor.a *= alpha;
        float inner = 0.0f;
        float outer = 0.0f;
        queries.GetGravityWellRingRadii(orbitBody, inner, outer);
        // Only the alternate height interface lifts the grid. Without it raised stays equal to the
        // planet's plane, and the radii keep their full size even when the height is not 0.
        if (height != 0.0f && m_View.isAlternateZInterfaceOn)
        {
            // Where the spheres of those radii cut the raised plane.
            const auto cut = [height](float radius) {
                return Math::Abs(height) < radius ? Math::Sqrt(radius * radius - height * height) : 0.0f;
            };
            outer = cut(outer);
            inner = cut(inner);
            exitRadius = cut(exitRadius);
            raised.m_Position += raised.m_Orientation.GetRow(1) * height;
            raised.m_Position.Normalize();
            // A disc facing the camera as large as the well's sphere looks.
            const Vector3 toBody = m_View.camera->GetPosition().GetVectorToPrecise(plane.m_Position);
            const float distance = toBody.GetLength();
            // The sine of half the angle the sphere fills as seen from the camera. At distance 0
            // it is set to 1 instead of dividing, which the test below treats as being inside.
            const float sine = distance > 0.0f ? moveAreaRadius / distance : 1.0f;
            // From inside the sphere it covers the whole view: no disc.
            if (sine < 1.0f)
            {
                // d tan(asin(R / d)).
                const float seen = distance * sine / Math::Sqrt(1.0f - sine * sine);
                GalaxyBasis facing;
                // The up axis of this basis is the unit vector from the camera to the body, so its
                // plane is square to the line of sight. Any perpendicular will do as forward,
                // since the disc and the circle are round.
                facing.Set(plane.m_Position, toBody.GetPerpendicular(), toBody * (1.0f / distance));
                DrawGravityWellTexture(facing, 2.0f * 1.007f * seen, alpha);
                DrawCircle(facing, seen, ringColor);
            }
            // The outer radius gets a ring of its own only on the raised plane; in the flat view
            // it just bounds the grid. A radius cut down to 0 gives no ring.
            if (outer > 0.0f)
            {
                DrawCircle(raised, outer, ringColor);
            }
        }
        if (inner > 0.0f)
        {
            DrawCircle(raised, inner, ringColor);
        }
        if (exitRadius > 0.0f)
        {
            DrawCircle(raised, exitRadius, ringColor);
        }
        // The move area is drawn on the planet's own plane even when the grid is raised, so it
        // keeps its full radius and was not passed through cut.
        DrawCircle(plane, moveAreaRadius, ringColor);
        DrawTacticalGrid(raised, outer, inner, 1.0f, gridColor);
    }

    void MoveToRenderer::DrawGravityWellTexture(const GalaxyBasis& basis, float size, float alpha) const
    {
        Vector3 first = basis.m_Orientation.GetRow(0);
        const Vector3 second = basis.m_Orientation.GetRow(2);
        const Vector3 toCamera = basis.m_Position.GetVectorToPrecise(m_View.camera->GetPosition());
        // Seen from below the texture would be mirrored.
        if (Vector3::Dot(basis.m_Orientation.GetRow(1), toCamera) < 0.0f)
        {
            // Turning one of the two axes round undoes the mirroring, and it also reverses the
            // winding of the corners below, so the quad faces the camera from either side of the
            // plane.
            first = first * -1.0f;
        }
        const float half = 0.5f * size;
        // The corners run round the square in order. Each is at half the size along both axes, so
        // size is the length of a side.
        const Vector3 corners[4] = {(second - first) * half, (second + first) * half, (first - second) * half,
                                    (first + second) * -half};
        Color white = Color::GetNamedColor(WINDOW_TEXT_WHITE);
        white.a = alpha;
        g_Prim3D.SetWorldViewProjection(GalaxyCamera::ComputeCameraRelativeTransform(basis, *m_View.camera) *
                                        m_View.camera->GetViewProjection());
        // The quad is given relative to the basis, and the transform set above carries it to the
        // camera. An alpha lowers what additive blending adds, so at 0 the disc disappears.
        g_Prim3D.Start(Primative::TRIANGLE_LIST, PipelineEffectID::PARTICLE_ADDITIVE,
                       s_GravityWellTexture);
        g_Prim3D.AddQuad(corners, white, white, TextureQuad());
        g_Prim3D.Stop();
    }

    void MoveToRenderer::DrawTacticalGrid(const GalaxyBasis& basis, float outerRadius, float innerRadius,
                                          float strength, const Color& color) const
    {
        const float spacing = m_View.tacticalGridLineSpacing;
        // Without a spacing there is no grid: the count of lines would have no bound.
        if (!(outerRadius > 0.0f) || !(spacing > 0.0f))
        {
            return;
        }
        // A count beyond any screen's pixels is no grid either (and would not fit an int).
        const float ratio = outerRadius / spacing;
        if (!(ratio <= 1000000.0f))
        {
            return;
        }
        const int g = Math::Ceil(ratio);
        // Two lines are the least that enclose a cell, and the division by g - 1 below would be by
        // zero with just one.
        if (g < 2)
        {
            return;
        }
        // The first and last lines are to span the full width, so the cell is derived from the
        // line count and is not the spacing itself. With an outer radius of 1000 and a spacing of
        // 300, the ratio 3.33 gives 4 lines, a cell of 666.7 and lines at -1000, -333.3, 333.3 and
        // 1000.
        const float cell = 2.0f * outerRadius / float(g - 1);
        const float shift = g % 2 == 1 ? 0.5f * cell : 0.0f;
        const float c = Math::Max(innerRadius, 0.0f);
        const Vector3 right = basis.m_Orientation.GetRow(0);
        const Vector3 forward = basis.m_Orientation.GetRow(2);
        // A vertex inside the inner circle moves out to its rim along the axis it is farther along.
        const auto vertex = [&](int i, int j) {
            float x = -outerRadius + float(i) * cell - shift;
            float z = -outerRadius + float(j) * cell - shift;
            if (x * x + z * z < c * c)
            {
                // With an inner radius of 100, the vertex (60, 70) lies inside, as 3600 + 4900 is
                // below 10000. It is farther along z, so z becomes the root of 10000 - 3600, which
                // is 80, and x stays. Moving along the larger axis keeps the shift small, and the
                // sign keeps the vertex on its own side.
                if (Math::Abs(x) <= Math::Abs(z))
                {
                    z = (z < 0.0f ? -1.0f : 1.0f) * Math::Sqrt(c * c - x * x);
                }
                else
                {
                    x = (x < 0.0f ? -1.0f : 1.0f) * Math::Sqrt(c * c - z * z);
                }
            }
            return Vector3(x, 0.0f, z);
        };
        const auto vertexAlpha = [&](const Vector3& v) {
            const float distance = Math::Sqrt(v.x * v.x + v.z * v.z);
            // Full strength at the inner circle, falling evenly to 0 at the outer one. With radii
            // of 200 and 1000, a vertex at 600 gets (1000 - 600) / 800 = 0.5. The corners of the
            // square lie beyond the outer radius and are clamped to 0, which makes the grid look
            // round.
            const float ramp = outerRadius > c ? (outerRadius - distance) / (outerRadius - c) : 0.0f;
            return color.a * strength * Math::Clamp(ramp, 0.0f, 1.0f);
        };
        const Matrix44 transform = ComputeLineTransform(basis.m_Position);
        g_Prim2D.StartLines();
        const auto edge = [&](const Vector3& a, const Vector3& b) {
            // No edge may pass through the inner circle.
            const Vector3 ab = b - a;
            const float lengthSquared = ab.GetLengthSquared();
            // The parameter of the point on the edge closest to the centre, held between the two
            // ends. An edge of no length has no direction, so its own start is used.
            const float t = lengthSquared > 0.0f ? Math::Clamp(-Vector3::Dot(a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            const Vector3 nearest = a + ab * t;
            // Vertices moved out to the rim lie at the inner radius only up to rounding. The
            // factor of 0.999 keeps edges that merely touch the circle from being dropped by such
            // an error.
            if (c > 0.0f && nearest.GetLength() < c * 0.999f)
            {
                return;
            }
            // Vertices are worked out in the plane's own axes and turned into world axes here,
            // because the transform carries only a position and no rotation.
            Vector3 from = right * a.x + forward * a.z;
            Vector3 to = right * b.x + forward * b.z;
            PointBuffer buffer;
            // With 1 sample the clip looks at nothing but the two ends, so an edge with either end
            // behind the near plane is dropped whole instead of shortened. Edges are short next to
            // the grid, and there are many of them.
            if (ClipSegmentToNearPlane(basis.m_Position, from, to, 1, buffer, true))
            {
                Color edgeColor = color;
                // An edge has one colour, so the fade toward the rim is made in steps, with the
                // mean of its two ends.
                edgeColor.a = 0.5f * (vertexAlpha(a) + vertexAlpha(b));
                DrawBuffer(buffer, transform, edgeColor);
            }
        };
        // Each vertex is joined to its next neighbour along i and along j, which draws every edge
        // once. For g lines that makes 2 * g * (g - 1) edges, so 4 lines give 24, less those
        // dropped.
        for (int j = 0; j < g; ++j)
        {
            for (int i = 0; i < g; ++i)
            {
                const Vector3 here = vertex(i, j);
                if (i + 1 < g)
                {
                    edge(here, vertex(i + 1, j));
                }
                if (j + 1 < g)
                {
                    edge(here, vertex(i, j + 1));
                }
            }
        }
        g_Prim2D.StopLines();
    }

    void MoveToRenderer::RenderModuleOrderLines(Entity& entity, float alpha) const
    {
        // Stricter than CanSeeOrdersOf: modules and star bases show their orders to their owner
        // alone, not to players who share vision. Without a local player nothing shows, even for
        // an entity whose owner index is -1 too.
        if (entity.GetIOrderPtr() != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) ==
                                                    m_View.localPlayerIndex &&
            m_View.localPlayerIndex != -1)
        {
            RenderOrderLines(entity, alpha);
        }
    }

    bool MoveToRenderer::CanSeeOrdersOf(const Entity& entity) const
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        const int local = m_View.localPlayerIndex;
        if (owner == -1 || local == -1)
        {
            return false;
        }
        if (owner == local)
        {
            return true;
        }
        const Entity* ownerPlayer = m_View.galaxy != nullptr ? m_View.galaxy->GetPlayer(owner) : nullptr;
        const Entity* localPlayer = m_View.galaxy != nullptr ? m_View.galaxy->GetPlayer(local) : nullptr;
        const IPlayer* ownerPart = ownerPlayer != nullptr ? ownerPlayer->GetIPlayerPtr() : nullptr;
        const IPlayer* localPart = localPlayer != nullptr ? localPlayer->GetIPlayerPtr() : nullptr;
        // Vision granted one way only does not show the other's plans.
        return ownerPart != nullptr && localPart != nullptr && ownerPart->HasExternalVisionWith(local) &&
               localPart->HasExternalVisionWith(owner);
    }

    // Sorts an order into 0 for no line, 1 for moving, 2 for travel between wells and 3 for
    // attacking, the codes GetTravelLineType turns into colours. The order of the tests matters:
    // an attack on a target in another well is 3 and not 2, because attacks are tested first.
    // Docking and launching give 0 even across wells.
    int MoveToRenderer::GetLegKind(const Entity& unit, int order, const Entity* source, const Entity* destination)
    {
        if (order == Order::NONE || order == Order::DOCK || order == Order::AUTODOCK || order == Order::LAUNCH)
        {
            return 0;
        }
        if (IsAttackOrder(order))
        {
            return 3;
        }
        // Both ends are looked at because an order further down the queue can start in another
        // well. A unit without a hyperspace part cannot get this kind.
        if (unit.GetIHyperspacePtr() != nullptr &&
            ((source != nullptr && IHyperspace::IsTargetInOtherGravityWell(source, unit)) ||
             (destination != nullptr && IHyperspace::IsTargetInOtherGravityWell(destination, unit))))
        {
            return 2;
        }
        return 1;
    }

    void MoveToRenderer::RenderOrderLines(Entity& entity, float alpha) const
    {
        IOrder* orders = entity.GetIOrderPtr();
        if (entity.GetGalaxy() == nullptr || orders == nullptr || !CanSeeOrdersOf(entity))
        {
            return;
        }
        if (orders->GetOrderCount() == 0)
        {
            return;
        }
        // Planning and drawing only read the queue, so it is walked in place:
        // a copy took a heap block per unit and frame.
        const IOrder::SegmentList& queue = orders->GetOrderSegments();

        const Vector3 planeNormal = PlaneNormalOf(entity);
        GalaxyPosition start = RenderPositionOf(entity);
        const IFormationMember* member = entity.GetIFormationMemberPtr();
        // A member without a formation, or one that is not the leader, follows someone else. Its
        // lines are drawn at half strength so that the leader's stand out, unless it is the
        // sub-selected entity.
        const bool isFollower = member != nullptr &&
                                (member->GetFormation() == nullptr || member->GetFormationLeader() != &entity);
        const float strength = isFollower && &entity != m_View.subSelectedEntity ? 0.5f : 1.0f;
        const float drawAlpha = strength * alpha;
        const IMove* move = entity.GetIMovePtr();
        const IRender* render = entity.GetIRenderPtr();
        const float markerRadius = render != nullptr ? render->GetRenderRadius() : 0.0f;

        const size_t orderCount = size_t(orders->GetOrderCount());
        const IOrder::OrderSegment* previous = nullptr;
        size_t i = 0;
        // The step in the loop head also runs on continue, so previous moves on even past orders
        // that draw nothing. It has to be set before the iterator advances, and i stays in step
        // with both.
        for (auto at = queue.begin(); at != queue.end(); previous = &*at, ++at, ++i)
        {
            const IOrder::OrderSegment& order = *at;
            // The first order starts from the entity, and each later one from the target of the
            // order before it, because the unit will be there by then. That target may be null,
            // which is tested below.
            Entity* source = previous == nullptr ? &entity : previous->m_target;
            Entity* destination = order.m_target;
            // An explore order takes its destination from the moves already planned: the target of
            // the last segment replaces the order's own. With no segments yet, the order's target
            // stays.
            if (order.m_order == Order::EXPLORE && move != nullptr && !move->GetMoveSegments().IsEmpty())
            {
                for (const IMove::MoveSegment& leg : move->GetMoveSegments())
                {
                    destination = leg.m_target;
                }
            }
            // Only the first order in the queue can pulse, and only for the entity the player
            // points at or has sub-selected.
            const bool highlighted =
                i == 0 && (&entity == m_View.subSelectedEntity || &entity == m_View.entityUnderCursor);

            if (IsRangelessAbilityOrder(entity, order))
            {
                if (destination != nullptr && render != nullptr && destination->GetIRenderPtr() != nullptr)
                {
                    DrawTravelLine(start, RenderPositionOf(*destination), FAR_LINE, 0.0f, 0.0f,
                                   g_HUDColor.GetTravelLineBaseColor(TravelLineType::Moving, 1.0f),
                                   g_HUDColor.GetTravelLinePulseColor(TravelLineType::Moving, 1.0f), true);
                }
                // Start is not moved here. The next order's line therefore begins at the same
                // place as this one's, as the unit does not travel to use such an ability.
                continue;
            }
            if (source == nullptr || destination == nullptr)
            {
                continue;
            }
            IMove::SegmentList plan;
            orders->BuildOrderMovePlan(destination, source, order, plan, start);
            const int kind = GetLegKind(entity, order.m_order, source, destination);
            TravelLineType::Enum type = TravelLineType::Moving;
            // Kind 0 is tested first because GetTravelLineType reports any code it does not know.
            // An order that ends here leaves start where it was.
            if (kind == 0 || !GetTravelLineType(kind, type))
            {
                continue;
            }
            const Color base = g_HUDColor.GetTravelLineBaseColor(type, drawAlpha);
            const Color pulse = g_HUDColor.GetTravelLinePulseColor(type, drawAlpha);
            const bool isLastOrder = i + 1 == orderCount;
            // The last leg with a destination ends in the marker.
            const IMove::MoveSegment* lastLeg = nullptr;
            for (const IMove::MoveSegment& leg : plan)
            {
                if (HasDestination(leg))
                {
                    lastLeg = &leg;
                }
            }
            for (const IMove::MoveSegment& leg : plan)
            {
                if (!HasDestination(leg))
                {
                    continue;
                }
                const GalaxyPosition end = leg.GetDestinationPosition(true);
                // The marker appears once, at the end of the last leg of the last order. An attack
                // gets none there, since its line already ends at a target the player can see. The
                // addresses are compared because legs of equal content may occur twice in a plan.
                if (kind == 3 || !isLastOrder || &leg != lastLeg)
                {
                    DrawTravelLine(start, end, IsFarLine(start, end) ? FAR_LINE : NEAR_LINE, 0.0f, 0.0f, base, pulse,
                                   highlighted);
                }
                else
                {
                    DrawLineWithMarker(markerRadius, start, 0.0f, end, planeNormal, base, pulse, highlighted, false);
                }
                // Carried from leg to leg and from order to order, so the whole queue forms one
                // chain, and the next plan is built from the place this one ends.
                start = end;
            }
        }
    }

    bool MoveToRenderer::GetTravelLineType(int legKind, TravelLineType::Enum& type)
    {
        // Must know each kind but 0 that GetLegKind returns. A new kind there without a case here
        // is reported and its order draws no line.
        switch (legKind)
        {
        case 1:
            type = TravelLineType::Moving;
            return true;
        case 2:
            type = TravelLineType::Hyperspacing;
            return true;
        case 3:
            type = TravelLineType::Attacking;
            return true;
        default:
            VerifyText(false, u"false");
            return false;
        }
    }

    bool MoveToRenderer::IsFarLine(const GalaxyPosition& a, const GalaxyPosition& b)
    {
        return a.GetVectorToPrecise(b).GetLength() >= FAR_LINE_DISTANCE;
    }

    MoveToRenderer::Pulse MoveToRenderer::GetPulseAt(float seconds)
    {
        // The three values are places along a line, as shares of its length: a and c bound the
        // pulse and b is its brightest point. At 0.5 seconds c is 0.5, b is 0.4 and a is 0.2. At 0
        // all three are held at 0, and at 1 second all have reached 1, so the pulse enters at the
        // start, runs out at the end, and no jump shows when the timer restarts.
        const float c = 1.6f * seconds - 0.3f;
        Pulse pulse;
        pulse.a = Math::Clamp(c - 0.3f, 0.0f, 1.0f);
        pulse.b = Math::Clamp(c - 0.1f, 0.0f, 1.0f);
        pulse.c = Math::Clamp(c, 0.0f, 1.0f);
        return pulse;
    }

    MoveToRenderer::Pulse MoveToRenderer::ReadPulse()
    {
        float t = g_MoveToPulseTimer.GetElapsedTime();
        // One timer serves all lines, so their pulses run in step. The first line that reads it
        // after a full second restarts it, and lines drawn after that in the frame see the new
        // cycle.
        if (t > 1.0f)
        {
            g_MoveToPulseTimer.Start();
            t = 0.0f;
        }
        return GetPulseAt(t);
    }

    void MoveToRenderer::DrawTravelLine(const GalaxyPosition& start, const GalaxyPosition& end, int mode,
                                        float startOffset, float endOffset, const Color& baseColor,
                                        const Color& pulseColor, bool pulse) const
    {
        // Taken from the untouched ends, so both offsets move along the same line toward its
        // middle: the start forward, the end back. The length is measured again afterwards.
        const Vector3 direction = start.GetVectorToPrecise(end).GetNormalized();
        // Order lines have no offsets: adding a zero vector would leave each
        // end as it is, at the cost of a position sum per end.
        GalaxyPosition realStart = startOffset != 0.0f ? start + direction * startOffset : start;
        GalaxyPosition realEnd = endOffset != 0.0f ? end + direction * -endOffset : end;
        realStart.Normalize();
        realEnd.Normalize();
        const float length = realStart.GetVectorToPrecise(realEnd).GetLength();
        // Far lines are drawn in one colour on the screen, so the pulse flag and pulse colour have
        // no effect on them.
        if (mode == FAR_LINE)
        {
            DrawFarLine(realStart, realEnd, baseColor);
            return;
        }
        if (!VerifyText(mode == NEAR_LINE, u"false"))
        {
            return;
        }
        if (!pulse)
        {
            DrawLineSegments(realStart, direction, length, 0.0f, 1.0f, baseColor, baseColor, 1);
            return;
        }
        const Pulse at = ReadPulse();
        // The four pieces cover the line from 0 to 1 without a gap: plain, rising to the pulse
        // colour, falling back, plain. Where two bounds are equal, as all are at the start of a
        // cycle, the piece has no length and DrawLineSegments leaves it out. The plain last piece
        // then is the whole line.
        DrawLineSegments(realStart, direction, length, 0.0f, at.a, baseColor, baseColor, 1);
        DrawLineSegments(realStart, direction, length, at.a, at.b, baseColor, pulseColor, PULSE_RAMP_PIECES);
        DrawLineSegments(realStart, direction, length, at.b, at.c, pulseColor, baseColor, PULSE_RAMP_PIECES);
        DrawLineSegments(realStart, direction, length, at.c, 1.0f, baseColor, baseColor, 1);
    }

    Matrix44 MoveToRenderer::ComputeLineTransform(const GalaxyPosition& position) const
    {
        // Points drawn with this transform are offsets from the position along the world's axes.
        // That is why DrawTacticalGrid turns its vertices into world axes before drawing them.
        GalaxyBasis basis;
        basis.m_Position = position;
        return GalaxyCamera::ComputeCameraRelativeTransform(basis, *m_View.camera) *
               m_View.camera->GetViewProjection();
    }

    Matrix44 MoveToRenderer::ComputeLineTransformFrom(const Vector3& toOrigin) const
    {
        // As ComputeLineTransform: an unturned basis at the origin, relative
        // to the camera, times the camera's view projection. Only the last
        // row of that product depends on the line; the other three are the
        // same for every line while the camera's matrix stays bit for bit
        // the same, so they are kept. The last row sums its terms in the
        // product's own order, with the basis's 1 as the fourth factor.
        const Matrix44& viewProjection = m_View.camera->GetViewProjection();
        LineRows& rows = m_LineRows;
        // The comparison is of raw bytes, so even a tiny change of the camera renews the rows, and
        // lines cannot be drawn with a stale view.
        if (!rows.isValid || std::memcmp(&rows.viewProjection, &viewProjection, sizeof(Matrix44)) != 0)
        {
            rows.viewProjection = viewProjection;
            rows.product = Matrix44(Matrix33::Identity(), Vector3()) * viewProjection;
            rows.isValid = true;
        }
        // A copy, because the last row is written for each line while the kept rows have to stay
        // fit for the next one.
        Matrix44 transform = rows.product;
        const auto& e = viewProjection.m_Elements;
        for (int c = 0; c < 4; ++c)
        {
            transform.m_Elements[3][c] =
                toOrigin.x * e[0][c] + toOrigin.y * e[1][c] + toOrigin.z * e[2][c] + 1.0f * e[3][c];
        }
        return transform;
    }

    template <class Buffer>
    void MoveToRenderer::DrawBuffer(const Buffer& buffer, const Matrix44& transform, const Color& color) const
    {
        // A strip needs two points. An outline that breaks at its first side arrives here with an
        // empty buffer.
        if (buffer.Size() >= 2)
        {
            g_Prim2D.DrawTransformedLines(buffer.GetData(), buffer.Size(), transform, color);
        }
    }

    void MoveToRenderer::DrawLineSegments(const GalaxyPosition& origin, const Vector3& direction, float length,
                                          float from, float to, const Color& colorFrom, const Color& colorTo,
                                          int numSegments) const
    {
        if (!VerifyText(numSegments > 0, u"numSegments > 0"))
        {
            return;
        }
        const float step = (to - from) / float(numSegments);
        // Written as a negation so that an empty piece, a reversed one and a value that is not a
        // number are all turned away. The pulse relies on this for its pieces of no length.
        if (!(step > 0.0f))
        {
            return;
        }
        // Every piece is one strip of its two ends: no point buffer to fill.
        const Vector3 toOrigin = m_View.camera->GetPosition().GetVectorToPrecise(origin);
        const Matrix44 transform = ComputeLineTransformFrom(toOrigin);
        float u = from;
        for (int i = 0; i < numSegments; ++i, u += step)
        {
            Vector3 ends[2] = {direction * (length * u), direction * (length * (u + step))};
            if (ClipToNearPlane(toOrigin, ends[0], ends[1], CLIP_SAMPLES))
            {
                // Each piece has one flat colour, so a ramp is made of steps. With 4 pieces the
                // shares of colorTo are 0, 0.25, 0.5 and 0.75: the full colour is not reached here
                // but by the piece that follows, which starts from it. A call with 1 piece is
                // drawn in colorFrom alone.
                const Color color = Color::Lerp(colorFrom, colorTo, float(i) / float(numSegments));
                g_Prim2D.StartLines();
                g_Prim2D.DrawTransformedLines(ends, 2, transform, color);
                g_Prim2D.StopLines();
            }
        }
    }

    bool MoveToRenderer::ClipSegmentToNearPlane(const GalaxyPosition& origin, Vector3& a, Vector3& b, int samples,
                                                PointBuffer& buffer, bool addFirst) const
    {
        // Every point of a segment lies near its origin: one precise vector
        // from the camera serves them all.
        if (!ClipToNearPlane(m_View.camera->GetPosition().GetVectorToPrecise(origin), a, b, samples))
        {
            return false;
        }
        // A full buffer reports and drops the point: the strip stays drawable.
        if (addFirst)
        {
            buffer.Add(a);
        }
        buffer.Add(b);
        return true;
    }

    bool MoveToRenderer::ClipToNearPlane(const Vector3& toOrigin, Vector3& a, Vector3& b, int samples) const
    {
        // The camera's near-plane test, with its axis read once for all the
        // samples.
        const GalaxyCamera& camera = *m_View.camera;
        const Vector3 axis = camera.GetOrientation().GetRow(2);
        const float nearPlane = camera.GetNearPlane();
        const auto isBeyondNearPlane = [&](const Vector3& fromCamera) {
            return Vector3::Dot(axis, fromCamera) > nearPlane;
        };
        // When both ends are in front, nothing is changed and no samples are taken, which is the
        // common case. Otherwise evenly spaced points are tested, and the first and last in front
        // become the new ends. With 10 samples and everything from the fourth on in front, a moves
        // to 0.4 of the way and b keeps its place, so up to one step of visible line is lost.
        if (!isBeyondNearPlane(toOrigin + a) || !isBeyondNearPlane(toOrigin + b))
        {
            const Vector3 step = (b - a) * (1.0f / float(samples));
            int inFront = 0;
            Vector3 first;
            Vector3 last;
            for (int k = 0; k <= samples; ++k)
            {
                const Vector3 sample = a + step * float(k);
                if (isBeyondNearPlane(toOrigin + sample))
                {
                    (inFront == 0 ? first : last) = sample;
                    ++inFront;
                }
            }
            // A single point in front makes no line, so it counts as hidden. The ends are written
            // only on success; after false they hold what the caller passed.
            if (inFront < 2)
            {
                return false;
            }
            a = first;
            b = last;
        }
        return true;
    }

    void MoveToRenderer::DrawFarLine(const GalaxyPosition& a, const GalaxyPosition& b, const Color& color) const
    {
        const GalaxyCamera& camera = *m_View.camera;
        const GalaxyPosition& eye = camera.GetPosition();
        Point screenA;
        Point screenB;
        const bool projectsA = camera.ProjectToScreen(eye.GetVectorToPrecise(a), screenA, nullptr);
        const bool projectsB = camera.ProjectToScreen(eye.GetVectorToPrecise(b), screenB, nullptr);
        // Far lines need no clipping at the near plane, as they are drawn between two projected
        // points. When only one end projects, the other helper finds a point to draw toward; when
        // neither does, nothing is drawn.
        if (projectsA && projectsB)
        {
            const Vector2 points[2] = {Vector2{float(screenA.x), float(screenA.y)},
                                       Vector2{float(screenB.x), float(screenB.y)}};
            g_Prim2D.StartLines();
            g_Prim2D.DrawLines(points, 2, color);
            g_Prim2D.StopLines();
        }
        else if (projectsA)
        {
            DrawFarLineFromVisibleEnd(a, b, color);
        }
        else if (projectsB)
        {
            DrawFarLineFromVisibleEnd(b, a, color);
        }
    }

    void MoveToRenderer::DrawFarLineFromVisibleEnd(const GalaxyPosition& visible, const GalaxyPosition& other,
                                                   const Color& color) const
    {
        const GalaxyCamera& camera = *m_View.camera;
        const GalaxyPosition& eye = camera.GetPosition();
        Vector3 screenV;
        if (!camera.ProjectToViewport(eye.GetVectorToPrecise(visible), screenV))
        {
            return;
        }
        // A point as far along the line as the visible end is from the
        // camera still projects, so the line leaves the screen toward it.
        const auto pointToward = [&eye](const GalaxyPosition& from, const GalaxyPosition& to) {
            // For a visible end 1000 away from the camera the point lies 900 along the line. The
            // factor below 1 keeps it short of the camera's own distance, so even a line running
            // straight at the camera does not pass it.
            const float distance = eye.GetVectorToPrecise(from).GetLength() * 0.9f;
            GalaxyPosition point = from + from.GetVectorToPrecise(to).GetNormalized() * distance;
            point.Normalize();
            return point;
        };
        Vector3 screenP;
        bool projects = camera.ProjectToViewport(eye.GetVectorToPrecise(pointToward(visible, other)), screenP);
        if (!projects)
        {
            // The second try starts from the hidden end and comes back toward the visible one, by
            // nine tenths of that end's distance from the camera.
            projects = camera.ProjectToViewport(eye.GetVectorToPrecise(pointToward(other, visible)), screenP);
        }
        const GalaxyCamera::Viewport& viewport = camera.GetViewport();
        const bool isInside = screenP.x > 0.0f && screenP.x < float(viewport.width) && screenP.y > 0.0f &&
                              screenP.y < float(viewport.height);
        if (!projects || isInside)
        {
            return;
        }
        const Vector2 points[2] = {Vector2{screenV.x, screenV.y}, Vector2{screenP.x, screenP.y}};
        g_Prim2D.StartLines();
        g_Prim2D.DrawLines(points, 2, color);
        g_Prim2D.StopLines();
    }

    void MoveToRenderer::DrawLineWithMarker(float radius, const GalaxyPosition& start, float startOffset,
                                            const GalaxyPosition& destination, const Vector3& planeNormal,
                                            const Color& baseColor, const Color& pulseColor, bool pulse,
                                            bool circleMarker) const
    {
        const Vector3 back = destination.GetVectorToPrecise(start);
        const Vector3 d = (back - planeNormal * Vector3::Dot(back, planeNormal)).GetNormalized();
        // The line stops where the marker's outline begins. A circle starts a full radius before
        // the centre. A triangle's two rear corners are 120 degrees from its tip, and the cosine
        // of that is -0.5, so its back edge is half a radius behind the centre: with a radius of
        // 40 the line ends 20 short.
        const float t = circleMarker ? 1.0f : 0.5f;
        GalaxyPosition lineEnd = destination + d * (radius * t);
        lineEnd.Normalize();
        // Near or far is judged by the true destination, so the marker's size cannot change the
        // style of a line close to the limit.
        DrawTravelLine(start, lineEnd, IsFarLine(start, destination) ? FAR_LINE : NEAR_LINE, startOffset, 0.0f,
                       baseColor, pulseColor, pulse);
        // The forward given is the direction of travel flattened into the plane, so a triangle
        // points the way the unit goes.
        DrawMarker(planeNormal, radius, destination, d * -1.0f, circleMarker, baseColor);
    }

    void MoveToRenderer::DrawMarker(const Vector3& planeNormal, float radius, const GalaxyPosition& position,
                                    const Vector3& forward, bool circle, const Color& color) const
    {
        GalaxyBasis basis;
        basis.Set(position, forward, planeNormal);
        if (circle)
        {
            DrawCircle(basis, radius, color);
        }
        else
        {
            DrawTriangle(basis, radius, color);
        }
    }

    void MoveToRenderer::DrawCircle(const GalaxyBasis& basis, float radius, const Color& color) const
    {
        DrawPolygon(basis, radius, CIRCLE_POINTS, color);
    }

    void MoveToRenderer::DrawTriangle(const GalaxyBasis& basis, float radius, const Color& color) const
    {
        DrawPolygon(basis, radius, 3, color);
    }

    namespace
    {
        // The cosines and sines of the corner angles of the two outlines
        // drawn, the triangle marker and the circle: every marker and ring
        // of a frame would otherwise compute the same few again. Each table
        // is made on first use, from the same angles as the outline's own.
        struct CornerAngles
        {
            // The count may not exceed CIRCLE_POINTS, the size of both arrays. The triangle fills
            // the first three entries and leaves the others at 0, which are not read.
            CornerAngles(int count, float step)
            {
                for (int k = 0; k < count; ++k)
                {
                    const float angle = float(k) * step;
                    cosine[k] = Math::Cos(angle);
                    sine[k] = Math::Sin(angle);
                }
            }

            // NULL for a count with no table.
            static const CornerAngles* For(int count)
            {
                if (count == 3)
                {
                    static const CornerAngles triangle(3, TRIANGLE_STEP);
                    return &triangle;
                }
                if (count == MoveToRenderer::CIRCLE_POINTS)
                {
                    static const CornerAngles circle(count, TWO_PI / float(count));
                    return &circle;
                }
                return nullptr;
            }

            float cosine[MoveToRenderer::CIRCLE_POINTS] = {};
            float sine[MoveToRenderer::CIRCLE_POINTS] = {};
        };
    }

    void MoveToRenderer::DrawPolygon(const GalaxyBasis& basis, float radius, int pointCount,
                                     const Color& color) const
    {
        // A triangle's outline is at most its four corners: a buffer that
        // small costs nothing to set up, where every marker of a frame
        // would otherwise clear room for 150 points.
        if (pointCount <= 3)
        {
            FixedVector<Vector3, 4> buffer;
            DrawOutline(basis, radius, pointCount, color, buffer);
            return;
        }
        PointBuffer buffer;
        DrawOutline(basis, radius, pointCount, color, buffer);
    }

    template <class Buffer>
    void MoveToRenderer::DrawOutline(const GalaxyBasis& basis, float radius, int pointCount, const Color& color,
                                     Buffer& buffer) const
    {
        const Vector3 right = basis.m_Orientation.GetRow(0);
        const Vector3 forward = basis.m_Orientation.GetRow(2);
        // Used only for outlines without a table. The tables are built from the same two steps, so
        // either way gives the same corners.
        const float step = pointCount == 3 ? TRIANGLE_STEP : TWO_PI / float(pointCount);
        const CornerAngles* angles = CornerAngles::For(pointCount);
        const float* const cosines = angles != nullptr ? angles->cosine : nullptr;
        const float* const sines = angles != nullptr ? angles->sine : nullptr;
        const auto corner = [&](int k) {
            // The remainder brings the last side back to corner 0 itself, so the outline closes
            // exactly and the table is not read past its end. Corner 0 lies along the forward
            // axis, which makes it a triangle's tip.
            const int i = k % pointCount;
            if (cosines != nullptr)
            {
                return (forward * cosines[i] + right * sines[i]) * radius;
            }
            const float angle = float(i) * step;
            return (forward * Math::Cos(angle) + right * Math::Sin(angle)) * radius;
        };
        const Vector3 toOrigin = m_View.camera->GetPosition().GetVectorToPrecise(basis.m_Position);
        const Matrix44 transform = ComputeLineTransformFrom(toOrigin);
        g_Prim2D.StartLines();
        Vector3 next = corner(0);
        for (int k = 0; k < pointCount; ++k)
        {
            // The clip may move the ends it is given: each side starts from
            // its own copy of the shared corner.
            Vector3 a = next;
            next = corner(k + 1);
            Vector3 b = next;
            // In a triangle whose second side is hidden, the first side has put corners 0 and 1 in
            // the buffer. They are drawn and cleared, and the third side then begins a new strip
            // with corners 2 and 0. Without the break the strip would join its parts by a line
            // across the hidden stretch.
            if (!ClipToNearPlane(toOrigin, a, b, CLIP_SAMPLES))
            {
                // The outline breaks where it leaves the view.
                DrawBuffer(buffer, transform, color);
                buffer.Clear();
                continue;
            }
            // A full buffer reports and drops the point: the strip stays drawable.
            if (buffer.IsEmpty())
            {
                buffer.Add(a);
            }
            buffer.Add(b);
        }
        // Draws what has gathered since the last break, which for an outline fully in view is the
        // whole of it.
        DrawBuffer(buffer, transform, color);
        g_Prim2D.StopLines();
    }
}
