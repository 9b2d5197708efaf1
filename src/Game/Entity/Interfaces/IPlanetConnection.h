#pragma once
// A phase lane or wormhole between two orbit bodies: its two ends, its type,
// its length, and the culture flowing along it, one side per direction (from
// end point A, from end point B).
//
// Each side keeps one record per normal player (record i is always player
// i's) and at most one leader: only the leader holds culture points. A
// challenger with a higher rate first drains the leader's points at the
// difference of the rates and takes the side over once they fall below 0.
// The two sides' leaders together hold at most MAX_CULTURE_POINTS (give or
// take one after the clamp).
//
// The galaxy's culture step drives it, in this order each run:
// ResetCultureRates on both sides, AddCultureRate from every orbit body's
// spread, then per connection StorePreviousCulturePoints (A, B),
// UpdateLeader (A, B), ClampCulturePoints and GetDominantPlayer. The orbit
// bodies read the leaders back (GetCultureValueForPlayer, GetLeaderInfo).
//
// IPlanetConnection (src/Game/Entity/Interfaces/) is a phase lane or wormhole
// with its two ends, its length and one culture side per direction: ten per-
// player records and at most one leader, the only player holding points there.
// A stronger challenger first drains the leader at the difference of the rates
// and takes over below 0; the two sides' leaders share at most 100 points, an
// excess coming off each side in proportion to the other side's rate. A side
// read from a file is made whole again before any rule indexes by it (ten
// records, each at its player's place, a leader among the normal players),
// with a report.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Debug/DebugTextRender.h"
#include "Game/Entity/Support/PlanetConnectionType.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class IPlanetConnection
    {
    public:
        static constexpr int PLAYER_COUNT = 10;
        static constexpr float MAX_CULTURE_POINTS = 100.0f;

        // The direction culture flows: from end point A or from end point B.
        enum class Side
        {
            A,
            B,
        };

        class PlayerCultureInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            uint32_t GetCheckSum() const;
            // What the galaxy view draws along the lane between two culture
            // steps (every CULTURE_STEP_TICKS ticks): from the previous
            // points towards the current ones, in hundredths, at the current
            // game tick or at the tick given.
            float GetInterpolatedCulturePoints() const;
            float GetInterpolatedCulturePoints(int tick) const;

            static constexpr int CULTURE_STEP_TICKS = 50;

            int playerIndex = -1;
            // Points per second before the length scales them.
            float cultureRate = 0.0f;
            float culturePoints = 0.0f;
            float prevCulturePoints = 0.0f;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        class PlayerCultureInfoWithLeader final : public Archivable
        {
        public:
            PlayerCultureInfoWithLeader();

            // A record whose index is not its place, or a leader outside the
            // normal players, is reported and put right: every rule indexes
            // the records by them.
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;
            uint32_t GetCheckSum() const;

            PlayerCultureInfo& At(int playerIndex) { return infos[playerIndex]; }
            const PlayerCultureInfo& At(int playerIndex) const { return infos[playerIndex]; }

            FixedArray<PlayerCultureInfo, PLAYER_COUNT> infos;
            int leaderIndex = -1;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        IPlanetConnection() = default;
        virtual ~IPlanetConnection() = default;
        IPlanetConnection(const IPlanetConnection&) = delete;
        IPlanetConnection& operator=(const IPlanetConnection&) = delete;

        // Set when the galaxy is built; the length is the distance between
        // the ends (0 for one entity at both ends, which warns: no culture
        // ever moves along such a lane).
        void Setup(Entity* endPointA, PlanetConnectionType::Enum type, Entity* endPointB);

        Entity* GetEndPointA() const { return m_pEndPointA; }
        Entity* GetEndPointB() const { return m_pEndPointB; }
        PlanetConnectionType::Enum GetConnectionType() const { return m_Type; }
        float GetLength() const { return m_Length; }
        PlayerCultureInfoWithLeader& GetPlayerCultureInfo(Side side) { return side == Side::A ? m_FromA : m_FromB; }
        const PlayerCultureInfoWithLeader& GetPlayerCultureInfo(Side side) const
        {
            return side == Side::A ? m_FromA : m_FromB;
        }
        // The culture points a normal player holds on one side; 0 for
        // another index.
        float GetCulturePoints(int playerIndex, bool fromEndPointA) const;

        // The culture step.
        void ResetCultureRates(Side side);
        // Onto the side flowing from endPoint, which must be one of the two
        // ends (else reported, nothing added); player is a normal player.
        void AddCultureRate(const Entity* endPoint, int playerIndex, float amount);
        void StorePreviousCulturePoints(Side side);
        void UpdateLeader(Side side, float seconds);
        void ClampCulturePoints();
        // The player whose culture fills the lane, -1 for none.
        int GetDominantPlayer() const;

        // A copy of the side leader's record; index -1 and zeros without one.
        PlayerCultureInfo GetLeaderInfo(Side side) const;
        // The leader's share of MAX_CULTURE_POINTS, positive when the leader
        // is friendly to the player, else negative; 0 without a leader.
        float GetCultureValueForPlayer(Side side, int playerIndex) const;

        uint32_t GetCheckSum(Side side) const;
        // "Type: %s", then a "BestFrom" line per side, when both ends are
        // selected.
        void DrawDebugText(DebugTextRender::StringList& lines) const;

        void Load(Archive& archive);
        void Save(Archive& archive) const;

    protected:
        Entity* m_pEndPointA = nullptr;
        Entity* m_pEndPointB = nullptr;
        float m_Length = 0.0f;
        PlayerCultureInfoWithLeader m_FromA;
        PlayerCultureInfoWithLeader m_FromB;
        PlanetConnectionType::Enum m_Type = PlanetConnectionType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
