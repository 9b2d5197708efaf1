/*
 * Keeps one last-posted time per event type and stores them as a count followed by that many
 * floats. The constructor fills in NEVER, Load replaces the entries the archive holds, and Save
 * writes either the current times or zeros.
 */
#include "Game/Entity/Interfaces/IGameEvent.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Game/Entity/LocalState.h"

namespace Kvar
{
    namespace
    {
        const char16_t* const COUNT_KEY = u"lastGameEventTimeCount";
        const char16_t* const TIME_KEY = u"lastGameEventTime";
        // A float of the binary form.
        constexpr int SMALLEST_TIME_BYTES = 4;
    }

    IGameEvent::IGameEvent()
    {
        for (float& time : lastGameEventTime)
        {
            time = NEVER;
        }
    }

    void IGameEvent::Load(Archive& archive)
    {
        const int elementCount =
            ArchiveCountedField::ReadCount(archive, COUNT_KEY, SMALLEST_TIME_BYTES, 1, TIME_KEY, true);
        if (elementCount < 0)
        {
            return;
        }
        // Another count than the event types is a damaged file; the times
        // there are still read, so that the file stays in step.
        if (elementCount != lastGameEventTime.Size())
        {
            ArchiveCountedField::ReportFixedCount(archive, COUNT_KEY, elementCount, lastGameEventTime.Size());
        }
        for (int i = 0; i < elementCount; ++i)
        {
            // Starts from 0 for each entry, so a value that ReadFloat leaves alone is stored as 0,
            // not as the time of the entry before.
            float time = 0.0f;
            archive.ReadFloat(TIME_KEY, time);
            if (i < lastGameEventTime.Size())
            {
                lastGameEventTime[i] = time;
            }
        }
    }

    void IGameEvent::Save(Archive& archive) const
    {
        ArchiveCountedField::WriteCount(archive, COUNT_KEY, lastGameEventTime.Size());
        for (const float time : lastGameEventTime)
        {
            // The zeros keep the count and the layout the same in both cases; loading them gives
            // 0, not NEVER.
            archive.WriteFloat(TIME_KEY, g_IsWritingLocalState ? time : 0.0f);
        }
    }
}
