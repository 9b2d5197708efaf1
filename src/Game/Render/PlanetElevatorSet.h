#pragma once
// The elevator stations of one planet (owned by the planet): at most 50,
// spread over the seven elevator kinds, on a sphere just above the planet's
// mesh, each linked to at most five others. Update brings the stations to
// the wanted counts per kind; a new station takes a random direction of the
// visual stream (up to 50 tries) at least 0.3 R from every other; a removed
// one (the first of its kind) leaves an explosion when the planet was
// updated less than a second before (watched continuously), which the
// caller collects. The station meshes come from the owner race's names; a
// new owner's meshes replace the old ones.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"

namespace Kvar
{
    class Mesh;
    class PlayerPlanetElevatorData;
    class RandomStream;

    class PlanetElevatorSet
    {
    public:
        static constexpr int KIND_COUNT = 7;
        static constexpr int MAX_STATIONS = 50;
        static constexpr int MAX_LINKS = 5;
        static constexpr int PLACEMENT_TRIES = 50;

        struct Cluster
        {
            FixedArray<int, 1> m_elevIndices;
        };

        struct Station
        {
            int id = 0;
            int kind = 0;
            Vector3 position;
            int neighbourCount = 0;
            int neighbours[MAX_LINKS] = {};
        };

        PlanetElevatorSet();
        ~PlanetElevatorSet() { ReleaseMeshes(); }
        PlanetElevatorSet(const PlanetElevatorSet&) = delete;
        PlanetElevatorSet& operator=(const PlanetElevatorSet&) = delete;

        // The wanted number of stations for a population (0 for an unowned
        // planet): the line through (0, 0) and (350, 20), in floats.
        static int GetWantedCount(float population, bool isOwned);
        // Station j of the count is of kind j mod 7.
        static void SpreadCount(int count, int (&counts)[KIND_COUNT]);

        // Brings the stations to the counts; the sphere's radius is the
        // planet mesh's radius times 1.03.
        void Update(const int (&counts)[KIND_COUNT], float gameTime, float meshRadius, RandomStream& stream);
        void LoadMeshes(const PlayerPlanetElevatorData* data, const char16_t* sourceFile);
        void ReleaseMeshes();

        int GetStationCount() const { return m_Stations.Size(); }
        const Station& GetStation(int i) const { return m_Stations[i]; }
        int GetClusterStation(int cluster) const { return m_clusters[cluster].m_elevIndices[0]; }
        int GetCount(int kind) const { return m_Counts[kind]; }
        Mesh* GetMesh(int kind) const { return m_Meshes[kind]; }
        float GetRadius() const { return m_Radius; }
        // The places of the stations the last update removed while watched.
        const FixedVector<Vector3, MAX_STATIONS>& GetExplosions() const { return m_Explosions; }

    private:
        void AddStation(int kind, RandomStream& stream);
        void RemoveStation(int kind, bool isWatched);
        void RebuildLinks();

        FixedVector<Cluster, MAX_STATIONS> m_clusters;
        FixedVector<Station, MAX_STATIONS> m_Stations;
        FixedArray<int, KIND_COUNT> m_Counts;
        float m_LastUpdate = 0.0f;
        float m_Radius = 0.0f;
        FixedArray<Mesh*, KIND_COUNT> m_Meshes;
        FixedVector<Vector3, MAX_STATIONS> m_Explosions;
    };
}
