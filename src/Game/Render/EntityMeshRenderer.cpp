/*
 * Draws the meshes that one camera sees, sorted by kind so that each kind shares one pipeline
 * effect. UpdateCaches files the visible entities into lists, Render walks the lists in a fixed
 * order, and EmptyCaches has to run before the next UpdateCaches. The mesh passes share a pattern:
 * begin the effect, set the common parameters, then for each entity set its own, commit them and
 * draw. World matrices and light positions are both relative to the camera and have to stay in
 * that same space. The ring texture is held from StartUp to ShutDown.
 */
#include "Game/Render/EntityMeshRenderer.h"

#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/Billboard.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshData.h"
#include "Engine/Render/Mesh/MeshRecords.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/Texture/Noise3DTexture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Render/TextureQuad.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/Brush.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildEffectHolder.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/IHyperspace.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/IRenderDefinition.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStar.h"
#include "Game/Entity/Interfaces/IStarDefinition.h"
#include "Game/Entity/Support/BuffActionEffects.h"
#include "Game/Entity/Support/BuffEffectAttachInfo.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDIcon.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerDataDef.h"
#include "Game/Render/AsteroidField.h"
#include "Game/Render/CoronaSystem.h"
#include "Game/Render/GalaxyCamera.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Render/PlanetElevatorSet.h"
#include "Game/Render/PostProcess.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Render/VisibilitySystem.h"
#include "Game/Window/HUDColor.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Indexed by the same number as m_Caches, so the order has to match the Cache enum. An
        // enumerator added without a text here would hand VerifyText a null pointer.
        constexpr const char16_t* EMPTY_TEXTS[EntityMeshRenderer::CacheCount] = {
            u"m_CachedAsteroids.Size() == 0",         u"m_CachedShips.Size() == 0",
            u"m_CachedStructuresBuilding.Size() == 0", u"m_CachedShipsBuilding.Size() == 0",
            u"m_CachedShipsPhasedOut.Size() == 0",     u"m_CachedPlanets.Size() == 0",
            u"m_CachedColonizedPlanets.Size() == 0",   u"m_CachedStars.Size() == 0",
            u"m_CachedShieldEntities.Size() == 0",     u"m_CachedNearPlanets.Size() == 0"};

        // An entity without an orbit body has no explored state and counts as explored, so this
        // test can hide only entities that have one.
        bool IsExplored(const Entity& entity)
        {
            const IOrbitBody* body = entity.GetIOrbitBodyPtr();
            return body == nullptr || body->IsExploredByLocalPlayer();
        }

        // Every listed entity is asked: the owner's copy of the switches.
        template <BuffEntityBoolModifierType::Enum TYPE>
        bool IsBuffOn(const Entity& entity)
        {
            return IBuffContainer::IsViewSwitchOn<TYPE>(entity);
        }

        constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
        constexpr Color NO_COLOR{0.0f, 0.0f, 0.0f, 0.0f};

        // Alpha is scaled along with the colour: half of (1, 0.5, 0, 1) is (0.5, 0.25, 0, 0.5).
        Color Scaled(const Color& color, float scalar)
        {
            return Color(color.r * scalar, color.g * scalar, color.b * scalar, color.a * scalar);
        }

        // The result can be null, and the passes test for that before they use it.
        PipelineEffect* Effect(int id) { return g_PipelineEffectSystem.GetPipelineEffectPtr(id); }

        // Picks one of a pass's two effects. Whatever its name suggests, the flag selects the
        // bloom variant here and leaves nothing out.
        PipelineEffect* Effect(bool meshOnly, int normal, int bloom) { return Effect(meshOnly ? bloom : normal); }

        // A pass's effect, begun; NULL when the effect is missing or the pass
        // has nothing to draw.
        PipelineEffect* BeginPass(bool meshOnly, int normal, int bloom, const std::vector<const Entity*>& drawn)
        {
            // Both tests come before Begin, so a null result leaves no effect open and the caller
            // can simply return. A non-null result has to be closed with EndEffect, so nothing
            // between the two may return early.
            PipelineEffect* effect = Effect(meshOnly, normal, bloom);
            if (effect == nullptr || drawn.empty())
            {
                return nullptr;
            }
            effect->Begin();
            return effect;
        }

        // The end asserts the effect was begun; the flag is cleared all the same.
        void EndEffect(PipelineEffect& effect)
        {
            VerifyText(effect.IsStarted(), u"m_IsStarted");
            effect.End();
        }

        // Null for anything that is not a planet, which lets the lighting code ask it about ships
        // and asteroids too and fall back to neutral values.
        const IPlanetDefinition* PlanetDefinition(const Entity& entity)
        {
            const IPlanet* planet = entity.GetIPlanetPtr();
            return planet != nullptr ? planet->GetPlanetDef() : nullptr;
        }

        // Zero without a mesh part, so a billboard sized from it shrinks to nothing.
        float MeshRadius(const Entity& entity)
        {
            const IMesh* mesh = entity.GetIMeshPtr();
            return mesh != nullptr ? mesh->GetMeshRadius() : 0.0f;
        }

        Texture* NoiseTexture() { return g_TextureSystem.GetTurbulenceTexture(); }

        float GameTime() { return float(g_TimeSystem.GetGameSeconds()); }
    }

    // A shield mesh is expected to bring no textures of its own; RenderShields supplies just the
    // environment cube map and a glow colour. The check reports a mesh that breaks this but still
    // returns it, and a null mesh passes the check and is returned as null.
    Mesh* EntityMeshRenderer::LoadShieldMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key)
    {
        Mesh* mesh = DataMesh::Get(name, SHIELD_MESH_OPTIONS, sourceFile, key);
        VerifyText(mesh == nullptr || !mesh->GetData().HasAnyTexture(), u"!mesh->GetData().HasAnyTextures()");
        return mesh;
    }

    // The loaders from here on differ only in the option set they pass, so the choice of loader
    // decides how the mesh is loaded. Unlike LoadShieldMesh they do not check the result.
    Mesh* EntityMeshRenderer::LoadPlainMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key)
    {
        return DataMesh::Get(name, PLAIN_MESH_OPTIONS, sourceFile, key);
    }

    Mesh* EntityMeshRenderer::LoadStarMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key)
    {
        return DataMesh::Get(name, STAR_MESH_OPTIONS, sourceFile, key);
    }

    Mesh* EntityMeshRenderer::LoadUnitMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key)
    {
        return DataMesh::Get(name, UNIT_MESH_OPTIONS, sourceFile, key);
    }

    Mesh* EntityMeshRenderer::LoadSpaceMineMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key)
    {
        return DataMesh::Get(name, SPACE_MINE_MESH_OPTIONS, sourceFile, key);
    }

    Mesh* EntityMeshRenderer::LoadAsteroidMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key)
    {
        return DataMesh::Get(name, ASTEROID_MESH_OPTIONS, sourceFile, key);
    }

    Mesh* EntityMeshRenderer::LoadElevatorStationMesh(const char16_t* name, const char16_t* sourceFile,
                                                      const char16_t* key)
    {
        return DataMesh::Get(name, ELEVATOR_STATION_MESH_OPTIONS, sourceFile, key);
    }

    // The camera is borrowed and used without a null test, so it has to outlive the renderer. The
    // id selects whose visibility records the passes read, and must belong to that same camera.
    EntityMeshRenderer::EntityMeshRenderer(int cameraID, GalaxyCamera* camera)
        : m_CameraID(CameraID::Enum(cameraID)), m_pCamera(camera)
    {
    }

    // Only checks that the work is over: EmptyCaches and ShutDown have to run first. A list still
    // filled or a ring texture still held is reported, and the texture is not released here.
    EntityMeshRenderer::~EntityMeshRenderer()
    {
        for (int i = 0; i < CacheCount; ++i)
        {
            VerifyText(m_Caches[i].empty(), EMPTY_TEXTS[i]);
        }
        VerifyText(m_ringTexture == nullptr, u"m_ringTexture == NULL");
    }

    void EntityMeshRenderer::StartUp()
    {
        VerifyText(m_ringTexture == nullptr, u"m_ringTexture == NULL");
        FileTexture::LoadParams params;
        params.isPreload = true;
        params.qualitySettingId = -1;
        params.fixedQuality = 3;
        FileTexture* texture = g_TextureSystem.GetFileTexture(RING_TEXTURE_NAME, params);
        // True when StartUp runs again without a ShutDown between and a different texture comes
        // back. The new texture is fetched before the old one is let go, and nothing is released
        // when both are the same object.
        if (m_ringTexture != nullptr && m_ringTexture != texture)
        {
            g_TextureSystem.ReleaseTexture(m_ringTexture);
        }
        m_ringTexture = texture;
    }

    void EntityMeshRenderer::ShutDown()
    {
        if (m_ringTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_ringTexture);
            // Cleared so that a second call does nothing and the destructor's check holds.
            m_ringTexture = nullptr;
        }
    }

    // Decides whether a unit is drawn with the phased-out effect. A locked hyperspace state
    // settles it first, then a phase-out switch that no cancel switch overrides, and last an
    // illusion ship seen by a player friendly to its owner. For other players an illusion is
    // sorted like an ordinary ship, so a change here can give it away.
    bool EntityMeshRenderer::IsDrawnPhasedOut(const Entity& entity, const Galaxy* galaxy, int localPlayerIndex)
    {
        if (!IHyperspace::IsOutsideLockedHyperspaceState(&entity))
        {
            return true;
        }
        // Every listed unit asks: the switches are read from the entity's
        // own copy (all off without a buff container).
        if (IsBuffOn<BuffEntityBoolModifierType::PhaseOut>(entity) &&
            !IsBuffOn<BuffEntityBoolModifierType::CancelPhaseOut>(entity))
        {
            return true;
        }
        // The index is held to 0 to 9 before it reaches GetPlayer, so -1 or 10 gives false for an
        // illusion instead of a lookup.
        if (!IsBuffOn<BuffEntityBoolModifierType::IsIllusionShip>(entity) || galaxy == nullptr ||
            localPlayerIndex < 0 || localPlayerIndex > 9)
        {
            return false;
        }
        const Entity* local = galaxy->GetPlayer(localPlayerIndex);
        const IPlayer* player = local != nullptr ? local->GetIPlayerPtr() : nullptr;
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        // A unit without an owner part is asked about as player -1.
        return player != nullptr && player->IsFriendlyPlayer(owned != nullptr ? owned->GetPlayerIndex() : -1);
    }

    // Files one entity under the lists its mesh category calls for. An entity of category 2 lands
    // in exactly one of ShipsPhasedOut, StructuresBuilding and Ships, and also in ShipsBuilding
    // while it holds a build request, so two passes may work from it. Category 0 is listed
    // nowhere, and a number outside 0 to 4 is reported and dropped.
    void EntityMeshRenderer::AddByCategory(Entity& entity, int category, int localPlayerIndex)
    {
        switch (category)
        {
        case 0:
            return;
        case 1:
            if (IsExplored(entity))
            {
                m_Caches[Asteroids].push_back(&entity);
            }
            return;
        case 2:
        {
            const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
            // Phasing out is tested before construction, so a unit at 0.5 that is also phased out
            // goes to the phased-out pass alone.
            if (IsDrawnPhasedOut(entity, entity.GetGalaxy(), localPlayerIndex))
            {
                m_Caches[ShipsPhasedOut].push_back(&entity);
            }
            else if (build != nullptr && build->GetConstructionPerc() < 1.0f)
            {
                m_Caches[StructuresBuilding].push_back(&entity);
            }
            else
            {
                // Finished, or a percentage that is not a number.
                m_Caches[Ships].push_back(&entity);
            }
            // This extra listing is for what the entity is building, not for the entity itself, so
            // it is independent of the choice made above.
            const IBuildEffectHolder* holder = entity.GetIBuildEffectHolderPtr();
            if (holder != nullptr && holder->GetCurrentRequest() != nullptr)
            {
                m_Caches[ShipsBuilding].push_back(&entity);
            }
            return;
        }
        case 3:
        {
            const ISpatial* spatial = entity.GetISpatialPtr();
            const IMesh* mesh = entity.GetIMeshPtr();
            if (spatial == nullptr || mesh == nullptr || !IsExplored(entity))
            {
                return;
            }
            // A planet whose bounding sphere holds the camera is the near planets' to draw.
            const float distance = m_pCamera->GetPosition().GetVectorTo(spatial->GetPosition()).GetLength();
            // Strictly greater: with a mesh radius of 500, a planet at distance 501 is listed, and
            // one at 500 or less is not.
            if (distance > mesh->GetMeshRadius())
            {
                m_Caches[Planets].push_back(&entity);
            }
            return;
        }
        case 4:
            // Stars are listed without the explored test that asteroids and planets have to pass.
            m_Caches[Stars].push_back(&entity);
            return;
        default:
            VerifyText(false, u"false");
            return;
        }
    }

    void EntityMeshRenderer::UpdateCaches(const VisibilitySystem& visibility, int localPlayerIndex)
    {
        UpdateCaches(visibility.GetMeshList(), visibility.GetNearPlanets(), localPlayerIndex);
    }

    // Sorts the entities to draw into the lists the passes read. It appends without clearing, so
    // each list has to be empty on entry; one that is not gets reported, and its old entries would
    // be drawn again beside the new ones. Entries of meshList must not be null. The camera must
    // already stand where the frame will be drawn from, because planets are sorted by their
    // distance to it.
    void EntityMeshRenderer::UpdateCaches(const std::vector<Entity*>& meshList, const std::vector<Entity*>& nearPlanets,
                                          int localPlayerIndex)
    {
        for (int i = 0; i < CacheCount; ++i)
        {
            VerifyText(m_Caches[i].empty(), EMPTY_TEXTS[i]);
        }
        const GalaxyViewDebugOptions& debugOptions = GalaxyViewDebugOptions::Get();
        // The listed entities lie scattered over the heap: each is loaded a
        // few places ahead while the ones before it are sorted, and its mesh
        // part (a line of its own, read first) once the entity's line is in
        // (hints only).
        constexpr size_t AHEAD = 8;
        for (size_t i = 0; i < meshList.size(); ++i)
        {
            // At i = 20 this asks for entity 36, while the hint after it reads entity 28, asked
            // for at i = 12, to find its mesh part. Reading that pointer touches the entity
            // itself, which is why entities are fetched twice as far ahead as mesh parts.
            if (i + 2 * AHEAD < meshList.size())
            {
                __builtin_prefetch(meshList[i + 2 * AHEAD]);
            }
            if (i + AHEAD < meshList.size())
            {
                // A null mesh part is acceptable here, because a prefetch does not fault on a bad
                // address.
                __builtin_prefetch(meshList[i + AHEAD]->GetIMeshPtr());
            }
            Entity* entity = meshList[i];
            IMesh* mesh = entity->GetIMeshPtr();
            if (mesh == nullptr)
            {
                continue;
            }
            if (mesh->GetMesh() == nullptr)
            {
                // A planet without a mesh keeps its stand-in effect going.
                mesh->RenderWithoutMesh(m_CameraID);
                continue;
            }
            // Planets with a mesh are listed whoever owns them and wherever the camera is;
            // RenderColonizeEffects later drops those without an owner.
            if (entity->GetIPlanetPtr() != nullptr)
            {
                m_Caches[ColonizedPlanets].push_back(entity);
            }
            AddByCategory(*entity, mesh->GetMeshCategory(), localPlayerIndex);
            const IShield* shield = entity->GetIShieldPtr();
            // The debug switch admits an entity even without a shield or a shield mesh, so
            // RenderShields has to test for both again.
            if ((shield != nullptr && shield->GetShieldMesh() != nullptr &&
                 IsBuffOn<BuffEntityBoolModifierType::HasShieldMeshEffect>(*entity)) ||
                debugOptions.IsEntityShieldShown(*entity))
            {
                m_Caches[ShieldEntities].push_back(entity);
            }
        }
        // Near planets are added without a mesh test or an explored test; RenderPlanetRings makes
        // the explored test when it draws.
        for (Entity* entity : nearPlanets)
        {
            m_Caches[NearPlanets].push_back(entity);
        }
    }

    // Has to run after the frame is drawn and before the next UpdateCaches or the destructor. The
    // lists hold raw pointers, so they must also be emptied before a listed entity is destroyed.
    // Clearing a vector keeps its storage, so later frames can refill it without allocating until
    // a list outgrows its earlier size.
    void EntityMeshRenderer::EmptyCaches()
    {
        for (std::vector<const Entity*>& cache : m_Caches)
        {
            cache.clear();
        }
    }

    // Gives the point an entity is lit from: the default position without a source, otherwise the
    // source's own place. For a planet the light is lifted along the source's up axis in
    // proportion to the distance, so planets level with the source see it raised by the same angle
    // whether near or far. If the tangent were 0.1, a planet 5000 away would get a lift of 500.
    GalaxyPosition EntityMeshRenderer::ComputeLightPosition(const Entity* source, const Entity* entity,
                                                            const GalaxyPosition& position) const
    {
        GalaxyPosition light = m_DefaultLightPosition;
        const ISpatial* spatial = source != nullptr ? source->GetISpatialPtr() : nullptr;
        if (spatial == nullptr)
        {
            return light;
        }
        light = spatial->GetPosition();
        if (entity != nullptr && entity->GetIPlanetPtr() != nullptr)
        {
            // Worked out on the first call and reused by all later ones.
            static const float s_LiftPerDistance = std::tan(PLANET_LIGHT_ANGLE);
            const float lift = light.GetVectorTo(position).GetLength() * s_LiftPerDistance;
            const IRender* render = source->GetIRenderPtr();
            const Matrix33& orientation =
                render != nullptr ? render->GetRenderBasis().m_Orientation : spatial->GetOrientation();
            light += orientation.GetRow(1) * lift;
            light.Normalize();
        }
        return light;
    }

    // Sets the light, ambient and environment parameters but does not commit them. That is left to
    // the caller, which has more to set first, such as the transform.
    void EntityMeshRenderer::SetLighting(PipelineEffect& effect, const Entity* source, const Entity* entity,
                                         const GalaxyPosition& position, bool renderAsVolcanic) const
    {
        // The light is given relative to the camera because g_World is too, by way of
        // ComputeCameraRelativeTransform. Changing one without the other would shade meshes from
        // the wrong direction.
        const Vector3 light = m_pCamera->GetPosition().GetVectorToPrecise(ComputeLightPosition(source, entity, position));
        const float lightPosition[3] = {light.x, light.y, light.z};
        effect.SetFloatArray(PipelineEffectParam::g_Light0_Position, lightPosition, 3);

        float diffuseScalar = 1.0f;
        float ambientScalar = 1.0f;
        const IPlanetDefinition* definition = entity != nullptr ? PlanetDefinition(*entity) : nullptr;
        if (definition != nullptr)
        {
            // Index 0 (and none) keep the scalars at 1.
            const int index = g_SkyboxRenderer.GetPropertiesIndex();
            // With three entries, sky indices 1 and 2 use their own scalars, and an index of 3
            // keeps the scalars at 1 instead of reading past the end.
            if (index > 0 && index < definition->skyboxScalars.Size())
            {
                diffuseScalar = definition->skyboxScalars[index].diffuseScalar;
                ambientScalar = definition->skyboxScalars[index].ambientScalar;
            }
        }
        // The scalars found above have no effect in this branch. The specular colour and the cube
        // map still come from the sky, as they are set after it.
        if (renderAsVolcanic)
        {
            // A volcanic planet glows by itself: full light whatever the sky.
            effect.SetColor(PipelineEffectParam::g_Light0_DiffuseLite, WHITE);
            effect.SetColor(PipelineEffectParam::g_Light0_DiffuseDark, WHITE);
            effect.SetColor(PipelineEffectParam::g_Light_AmbientLite, WHITE);
            effect.SetColor(PipelineEffectParam::g_Light_AmbientDark, WHITE);
        }
        else
        {
            effect.SetColor(PipelineEffectParam::g_Light0_DiffuseLite,
                            Scaled(g_SkyboxRenderer.GetDiffuseLiteColor(), diffuseScalar));
            effect.SetColor(PipelineEffectParam::g_Light0_DiffuseDark,
                            Scaled(g_SkyboxRenderer.GetDiffuseDarkColor(), diffuseScalar));
            effect.SetColor(PipelineEffectParam::g_Light_AmbientLite,
                            Scaled(g_SkyboxRenderer.GetAmbientLiteColor(), ambientScalar));
            effect.SetColor(PipelineEffectParam::g_Light_AmbientDark,
                            Scaled(g_SkyboxRenderer.GetAmbientDarkColor(), ambientScalar));
        }
        effect.SetColor(PipelineEffectParam::g_Light0_Specular, g_SkyboxRenderer.GetSpecularColor());
        effect.SetTexture(PipelineEffectParam::g_TextureEnvironmentCube, g_SkyboxRenderer.GetCubeMap());
    }

    // Gathers what SetLighting needs, with a fallback for each missing part. Without a render part
    // there is no light source, which leads to the default light position, and the entity's
    // position is then read from its spatial part. Only a planet can have a definition here, so
    // only a planet can be volcanic.
    void EntityMeshRenderer::SetEntityLighting(PipelineEffect& effect, const Entity& entity) const
    {
        const IRender* render = entity.GetIRenderPtr();
        const Entity* source = render != nullptr ? render->GetLightSource() : nullptr;
        const GalaxyPosition position =
            render != nullptr ? render->GetRenderBasis().m_Position
                              : (entity.GetISpatialPtr() != nullptr ? entity.GetISpatialPtr()->GetPosition()
                                                                    : GalaxyPosition());
        const IPlanetDefinition* definition = PlanetDefinition(entity);
        SetLighting(effect, source, &entity, position, definition != nullptr && definition->renderAsVolcanic);
    }

    // Draws a mesh once for each pass of the effect. The effect has to be begun, and its
    // parameters set and committed, before the call. No transform is set here, so the mesh lands
    // where the caller's matrices put it.
    void EntityMeshRenderer::RenderMeshPasses(PipelineEffect& effect, Mesh& mesh)
    {
        VerifyText(effect.IsStarted(), u"m_IsStarted");
        const unsigned int passCount = effect.GetNumPasses();
        for (unsigned int pass = 0; pass < passCount; ++pass)
        {
            effect.BeginPass(pass);
            mesh.Render(&effect);
            effect.EndPass();
        }
    }

    // Draws the rocks around a planet inside one Begin and End. They are plain records without an
    // entity, so lighting and brightening are taken once from the planet and shared, and only the
    // transform changes from rock to rock. Neither this nor RenderElevatorStations reads the
    // cached lists or is called by Render.
    void EntityMeshRenderer::RenderAsteroidField(const Entity& planet, const AsteroidField& field) const
    {
        PipelineEffect* effect = Effect(PipelineEffectID::GS_ASTEROID);
        const IRender* render = planet.GetIRenderPtr();
        if (effect == nullptr || render == nullptr || field.IsEmpty())
        {
            return;
        }
        const GalaxyBasis& planetBasis = render->GetBasisForRender(render->GetVisibility(m_CameraID));
        effect->Begin();
        SetEntityLighting(*effect, planet);
        const float brightening = GetBrightening(planet);
        for (int i = 0; i < field.Size(); ++i)
        {
            const Asteroid& asteroid = field[i];
            GalaxyBasis basis;
            // The stored offset is added as it is, not turned by the planet's orientation, so the
            // rocks do not spin with the planet. Elevator stations are turned.
            basis.m_Position = planetBasis.m_Position + Vector3(asteroid.x, asteroid.y, asteroid.z);
            basis.m_Position.Normalize();
            basis.m_Orientation.SetOrthonormal(asteroid.orientation);
            const Matrix44 world = GalaxyCamera::ComputeCameraRelativeTransform(basis, *m_pCamera);
            effect->SetMatrix(PipelineEffectParam::g_World, world);
            effect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * m_pCamera->GetViewProjection());
            effect->SetFloat(PipelineEffectParam::g_MinShadow, brightening);
            effect->CommitChanges();
            if (asteroid.mesh != nullptr)
            {
                RenderMeshPasses(*effect, *asteroid.mesh);
            }
        }
        EndEffect(*effect);
    }

    // Draws a planet's elevator stations. Each stored offset is turned with the planet and the
    // station stands upright along it, so a station keeps its spot on the ground as the planet
    // turns. Lighting and brightening are set once, since all stations share the planet's.
    void EntityMeshRenderer::RenderElevatorStations(const Entity& planet, const PlanetElevatorSet& set) const
    {
        PipelineEffect* effect = Effect(PipelineEffectID::GS_SHIP);
        const IRender* render = planet.GetIRenderPtr();
        if (effect == nullptr || render == nullptr || set.GetStationCount() == 0)
        {
            return;
        }
        const GalaxyBasis& planetBasis = render->GetBasisForRender(render->GetVisibility(m_CameraID));
        const Matrix33& turn = planetBasis.m_Orientation;
        effect->Begin();
        SetEntityLighting(*effect, planet);
        effect->SetFloat(PipelineEffectParam::g_MinShadow, GetBrightening(planet));
        for (int i = 0; i < set.GetStationCount(); ++i)
        {
            const PlanetElevatorSet::Station& station = set.GetStation(i);
            Vector3 offset = station.position;
            offset.Transform(turn);
            Vector3 up = offset;
            // A station at the planet's centre has no outward direction, and a zero vector cannot
            // be normalized, so the planet's own up axis is used instead.
            if (up.GetLength() > 0.0f)
            {
                up.Normalize();
            }
            else
            {
                up = turn.GetRow(1);
            }
            // Any forward across the up axis will do; the planet's own unless it runs along the up axis.
            Vector3 forward = turn.GetRow(2);
            // An absolute dot product above 0.99 means the two directions lie within about 8
            // degrees of one line, too close to span a basis. Row 0 is at right angles to row 2,
            // so in that case it runs almost square to the up axis.
            if (std::fabs(Vector3::Dot(forward, up)) > 0.99f)
            {
                forward = turn.GetRow(0);
            }
            GalaxyBasis basis;
            GalaxyPosition position = planetBasis.m_Position + offset;
            position.Normalize();
            basis.Set(position, forward, up);
            const Matrix44 world = GalaxyCamera::ComputeCameraRelativeTransform(basis, *m_pCamera);
            effect->SetMatrix(PipelineEffectParam::g_World, world);
            effect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * m_pCamera->GetViewProjection());
            effect->CommitChanges();
            if (Mesh* mesh = set.GetMesh(station.kind))
            {
                RenderMeshPasses(*effect, *mesh);
            }
        }
        EndEffect(*effect);
    }

    // With the setting off the colour is all zeros, alpha included, so the passes can set it
    // without testing the setting themselves.
    Color EntityMeshRenderer::GetTeamColor(const Entity& entity)
    {
        if (!g_Settings.GetBool(Settings::Index::ShowMeshTeamColor))
        {
            return NO_COLOR;
        }
        return g_HUDColor.GetEntityDisplayColor(&entity, 1.0f);
    }

    // Works out the g_MinShadow value from the camera distance. The radius is taken off first, and
    // the rest is mapped from minShadow at one radius to maxShadow at BRIGHTENING_FAR_DISTANCE,
    // clamped at both ends. With a radius of 100, a camera 150 from the centre leaves 50, which is
    // below 100 and so gives minShadow. The result is 0 when the setting is off or a needed part
    // is missing.
    float EntityMeshRenderer::GetBrightening(const Entity& entity) const
    {
        if (!g_Settings.GetBool(Settings::Index::IsShipBrighteningEnabled))
        {
            return 0.0f;
        }
        const IRender* render = entity.GetIRenderPtr();
        const ISpatial* spatial = entity.GetISpatialPtr();
        const IRenderDefinition* definition = render != nullptr ? render->GetRenderDefinition() : nullptr;
        if (render == nullptr || spatial == nullptr || definition == nullptr)
        {
            return 0.0f;
        }
        const float radius = spatial->GetRadius();
        const float distance = render->GetDistanceToCamera(render->GetVisibility(m_CameraID)) - radius;
        return Math::LinearMapClamped(definition->minShadow, radius, definition->maxShadow, BRIGHTENING_FAR_DISTANCE,
                                      distance);
    }

    // The colour belongs to the owning player, not to the entity. An entity without an owner, or
    // an owner without shield data, gets white.
    Color EntityMeshRenderer::GetShieldColor(const Entity& entity)
    {
        const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(&entity);
        const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
        const PlayerShieldData* shield = player != nullptr ? player->GetShieldData() : nullptr;
        return shield != nullptr ? shield->shieldColor : WHITE;
    }

    // Alpha of the colonize flash at time t: a ramp up, a hold and a ramp down. With durations 1,
    // 2 and 4, t = 0.5 gives 0.5, t = 3 gives 1, t = 5 gives 0.5 and t = 8 gives -0.25. The result
    // is not clamped, so the caller has to treat anything not above zero as finished. A fade-in of
    // zero starts at full alpha without a division.
    float EntityMeshRenderer::GetColonizeFlashAlpha(float t, float fadeIn, float solid, float fadeOut)
    {
        if (t < fadeIn)
        {
            return t / fadeIn;
        }
        if (t <= fadeIn + solid)
        {
            return 1.0f;
        }
        return fadeOut > 0.0f ? (fadeIn + solid + fadeOut - t) / fadeOut : 0.0f;
    }

    // Finished, building and phased-out units all take the ship multiplier through the default
    // branch, so a new kind of list gets it too unless it is given a case. Without post-process
    // data the factor is 1.
    float EntityMeshRenderer::GetColorMultiplier(Cache kind) const
    {
        const PostProcess* data = m_Sources.postProcess;
        if (data == nullptr)
        {
            return 1.0f;
        }
        switch (kind)
        {
        case Asteroids:
            return data->asteroidColorMultiplier;
        case Stars:
            return data->starCoronaColorMultiplier;
        case Planets:
            return data->planetCoronaColorMultiplier;
        default:
            return data->shipColorMultiplier;
        }
    }

    // Sets the entity's matrices for this camera. The render basis has to be made valid for the
    // camera before the draw; an invalid one is reported but still used. The world matrix stands
    // on the left of the product, in keeping with orientations whose axes are rows.
    void EntityMeshRenderer::SetTransform(PipelineEffect& effect, const Entity& entity, bool setWorld) const
    {
        const IRender* render = entity.GetIRenderPtr();
        if (render == nullptr)
        {
            return;
        }
        const RenderVisibility& visibility = render->GetVisibility(m_CameraID);
        VerifyText(visibility.IsRenderBasisValid(), u"IsRenderBasisValid()");
        const Matrix44 world =
            GalaxyCamera::ComputeCameraRelativeTransform(render->GetBasisForRender(visibility), *m_pCamera);
        // RenderStars is the one caller that passes false, as it sets the combined matrix alone.
        if (setWorld)
        {
            effect.SetMatrix(PipelineEffectParam::g_World, world);
        }
        effect.SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * m_pCamera->GetViewProjection());
    }

    // UpdateMeshState needs a writable mesh part, which is why the passes cast away const on the
    // listed entities. It returns the mesh to draw for this camera, and null draws nothing.
    void EntityMeshRenderer::DrawMesh(PipelineEffect& effect, Entity& entity) const
    {
        IMesh* imesh = entity.GetIMeshPtr();
        Mesh* mesh = imesh != nullptr ? imesh->UpdateMeshState(m_CameraID) : nullptr;
        if (mesh != nullptr)
        {
            RenderMeshPasses(effect, *mesh);
        }
    }

    // Draws a square that faces the camera at the entity's place plus an offset. Half the size is
    // laid along the camera's right and up axes, so a size of 10 reaches 5 each way. The corners
    // run round the square: top left, top right, bottom right, bottom left. It opens and closes
    // its own g_Prim3D batch, so its callers do not begin the effect themselves.
    void EntityMeshRenderer::DrawEntityBillboard(const Entity& entity, float size, const Vector3& offset, int effectID,
                                                 Texture* texture, const TextureQuad* textureRect,
                                                 const Color& color) const
    {
        const IRender* render = entity.GetIRenderPtr();
        if (render == nullptr)
        {
            return;
        }
        const Vector3 right = m_pCamera->GetOrientation().GetRow(0) * (0.5f * size);
        const Vector3 up = m_pCamera->GetOrientation().GetRow(1) * (0.5f * size);
        BillboardCornerOffsets corners;
        corners.corners[0] = up - right;
        corners.corners[1] = up + right;
        corners.corners[2] = right - up;
        corners.corners[3] = (right + up) * -1.0f;
        const Vector3 position = m_pCamera->GetPosition().GetVectorToPrecise(
                                     render->GetBasisForRender(render->GetVisibility(m_CameraID)).m_Position) +
                                 offset;
        g_Prim3D.Start(Primative::TRIANGLE_LIST, effectID, texture);
        if (textureRect != nullptr)
        {
            Billboard::DrawWithTexCoords(position, corners, color, *textureRect);
        }
        else
        {
            Billboard::Draw(position, corners, color);
        }
        g_Prim3D.Stop();
    }

    // The order decides what is drawn over what: coronas come before the bodies they surround, and
    // shields, rings and colonize flashes after the meshes. The flag just switches the mesh passes
    // to their bloom effects; the passes that do not take it are drawn either way. The lists are
    // left filled, so a normal and a bloom call can work from the same UpdateCaches.
    void EntityMeshRenderer::Render(bool meshOnly)
    {
        RenderStarCoronas();
        RenderStars(meshOnly);
        RenderShips(meshOnly);
        RenderAsteroids(meshOnly);
        RenderPlanetCoronas();
        RenderPlanets(meshOnly);
        RenderStructuresBuilding(meshOnly);
        RenderShipsBuilding(meshOnly);
        RenderShipsPhasedOut(meshOnly);
        RenderShields();
        RenderPlanetRings();
        RenderColonizeEffects();
    }

    // Only fills in the effect's parameters; the drawing happens in DrawEntityBillboard, which
    // starts a batch with the same effect id. Time, noise and multiplier are common to all stars
    // and set once. The corona colours differ, so they are set and committed before each star's
    // quad.
    void EntityMeshRenderer::RenderStarCoronas()
    {
        PipelineEffect* effect = Effect(PipelineEffectID::GS_STAR_CORONA);
        const CoronaSystem* coronas = m_Sources.coronas;
        if (effect == nullptr || coronas == nullptr || m_Caches[Stars].empty())
        {
            return;
        }
        effect->SetFloat(PipelineEffectParam::g_Time, GameTime());
        effect->SetTexture(PipelineEffectParam::g_TextureNoise3D, NoiseTexture());
        effect->SetFloat(PipelineEffectParam::colorMultiplier, GetColorMultiplier(Stars));
        for (const Entity* entity : m_Caches[Stars])
        {
            const IStar* star = entity->GetIStarPtr();
            const IStarDefinition* definition = star != nullptr ? star->GetStarDefinition() : nullptr;
            if (definition != nullptr)
            {
                effect->SetColor(PipelineEffectParam::g_CoronaStartColor, definition->coronaStartColor);
                effect->SetColor(PipelineEffectParam::g_CoronaEndColor, definition->coronaEndColor);
                effect->SetFloat(PipelineEffectParam::g_CoronaStartColorDistance, definition->coronaStartColorDistance);
                effect->SetFloat(PipelineEffectParam::g_CoronaEndColorDistance, definition->coronaEndColorDistance);
            }
            effect->CommitChanges();
            // The quad measures the star's diameter times the multiplier: a mesh radius of 100 and
            // a multiplier of 1.5 make it 300 across.
            DrawEntityBillboard(*entity, 2.0f * MeshRadius(*entity) * coronas->starInfo.radiusMultiplier, Vector3(),
                                PipelineEffectID::GS_STAR_CORONA, coronas->GetStarCoronaTexture(), nullptr,
                                WHITE);
        }
    }

    // Stars are drawn without SetEntityLighting: the pass sets the time, the noise texture and
    // each star's combined matrix, and nothing about a light.
    void EntityMeshRenderer::RenderStars(bool meshOnly)
    {
        PipelineEffect* effect = BeginPass(meshOnly, PipelineEffectID::GS_STAR, PipelineEffectID::GS_STAR_BLOOM, m_Caches[Stars]);
        if (effect == nullptr)
        {
            return;
        }
        effect->SetFloat(PipelineEffectParam::g_Time, GameTime());
        effect->SetTexture(PipelineEffectParam::g_TextureNoise3D, NoiseTexture());
        for (const Entity* entity : m_Caches[Stars])
        {
            SetTransform(*effect, *entity, false);
            effect->CommitChanges();
            DrawMesh(*effect, const_cast<Entity&>(*entity));
        }
        EndEffect(*effect);
    }

    // Covers the category 2 entities that are neither phased out nor under construction, so
    // finished structures are drawn here along with ships.
    void EntityMeshRenderer::RenderShips(bool meshOnly)
    {
        PipelineEffect* effect = BeginPass(meshOnly, PipelineEffectID::GS_SHIP, PipelineEffectID::GS_SHIP_BLOOM, m_Caches[Ships]);
        if (effect == nullptr)
        {
            return;
        }
        effect->SetFloat(PipelineEffectParam::colorMultiplier, GetColorMultiplier(Ships));
        for (const Entity* entity : m_Caches[Ships])
        {
            DrawLitMesh(*effect, *entity, true);
        }
        EndEffect(*effect);
    }

    // Works like the ship pass, except that DrawLitMesh is told to leave the team colour alone.
    void EntityMeshRenderer::RenderAsteroids(bool meshOnly)
    {
        PipelineEffect* effect = BeginPass(meshOnly, PipelineEffectID::GS_ASTEROID, PipelineEffectID::GS_ASTEROID_BLOOM, m_Caches[Asteroids]);
        if (effect == nullptr)
        {
            return;
        }
        effect->SetFloat(PipelineEffectParam::colorMultiplier, GetColorMultiplier(Asteroids));
        for (const Entity* entity : m_Caches[Asteroids])
        {
            DrawLitMesh(*effect, *entity, false);
        }
        EndEffect(*effect);
    }

    // Like the star coronas, this sets parameters and leaves the drawing to DrawEntityBillboard,
    // but it also sets lighting for each planet. The glow colour travels as the colour of the
    // quad, not as a parameter, and is white without a definition. An empty list needs no test, as
    // the loop then does nothing.
    void EntityMeshRenderer::RenderPlanetCoronas()
    {
        PipelineEffect* effect = Effect(PipelineEffectID::GS_PLANET_CORONA);
        const CoronaSystem* coronas = m_Sources.coronas;
        if (effect == nullptr || coronas == nullptr)
        {
            return;
        }
        for (const Entity* entity : m_Caches[Planets])
        {
            const IRender* render = entity->GetIRenderPtr();
            if (render != nullptr)
            {
                // Set here because DrawEntityBillboard hands over finished corner positions and
                // never sets a world matrix.
                effect->SetMatrix(PipelineEffectParam::g_World,
                                  GalaxyCamera::ComputeCameraRelativeTransform(
                                      render->GetBasisForRender(render->GetVisibility(m_CameraID)), *m_pCamera));
            }
            SetEntityLighting(*effect, *entity);
            effect->SetFloat(PipelineEffectParam::colorMultiplier, GetColorMultiplier(Planets));
            effect->CommitChanges();
            const IPlanetDefinition* definition = PlanetDefinition(*entity);
            DrawEntityBillboard(*entity, 2.0f * MeshRadius(*entity) * coronas->planetInfo.radiusMultiplier, Vector3(),
                                PipelineEffectID::GS_PLANET_CORONA, coronas->GetPlanetCoronaTexture(), nullptr,
                                definition != nullptr ? definition->glowColor : WHITE);
        }
    }

    // Glow colour, cloud colour and cloud texture are set for each planet, with zeros or null
    // where a part is missing. A parameter left unset would carry over from the planet drawn
    // before it.
    void EntityMeshRenderer::RenderPlanets(bool meshOnly)
    {
        PipelineEffect* effect = BeginPass(meshOnly, PipelineEffectID::GS_PLANET, PipelineEffectID::GS_PLANET_BLOOM, m_Caches[Planets]);
        if (effect == nullptr)
        {
            return;
        }
        effect->SetFloat(PipelineEffectParam::g_Time, GameTime());
        effect->SetTexture(PipelineEffectParam::g_TextureNoise3D, NoiseTexture());
        for (const Entity* entity : m_Caches[Planets])
        {
            SetEntityLighting(*effect, *entity);
            SetTransform(*effect, *entity, true);
            const IPlanet* planet = entity->GetIPlanetPtr();
            const IPlanetDefinition* definition = PlanetDefinition(*entity);
            effect->SetColor(PipelineEffectParam::g_GlowColor, definition != nullptr ? definition->glowColor : NO_COLOR);
            effect->SetColor(PipelineEffectParam::g_CloudColor, planet != nullptr ? planet->GetCloudColor() : NO_COLOR);
            effect->SetTexture(PipelineEffectParam::g_TextureDiffuse2,
                               planet != nullptr ? planet->GetCloudLayerTexture() : nullptr);
            effect->SetFloat(PipelineEffectParam::g_Radius, MeshRadius(*entity));
            effect->CommitChanges();
            DrawMesh(*effect, const_cast<Entity&>(*entity));
        }
        EndEffect(*effect);
    }

    // The common body of the ship, asteroid and phased-out passes. Lighting, transform, team
    // colour and brightening are all set first and committed together, so a new parameter belongs
    // before CommitChanges. The effect must already be begun.
    void EntityMeshRenderer::DrawLitMesh(PipelineEffect& effect, const Entity& entity, bool isTeamColored) const
    {
        SetEntityLighting(effect, entity);
        SetTransform(effect, entity, true);
        if (isTeamColored)
        {
            effect.SetColor(PipelineEffectParam::g_TeamColor, GetTeamColor(entity));
        }
        effect.SetFloat(PipelineEffectParam::g_MinShadow, GetBrightening(entity));
        effect.CommitChanges();
        DrawMesh(effect, const_cast<Entity&>(entity));
    }

    // Draws a partly built mesh. Basis and mesh are passed apart from the entity because they need
    // not be its own: in RenderShipsBuilding the builder lends its lighting, team colour and
    // brightening to a ship placed at its build basis. The bounding extents come straight from the
    // mesh data, without the world transform applied.
    void EntityMeshRenderer::RenderBuildingMesh(PipelineEffect& effect, const GalaxyBasis& basis, Mesh& mesh,
                                                float percentage, const Entity& entity) const
    {
        SetEntityLighting(effect, entity);
        const Matrix44 world = GalaxyCamera::ComputeCameraRelativeTransform(basis, *m_pCamera);
        effect.SetMatrix(PipelineEffectParam::g_World, world);
        effect.SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * m_pCamera->GetViewProjection());
        const Vector3& minimum = mesh.GetData().GetMinBoundingExtents();
        const Vector3& maximum = mesh.GetData().GetMaxBoundingExtents();
        const float minExtents[3] = {minimum.x, minimum.y, minimum.z};
        const float maxExtents[3] = {maximum.x, maximum.y, maximum.z};
        effect.SetFloatArray(PipelineEffectParam::g_minExtents, minExtents, 3);
        effect.SetFloatArray(PipelineEffectParam::g_maxExtents, maxExtents, 3);
        effect.SetColor(PipelineEffectParam::g_TeamColor, GetTeamColor(entity));
        effect.SetFloat(PipelineEffectParam::g_MinShadow, GetBrightening(entity));
        effect.SetFloat(PipelineEffectParam::g_buildPercentage, percentage);
        effect.CommitChanges();
        RenderMeshPasses(effect, mesh);
    }

    // Draws unfinished units at their own place with their own mesh. The construction value is a
    // fraction, and AddByCategory lists a unit here only while it is below 1; it is read again at
    // drawing time, and a missing build part counts as 1.
    void EntityMeshRenderer::RenderStructuresBuilding(bool meshOnly)
    {
        PipelineEffect* effect = BeginPass(meshOnly, PipelineEffectID::GS_SHIP_BUILDING, PipelineEffectID::GS_SHIP_BLOOM, m_Caches[StructuresBuilding]);
        if (effect == nullptr)
        {
            return;
        }
        effect->SetFloat(PipelineEffectParam::colorMultiplier, GetColorMultiplier(StructuresBuilding));
        for (const Entity* entity : m_Caches[StructuresBuilding])
        {
            const IBuildOverTime* build = entity->GetIBuildOverTimePtr();
            IMesh* imesh = const_cast<Entity*>(entity)->GetIMeshPtr();
            const IRender* render = entity->GetIRenderPtr();
            Mesh* mesh = imesh != nullptr ? imesh->UpdateMeshState(m_CameraID) : nullptr;
            if (mesh != nullptr && render != nullptr)
            {
                RenderBuildingMesh(*effect, render->GetBasisForRender(render->GetVisibility(m_CameraID)), *mesh,
                                   build != nullptr ? build->GetConstructionPerc() : 1.0f, *entity);
            }
        }
        EndEffect(*effect);
    }

    // Draws the ship being built at each builder. The builder holds a request rather than a ship,
    // so the mesh is borrowed from a reference entity of the requested type. The request is cast
    // without a check, so a holder listed here must carry a ShipRequest; another kind of request
    // would be misread.
    void EntityMeshRenderer::RenderShipsBuilding(bool meshOnly)
    {
        PipelineEffect* effect = BeginPass(meshOnly, PipelineEffectID::GS_SHIP_BUILDING, PipelineEffectID::GS_SHIP_BLOOM, m_Caches[ShipsBuilding]);
        if (effect == nullptr)
        {
            return;
        }
        effect->SetFloat(PipelineEffectParam::colorMultiplier, GetColorMultiplier(ShipsBuilding));
        for (const Entity* entity : m_Caches[ShipsBuilding])
        {
            const IBuildEffectHolder* holder = entity->GetIBuildEffectHolderPtr();
            // The ship builder hands its carriers the request they build.
            const auto* request = holder != nullptr
                                      ? static_cast<const IShipBuilder::ShipRequest*>(holder->GetCurrentRequest())
                                      : nullptr;
            // The request is read again instead of being kept from UpdateCaches, so a builder
            // whose request has ended in between is skipped.
            if (request == nullptr)
            {
                continue;
            }
            const EntityDefName& name =
                request->capitalShipType.IsValid() ? request->capitalShipType : request->frigateType;
            // A valid capital ship type is preferred and the frigate type is the fallback. With
            // neither valid, the case is reported and this builder skipped, while the others are
            // still drawn.
            if (!VerifyText(name.IsValid(), u"false"))
            {
                continue;
            }
            // The reference is looked up for the builder's owner, so the same type name may lead
            // to a different entity for another player. Without an entity system or a reference,
            // nothing is drawn for this builder.
            Entity* reference = g_EntitySystem != nullptr
                                    ? g_EntitySystem->GetEntityRefForPlayer(
                                          name, IPlayerOwned::GetEntityPlayerOwnerIndex(entity))
                                    : nullptr;
            IMesh* imesh = reference != nullptr ? reference->GetIMeshPtr() : nullptr;
            Mesh* mesh = imesh != nullptr ? imesh->UpdateMeshState(m_CameraID) : nullptr;
            if (mesh != nullptr)
            {
                RenderBuildingMesh(*effect, holder->GetShipBuildBasis(), *mesh, request->ConstructionPercentage,
                                   *entity);
            }
        }
        EndEffect(*effect);
    }

    // The ship pass with time and noise added. Both are the same for each ship, so they are set
    // once before the loop.
    void EntityMeshRenderer::RenderShipsPhasedOut(bool meshOnly)
    {
        PipelineEffect* effect = BeginPass(meshOnly, PipelineEffectID::GS_SHIP_PHASED_OUT, PipelineEffectID::GS_SHIP_BLOOM, m_Caches[ShipsPhasedOut]);
        if (effect == nullptr)
        {
            return;
        }
        effect->SetFloat(PipelineEffectParam::colorMultiplier, GetColorMultiplier(ShipsPhasedOut));
        effect->SetFloat(PipelineEffectParam::g_Time, GameTime());
        effect->SetTexture(PipelineEffectParam::g_TextureNoise3D, NoiseTexture());
        for (const Entity* entity : m_Caches[ShipsPhasedOut])
        {
            DrawLitMesh(*effect, *entity, true);
        }
        EndEffect(*effect);
    }

    // Draws each shield mesh with the transform of its entity, so the mesh has to be modelled in
    // the entity's own space. g_ShieldPercent is fixed at 1 for the whole pass, so the state of a
    // single shield does not change it. The glow colour is what differs from owner to owner.
    void EntityMeshRenderer::RenderShields()
    {
        PipelineEffect* effect = Effect(PipelineEffectID::GS_SHIELD);
        if (effect == nullptr || m_Caches[ShieldEntities].empty())
        {
            return;
        }
        effect->Begin();
        effect->SetFloat(PipelineEffectParam::g_ShieldPercent, 1.0f);
        effect->SetTexture(PipelineEffectParam::g_TextureEnvironmentCube, g_SkyboxRenderer.GetCubeMap());
        for (const Entity* entity : m_Caches[ShieldEntities])
        {
            const IShield* shield = entity->GetIShieldPtr();
            if (shield == nullptr)
            {
                continue;
            }
            Mesh* mesh = shield->GetShieldMesh();
            // The debug switch can list an entity whose shield has no mesh. It is reported and
            // passed over, and the loop goes on so that the effect still gets its End.
            if (!VerifyText(mesh != nullptr, u"pShieldMesh != NULL"))
            {
                continue;
            }
            SetTransform(*effect, *entity, true);
            effect->SetColor(PipelineEffectParam::g_GlowColor, GetShieldColor(*entity));
            effect->CommitChanges();
            RenderMeshPasses(*effect, *mesh);
        }
        EndEffect(*effect);
    }

    // Draws the ring as one flat, textured quad centred on the planet. The planet's orientation is
    // tilted about its own first axis, and the quad is spread over rows 0 and 2 of the result,
    // with row 1 as its normal. The missing-part test has to stay ahead of g_Prim3D.Start, so that
    // an early return never leaves a batch open.
    void EntityMeshRenderer::DrawPlanetRing(const Entity& planet) const
    {
        const IOrbitBody* body = planet.GetIOrbitBodyPtr();
        const ISpatial* spatial = planet.GetISpatialPtr();
        const IRender* render = planet.GetIRenderPtr();
        const IPlanetDefinition* definition = PlanetDefinition(planet);
        if (body == nullptr || spatial == nullptr || render == nullptr)
        {
            return;
        }
        g_Prim3D.Start(Primative::TRIANGLE_LIST, PipelineEffectID::PARTICLE_NOT_ADDITIVE, m_ringTexture);
        const GalaxyBasis& basis = render->GetBasisForRender(render->GetVisibility(m_CameraID));
        Matrix33 ring = spatial->GetOrientation();
        ring = ring * Matrix33::CreateRotationAxisAngle(ring.GetRow(0), RING_TILT);
        // Takes out the rounding error of the product, so that the rows are of unit length and
        // square to each other. The corners below rely on both.
        ring.Orthonormalize();
        Vector3 first = ring.GetRow(0);
        const Vector3 second = ring.GetRow(2);
        Vector3 toCamera = basis.m_Position.GetVectorToPrecise(m_pCamera->GetPosition());
        toCamera.Normalize();
        // Seen from below, the quad turns so its front faces the camera.
        if (Vector3::Dot(toCamera, ring.GetRow(1)) < 0.0f)
        {
            // Turning one axis round mirrors the quad, which reverses the direction its corners
            // run in while it still covers the same area.
            first = first * -1.0f;
        }
        // Half a side is two radii: a planet of radius 100 gets a quad that reaches 200 from the
        // centre along each axis and is 400 across.
        const float half = 0.5f * 4.0f * spatial->GetRadius();
        BillboardCornerOffsets corners;
        corners.corners[0] = (second - first) * half;
        corners.corners[1] = (second + first) * half;
        corners.corners[2] = (first - second) * half;
        corners.corners[3] = (first + second) * -half;
        const Vector3 position = m_pCamera->GetPosition().GetVectorToPrecise(basis.m_Position);
        Billboard::Draw(position, corners, definition != nullptr ? definition->ringColor : WHITE);
        g_Prim3D.Stop();
    }

    // Works from the near planets and not from the Planets list, so a planet left out there
    // because the camera is inside its sphere can still show its ring.
    void EntityMeshRenderer::RenderPlanetRings()
    {
        if (!g_Settings.GetBool(Settings::Index::ShowPlanetRings))
        {
            return;
        }
        for (const Entity* entity : m_Caches[NearPlanets])
        {
            const IPlanet* planet = entity->GetIPlanetPtr();
            if (planet != nullptr && planet->HasRings() && IsExplored(*entity))
            {
                DrawPlanetRing(*entity);
            }
        }
    }

    // Shows an icon that fades in and out over a newly colonized planet. The running flag is
    // reached through a pointer and read on each call, so flashes vanish as soon as it turns
    // false; a null pointer counts as not running.
    void EntityMeshRenderer::RenderColonizeEffects()
    {
        if (m_Sources.isSimulationRunning == nullptr || !*m_Sources.isSimulationRunning ||
            m_Sources.coronas == nullptr)
        {
            return;
        }
        const CoronaSystem::ColonizePlanetInfo& info = m_Sources.coronas->colonizePlanetInfo;
        for (const Entity* entity : m_Caches[ColonizedPlanets])
        {
            const IPlanet* planet = entity->GetIPlanetPtr();
            // An owner index of -1 means nobody owns the planet, so a planet that loses its owner
            // in the middle of a flash stops flashing at once.
            if (planet == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == -1)
            {
                continue;
            }
            const float alpha = GetColonizeFlashAlpha(planet->GetColonizedEffectTime(), info.fadeInDuration,
                                                      info.solidDuration, info.fadeOutDuration);
            Brush* icon = nullptr;
            Color colour;
            // Written as a negated comparison so that an alpha that is not a number is dropped
            // along with zero and negative ones. The tests run from left to right, so the icon is
            // looked at only after GetIconColor has succeeded.
            if (!(alpha > 0.0f) || !HUDIcon::GetIconColor(*entity, COLONIZE_FLASH_ICON_KIND, alpha, icon, colour) ||
                icon == nullptr)
            {
                continue;
            }
            // The first state of the brush is always the one shown. Its pixel box is converted to
            // texture coordinates, so the quad takes just the icon's part of the texture.
            const Brush::StateInfo& state = icon->states[0];
            const TextureQuad rect = state.GetCoordinates(state.pixelBox);
            DrawEntityBillboard(*entity, info.size, GetColonizeFlashOffset(*entity, info.distanceOffset),
                                PipelineEffectID::PARTICLE_NOT_ADDITIVE, state.texture, &rect, colour);
        }
    }

    // Finds how far from the planet's centre the flash sits: at the first attach point of the
    // Above kind, pushed further out along its own direction. A point at (0, 30, 0) with a
    // distance of 10 gives (0, 40, 0). Without a point, or with one exactly at the centre, which
    // has no direction to follow, the offset is zero and the flash is drawn at the centre.
    Vector3 EntityMeshRenderer::GetColonizeFlashOffset(const Entity& entity, float distanceOffset)
    {
        BuffEffectAttachInfo above;
        above.attachType = BuffEffectAttachType::Above;
        const MeshPoint* point = GetFirstAttachPoint(entity, above);
        if (point == nullptr || point->m_Position.GetLength() == 0.0f)
        {
            return Vector3();
        }
        const Vector3& at = point->m_Position;
        return at + at.GetNormalized() * distanceOffset;
    }
}
