#pragma once
// Three count-down timers of a planet; the one that runs out turns the
// planet into its ruined form of that index. Timers come only from saved
// games (StartTimer is the one way to set one in play).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class PlanetRuin : public Archivable
    {
    public:
        static constexpr int TIMER_COUNT = 3;

        class ProgressInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            bool isStarted = false;
            float timeRemaining = 0.0f;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        explicit PlanetRuin(Entity* planet);
        virtual ~PlanetRuin() = default;
        PlanetRuin(const PlanetRuin&) = delete;
        PlanetRuin& operator=(const PlanetRuin&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void Update(float timeStep);
        // Starts timer index (0 to 2) with the seconds it runs.
        void StartTimer(int index, float seconds);
        int GetCurrentRuinType() const { return currRuinType; }
        const ProgressInfo& GetProgress(int index) const { return progress[index]; }
        uint32_t GetCheckSum() const;

    private:
        template <class IO>
        void Transfer(IO& io);

        Entity* m_pPlanet;
        int currRuinType = 0;
        FixedArray<ProgressInfo, TIMER_COUNT> progress;
    };
}
