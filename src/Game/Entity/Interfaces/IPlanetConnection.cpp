/*
 * Runs the culture contest along a connection between two orbit bodies and moves its state to and
 * from archives. Rates gathered for a step are turned by UpdateLeader into points for one leader
 * per side, ClampCulturePoints then makes the two leaders share the lane, and GetDominantPlayer
 * reads the outcome. The steps communicate only through the player records and the leader index of
 * the two sides, so their order matters. The drawing code blends the stored previous points with
 * the current ones, and archive reading repairs indices before they are used to reach records.
 */
#include "Game/Entity/Interfaces/IPlanetConnection.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Entity/Support/OrbitBodyConnectionIndex.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // Falls back to one shared, default-constructed set when the entity has no galaxy or the
        // options hold no constants, so callers can use the reference without a check.
        const GameplayConstants& ConstantsOf(const Entity* entity)
        {
            static const GameplayConstants neutral;
            const Galaxy* galaxy = GalaxyOf(entity);
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            return constants != nullptr ? *constants : neutral;
        }

        // Also turns away -1, the mark for no leader, which must not reach At() since that indexes
        // without a check.
        bool IsNormalPlayer(int playerIndex)
        {
            return playerIndex >= 0 && playerIndex < IPlanetConnection::PLAYER_COUNT;
        }

        bool IsSelected(const Entity* entity)
        {
            const IUserInterface* ui = entity != nullptr ? entity->GetIUserInterfacePtr() : nullptr;
            return ui != nullptr && ui->IsSelected();
        }
    }

    template <class IO>
    void IPlanetConnection::PlayerCultureInfo::Transfer(IO& io)
    {
        io.Int(u"playerIndex", playerIndex);
        io.Float(u"cultureRate", cultureRate);
        io.Float(u"culturePoints", culturePoints);
        io.Float(u"prevCulturePoints", prevCulturePoints);
    }

    void IPlanetConnection::PlayerCultureInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IPlanetConnection::PlayerCultureInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t IPlanetConnection::PlayerCultureInfo::GetCheckSum() const
    {
        return uint32_t(playerIndex) + CalculateCheckSum(cultureRate) + CalculateCheckSum(culturePoints) +
               CalculateCheckSum(prevCulturePoints);
    }

    float IPlanetConnection::PlayerCultureInfo::GetInterpolatedCulturePoints() const
    {
        return GetInterpolatedCulturePoints(g_TimeSystem.GetGameTimeTick());
    }

    // The result is a fraction of a full lane, not points. With 20 points before and 40 now, tick
    // 26 has phase 25 and share 0.5, giving 0.2 + 0.2 * 0.5 = 0.3. Tick 50 reaches share 0.98, and
    // tick 51 starts again at 0.
    float IPlanetConnection::PlayerCultureInfo::GetInterpolatedCulturePoints(int tick) const
    {
        const float current = culturePoints / 100.0f;
        const float previous = prevCulturePoints / 100.0f;
        // The first tick after a step shows the previous points; tick 0
        // stands where tick 50 does rather than before the previous points.
        int phase = int((int64_t(tick) - 1) % CULTURE_STEP_TICKS);
        // The remainder keeps the sign of the dividend: tick 0 gives -1, which becomes 49 here.
        if (phase < 0)
        {
            phase += CULTURE_STEP_TICKS;
        }
        // The factor 0.01 * 2 is 1/50, written out rather than taken from CULTURE_STEP_TICKS; the
        // two must change together or the share no longer runs from 0 to just under 1.
        const float share = float(phase) * 0.01f * 2.0f;
        return previous + (current - previous) * share;
    }

    IPlanetConnection::PlayerCultureInfoWithLeader::PlayerCultureInfoWithLeader()
    {
        for (int i = 0; i < PLAYER_COUNT; ++i)
        {
            infos[i].playerIndex = i;
        }
    }

    template <class IO>
    void IPlanetConnection::PlayerCultureInfoWithLeader::Transfer(IO& io)
    {
        // The counted-field routine reports a count other than ten, keeps
        // the first ten records and reads any surplus into scratch.
        io.Counted(u"playerCultureInfoCount", u"playerCultureInfo", infos);
        io.Int(u"leaderIndex", leaderIndex);
    }

    void IPlanetConnection::PlayerCultureInfoWithLeader::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        for (int i = 0; i < PLAYER_COUNT; ++i)
        {
            if (!VerifyText(infos[i].playerIndex == i, u"playerCultureInfo->At(playerIndex).playerIndex == playerIndex"))
            {
                infos[i].playerIndex = i;
            }
        }
        // -1 is a valid stored value, a side without a leader, so it passes without a report.
        if (leaderIndex != -1 && !VerifyText(IsNormalPlayer(leaderIndex), u"leaderIndex < MaxNormalPlayers"))
        {
            leaderIndex = -1;
        }
    }

    void IPlanetConnection::PlayerCultureInfoWithLeader::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    uint32_t IPlanetConnection::PlayerCultureInfoWithLeader::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const PlayerCultureInfo& info : infos)
        {
            sum += info.GetCheckSum();
        }
        // A leader of -1 converts to the largest unsigned value, and the sum wraps, which is well
        // defined for unsigned numbers.
        return sum + uint32_t(leaderIndex);
    }

    void IPlanetConnection::Setup(Entity* endPointA, PlanetConnectionType::Enum type, Entity* endPointB)
    {
        m_pEndPointA = endPointA;
        m_pEndPointB = endPointB;
        OrbitBodyConnectionIndex::NoteConnectionsChanged();
        m_Type = type;
        // One entity at both ends skips the measurement. The resulting 0 makes UpdateLeader use a
        // scale of 0, which also keeps it from dividing by the length.
        m_Length = endPointA != nullptr && endPointB != nullptr && endPointA != endPointB
                       ? GetEntityOffset(*endPointB, *endPointA).GetLength()
                       : 0.0f;
        if (m_Length == 0.0f)
        {
            KVAR_DEBUG_PRINT(u"*** warning - overlapping planets detected ***\n");
        }
    }

    float IPlanetConnection::GetCulturePoints(int playerIndex, bool fromEndPointA) const
    {
        if (!IsNormalPlayer(playerIndex))
        {
            return 0.0f;
        }
        return GetPlayerCultureInfo(fromEndPointA ? Side::A : Side::B).At(playerIndex).culturePoints;
    }

    // AddCultureRate only accumulates, so without this the rates of earlier steps would pile up.
    // Points and leader are left alone.
    void IPlanetConnection::ResetCultureRates(Side side)
    {
        for (PlayerCultureInfo& info : GetPlayerCultureInfo(side).infos)
        {
            info.cultureRate = 0.0f;
        }
    }

    void IPlanetConnection::AddCultureRate(const Entity* endPoint, int playerIndex, float amount)
    {
        if (endPoint == nullptr || (endPoint != m_pEndPointA && endPoint != m_pEndPointB))
        {
            VerifyText(false, u"false");
            return;
        }
        if (!VerifyText(IsNormalPlayer(playerIndex), u"playerCultureInfo->At(playerIndex).playerIndex == playerIndex"))
        {
            return;
        }
        // When both ends are the same entity, the amount goes to side A.
        GetPlayerCultureInfo(endPoint == m_pEndPointA ? Side::A : Side::B).At(playerIndex).cultureRate += amount;
    }

    // Has to run before UpdateLeader and ClampCulturePoints change the points; afterwards both
    // values would be equal and the drawn culture would jump instead of gliding.
    void IPlanetConnection::StorePreviousCulturePoints(Side side)
    {
        for (PlayerCultureInfo& info : GetPlayerCultureInfo(side).infos)
        {
            info.prevCulturePoints = info.culturePoints;
        }
    }

    // Finds the player with the highest positive rate, works out a gain per second from that
    // player's standing against the current leader, and applies it to the leader's points only. A
    // side without a leader adopts the best player first, so that player gains in the same call.
    void IPlanetConnection::UpdateLeader(Side side, float seconds)
    {
        PlayerCultureInfoWithLeader& culture = GetPlayerCultureInfo(side);
        float sum = 0.0f;
        int best = -1;
        for (int i = 0; i < PLAYER_COUNT; ++i)
        {
            const float rate = culture.At(i).cultureRate;
            sum += rate;
            // The strict comparison gives a tie to the lowest index, and players with a rate of 0
            // or less are never chosen.
            if (rate > 0.0f && (best == -1 || rate > culture.At(best).cultureRate))
            {
                best = i;
            }
        }

        const GameplayConstants& constants = ConstantsOf(m_pEndPointA);
        float gain = 0.0f;
        if (best == -1)
        {
            // Only a negative decay rate takes points from a leader nobody feeds.
            gain = constants.GetCultureDecayRate();
        }
        else
        {
            if (culture.leaderIndex == -1)
            {
                culture.leaderIndex = best;
            }
            const float bestRate = culture.At(best).cultureRate;
            if (culture.leaderIndex != best)
            {
                // With a leader at rate 1 and a challenger at 3 the leader loses 2 per second. A
                // leader tied with a lower index gets a gain of 0 and simply holds its points.
                gain = culture.At(culture.leaderIndex).cultureRate - bestRate;
                VerifyText(gain <= 0.0f, u"leaderRate <= 0.f");
            }
            else
            {
                gain = bestRate;
                if (sum > 0.0f)
                {
                    // The leader's own rate is weighted by its share of all rates, so rivals slow
                    // it even while they are weaker: rates of 3 and 1 give 9 / 4 = 2.25 instead of
                    // 3. Negative rates could bring the sum to 0 or below, hence the test before
                    // dividing.
                    gain = bestRate * bestRate / sum;
                }
            }
        }

        if (culture.leaderIndex != -1)
        {
            const Galaxy* galaxy = GalaxyOf(m_pEndPointA);
            // A lane of the reference length has scale 1 and one twice as long has 0.5, so culture
            // takes longer to fill longer lanes.
            const float scale = m_Length > 0.0f && galaxy != nullptr
                                    ? constants.GetCultureConnectionReferenceLength(*galaxy) / m_Length
                                    : 0.0f;
            PlayerCultureInfo& leader = culture.At(culture.leaderIndex);
            leader.culturePoints += scale * (gain * seconds);
            // Exactly 0 points keeps the leader in place. Once the side is vacated, a challenger
            // is adopted in the next call, not in this one.
            if (leader.culturePoints < 0.0f)
            {
                culture.leaderIndex = -1;
            }
        }
        // Runs after the leader may have been dropped, so the negative remainder of a drained
        // leader is wiped too and the next one starts from 0.
        for (int i = 0; i < PLAYER_COUNT; ++i)
        {
            if (i != culture.leaderIndex)
            {
                culture.At(i).culturePoints = 0.0f;
            }
        }
    }

    // Needs both sides already updated, because it weighs the two current leaders against each
    // other. A lone leader is merely capped at the maximum.
    void IPlanetConnection::ClampCulturePoints()
    {
        const int leaderA = m_FromA.leaderIndex;
        const int leaderB = m_FromB.leaderIndex;
        if (leaderA == -1 && leaderB == -1)
        {
            return;
        }
        if (leaderA == -1 || leaderB == -1)
        {
            PlayerCultureInfo& leader = leaderA != -1 ? m_FromA.At(leaderA) : m_FromB.At(leaderB);
            leader.culturePoints = std::min(leader.culturePoints, MAX_CULTURE_POINTS);
            return;
        }

        PlayerCultureInfo& a = m_FromA.At(leaderA);
        PlayerCultureInfo& b = m_FromB.At(leaderB);
        if (a.culturePoints + b.culturePoints > MAX_CULTURE_POINTS)
        {
            // The excess comes off each side in proportion to the other
            // side's rate: the stronger flow keeps more of its points.
            const float rateSum = a.cultureRate + b.cultureRate;
            // Two leaders without any rate, for example while both decay, split the excess evenly.
            const float shareA = rateSum > 0.0f ? a.cultureRate / rateSum : 0.5f;
            const float shareB = rateSum > 0.0f ? b.cultureRate / rateSum : 0.5f;
            const float excess = std::max(a.culturePoints + b.culturePoints - MAX_CULTURE_POINTS, 0.0f);
            // With 70 points at rate 3 against 50 at rate 1 the excess is 20: A loses a quarter of
            // it and ends at 65, B loses three quarters and ends at 35.
            a.culturePoints -= (1.0f - shareA) * excess;
            b.culturePoints -= (1.0f - shareB) * excess;
            // The two now add up to the maximum, so one below 0 means the other is above it, and
            // the cap settles that one at exactly 100. From 1 point at rate 0 against 105, the
            // split gives -5 and 105, which ends as 0 and 100.
            if (a.culturePoints < 0.0f)
            {
                b.culturePoints = std::min(b.culturePoints - a.culturePoints, MAX_CULTURE_POINTS);
                a.culturePoints = 0.0f;
            }
            if (b.culturePoints < 0.0f)
            {
                a.culturePoints = std::min(a.culturePoints - b.culturePoints, MAX_CULTURE_POINTS);
                b.culturePoints = 0.0f;
            }
        }
        // The extra point leaves room for single-precision rounding in the split.
        VerifyText(a.culturePoints + b.culturePoints <= MAX_CULTURE_POINTS + 1.0f,
                   u"(leaderInfoFromA->culturePoints + leaderInfoFromB->culturePoints) <= (MaxCulturePoints + 1.0f)");
    }

    // One player leading both sides needs only about a point between them, say 0.5 and 0.6.
    // Different leaders need a completely full side, so 60 against 40 gives -1.
    int IPlanetConnection::GetDominantPlayer() const
    {
        const PlayerCultureInfo a = GetLeaderInfo(Side::A);
        const PlayerCultureInfo b = GetLeaderInfo(Side::B);
        // Two sides without a leader also match here, both with index -1 and 0 points, and so give
        // -1.
        if (a.playerIndex == b.playerIndex)
        {
            return a.culturePoints + b.culturePoints >= 0.99f ? a.playerIndex : -1;
        }
        if (a.culturePoints >= MAX_CULTURE_POINTS)
        {
            return a.playerIndex;
        }
        if (b.culturePoints >= MAX_CULTURE_POINTS)
        {
            return b.playerIndex;
        }
        return -1;
    }

    IPlanetConnection::PlayerCultureInfo IPlanetConnection::GetLeaderInfo(Side side) const
    {
        const PlayerCultureInfoWithLeader& culture = GetPlayerCultureInfo(side);
        if (!IsNormalPlayer(culture.leaderIndex))
        {
            return PlayerCultureInfo();
        }
        return culture.At(culture.leaderIndex);
    }

    float IPlanetConnection::GetCultureValueForPlayer(Side side, int playerIndex) const
    {
        const PlayerCultureInfo leader = GetLeaderInfo(side);
        if (leader.playerIndex == -1)
        {
            return 0.0f;
        }
        const float value = leader.culturePoints / MAX_CULTURE_POINTS;
        const Galaxy* galaxy = GalaxyOf(m_pEndPointA);
        const IPlayer* player = galaxy != nullptr ? PlayerOf(galaxy->GetPlayer(playerIndex)) : nullptr;
        // Without a player object to ask, only the leader itself counts as friendly. A leader with
        // 40 points yields 0.4 for a friendly player and -0.4 for any other.
        const bool isFriendly =
            player != nullptr ? player->IsFriendlyPlayer(leader.playerIndex) : leader.playerIndex == playerIndex;
        return isFriendly ? value : -value;
    }

    uint32_t IPlanetConnection::GetCheckSum(Side side) const { return GetPlayerCultureInfo(side).GetCheckSum(); }

    void IPlanetConnection::DrawDebugText(DebugTextRender::StringList& lines) const
    {
        // IsSelected is false for a null entity, so passing this test also guarantees that both
        // ends can be dereferenced in the loop below.
        if (!IsSelected(m_pEndPointA) || !IsSelected(m_pEndPointB))
        {
            return;
        }
        const char16_t* typeText = PlanetConnectionType::ToName(m_Type);
        DebugTextRender::PrintWithColors(lines, u"Type: %s", typeText != nullptr ? typeText : u"");
        for (Side side : {Side::A, Side::B})
        {
            const Entity* endPoint = side == Side::A ? m_pEndPointA : m_pEndPointB;
            const PlayerCultureInfo leader = GetLeaderInfo(side);
            DebugTextRender::PrintWithColors(lines, u"BestFrom %d: index: %d Rate: %.2f Points: %.1f",
                                             endPoint->GetEntityID(), leader.playerIndex, leader.cultureRate,
                                             leader.culturePoints);
        }
    }

    template <class IO>
    void IPlanetConnection::Transfer(IO& io)
    {
        TransferEntityPtr(io, u"endPointA", m_pEndPointA);
        TransferEntityPtr(io, u"endPointB", m_pEndPointB);
        io.Float(u"length", m_Length);
        io.Object(u"playerCultureInfoFromA", m_FromA);
        io.Object(u"playerCultureInfoFromB", m_FromB);
        io.Enum(u"type", m_Type);
    }

    void IPlanetConnection::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
        // The ends are filled with the fix-ups, which say so again.
        OrbitBodyConnectionIndex::NoteConnectionsChanged();
    }

    void IPlanetConnection::Save(Archive& archive) const
    {
        // Writing leaves the connection as it was; the archive's interface
        // predates const.
        ArchiveWriter io{archive};
        const_cast<IPlanetConnection*>(this)->Transfer(io);
    }
}
