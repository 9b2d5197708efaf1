/*
 * Turns the elevator data file into tuning values, then into a table of random car paths, and
 * answers from both where a given car is at a given tick. Load runs the steps in the order they
 * depend on each other: the path draws use limits that ReadValues has just stored. GetCarPlace
 * changes nothing and reports a hidden car while the table is empty, so it can be called before
 * Load or after Release.
 */
#include "Game/Render/PlanetElevators.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveValueReport.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Game/Render/GameInfoDataFile.h"

#include <cmath>

namespace Kvar
{
    PlanetElevators::~PlanetElevators()
    {
        m_CarAnimation.ReleaseTexture();
    }

    // Reads into copies that start from the current members and writes them back only at the end,
    // so a failed read leaves every value as it was.
    bool PlanetElevators::ReadValues(Archive& archive)
    {
        float values[5] = {carWidth, carHeight, carPathMinTDelta, carPathOffsetDist, carPathMaxTravelTimeOffset};
        unsigned int cars = numCars;
        ParticleSimulationDefinitionRef effect = explosionEffect;
        float travelTime = maxTravelTime;
        archive.ReadFloat(u"carWidth", values[0]);
        archive.ReadFloat(u"carHeight", values[1]);
        archive.ReadUnsignedInt(u"numCars", cars);
        archive.ReadFloat(u"carPathMinTDelta", values[2]);
        // The negated test also catches NaN, which fails both comparisons and then becomes 0: 1.5
        // gives 1, while -0.2 and NaN give 0.
        if (!(values[2] >= 0.0f && values[2] <= 1.0f))
        {
            ArchiveValueReport::Report(archive, u"carPathMinTDelta",
                                       u"The value must lie in [0, 1]; it is clamped to that range.");
            values[2] = values[2] > 1.0f ? 1.0f : 0.0f;
        }
        archive.ReadFloat(u"carPathOffsetDist", values[3]);
        archive.ReadFloat(u"carPathMaxTravelTimeOffset", values[4]);
        if (!(values[4] >= 0.0f))
        {
            ArchiveValueReport::Report(archive, u"carPathMaxTravelTimeOffset",
                                       u"The value must be 0 or more; 0 is used.");
            values[4] = 0.0f;
        }
        archive.ReadSingleLine(u"explosionEffectName", effect);
        archive.ReadFloat(u"maxTravelTime", travelTime);
        if (archive.HasReadFailed())
        {
            return false;
        }
        carWidth = values[0];
        carHeight = values[1];
        numCars = cars;
        carPathMinTDelta = values[2];
        carPathOffsetDist = values[3];
        carPathMaxTravelTimeOffset = values[4];
        explosionEffect = effect;
        maxTravelTime = travelTime;
        return true;
    }

    bool PlanetElevators::Load()
    {
        const bool isRead = GameInfoDataFile::Read(FILE_NAME, *this, &PlanetElevators::ReadValues, &m_FilePath);
        m_CarAnimation.ReleaseTexture();
        m_CarAnimation.Load(CAR_ANIMATION_NAME);
        // BuildCarPaths only adds until the table is full, so without this a second Load would
        // keep the old paths.
        m_CarPaths.Clear();
        BuildCarPaths(g_Core.GetRandomStream());
        return isRead;
    }

    void PlanetElevators::BuildCarPaths(RandomStream& stream)
    {
        while (!m_CarPaths.IsFull())
        {
            CarPath path;
            // The start leaves room for the smallest span: with a minimum of 0.3 it is at most
            // 0.7, and a start of 0.5 puts the end between 0.8 and 1.
            path.startT = stream.RandomFloat(0.0f, 1.0f - carPathMinTDelta);
            path.endT = stream.RandomFloat(path.startT + carPathMinTDelta, 1.0f);
            path.timeOffset = stream.RandomFloat(0.0f, carPathMaxTravelTimeOffset);
            path.forward = stream.NextUnit() > 0.5f;
            m_CarPaths.Add(path);
        }
    }

    void PlanetElevators::Release()
    {
        m_CarAnimation.ReleaseTexture();
        m_CarPaths.Clear();
    }

    PlanetElevators::CarPlace PlanetElevators::GetCarPlace(int stationId, int slot, int car, const Vector3& a,
                                                           const Vector3& b, int tick) const
    {
        CarPlace place;
        if (m_CarPaths.IsEmpty() || !(maxTravelTime >= MIN_TRAVEL_TIME))
        {
            return place;
        }
        // Unsigned sums wrap instead of overflowing and keep the index from going negative:
        // station 98, slot 3, car 1 gives 102 % 100 = 2 in a full table.
        const int index = int((unsigned(stationId) + unsigned(slot) + unsigned(car)) % unsigned(m_CarPaths.Size()));
        const CarPath& path = m_CarPaths[index];
        // Whole ticks, as the simulation counts them; a period too long for an int shows no car.
        const double periodTicks = std::trunc(double(maxTravelTime) / 0.01);
        if (!(periodTicks >= 1.0 && periodTicks < 2147483647.0))
        {
            return place;
        }
        const long long period = (long long)periodTicks;
        const long long offset = (long long)std::trunc(double(path.timeOffset) / 0.01);
        long long phase = (tick + offset) % period;
        // The remainder keeps the sign of a negative tick, so -30 in a period of 200 becomes 170.
        if (phase < 0)
        {
            phase += period;
        }
        float u = float(phase) / float(period);
        Vector3 from = a;
        Vector3 to = b;
        if (!path.forward)
        {
            u = 1.0f - u;
        }
        const float span = path.endT - path.startT;
        if (!(span > 0.0f))
        {
            return place;
        }
        // The car crosses the whole link while u runs from startT to endT and is hidden otherwise.
        // With phase 150 of 200, u is 0.75; a forward path from 0.5 to 1 then gives t = 0.5, the
        // middle of the link.
        const float t = (u - path.startT) / span;
        if (!(t > 0.0f && t < 1.0f))
        {
            return place;
        }
        Vector3 link = to - from;
        Vector3 position = from + link * t;
        const float length = link.GetLength();
        const Vector3 direction = length > 0.01f ? link * (1.0f / length) : Vector3(0.0f, 0.0f, 0.0f);
        Vector3 outward = to;
        if (outward.GetLength() > 0.0f)
        {
            outward.Normalize();
        }
        const Vector3 side = Vector3::Cross(direction, outward);
        // Integer division pairs the cars: 0 and 1 stay on the centre line, 2 and 3 lie one lane
        // to either side, 4 and 5 two lanes.
        const float lane = float(car / 2) * carPathOffsetDist;
        position += side * ((car % 2 == 0) ? lane : -lane);
        place.isShown = true;
        place.position = position;
        return place;
    }
}
