#pragma once
// One camera's sorting of the frame's mesh list into the kinds it draws:
// asteroids, finished units, structures under construction, units that
// build something, units drawn phased out, planets seen from outside,
// stars, shields, every listed planet (for the colonise flash) and the near
// planets (for their rings). The kind of each entity is decided once per
// frame, so each drawing pass walks only its own short list. The caches
// hold the galaxy's entities without owning them and live for one frame:
// UpdateCaches fills them after the visibility pass, EmptyCaches (the
// camera system's end of frame) empties them; their storage is kept, so
// after the first frames nothing is allocated.
//
// The camera system's start-up loads the planet ring texture, its shut-down
// releases it.
//
// Render walks the caches kind by kind (stars with their coronas, ships,
// asteroids, planets with their coronas, structures and ships under
// construction, phased-out ships, shields, rings, colonise flashes): each
// kind begins its effect once, sets what is the same for every entity, then
// per entity its light, transform and parameters, commits, and draws the
// mesh once per pass. The glow-only pass (meshOnly) draws the meshes with
// the kinds' bloom effects. The coronas, the colour multipliers and whether
// the simulation runs come from the game (Sources); without them coronas are
// not drawn and the multipliers are 1.
//
// The mesh loaders hold the texture options of each kind of mesh once; the
// names come from data files, so they go through DataMesh (looked up only
// inside the data folders).

#include "Engine/Render/Mesh/Mesh.h"
#include "Game/Render/CameraID.h"
#include "Game/Space/GalaxyPosition.h"

#include <vector>

namespace Kvar
{
    class AsteroidField;
    class CoronaSystem;
    class Entity;
    class FileTexture;
    class Galaxy;
    class GalaxyBasis;
    class GalaxyCamera;
    class PipelineEffect;
    class PlanetElevatorSet;
    class PostProcess;
    class Texture;
    class Color;
    class Vector3;
    class VisibilitySystem;
    struct TextureQuad;

    class EntityMeshRenderer
    {
    public:
        static constexpr const char16_t* RING_TEXTURE_NAME = u"PlanetRings";

        // In the order the caches are checked empty.
        enum Cache : int
        {
            Asteroids,
            Ships,
            StructuresBuilding,
            ShipsBuilding,
            ShipsPhasedOut,
            Planets,
            ColonizedPlanets,
            Stars,
            ShieldEntities,
            NearPlanets,
            CacheCount
        };

        struct Sources
        {
            const CoronaSystem* coronas = nullptr;
            // The colour multipliers of the kinds.
            const PostProcess* postProcess = nullptr;
            // The flashes show only while it is true.
            const bool* isSimulationRunning = nullptr;
        };

        static constexpr Mesh::TextureOptions SHIELD_MESH_OPTIONS{true, false, -1, -1, -1};
        static constexpr Mesh::TextureOptions PLAIN_MESH_OPTIONS{false, false, -1, -1, -1};
        static constexpr Mesh::TextureOptions STAR_MESH_OPTIONS{true, false, 24, 24, 24};
        static constexpr Mesh::TextureOptions UNIT_MESH_OPTIONS{true, true, 18, 19, 20};
        static constexpr Mesh::TextureOptions SPACE_MINE_MESH_OPTIONS{true, true, 21, 22, 23};
        static constexpr Mesh::TextureOptions ASTEROID_MESH_OPTIONS{true, true, 21, 23, 22};
        static constexpr Mesh::TextureOptions ELEVATOR_STATION_MESH_OPTIONS{true, true, 21, 22, 23};
        // The light of a planet sits this far (30 degrees) above its star's plane.
        static constexpr float PLANET_LIGHT_ANGLE = 0.52359879f;
        // The owner's theme icon size the colonise flash shows.
        static constexpr int COLONIZE_FLASH_ICON_KIND = 2;
        static constexpr float RING_TILT = 0.17453294f;
        static constexpr float BRIGHTENING_FAR_DISTANCE = 20000.0f;

        // Each the mesh with one more reference (released through
        // g_MeshSystem), NULL for an empty or refused name; sourceFile and key
        // name where the name came from in a report.
        static Mesh* LoadShieldMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key);
        static Mesh* LoadPlainMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key);
        static Mesh* LoadStarMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key);
        static Mesh* LoadUnitMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key);
        static Mesh* LoadSpaceMineMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key);
        // The background layers' meshes: a planet's asteroids and its elevator stations.
        static Mesh* LoadAsteroidMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key);
        static Mesh* LoadElevatorStationMesh(const char16_t* name, const char16_t* sourceFile, const char16_t* key);

        EntityMeshRenderer(int cameraID, GalaxyCamera* camera);
        ~EntityMeshRenderer();
        EntityMeshRenderer(const EntityMeshRenderer&) = delete;
        EntityMeshRenderer& operator=(const EntityMeshRenderer&) = delete;

        // Reports "m_ringTexture == NULL" when it holds one already.
        void StartUp();
        void ShutDown();
        // The local player index is the galaxy's (-1 for none).
        void UpdateCaches(const VisibilitySystem& visibility, int localPlayerIndex);
        // The frame's mesh and near-planet lists.
        void UpdateCaches(const std::vector<Entity*>& meshList, const std::vector<Entity*>& nearPlanets,
                          int localPlayerIndex);
        void EmptyCaches();

        void SetSources(const Sources& sources) { m_Sources = sources; }
        const Sources& GetSources() const { return m_Sources; }

        // Every kind in order; meshOnly is the glow-only pass.
        void Render(bool meshOnly);

        // The light of the entity (its light source, its render position,
        // volcanic or not) into the effect.
        void SetEntityLighting(PipelineEffect& effect, const Entity& entity) const;
        // source and entity may be NULL (a particle passes no entity).
        void SetLighting(PipelineEffect& effect, const Entity* source, const Entity* entity,
                         const GalaxyPosition& position, bool renderAsVolcanic) const;
        // Where the light stands: the source's position (the default without
        // one), lifted above the star's plane for a planet.
        GalaxyPosition ComputeLightPosition(const Entity* source, const Entity* entity,
                                            const GalaxyPosition& position) const;

        // A camera-facing square of side size at the entity's render
        // position plus offset, through Prim3D; the whole texture for a NULL rectangle.
        void DrawEntityBillboard(const Entity& entity, float size, const Vector3& offset, int effectID,
                                 Texture* texture, const TextureQuad* textureRect, const Color& color) const;
        static void RenderMeshPasses(PipelineEffect& effect, Mesh& mesh);

        // A near planet's asteroids and elevator stations, lit like the
        // planet; an asteroid or a station kind without a mesh is skipped.
        void RenderAsteroidField(const Entity& planet, const AsteroidField& field) const;
        void RenderElevatorStations(const Entity& planet, const PlanetElevatorSet& set) const;

        // (0, 0, 0, 0) while "ShowMeshTeamColor" is off.
        static Color GetTeamColor(const Entity& entity);
        // 0 while "IsShipBrighteningEnabled" is off; else minShadow near the
        // camera (2r) rising to maxShadow at r + 20000.
        float GetBrightening(const Entity& entity) const;
        static Color GetShieldColor(const Entity& entity);
        // The flash's opacity t seconds into it; 0 or less: not drawn.
        static float GetColonizeFlashAlpha(float t, float fadeIn, float solid, float fadeOut);
        // The entity's first "Above" attach point lengthened by the distance
        // (a zero offset stays zero, as does an entity without one).
        static Vector3 GetColonizeFlashOffset(const Entity& entity, float distanceOffset);

        const std::vector<const Entity*>& GetCache(Cache cache) const { return m_Caches[cache]; }
        FileTexture* GetRingTexture() const { return m_ringTexture; }

        // In a locked hyperspace state, phased out (and not cancelled), or
        // an illusion that the local player (0 to 9) regards as friendly.
        static bool IsDrawnPhasedOut(const Entity& entity, const Galaxy* galaxy, int localPlayerIndex);

    private:
        void AddByCategory(Entity& entity, int category, int localPlayerIndex);
        // g_World (when asked) and g_WorldViewProjection of the entity's
        // render basis; the world matrix is returned.
        void SetTransform(PipelineEffect& effect, const Entity& entity, bool setWorld) const;
        void DrawMesh(PipelineEffect& effect, Entity& entity) const;
        // A lit mesh of the ship and asteroid passes: lighting, transform,
        // the team colour where the pass shows it, the brightening.
        void DrawLitMesh(PipelineEffect& effect, const Entity& entity, bool isTeamColored) const;
        void RenderBuildingMesh(PipelineEffect& effect, const GalaxyBasis& basis, Mesh& mesh, float percentage,
                                const Entity& entity) const;
        float GetColorMultiplier(Cache kind) const;
        void RenderStarCoronas();
        void RenderStars(bool meshOnly);
        void RenderShips(bool meshOnly);
        void RenderAsteroids(bool meshOnly);
        void RenderPlanetCoronas();
        void RenderPlanets(bool meshOnly);
        void RenderStructuresBuilding(bool meshOnly);
        void RenderShipsBuilding(bool meshOnly);
        void RenderShipsPhasedOut(bool meshOnly);
        void RenderShields();
        void RenderPlanetRings();
        void DrawPlanetRing(const Entity& planet) const;
        void RenderColonizeEffects();

        CameraID::Enum m_CameraID;
        GalaxyCamera* m_pCamera;
        std::vector<const Entity*> m_Caches[CacheCount];
        FileTexture* m_ringTexture = nullptr;
        Sources m_Sources;
        // Where an entity without a light source is lit from; never moves.
        GalaxyPosition m_DefaultLightPosition;
    };
}
