#pragma once
// The galaxy view's background layers, as the game object owns them: the
// starscape, the lens flare and the far stars; the asteroid definitions and
// their pool, the dust cloud definitions and their particle pool, and the
// planet elevators' shared data. Nothing is allocated or opened while the
// object is built (it is a member of a global): the pools take their blocks
// and the files are read at the game's start-up, step 3 (the pools from
// "MaxAsteroidCount" and "MaxDustCloudParticleCount", then the asteroid and
// dust cloud definitions) and step 21 (the starscape with the visual stream,
// the lens flare, the far stars and the elevators); the shut-down undoes
// them in reverse and expects every pooled asteroid and particle back.
//
// It is also the galaxy's GalaxyViewData while a game runs: a planet the
// galaxy makes or reads gets its asteroid field and dust cloud from the
// templates its type names, and the station meshes of its owner's race. A
// planet's layers are drawn from its own random stream, seeded by its entity
// ID, so a saved galaxy read again has the same fields and clouds on every
// machine and the simulation's stream does not depend on decorative data.
// The planet's render step spins its field, draws its cloud and brings its
// stations to the wanted counts (leaving explosions where watched stations
// go), then draws the cars on their links.

#include "Engine/DataStructures/Pool.h"
#include "Game/Render/Asteroids.h"
#include "Game/Render/DustClouds.h"
#include "Game/Render/FarStarSystem.h"
#include "Game/Render/GalaxyViewData.h"
#include "Game/Render/LensFlare.h"
#include "Game/Render/PlanetElevators.h"
#include "Game/Render/Starscape.h"

namespace Kvar
{
    class Color;
    class Entity;
    class EntityMeshRenderer;
    class GalaxyViewCamera;
    class Matrix33;
    class PlanetDustCloud;
    class PlanetElevatorSet;
    class RandomStream;
    class Vector3;

    class BackgroundLayers final : public GalaxyViewData
    {
    public:
        static constexpr float STARSCAPE_STEP = 0.01f;

        BackgroundLayers();
        ~BackgroundLayers() override;
        BackgroundLayers(const BackgroundLayers&) = delete;
        BackgroundLayers& operator=(const BackgroundLayers&) = delete;

        // Start-up step 3 and its undoing (the pools must be empty by then).
        void StartUpDefinitions();
        void ShutDownDefinitions();
        // Start-up step 21 and its undoing.
        void StartUpLayers();
        void ShutDownLayers();
        bool AreDefinitionsStarted() const { return m_AreDefinitionsStarted; }

        // Camera 0's mesh renderer draws the near planets' asteroids and
        // stations; without one (NULL) they are not drawn.
        void SetMeshRenderer(EntityMeshRenderer* renderer) { m_pMeshRenderer = renderer; }

        // The blink step of a tick, or of a frame while a screen shows.
        void StepStarscape();

        // GalaxyViewData.
        void SetPlanetElevatorPips(Entity& planet, const int* pipsPerSlot, int slotCount) override;
        void StepPlanetAsteroidField(Entity& planet, float seconds) override;
        void StepPlanetDustClouds(Entity& planet) override;
        void BuildPlanetLayers(Entity& planet) override;
        void LoadPlanetElevatorMeshes(Entity& planet) override;
        int GetLayerTemplateCount(PlanetLayer layer) const override;
        const char16_t* GetLayerTemplateName(PlanetLayer layer, int index) const override;
        // Nothing before the definitions are started (the pools have no room yet).
        void RebuildPlanetLayer(Entity& planet, PlanetLayer layer, const char16_t* templateName,
                                RandomStream& stream) override;

        // The planet's stream: the same for one planet on every machine and
        // in every read of a saved galaxy.
        static RandomStream GetPlanetStream(const Entity& planet);
        void RenderPlanetCloud(const Entity& planet, const PlanetDustCloud& cloud, const GalaxyViewCamera& camera) const;
        void RenderPlanetElevatorCars(const Entity& planet, const PlanetElevatorSet& set,
                                      const GalaxyViewCamera& camera);
        // The drawing itself, camera-relative: toPlanet runs from the camera
        // to the planet's centre.
        static void RenderCloud(const PlanetDustCloud& cloud, const Vector3& toPlanet, const Matrix33& cameraAxes,
                                const Color& color);
        void RenderCars(const PlanetElevatorSet& set, const Vector3& toPlanet, const Matrix33& orientation, int tick);
        static void RenderLinks(const PlanetElevatorSet& set, const Vector3& toPlanet, const Matrix33& orientation);

        Pool& GetAsteroidPool() { return m_AsteroidPool; }
        Pool& GetDustPool() { return m_DustPool; }

        Starscape starscape;
        LensFlare lensFlare;
        FarStarSystem farStars;
        Asteroids asteroids;
        DustClouds dustClouds;
        PlanetElevators elevators;

    private:
        void StartExplosions(Entity& planet, const PlanetElevatorSet& set) const;

        Pool m_AsteroidPool;
        Pool m_DustPool;
        EntityMeshRenderer* m_pMeshRenderer = nullptr;
        int m_CarFrame = 0;
        bool m_AreDefinitionsStarted = false;
        bool m_AreLayersStarted = false;
    };
}
