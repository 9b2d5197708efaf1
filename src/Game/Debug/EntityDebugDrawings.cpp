/*
 * Draws developer markers and text for entities and for one player, as the debug menu's switches
 * ask. Render methods test their switches and the pointers they need before drawing; the static
 * helpers behind them test no switch. Markers are placed relative to camera 0 and share the one
 * transform held by g_Prim3D. Code that sets its own world transform puts the camera's
 * view-projection back afterwards, because later line batches rely on it. Text blocks are first
 * collected in a StringList, then shown at a fixed screen point or at the entity's screen
 * position.
 */
#include "Game/Debug/EntityDebugDrawings.h"

#include "Engine/Core/Core.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/DeviceSettings.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/String/FixedString.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Debug/GameDebugMenu.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/ICollidable.h"
#include "Game/Entity/Interfaces/IEntryVehicle.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Interaction/Selection.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/AsteroidField.h"
#include "Game/Render/DustClouds.h"
#include "Game/Render/GalaxyDebugDraw.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/PlanetLayers.h"
#include "Game/Window/HUDColor.h"

#include <string>
#include <vector>

namespace Kvar
{
    namespace
    {
        using Switch = GameDebugMenu::Switch;

        // The kind of IChild::FindAncestorOfType that names orbit bodies.
        constexpr int ORBIT_BODY_KIND = ChildAncestorType::OrbitBody;
        // Modulus for entity IDs in GetSphereColor, which keeps the colour index of a non-negative
        // ID within 0 to 137.
        constexpr int SPHERE_COLOR_COUNT = 138;

        // May return null, so each caller tests the result before taking a position or matrix from
        // it.
        const GalaxyViewCamera* Camera0()
        {
            return GalaxyViewCamera::Get(CameraID::Main);
        }

        constexpr float ASTEROID_MARKER_LENGTH = 20.0f;

        // From camera 0 to the entity's render place this frame.
        Vector3 ToEntity(const GalaxyViewCamera& camera, const IRender& render)
        {
            // The basis is chosen with camera 0's visibility record, so a marker follows the place
            // the entity is drawn at. The sphere and box helpers use the ISpatial position
            // instead.
            const GalaxyBasis& basis = render.GetBasisForRender(render.GetVisibility(CameraID::Main));
            return camera.GetPosition().GetVectorToPrecise(basis.m_Position);
        }

        void RenderBlock(const DebugTextRender::StringList& lines, const Point& at, int placement, bool isSplit,
                         char16_t separator)
        {
            DebugTextRender::RenderStrings(lines, at, placement, isSplit, separator);
        }
    }

    void EntityDebugDrawings::DrawAtEntity(const Entity& entity, const DebugTextRender::StringList& lines)
    {
        const IRender* render = entity.GetIRenderPtr();
        // The render pointer is tested before IsOnScreen and before its visibility is read below.
        // An empty list leaves early, so no empty block is drawn.
        if (lines.Size() == 0 || render == nullptr || !GalaxyDebugDraw::IsOnScreen(entity))
        {
            return;
        }
        RenderBlock(lines, render->GetVisibility(CameraID::Main).GetScreenPosition(),
                    DebugTextRender::Placement::TopLeft, false, u' ');
    }

    bool EntityDebugDrawings::IsOn(int which) const
    {
        return m_Menu.IsOn(which);
    }

    // Owned entities share their player's colour. The others are told apart by ID, and an entity
    // keeps the same colour from frame to frame.
    Color EntityDebugDrawings::GetSphereColor(const Entity& entity)
    {
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        // Index -1 means that no player owns the entity; it then falls through to the colour by
        // ID.
        if (owned != nullptr && owned->GetPlayerIndex() != -1)
        {
            return g_HUDColor.GetPlayerColor(owned->GetPlayerIndex(), 0.3f);
        }
        // For example, ID 300 gives 300 % 138 = 24, the same colour as ID 24 or 162.
        return Color::GetNamedColor(entity.GetEntityID() % SPHERE_COLOR_COUNT);
    }

    void EntityDebugDrawings::DrawEntitySphere(const Entity& entity, float radius)
    {
        const GalaxyViewCamera* camera = Camera0();
        const ISpatial* spatial = entity.GetISpatialPtr();
        // All conditions are tested before g_Prim3D is touched, so an early return leaves the
        // shared transform as it was.
        if (camera == nullptr || spatial == nullptr || !g_Prim3D.IsEnabled())
        {
            return;
        }
        const Vector3 at = camera->GetPosition().GetVectorToPrecise(spatial->GetPosition());
        const Matrix33& orientation = spatial->GetOrientation();
        // The diagonal matrix scales the mesh by the radius and the translation moves it to the
        // entity: with radius 50, a mesh point one unit from the centre lands 50 units from it.
        // The rotation goes to DrawMesh separately, and as the scale is uniform it does not
        // distort the sphere.
        g_Prim3D.SetWorldViewProjection(Matrix44(Matrix33(radius, 0.0f, 0.0f, 0.0f, radius, 0.0f, 0.0f, 0.0f, radius),
                                                 at) *
                                        camera->GetViewProjection());
        g_Prim3D.SetMeshColor(GetSphereColor(entity));
        g_Prim3D.DrawMesh(g_Prim3D.GetSphereMesh(), orientation);
        // The axes are given in camera-relative coordinates with their own length. Under the
        // sphere's transform they would be scaled and moved a second time.
        g_Prim3D.SetWorldViewProjection(camera->GetViewProjection());
        g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        g_Prim3D.DrawAxes(at, orientation, Color::GetNamedColor(9), Color::GetNamedColor(50),
                          Color::GetNamedColor(112), 2.0f * radius);
        g_Prim3D.Stop();
    }

    void EntityDebugDrawings::DrawEntityBoundingBox(const Entity& entity, const Color& color)
    {
        const GalaxyViewCamera* camera = Camera0();
        const ISpatial* spatial = entity.GetISpatialPtr();
        const ICollidable* collidable = entity.GetICollidablePtr();
        if (camera == nullptr || spatial == nullptr || collidable == nullptr || !g_Prim3D.IsEnabled())
        {
            return;
        }
        const CollisionBox box = collidable->GetPresentBox();
        // The box centre is an offset from the entity's position, so it is added after that
        // position has been made camera-relative.
        const Vector3 at = camera->GetPosition().GetVectorToPrecise(spatial->GetPosition()) + box.centre;
        // Only the translation goes into the transform here; the box's orientation is passed to
        // DrawMesh.
        g_Prim3D.SetWorldViewProjection(Matrix44(Matrix33(), at) * camera->GetViewProjection());
        g_Prim3D.SetMeshColor(color);
        g_Prim3D.DrawMesh(g_Prim3D.GetBoxMesh(), box.orientation);
        // RenderCollisionBox adds its push line right after this call in camera-relative
        // coordinates, so the box's translation must not remain set.
        g_Prim3D.SetWorldViewProjection(camera->GetViewProjection());
    }

    void EntityDebugDrawings::RenderSpatialSphere(const Entity& entity) const
    {
        if (!IsOn(Switch::ShowSpatialSphere))
        {
            return;
        }
        if (const ISpatial* spatial = entity.GetISpatialPtr())
        {
            DrawEntitySphere(entity, spatial->GetRadius());
        }
    }

    // The box is red when the entity collides with the first selected one and blue otherwise. Blue
    // also covers a missing first entity, the first entity itself, and a first entity without a
    // collidable part.
    void EntityDebugDrawings::RenderCollisionBox(Entity* first, Entity& entity) const
    {
        if (!IsOn(Switch::ShowBoundingBox) || entity.GetICollidablePtr() == nullptr)
        {
            return;
        }
        Vector3 normal;
        Vector3 push;
        // The null and identity tests must come before TestCollision, which takes both entities by
        // reference. It fills normal and push; only push is drawn.
        if (first != nullptr && first != &entity && first->GetICollidablePtr() != nullptr &&
            ICollidable::TestCollision(normal, *first, entity, push))
        {
            DrawEntityBoundingBox(entity, Color(1.0f, 0.0f, 0.0f, 1.0f));
            const GalaxyViewCamera* camera = Camera0();
            const ISpatial* spatial = entity.GetISpatialPtr();
            if (camera == nullptr || spatial == nullptr)
            {
                return;
            }
            const Vector3 from = camera->GetPosition().GetVectorToPrecise(spatial->GetPosition());
            const Color cyan(0.0f, 1.0f, 1.0f, 1.0f);
            g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
            g_Prim3D.AddLine(from, from + push * 100.0f, cyan, cyan);
            g_Prim3D.Stop();
            // Leaving here keeps the blue box below from being drawn over the red one.
            return;
        }
        DrawEntityBoundingBox(entity, Color(0.0f, 0.0f, 1.0f, 1.0f));
    }

    // The three switches are independent, so text, destination and turn can be shown together. The
    // text goes through DrawAtEntity and appears only while the entity is on screen; the other two
    // calls do not pass that test.
    void EntityDebugDrawings::RenderShipPhysics(const Entity& entity) const
    {
        const IShipPhysics* physics = entity.GetIShipPhysicsPtr();
        if (physics == nullptr)
        {
            return;
        }
        if (IsOn(Switch::ShowPhysicsVelocity))
        {
            DebugTextRender::StringList lines;
            physics->RenderDebugText(lines);
            DrawAtEntity(entity, lines);
        }
        if (IsOn(Switch::ShowPhysicsDestination))
        {
            physics->RenderDebugDestination();
        }
        if (IsOn(Switch::ShowPhysicsOther))
        {
            physics->RenderDebugTurn();
        }
    }

    // The text stands in the top left corner of the screen, not at the entity, so it is shown even
    // when the entity is out of view.
    void EntityDebugDrawings::RenderWeaponState(const Entity& entity) const
    {
        const IWeaponOwner* owner = entity.GetIWeaponOwnerPtr();
        if (!IsOn(Switch::ShowWeaponState) || owner == nullptr)
        {
            return;
        }
        DebugTextRender::StringList lines;
        owner->GetDebugText(lines, float(g_TimeSystem.GetGameSeconds()));
        RenderBlock(lines, Point(5, 5), DebugTextRender::Placement::TopLeft, false, u' ');
    }

    // Marks each asteroid of the planet's field with three short red axes. All the markers go into
    // one line batch, so Start and Stop stay outside the loop.
    void EntityDebugDrawings::RenderPlanetAsteroids(const Entity& entity) const
    {
        if (!IsOn(Switch::ShowAsteroids) || entity.GetIPlanetPtr() == nullptr)
        {
            return;
        }
        const PlanetLayers* layers = entity.GetIPlanetPtr()->GetLayers();
        const GalaxyViewCamera* camera = Camera0();
        const IRender* render = entity.GetIRenderPtr();
        // An empty field leaves here, before a batch is opened.
        if (layers == nullptr || layers->asteroidField.IsEmpty() || camera == nullptr || render == nullptr)
        {
            return;
        }
        const Vector3 toPlanet = ToEntity(*camera, *render);
        const Color red(1.0f, 0.0f, 0.0f, 1.0f);
        const AsteroidField& field = layers->asteroidField;
        // No transform is set here: the markers are camera-relative and need the camera's
        // view-projection to be in place already.
        g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        for (int i = 0; i < field.Size(); ++i)
        {
            const Asteroid& asteroid = field[i];
            // Asteroid coordinates are offsets from the planet. With the planet at (0, 0, 5000)
            // from the camera, an asteroid at (100, 0, 0) is marked at (100, 0, 5000).
            g_Prim3D.DrawAxes(toPlanet + Vector3(asteroid.x, asteroid.y, asteroid.z), Matrix33::Identity(), red, red,
                              red, ASTEROID_MARKER_LENGTH);
        }
        g_Prim3D.Stop();
    }

    void EntityDebugDrawings::RenderPlanetDustCloud(const Entity& entity) const
    {
        const IPlanet* planet = entity.GetIPlanetPtr();
        // An entity that is not a planet gives null layers here, so the single layers test below
        // covers both cases.
        const PlanetLayers* layers = planet != nullptr ? planet->GetLayers() : nullptr;
        const GalaxyViewCamera* camera = Camera0();
        const IRender* render = entity.GetIRenderPtr();
        if (!IsOn(Switch::ShowDustClouds) || layers == nullptr || camera == nullptr || render == nullptr)
        {
            return;
        }
        DustClouds::DebugRenderCloud(layers->dustCloud, ToEntity(*camera, *render));
    }

    // Mesh points are stored in the mesh's own space, so unlike the asteroid markers they need the
    // entity's transform set while they are drawn.
    void EntityDebugDrawings::RenderMeshPoints(const Entity& entity) const
    {
        const GalaxyViewCamera* camera = Camera0();
        const IMesh* mesh = entity.GetIMeshPtr();
        const IRender* render = entity.GetIRenderPtr();
        // The IMesh part can exist while its mesh is null, so both are tested before DrawPoints is
        // reached.
        if (!IsOn(Switch::ShowMeshPoints) || camera == nullptr || mesh == nullptr || render == nullptr ||
            mesh->GetMesh() == nullptr)
        {
            return;
        }
        const GalaxyBasis& basis = render->GetBasisForRender(render->GetVisibility(CameraID::Main));
        g_Prim3D.SetWorldViewProjection(camera->ComputeCameraRelativeTransform(basis) * camera->GetViewProjection());
        g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        mesh->GetMesh()->DrawPoints(1.0f);
        g_Prim3D.Stop();
        // Restored only after Stop, so the whole batch is drawn with the entity's transform and
        // later drawings get the camera's again.
        g_Prim3D.SetWorldViewProjection(camera->GetViewProjection());
    }

    // Lists the build requests of the entity's own builder or, for a factory, those of the orbit
    // body it belongs to.
    void EntityDebugDrawings::RenderShipBuilderInfo(const Entity& entity) const
    {
        if (!IsOn(Switch::ShowIShipBuilderInfo))
        {
            return;
        }
        const IShipBuilder* builder = entity.GetIShipBuilderPtr();
        // The entity's own builder comes first. The ancestor is looked up only for an entity that
        // has a factory part but no builder, and a missing parent or orbit body leaves builder
        // null.
        if (builder == nullptr && entity.GetIShipBuilderFactoryPtr() != nullptr)
        {
            const IChild* child = entity.GetIChildPtr();
            const Entity* well = child != nullptr ? child->FindAncestorOfType(ORBIT_BODY_KIND, true) : nullptr;
            builder = well != nullptr ? well->GetIShipBuilderPtr() : nullptr;
        }
        if (builder == nullptr)
        {
            return;
        }
        std::vector<std::u16string> requests;
        builder->PrintRequestDebugText(requests);
        DebugTextRender::StringList lines;
        for (const std::u16string& request : requests)
        {
            // The request is passed as an argument and not as the format, so a percent sign inside
            // it is not read as a format code.
            DebugTextRender::PrintWithColors(lines, u"%s", request.c_str());
        }
        RenderBlock(lines, Point(5, 5), DebugTextRender::Placement::TopLeft, false, u' ');
    }

    // Goes from the sub-selected entity to its planet, then to the vehicles on their way there.
    // Any child of the planet can therefore be sub-selected to see them.
    void EntityDebugDrawings::RenderEntryVehiclePositions(const Selection& selection) const
    {
        const GalaxyViewCamera* camera = Camera0();
        const Entity* sub = selection.GetSubSelectedEntity();
        if (!IsOn(Switch::ShowEntryVehiclePositions) || camera == nullptr || sub == nullptr ||
            sub->GetIChildPtr() == nullptr)
        {
            return;
        }
        const Entity* planet = sub->GetIChildPtr()->GetPlanet();
        const IPlanet* part = planet != nullptr ? planet->GetIPlanetPtr() : nullptr;
        if (part == nullptr)
        {
            return;
        }
        for (const Entity* vehicle : part->GetIncomingEntryVehicles())
        {
            // The list may hold null entries or entities without the entry vehicle part; these are
            // skipped and the rest are still drawn.
            if (const IEntryVehicle* entry = vehicle != nullptr ? vehicle->GetIEntryVehiclePtr() : nullptr)
            {
                entry->RenderDebug(camera->GetPosition());
            }
        }
    }

    // Shows the distance between the first two entities in the selection's order. Further entities
    // are ignored.
    void EntityDebugDrawings::RenderSelectionDistance(const Selection& selection) const
    {
        const EntityList& selected = selection.GetSelectedEntities();
        // Two entities are needed for a distance, and this test also makes the iterator steps
        // below valid.
        if (!IsOn(Switch::ShowDistances) || selected.Size() < 2)
        {
            return;
        }
        auto it = selected.begin();
        const Entity* first = *it;
        ++it;
        const Entity* second = *it;
        if (first == nullptr || second == nullptr)
        {
            return;
        }
        FixedString<256> firstName;
        FixedString<256> secondName;
        first->GetDebugName(firstName);
        second->GetDebugName(secondName);
        FixedString<256> text;
        // The distance is printed without decimals, so 1234.6 appears as 1235.
        String::Format(text, u"%s -> %s = %.f", firstName.Get(), secondName.Get(),
                       double(GetEntityDistance(*first, *second, true)));
        DebugTextRender::DrawScreenMessage(text.Get(), Color::GetNamedColor(112));
    }

    // Each switch is tested separately, so several displays can be on in one frame. Four of them
    // are drawn by the player's own AI parts; economy and diplomacy collect lines that are placed
    // here.
    void EntityDebugDrawings::RenderPlayerAIInfo(const IPlayer& player) const
    {
        if (IsOn(Switch::ShowMissionQueue))
        {
            player.GetMissionManagement().RenderDebug();
        }
        if (IsOn(Switch::ShowSpending))
        {
            player.GetBuildAI().RenderSpendingDebug();
        }
        if (IsOn(Switch::ShowBuildLists))
        {
            player.GetBuildAI().RenderDebug();
        }
        if (IsOn(Switch::ShowCombatState))
        {
            // The qualified name calls the PlayerAI version directly, even if a derived class
            // overrides RenderDebug.
            player.PlayerAI::RenderDebug();
        }
        if (IsOn(Switch::ShowEconomy))
        {
            DebugTextRender::StringList lines;
            GetEconomyLines(lines, player);
            // The block starts a third of the way in from the left and top, so its place follows
            // the window size: 1920 x 1080 gives (640, 360).
            RenderBlock(lines, Point(g_Core.GetClientWidth() / 3, g_Core.GetClientHeight() / 3),
                        DebugTextRender::Placement::TopLeft, false, u' ');
        }
        if (IsOn(Switch::ShowDiplomacyAI))
        {
            DebugTextRender::StringList lines;
            player.GetDiplomacyAI().RenderDebugText(lines);
            RenderBlock(lines, Point(5, 5), DebugTextRender::Placement::TopLeft, false, u' ');
        }
    }

    void EntityDebugDrawings::GetEconomyLines(DebugTextRender::StringList& lines, const IPlayer& player)
    {
        // The loop runs over the whole enum, so a resource added to it gets its own line without a
        // change here.
        for (int resource = 0; resource < Resource::EnumSize; ++resource)
        {
            DebugTextRender::PrintWithColors(lines, u"%s: %.1f", Resource::ToName(resource),
                                             double(player.GetResourceAmount(Resource::Enum(resource))));
        }
        DebugTextRender::PrintWithColors(lines, u"Value: %.1f Combined: %.1f", double(player.GetIncomeValue()),
                                         double(PlayerEconomyRates::GetCombinedIncomeValue(player)));
    }

    // Only formats text and needs no device, so it works on any filled settings structure.
    void EntityDebugDrawings::GetDeviceSetupLines(DebugTextRender::StringList& lines, const DeviceSettings& settings)
    {
        DebugTextRender::PrintWithColors(lines, u"Adapter Ordinal: %d", settings.adapterOrdinal);
        DebugTextRender::PrintWithColors(lines, u"Adapter Format: %s", D3D9::FormatToText(settings.adapterFormat));
        DebugTextRender::PrintWithColors(lines, u"BackBuffer Format: %s",
                                         D3D9::FormatToText(settings.backBufferFormat));
        DebugTextRender::PrintWithColors(lines, u"DepthStencil Format: %s",
                                         D3D9::FormatToText(settings.autoDepthStencilFormat));
        DebugTextRender::PrintWithColors(lines, u"RefreshRate: %d Hz", settings.fullScreenRefreshRate);
        DebugTextRender::PrintWithColors(lines, u"Resolution: %d x %d", settings.backBufferWidth,
                                         settings.backBufferHeight);
        const char16_t* type = u"";
        switch (settings.deviceType)
        {
        case DeviceType::HAL:
            type = u"HAL";
            break;
        case DeviceType::REF:
            type = u"REF";
            break;
        case DeviceType::SW:
            type = u"SW";
            break;
        default:
            // The report does not end the function: type keeps its empty string and the remaining
            // lines are still added.
            VerifyText(false, u"false");
            break;
        }
        DebugTextRender::PrintWithColors(lines, u"DevType: %s", type);
        // The device settings carry no vertex-processing kind.
        DebugTextRender::PrintWithColors(lines, u"VertexProcessing: %s", u"");
        DebugTextRender::PrintWithColors(lines, u"MultiSampleType: %s",
                                         D3D9::MultiSampleTypeToText(settings.multiSampleType));
    }

    void EntityDebugDrawings::RenderDeviceSetup(const DeviceSettings* settings) const
    {
        if (!IsOn(Switch::ShowDirect3DSetup) || settings == nullptr)
        {
            return;
        }
        DebugTextRender::StringList lines;
        GetDeviceSetupLines(lines, *settings);
        // The lines have the form "label: value", which is why this block is split and given the
        // colon as its separator.
        RenderBlock(lines, Point(0, 0), DebugTextRender::Placement::TopRight, true, u':');
    }
}
