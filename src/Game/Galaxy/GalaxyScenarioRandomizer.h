#pragma once
// The random map: a scenario that stores only its generator's parameters
// (Params, kept in GalaxyScenario::randomizerParams) is turned into an
// ordinary explicit scenario before a game starts. Generate fills an empty
// scenario with the normal players, a centre star and the outer stars on a
// circle around it, each star's ring planets, the players' home and extra
// planets, the phase lanes of every star system
// (GalaxyScenarioRandomizerPlanetConnectionMap), the wormhole pairs
// (GalaxyScenarioRandomizerWormholeConnectionMap) and the map's size.
//
// Every draw comes from the one stream handed in (the deterministic stream
// all machines of a game share), in a fixed order: the same seed, parameters
// and player count give the same map everywhere.
//
// Parameters come from files and from peers, so Generate checks them before
// its first draw (CheckParams): every float finite, every distance a point
// can be placed at no more than MAX_DISTANCE, and at most MAX_STARS stars and
// MAX_PLANETS planets. Refused parameters are reported and fill nothing, so
// no map point overflows its integer and no hostile map exhausts memory.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Math/Point.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class GalaxyScenario;
    class GalaxyScenarioPlayerVector;
    class GalaxyScenarioStar;
    class RandomStream;

    class GalaxyScenarioRandomizer
    {
    public:
        static constexpr float MAX_DISTANCE = 1000000.0f;
        static constexpr int MAX_STARS = 200;
        static constexpr int MAX_PLANETS = 2000;
        // The most normal players a scenario holds.
        static constexpr int MAX_PLAYERS = 10;
        // The planet type whose planets are joined in pairs across the map.
        static constexpr const char16_t* WORMHOLE_TYPE = u"Wormhole";

        // Factors of a distance: a draw between them times the distance (1.0
        // is the whole distance).
        class RadiusRange final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            float minPercentage = 0.0f;
            float maxPercentage = 0.0f;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        class PlanetGroup final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            unsigned int minCount = 0;
            unsigned int maxCount = 0;
            // An empty name leaves a ring position empty.
            DynamicVector<FixedString<256>, 1> planetTypeNames;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        class StarRingParams final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            RadiusRange starRadiusRange;
            float militiaColonizationPerc = 0.0f;
            DynamicVector<PlanetGroup, 1> planetGroups;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        class StarParams final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<256> type;
            float radius = 0.0f;
            // The longest lane inside the system, as a factor of radius.
            float connectionStarRadiusRange = 0.0f;
            float connectionChance = 0.0f;
            unsigned int maxPlayerCount = 0;
            DynamicVector<StarRingParams, 1> rings;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        class PlayerParams final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            unsigned int startingCredits = 0;
            unsigned int startingMetal = 0;
            unsigned int startingCrystal = 0;
            FixedString<256> homePlanetType;
            RadiusRange homePlanetStarRadiusRange;
            bool areExtraPlanetsColonized = false;
            float extraPlanetsMaxRadius = 0.0f;
            RadiusRange extraPlanetsRadiusRange;
            DynamicVector<PlanetGroup, 1> extraPlanetGroups;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        class Params final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            // The sum of maxPlayerCount over the stars (at most INT_MAX).
            int GetMaxPlayerCount() const;
            // The most planets the parameters can make: P + P x (the extra
            // groups' maxCount) + every ring group's maxCount, P being
            // GetMaxPlayerCount; a "Wormhole" pick counts once. Summed in 64
            // bits and held at INT_MAX.
            int GetMaxPlanetCount() const;
            // Whether a map can be made from these without a point leaving
            // its integer or the map growing without bound; the first fault
            // is reported.
            bool CheckParams() const;

            // The first entry is the centre star.
            RadiusRange starPosOffsetRange;
            PlayerParams playerParams;
            DynamicVector<StarParams, 1> stars;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        GalaxyScenarioRandomizer(RandomStream& stream, const Params& params);
        GalaxyScenarioRandomizer(const GalaxyScenarioRandomizer&) = delete;
        GalaxyScenarioRandomizer& operator=(const GalaxyScenarioRandomizer&) = delete;

        // Fills a scenario that has no stars; its players are those the caller
        // added (auto-added and militia players). False, with a report and
        // nothing filled, for refused parameters or a player count outside
        // 0 .. MAX_PLAYERS.
        bool Generate(GalaxyScenario& scenario, int playerCount);

        // The point at a drawn distance (range x distance) and a drawn angle
        // (degrees) from base; with firstHalfOnly the angle stays in the
        // first half of the sector. Two draws.
        Point ComputePosition(const RadiusRange& range, float distance, float fromAngle, float toAngle,
                              bool firstHalfOnly, const Point& base);
        // How many home planets each star receives.
        DynamicVector<int, 1> DistributePlayers(int playerCount) const;
        // The planet type names of the groups, in shuffled order; a
        // "Wormhole" pick is added twice.
        DynamicVector<FixedString<256>, 1> BuildPlanetTypeList(const DynamicVector<PlanetGroup, 1>& planetGroups);

    private:
        using NameList = DynamicVector<FixedString<256>, 1>;

        void AddStar(GalaxyScenario& scenario, const StarParams& starParams, const Point& position);
        void AddPlanet(GalaxyScenarioStar& star, const Point& position, const char16_t* typeName, bool isHomePlanet,
                       const char16_t* ownerName);
        void CreateStarPlanets(GalaxyScenarioStar& star, const StarParams& starParams, const NameList& extraTypes,
                               const NameList& playerNames, int firstPlayer, int starPlayerCount);
        void AddRingPlanets(const StarRingParams& ring, GalaxyScenarioStar& star);
        void AddHomePlanet(GalaxyScenarioStar& star, const NameList& extraTypes, const char16_t* playerName, int k,
                           int starPlayerCount);
        FixedString<64> PickMilitiaName();
        static void FitGalaxyBounds(GalaxyScenario& scenario);

        RandomStream* m_pStream;
        const Params* m_pParams;
        int m_StarNameCounter = 0;
        int m_PlanetNameCounter = 0;
        // Exists only while Generate runs.
        GalaxyScenarioPlayerVector* m_pMilitiaPlayers = nullptr;
    };
}
