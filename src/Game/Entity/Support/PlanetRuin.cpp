/*
 * Counts down a planet's armed timers and passes the index of an expired one to the planet's
 * MakeRuined. StartTimer or a loaded archive arms an entry, Update drains it, and the index that
 * ran out last stays in currRuinType. Reading and writing share one Transfer per type, so keys and
 * field order match in both directions.
 */
#include "Game/Entity/Support/PlanetRuin.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IPlanet.h"

namespace Kvar
{
    void PlanetRuin::ProgressInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetRuin::ProgressInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void PlanetRuin::ProgressInfo::Transfer(IO& io)
    {
        io.Bool(u"isStarted", isStarted);
        io.Float(u"timeRemaining", timeRemaining);
    }

    PlanetRuin::PlanetRuin(Entity* planet) : m_pPlanet(planet) {}

    void PlanetRuin::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlanetRuin::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    template <class IO>
    void PlanetRuin::Transfer(IO& io)
    {
        if constexpr (IO::IS_READING)
        {
            // A save without the key leaves no ruined form chosen.
            currRuinType = -1;
        }
        io.Int(u"currRuinType", currRuinType);
        io.Counted(u"numProgressInfo", u"progressInfo", progress);
    }

    void PlanetRuin::Update(float timeStep)
    {
        // Timers that run out in the same step are handled in index order: if 0 and 2 both expire,
        // MakeRuined gets 0, then 2, and currRuinType ends as 2.
        for (int i = 0; i < TIMER_COUNT; ++i)
        {
            ProgressInfo& info = progress[i];
            if (!info.isStarted)
            {
                continue;
            }
            info.timeRemaining -= timeStep;
            // Reaching exactly zero counts as expired: 0.5 remaining less a step of 0.5 fires now,
            // not a step later.
            if (info.timeRemaining <= 0.0f)
            {
                // Cleared before MakeRuined, so the timer fires once and already reads as stopped
                // during that call.
                info.isStarted = false;
                currRuinType = i;
                if (IPlanet* planet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr)
                {
                    planet->MakeRuined(i);
                }
            }
        }
    }

    void PlanetRuin::StartTimer(int index, float seconds)
    {
        if (!Verify(index >= 0 && index < TIMER_COUNT))
        {
            return;
        }
        // Starting a running timer replaces its remaining time; nothing is added up.
        progress[index].isStarted = true;
        progress[index].timeRemaining = seconds;
    }

    uint32_t PlanetRuin::GetCheckSum() const
    {
        // A type of -1 wraps to the largest unsigned value, and the sum wraps the same way on each
        // run.
        uint32_t sum = uint32_t(currRuinType);
        for (int i = 0; i < TIMER_COUNT; ++i)
        {
            sum += (progress[i].isStarted ? 1u : 0u) + CalculateCheckSum(progress[i].timeRemaining);
        }
        return sum;
    }
}
