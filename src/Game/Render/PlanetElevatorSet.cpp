/*
 * Keeps a planet's elevator stations in step with the wanted number of each kind. GetWantedCount
 * turns population into a total, SpreadCount divides it among the kinds, and Update adds or
 * removes stations to match, then rebuilds the links between them. Each station has one cluster
 * that refers to it by index, and links are indices too, so removing a station means correcting
 * both. The meshes, one per kind, are loaded and released separately.
 */
#include "Game/Render/PlanetElevatorSet.h"

#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Player/PlayerDataDef.h"
#include "Game/Render/BackgroundMesh.h"

namespace Kvar
{
    namespace
    {
        // Counts up for every station ever made; only the car paths read it.
        int s_NextStationId = 0;
    }

    // The first Update takes its differences from these counts, and LoadMeshes releases the old
    // meshes before it loads any, so both arrays need defined values from the start.
    PlanetElevatorSet::PlanetElevatorSet()
    {
        for (int k = 0; k < KIND_COUNT; ++k)
        {
            m_Counts[k] = 0;
            m_Meshes[k] = nullptr;
        }
    }

    // About one station per 17.5 of population, rounded down: 100 gives 5.71, so 5.
    int PlanetElevatorSet::GetWantedCount(float population, bool isOwned)
    {
        if (!isOwned)
        {
            return 0;
        }
        // The intercept is worked out in double and stored as a float
        // (-0.00000011175871): populations on the multiples of 17.5 fall
        // just below the whole number.
        const float slope = 20.0f / 350.0f;
        const float intercept = float(20.0 - double(slope) * 350.0);
        const float wanted = population * slope + intercept;
        // Written as a negation so that a NaN population also gives 0.
        if (!(wanted > 0.0f))
        {
            return 0;
        }
        // The limit is compared as a float before the conversion, because a huge value would not
        // fit an int.
        return wanted >= float(MAX_STATIONS + 1) ? MAX_STATIONS + 1 : int(wanted);
    }

    // The remainder goes to the first kinds, one each. With three kinds, a count of 5 would become
    // 2, 2 and 1.
    void PlanetElevatorSet::SpreadCount(int count, int (&counts)[KIND_COUNT])
    {
        for (int k = 0; k < KIND_COUNT; ++k)
        {
            counts[k] = count / KIND_COUNT + (k < count % KIND_COUNT ? 1 : 0);
        }
    }

    void PlanetElevatorSet::Update(const int (&counts)[KIND_COUNT], float gameTime, float meshRadius,
                                   RandomStream& stream)
    {
        const float elapsed = gameTime - m_LastUpdate;
        m_LastUpdate = gameTime;
        // Removed stations leave an explosion only if the previous update was less than a second
        // of game time ago; after a longer gap they vanish without one.
        const bool isWatched = elapsed < 1.0f;
        m_Radius = meshRadius * 1.03f;
        // The list holds only the explosions of the latest update, so they have to be read before
        // the next one.
        m_Explosions.Clear();
        bool isChanged = false;
        for (int k = 0; k < KIND_COUNT; ++k)
        {
            const int difference = counts[k] - m_Counts[k];
            // At most one of the two loops runs, since a negative difference skips the first and a
            // positive one the second.
            for (int i = 0; i < difference; ++i)
            {
                AddStation(k, stream);
            }
            for (int i = 0; i < -difference; ++i)
            {
                RemoveStation(k, isWatched);
            }
            isChanged = isChanged || difference != 0;
            m_Counts[k] = counts[k];
        }
        // Once after all kinds are done, because each removal shifts the indices the links hold.
        if (isChanged)
        {
            RebuildLinks();
        }
    }

    // Tries random directions until one is far enough from every station, and gives up after
    // PLACEMENT_TRIES. Success adds one station and one cluster together.
    void PlanetElevatorSet::AddStation(int kind, RandomStream& stream)
    {
        if (m_clusters.IsFull())
        {
            KVAR_DEBUG_PRINT(u"*** Ran out of space to add planet elevators ***\n");
            return;
        }
        // A straight-line distance: for two stations at the same radius, 0.3 of it is an angle of
        // about 17 degrees.
        const float spacing = m_Radius * 0.3f;
        for (int attempt = 0; attempt < PLACEMENT_TRIES; ++attempt)
        {
            Vector3 direction;
            direction.RandomDirection(stream);
            const Vector3 candidate = direction * m_Radius;
            bool isFree = true;
            for (const Station& station : m_Stations)
            {
                if ((station.position - candidate).GetLength() < spacing)
                {
                    isFree = false;
                    break;
                }
            }
            if (!isFree)
            {
                continue;
            }
            Station& station = m_Stations.AddEmpty();
            // Resets the slot so that nothing it held before, such as old links, carries over.
            station = Station();
            station.id = s_NextStationId++;
            station.kind = kind;
            station.position = candidate;
            Cluster& cluster = m_clusters.AddEmpty();
            cluster.m_elevIndices[0] = m_Stations.Size() - 1;
            return;
        }
        KVAR_DEBUG_PRINT(u"*** Failed to find valid position for planet elevator cluster ***\n");
    }

    // Removes the first station of the kind in cluster order, or nothing if there is none.
    void PlanetElevatorSet::RemoveStation(int kind, bool isWatched)
    {
        for (int c = 0; c < m_clusters.Size(); ++c)
        {
            const int index = m_clusters[c].m_elevIndices[0];
            if (index < 0 || index >= m_Stations.Size() || m_Stations[index].kind != kind)
            {
                continue;
            }
            if (isWatched && !m_Explosions.IsFull())
            {
                // The position has to be copied before RemoveAt takes the station out of the list.
                m_Explosions.Add(m_Stations[index].position);
            }
            m_Stations.RemoveAt(m_Stations.begin() + index);
            m_clusters.RemoveAt(m_clusters.begin() + c);
            // Stations behind the removed one have moved down a place. After removing index 2, a
            // cluster that held 5 has to hold 4.
            for (Cluster& cluster : m_clusters)
            {
                if (cluster.m_elevIndices[0] > index)
                {
                    --cluster.m_elevIndices[0];
                    VerifyText(cluster.m_elevIndices[0] >= 0, u"m_clusters.At(i).m_elevIndices.At(j) >= 0");
                }
            }
            return;
        }
    }

    void PlanetElevatorSet::RebuildLinks()
    {
        const float reach = m_Radius * 10.5f;
        for (Station& station : m_Stations)
        {
            station.neighbourCount = 0;
        }
        for (int a = 0; a < m_Stations.Size(); ++a)
        {
            Station& station = m_Stations[a];
            // Neighbours are taken in list order, not by distance, until MAX_LINKS is reached. One
            // station can therefore list another that does not list it back.
            for (int b = 0; b < m_Stations.Size() && station.neighbourCount < MAX_LINKS; ++b)
            {
                if (b != a && (station.position - m_Stations[b].position).GetLength() < reach)
                {
                    station.neighbours[station.neighbourCount++] = b;
                }
            }
        }
    }

    // With no data the old meshes are still released and none are loaded.
    void PlanetElevatorSet::LoadMeshes(const PlayerPlanetElevatorData* data, const char16_t* sourceFile)
    {
        // A new owner's meshes replace the old ones: nothing held may leak.
        ReleaseMeshes();
        if (data == nullptr)
        {
            return;
        }
        for (int k = 0; k < KIND_COUNT; ++k)
        {
            VerifyText(m_Meshes[k] == nullptr, u"meshes.At(type) == NULL");
            m_Meshes[k] =
                BackgroundMesh::GetElevatorStation(data->meshNames[k].Get(), sourceFile, u"planetElevatorData");
        }
    }

    void PlanetElevatorSet::ReleaseMeshes()
    {
        for (int k = 0; k < KIND_COUNT; ++k)
        {
            BackgroundMesh::Release(m_Meshes[k]);
        }
    }
}
