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

#include "Game/Render/CameraID.h"

#include <vector>

namespace Kvar
{
    class Entity;
    class FileTexture;
    class Galaxy;
    class GalaxyCamera;
    class VisibilitySystem;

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

        const std::vector<const Entity*>& GetCache(Cache cache) const { return m_Caches[cache]; }
        FileTexture* GetRingTexture() const { return m_ringTexture; }

        // In a locked hyperspace state, phased out (and not cancelled), or
        // an illusion that the local player (0 to 9) regards as friendly.
        static bool IsDrawnPhasedOut(const Entity& entity, const Galaxy* galaxy, int localPlayerIndex);

    private:
        void AddByCategory(Entity& entity, int category, int localPlayerIndex);

        CameraID::Enum m_CameraID;
        GalaxyCamera* m_pCamera;
        std::vector<const Entity*> m_Caches[CacheCount];
        FileTexture* m_ringTexture = nullptr;
    };
}
