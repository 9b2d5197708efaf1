/*
 * Connects the planets' decorative layers to the game's data, pools and renderers. Definitions are
 * started before planets are built, because the build and rebuild calls do nothing until then; the
 * build fills each planet's PlanetLayers from the shared templates, with elements from two fixed
 * pools. The render steps then read those layers, bring them up to date and draw them relative to
 * the camera. Planet layers hold pool elements, so they have to be emptied before the definitions
 * are shut down. The start and stop pairs are guarded by flags, so a repeated call has no effect.
 */
#include "Game/Render/BackgroundLayers.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Billboard.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/PipelineEffect/PipelineEffectID.h"
#include "Engine/Render/Prim3D.h"
#include "Engine/Render/Texture/FileTexture.h"
#include "Engine/Render/TextureQuad.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrbitBodyDefinition.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Render/AsteroidField.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/Effect/AttachedEffectSpawnInfo.h"
#include "Game/Render/Effect/EffectSystems.h"
#include "Game/Render/EntityMeshRenderer.h"
#include "Game/Render/GalaxyViewCamera.h"
#include "Game/Render/GalaxyViewDebugOptions.h"
#include "Game/Render/PlanetDustCloud.h"
#include "Game/Render/PlanetElevatorSet.h"
#include "Game/Render/PlanetLayers.h"
#include "Game/Render/SkyboxRenderer.h"
#include "Game/Space/GalaxyBasis.h"
#include "Game/Space/GalaxyOrientation.h"
#include "Game/Space/GalaxyPositionOffset.h"

#include <cmath>

namespace Kvar
{
    namespace
    {
        // Falls back to 0 for an entity without a spatial part, so callers can pass the result on
        // without a check of their own.
        float PlanetRadius(const Entity& planet)
        {
            const ISpatial* spatial = planet.GetISpatialPtr();
            return spatial != nullptr ? spatial->GetRadius() : 0.0f;
        }

        // The radius comes from the orbit body's definition, not from the planet itself. Either
        // link of the chain may be missing, and both cases give 0.
        float MoveAreaRadius(const Entity& planet)
        {
            const IOrbitBody* body = planet.GetIOrbitBodyPtr();
            const IOrbitBodyDefinition* definition = body != nullptr ? body->GetDefinition() : nullptr;
            return definition != nullptr ? definition->moveAreaRadius : 0.0f;
        }

        // Null means the entity has no render part; both callers then draw nothing. The pointer
        // refers to the basis the render part returns, so use it at once and do not store it.
        const GalaxyBasis* RenderBasisOf(const Entity& planet)
        {
            const IRender* render = planet.GetIRenderPtr();
            return render != nullptr ? &render->GetRenderBasis() : nullptr;
        }

        // Negative settings have to be caught before the cast: -1 would turn into 4294967295
        // elements. Zero and below all give a capacity of 0.
        uint32_t PoolCapacity(int setting)
        {
            const int value = g_Settings.GetInt(setting);
            return value > 0 ? uint32_t(value) : 0u;
        }
    }

    // Each pool is given the size of one element type here and its capacity only in
    // StartUpDefinitions, because the settings are not read while the object is built. A pool
    // serves just the type whose size it was given.
    BackgroundLayers::BackgroundLayers()
        : m_AsteroidPool(sizeof(Asteroid))
        , m_DustPool(sizeof(DustParticle))
    {
        // A field or cloud that finds the pool full is built smaller; no
        // asteroid or particle comes from the heap.
        m_AsteroidPool.SetCanExceedMaxNumElements(false);
        m_DustPool.SetCanExceedMaxNumElements(false);
    }

    // By now every planet must have given its asteroids and particles back. The check runs here
    // because the pools are members and are destroyed right after this body.
    BackgroundLayers::~BackgroundLayers()
    {
        VerifyText(m_AsteroidPool.GetFixedElementCount() == 0, u"pool.GetFixedElementCount() == 0");
        VerifyText(m_DustPool.GetFixedElementCount() == 0, u"pool.GetFixedElementCount() == 0");
    }

    void BackgroundLayers::StartUpDefinitions()
    {
        // Loading asteroid definitions appends to what is held, so a second start without this
        // guard would enter every group and template twice.
        if (m_AreDefinitionsStarted)
        {
            return;
        }
        m_AreDefinitionsStarted = true;
        m_AsteroidPool.Initialize(PoolCapacity(Settings::Index::MaxAsteroidCount));
        asteroids.Load();
        m_DustPool.Initialize(PoolCapacity(Settings::Index::MaxDustCloudParticleCount));
        dustClouds.Load();
    }

    // Planets must have emptied their fields and clouds before this call. The flag drops first,
    // which turns BuildPlanetLayers and RebuildPlanetLayer into no-ops, so neither can take new
    // elements while the pools are being closed.
    void BackgroundLayers::ShutDownDefinitions()
    {
        if (!m_AreDefinitionsStarted)
        {
            return;
        }
        m_AreDefinitionsStarted = false;
        // Groups are cleared along with the templates, so that a later StartUpDefinitions appends
        // to empty lists.
        dustClouds.ClearTemplates();
        dustClouds.textureGroups.Clear();
        asteroids.ClearTemplates();
        asteroids.meshGroups.Clear();
        // A field or cloud still holding elements keeps the blocks alive
        // rather than point into freed memory; the report says which.
        if (VerifyText(m_DustPool.GetFixedElementCount() == 0, u"pool.GetFixedElementCount() == 0"))
        {
            m_DustPool.Shutdown();
        }
        if (VerifyText(m_AsteroidPool.GetFixedElementCount() == 0, u"pool.GetFixedElementCount() == 0"))
        {
            m_AsteroidPool.Shutdown();
        }
    }

    // Independent of the definitions: this has its own flag and touches neither pool. The
    // starscape draws from the core's random stream, so its place in the order of calls decides
    // which numbers it and later users of that stream get.
    void BackgroundLayers::StartUpLayers()
    {
        if (m_AreLayersStarted)
        {
            return;
        }
        m_AreLayersStarted = true;
        starscape.Load(g_Core.GetRandomStream());
        lensFlare.Load();
        // Any points still held go first, so the load starts from an empty set.
        farStars.ClearPoints();
        farStars.Load();
        elevators.Load();
    }

    // Releases in the reverse order of StartUpLayers; keep the two lists in step when a layer is
    // added.
    void BackgroundLayers::ShutDownLayers()
    {
        if (!m_AreLayersStarted)
        {
            return;
        }
        m_AreLayersStarted = false;
        elevators.Release();
        farStars.ClearPoints();
        lensFlare.Release();
        starscape.Release();
    }

    // Advances by a fixed step however much time has passed, so the pace depends on how often this
    // is called: 100 calls move the starscape on by 1.0.
    void BackgroundLayers::StepStarscape()
    {
        starscape.Update(g_Core.GetRandomStream(), STARSCAPE_STEP);
    }

    // Returned by value and seeded afresh, so every call starts the planet's sequence from its
    // beginning. Callers that need several layers from one sequence must share one copy, as
    // BuildPlanetLayers does.
    RandomStream BackgroundLayers::GetPlanetStream(const Entity& planet)
    {
        // Any positive seed will do; one per planet ID, spread out.
        const uint32_t id = uint32_t(planet.GetEntityID() < 0 ? 0 : planet.GetEntityID());
        // The product wraps at 32 bits, and the remainder plus one lies in 1 to 2147483646, which
        // fits an int and is never 0. ID 0 gives seed 1; ID 1 gives 2654435761 % 2147483646 + 1 =
        // 506952116. Negative IDs were turned into 0 above, so they all share seed 1. Changing
        // this formula changes the layers of every planet, including those of saved galaxies.
        const int seed = int((id * 2654435761u) % 2147483646u) + 1;
        RandomStream stream;
        stream.Seed(seed);
        return stream;
    }

    // Safe to repeat on a planet that already has layers: each layer is either created again from
    // its template or cleared. Names are taken from the planet's settings, and a null name counts
    // the same as an empty one.
    void BackgroundLayers::BuildPlanetLayers(Entity& planet)
    {
        IPlanet* settings = planet.GetIPlanetPtr();
        if (settings == nullptr || !m_AreDefinitionsStarted)
        {
            return;
        }
        const char16_t* cloudName = settings->GetDustCloudTemplateName();
        const char16_t* fieldName = settings->GetAsteroidTemplateName();
        const bool hasCloud = cloudName != nullptr && cloudName[0] != u'\0';
        const bool hasField = fieldName != nullptr && fieldName[0] != u'\0';
        // A planet type without a template has no cloud or field.
        if (!hasCloud && !hasField && settings->GetLayers() == nullptr)
        {
            return;
        }
        PlanetLayers& layers = settings->MakeLayers();
        // One stream feeds both layers, the cloud first. The field's numbers therefore depend on
        // how many the cloud drew, and swapping the two blocks would change the look of planets
        // that have both.
        RandomStream stream = GetPlanetStream(planet);
        const float radius = PlanetRadius(planet);
        const float moveArea = MoveAreaRadius(planet);
        if (hasCloud)
        {
            dustClouds.CreateCloud(cloudName, layers.dustCloud, stream, m_DustPool, radius, moveArea);
        }
        else
        {
            DustClouds::ClearCloud(layers.dustCloud);
        }
        if (hasField)
        {
            asteroids.CreateField(fieldName, layers.asteroidField, stream, m_AsteroidPool, radius, moveArea);
        }
        else
        {
            // Clearing also hands the old asteroids back to the pool, where other planets can use
            // them.
            Asteroids::ClearField(layers.asteroidField);
        }
        // StepPlanetAsteroidField takes its time difference from this value. Left at an older
        // time, the first step would turn the new asteroids by all the time before they existed.
        layers.asteroidField.lastUpdateTime = float(g_TimeSystem.GetGameSeconds());
    }

    // Any layer other than the asteroid field is answered from the dust clouds; a new PlanetLayer
    // value would need its own case here and in GetLayerTemplateName.
    int BackgroundLayers::GetLayerTemplateCount(PlanetLayer layer) const
    {
        return layer == PlanetLayer::AsteroidField ? asteroids.templates.Size() : dustClouds.templates.Size();
    }

    // An index outside 0 to count - 1 gives an empty string, not null. A valid one gives the name
    // held by the template list, so do not keep the pointer past a reload or ShutDownDefinitions.
    const char16_t* BackgroundLayers::GetLayerTemplateName(PlanetLayer layer, int index) const
    {
        if (index < 0 || index >= GetLayerTemplateCount(layer))
        {
            return u"";
        }
        return layer == PlanetLayer::AsteroidField ? asteroids.templates[index].name.Get()
                                                   : dustClouds.templates[index].name.Get();
    }

    // Replaces one layer and leaves the other as it is. Unlike BuildPlanetLayers it draws from the
    // caller's stream, so the result differs from the planet's own layer unless the caller passes
    // an equally seeded stream. Layers are made if the planet had none.
    void BackgroundLayers::RebuildPlanetLayer(Entity& planet, PlanetLayer layer, const char16_t* templateName,
                                              RandomStream& stream)
    {
        IPlanet* settings = planet.GetIPlanetPtr();
        if (settings == nullptr || templateName == nullptr || !m_AreDefinitionsStarted)
        {
            return;
        }
        PlanetLayers& layers = settings->MakeLayers();
        if (layer == PlanetLayer::AsteroidField)
        {
            asteroids.CreateField(templateName, layers.asteroidField, stream, m_AsteroidPool, PlanetRadius(planet),
                                  MoveAreaRadius(planet));
            layers.asteroidField.lastUpdateTime = float(g_TimeSystem.GetGameSeconds());
        }
        else
        {
            dustClouds.CreateCloud(templateName, layers.dustCloud, stream, m_DustPool, PlanetRadius(planet),
                                   MoveAreaRadius(planet));
        }
    }

    void BackgroundLayers::LoadPlanetElevatorMeshes(Entity& planet)
    {
        IPlanet* settings = planet.GetIPlanetPtr();
        if (settings == nullptr)
        {
            return;
        }
        const IPlayer* owner = OwnerPlayerOf(&planet);
        const IPlayerDef* race = owner != nullptr ? owner->GetDefinition() : nullptr;
        // A planet without a race still goes on if it has layers, so that its elevator set is
        // told, through the null data below, that there is no race to take meshes from.
        if (race == nullptr && settings->GetLayers() == nullptr)
        {
            return;
        }
        settings->MakeLayers().elevatorSet.LoadMeshes(race != nullptr ? &race->planetElevatorData : nullptr,
                                                      u"planetElevatorData");
    }

    // Layers are only looked up here, never made, so a planet that was given none costs nothing
    // per step.
    void BackgroundLayers::StepPlanetAsteroidField(Entity& planet, float seconds)
    {
        const IPlanet* settings = planet.GetIPlanetPtr();
        PlanetLayers* layers = settings != nullptr ? settings->GetLayers() : nullptr;
        if (layers == nullptr)
        {
            return;
        }
        AsteroidField& field = layers->asteroidField;
        Asteroids::UpdateField(field, field.lastUpdateTime - seconds);
        field.lastUpdateTime = seconds;
        // The time is stored whether or not a renderer is set, so one that is set later does not
        // meet a large jump.
        if (m_pMeshRenderer != nullptr)
        {
            m_pMeshRenderer->RenderAsteroidField(planet, field);
        }
    }

    void BackgroundLayers::StepPlanetDustClouds(Entity& planet)
    {
        const IPlanet* settings = planet.GetIPlanetPtr();
        const PlanetLayers* layers = settings != nullptr ? settings->GetLayers() : nullptr;
        const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main);
        if (layers != nullptr && camera != nullptr)
        {
            RenderPlanetCloud(planet, layers->dustCloud, *camera);
        }
    }

    void BackgroundLayers::RenderPlanetCloud(const Entity& planet, const PlanetDustCloud& cloud,
                                             const GalaxyViewCamera& camera) const
    {
        const GalaxyBasis* basis = RenderBasisOf(planet);
        if (basis == nullptr || cloud.GetTextureCount() == 0)
        {
            return;
        }
        const Vector3 toPlanet = camera.GetPosition().GetVectorToPrecise(basis->m_Position);
        // The skybox supplies the tint, but its alpha is replaced by one worked out from the
        // camera's distance to the planet's centre and the planet's two radii.
        Color color = g_SkyboxRenderer.GetDustCloudColor();
        color.a = dustClouds.GetAlpha(toPlanet.GetLength(), PlanetRadius(planet), MoveAreaRadius(planet));
        RenderCloud(cloud, toPlanet, camera.GetAxes(), color);
    }

    // Particle offsets are added to toPlanet unrotated, so the cloud does not turn with the
    // planet's orientation. Each texture gets its own Start and Stop, because the texture is fixed
    // at Start.
    void BackgroundLayers::RenderCloud(const PlanetDustCloud& cloud, const Vector3& toPlanet, const Matrix33& cameraAxes,
                                       const Color& color)
    {
        const Vector3 right = cameraAxes.GetRow(0);
        const Vector3 up = cameraAxes.GetRow(1);
        const BillboardAnchorRect centre = Billboard::GetAnchorRect(BillboardAnchor::Center);
        for (int t = 0; t < cloud.GetTextureCount(); ++t)
        {
            const PlanetDustCloud::CloudTexture& entry = cloud.GetTexture(t);
            g_Prim3D.Start(Primative::TRIANGLE_LIST, PipelineEffectID::PARTICLE_ADDITIVE, entry.texture);
            for (const DustParticle* particle : entry.particles)
            {
                const float c = std::cos(particle->angle);
                const float s = std::sin(particle->angle);
                // Turns the camera's right and up axes by the particle's angle within the screen
                // plane. At angle 0 they stay right and up; at a quarter turn they become up and
                // minus right. They remain perpendicular, so the square card, as wide as it is
                // high, keeps its shape.
                const BillboardOrientation turned{right * c + up * s, up * c - right * s};
                Billboard::Draw(toPlanet + Vector3(particle->x, particle->y, particle->z),
                                Billboard::ComputeCornerOffsets(turned, centre, particle->width, particle->width),
                                color);
            }
            g_Prim3D.Stop();
        }
    }

    // The order inside matters: the set is updated first, then its explosions are started, then
    // the stations and cars that remain are drawn.
    void BackgroundLayers::SetPlanetElevatorPips(Entity& planet, const int* pipsPerSlot, int slotCount)
    {
        IPlanet* settings = planet.GetIPlanetPtr();
        if (settings == nullptr || pipsPerSlot == nullptr)
        {
            return;
        }
        int counts[PlanetElevatorSet::KIND_COUNT] = {};
        bool isAnyWanted = false;
        // Bounded by both sizes: slots past KIND_COUNT are ignored, and kinds the caller did not
        // supply keep a count of 0. With slotCount 2, only indexes 0 and 1 are read.
        for (int k = 0; k < PlanetElevatorSet::KIND_COUNT && k < slotCount; ++k)
        {
            counts[k] = pipsPerSlot[k];
            isAnyWanted = isAnyWanted || counts[k] > 0;
        }
        // All-zero counts still go on when layers exist, because stations from an earlier call may
        // have to be taken down. Without layers there is nothing to remove, and making them would
        // be waste.
        if (!isAnyWanted && settings->GetLayers() == nullptr)
        {
            return;
        }
        const IMesh* mesh = planet.GetIMeshPtr();
        // The mesh's radius is preferred because the stations belong on the visible surface; the
        // spatial radius stands in when no mesh is loaded.
        const float meshRadius = mesh != nullptr && mesh->HasMesh() ? mesh->GetMeshRadius() : PlanetRadius(planet);
        PlanetElevatorSet& set = settings->MakeLayers().elevatorSet;
        set.Update(counts, float(g_TimeSystem.GetGameSeconds()), meshRadius, g_Core.GetRandomStream());
        StartExplosions(planet, set);
        if (m_pMeshRenderer != nullptr)
        {
            m_pMeshRenderer->RenderElevatorStations(planet, set);
        }
        if (const GalaxyViewCamera* camera = GalaxyViewCamera::Get(CameraID::Main))
        {
            RenderPlanetElevatorCars(planet, set, *camera);
        }
    }

    // Reads the places that the set's last Update left, so it must follow that call. A planet
    // being released gets no effects, since they would be attached to an entity about to go.
    void BackgroundLayers::StartExplosions(Entity& planet, const PlanetElevatorSet& set) const
    {
        const Galaxy* galaxy = planet.GetGalaxy();
        // Data without an explosion effect shows none.
        if (set.GetExplosions().IsEmpty() || elevators.explosionEffect.IsEmpty() || galaxy == nullptr ||
            galaxy->IsEntityBeingReleased(planet))
        {
            return;
        }
        for (const Vector3& place : set.GetExplosions())
        {
            // Places are relative to the planet's centre, so the normalised place is also the
            // outward direction there. A place exactly at the centre has no direction and keeps
            // the zero vector, which avoids a division by zero.
            Vector3 up = place;
            if (up.GetLength() > 0.0f)
            {
                up.Normalize();
            }
            AttachedEffectSpawnInfo info;
            info.Init(GalaxyPositionOffset(GalaxyPositionOffset::LOCAL_SPACE, place), 0, &elevators.explosionEffect,
                      &planet, GalaxyOrientation(GalaxyOrientation::LOCAL_SPACE, up), u"");
            g_AttachedExplosionEffectSystem.CreateEffect(0.0f, info);
        }
    }

    void BackgroundLayers::RenderPlanetElevatorCars(const Entity& planet, const PlanetElevatorSet& set,
                                                    const GalaxyViewCamera& camera)
    {
        const GalaxyBasis* basis = RenderBasisOf(planet);
        if (basis == nullptr)
        {
            return;
        }
        const Vector3 toPlanet = camera.GetPosition().GetVectorToPrecise(basis->m_Position);
        RenderCars(set, toPlanet, basis->m_Orientation, g_TimeSystem.GetGameTimeTick());
        if (GalaxyViewDebugOptions::Get().IsElevatorConnectionsShown())
        {
            RenderLinks(set, toPlanet, basis->m_Orientation);
        }
    }

    // Works out car places in the planet's own space, then rotates them by its orientation and
    // adds toPlanet. Not const, because it moves the shared frame counter on.
    void BackgroundLayers::RenderCars(const PlanetElevatorSet& set, const Vector3& toPlanet,
                                      const Matrix33& orientation, int tick)
    {
        TextureAnimation& animation = elevators.GetCarAnimation();
        const int frames = animation.GetFrameCount();
        // Besides saving work, this keeps the remainder by the frame count below from dividing by
        // zero.
        if (frames <= 0 || elevators.numCars == 0 || set.GetStationCount() == 0)
        {
            return;
        }
        // The count comes from a data file: no more cars per link than could ever be told apart.
        const int carsPerLink = elevators.numCars > 1000u ? 1000 : int(elevators.numCars);
        const BillboardAnchorRect centre = Billboard::GetAnchorRect(BillboardAnchor::Center);
        g_Prim3D.Start(Primative::TRIANGLE_LIST, PipelineEffectID::PARTICLE_ADDITIVE, animation.GetTexture());
        for (int a = 0; a < set.GetStationCount(); ++a)
        {
            const PlanetElevatorSet::Station& from = set.GetStation(a);
            for (int j = 0; j < from.neighbourCount; ++j)
            {
                const PlanetElevatorSet::Station& to = set.GetStation(from.neighbours[j]);
                Vector3 along = to.position - from.position;
                along.Transform(orientation);
                // Stations closer than this are left with their short vector; normalising it could
                // divide by almost nothing.
                if (along.GetLength() > 0.01f)
                {
                    along.Normalize();
                }
                for (int c = 0; c < carsPerLink; ++c)
                {
                    const TextureAnimation::Frame& frame = animation.GetFrame(m_CarFrame);
                    // The counter is shared by all links and planets and carries over between
                    // calls. It moves on before the visibility test, so hidden cars use up a frame
                    // too. Starting from 0 with 4 frames and 5 cars, one call hands out 0, 1, 2,
                    // 3, 0 and the next begins at 1, which is what animates the cars.
                    m_CarFrame = (m_CarFrame + 1) % frames;
                    const PlanetElevators::CarPlace place =
                        elevators.GetCarPlace(from.id, j, c, from.position, to.position, tick);
                    if (!place.isShown)
                    {
                        continue;
                    }
                    Vector3 local = place.position;
                    local.Transform(orientation);
                    const Vector3 position = toPlanet + local;
                    // Facing the camera, its long axis along the link.
                    Vector3 across = Vector3::Cross(along, position);
                    if (across.GetLength() > 0.0f)
                    {
                        across.Normalize();
                    }
                    TextureQuad quad;
                    for (int corner = 0; corner < 4; ++corner)
                    {
                        quad.corners[corner].u = frame.corners[corner].x;
                        quad.corners[corner].v = frame.corners[corner].y;
                    }
                    Billboard::DrawWithTexCoords(position,
                                                 Billboard::ComputeCornerOffsets(BillboardOrientation{along, across},
                                                                                 centre, elevators.carWidth,
                                                                                 elevators.carHeight),
                                                 Color(1.0f, 1.0f, 1.0f, 1.0f), quad);
                }
            }
        }
        g_Prim3D.Stop();
    }

    // Uses the same neighbour lists and the same transform as RenderCars, so the lines run where
    // the cars travel.
    void BackgroundLayers::RenderLinks(const PlanetElevatorSet& set, const Vector3& toPlanet,
                                       const Matrix33& orientation)
    {
        // The point is taken by value because Transform changes it in place, and the stations are
        // const.
        auto toCamera = [&](Vector3 local) {
            local.Transform(orientation);
            return toPlanet + local;
        };
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        g_Prim3D.Start(Primative::LINE, PipelineEffectID::PRIM3D_PRIMATIVE, nullptr);
        for (int a = 0; a < set.GetStationCount(); ++a)
        {
            const PlanetElevatorSet::Station& from = set.GetStation(a);
            for (int j = 0; j < from.neighbourCount; ++j)
            {
                g_Prim3D.AddLine(toCamera(from.position), toCamera(set.GetStation(from.neighbours[j]).position), white,
                                 white);
            }
        }
        g_Prim3D.Stop();
    }
}
