#pragma once
// The shared data of the planet elevators, "PlanetElevators.data" (GameInfo,
// keys at the top level, read only): the car billboard's size, cars per
// link, the car lanes and timing, the explosion a lost station leaves, and
// the seconds a car needs for a pass. Each load builds 100 car paths with
// the visual stream, four draws each, so car timing is the same on every
// planet after a load; car positions follow from the simulation tick, so
// cars keep no state.
//
// Before the paths are built, a "carPathMinTDelta" outside [0, 1] and a
// negative "carPathMaxTravelTimeOffset" are reported and clamped (the draws
// stay four per path); a "maxTravelTime" below MIN_TRAVEL_TIME shows no car,
// since the car period would be 0 ticks.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Texture/TextureAnimation.h"
#include "Engine/String/FixedString.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"

namespace Kvar
{
    class Archive;
    class RandomStream;

    class PlanetElevators
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"PlanetElevators.data";
        static constexpr const char16_t* CAR_ANIMATION_NAME = u"planetcars.texanim";
        static constexpr int CAR_PATH_COUNT = 100;
        static constexpr float MIN_TRAVEL_TIME = 0.01f;

        struct CarPath
        {
            float startT = 0.0f;
            float endT = 0.0f;
            bool forward = false;
            float timeOffset = 0.0f;
        };

        // Where one car is on a link from a to b, if it shows.
        struct CarPlace
        {
            bool isShown = false;
            Vector3 position;
        };

        PlanetElevators() = default;
        ~PlanetElevators();
        PlanetElevators(const PlanetElevators&) = delete;
        PlanetElevators& operator=(const PlanetElevators&) = delete;

        // Reads the file, loads the car animation and builds the paths with
        // the visual stream. False when the file was not read.
        bool Load();
        // The values of an open archive (the fuzz target's entry); kept only
        // when the read did not fail.
        bool ReadValues(Archive& archive);
        void BuildCarPaths(RandomStream& stream);
        // Gives the car animation's texture back and empties the paths.
        void Release();

        // Car c of the link from a (with its id and the link's neighbour slot
        // j) to b at the simulation tick.
        CarPlace GetCarPlace(int stationId, int slot, int car, const Vector3& a, const Vector3& b, int tick) const;

        const FixedVector<CarPath, CAR_PATH_COUNT>& GetCarPaths() const { return m_CarPaths; }
        TextureAnimation& GetCarAnimation() { return m_CarAnimation; }
        const FixedString<260>& GetFilePath() const { return m_FilePath; }

        float carWidth = 0.0f;
        float carHeight = 0.0f;
        unsigned int numCars = 0;
        float carPathMinTDelta = 0.0f;
        float carPathOffsetDist = 0.0f;
        float carPathMaxTravelTimeOffset = 0.0f;
        ParticleSimulationDefinitionRef explosionEffect;
        float maxTravelTime = 0.0f;

    private:
        FixedVector<CarPath, CAR_PATH_COUNT> m_CarPaths;
        TextureAnimation m_CarAnimation;
        FixedString<260> m_FilePath;
    };
}
