/*
 * Passes a span of ticks and the command clumps scheduled in it through an archive and between
 * holders, handing over pointers instead of copying clumps. One flag says whether the list owns
 * its clumps: Read sets it, MoveFrom carries it over and resets the source's, and Clear deletes or
 * merely forgets the clumps by it. A list filled through Lend owns nothing, so the lender must
 * keep its clumps alive until Write is done.
 */
#include "Game/Network/GrantedTicks.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* CLUMP_COUNT_KEY = u"clumpCount";
        constexpr const char16_t* CLUMP_KEY = u"clump";
        // A clump holds at least its tick and its command count; in text, its
        // label line, the tick, the commands' label and their count.
        constexpr int SMALLEST_CLUMP_BYTES = 8;
        constexpr int SMALLEST_CLUMP_LINES = 4;
    }

    GrantedTicks::~GrantedTicks() { Clear(); }

    void GrantedTicks::Clear()
    {
        // Only the list and the flag are reset here; fromTick and throughTick keep their values.
        if (m_OwnsClumps)
        {
            for (Clump* clump : m_Clumps)
            {
                delete clump;
            }
        }
        m_Clumps.Clear();
        m_OwnsClumps = false;
    }

    void GrantedTicks::MoveFrom(GrantedTicks& source)
    {
        // Moving onto itself would lose everything, since Clear below would delete the clumps
        // before they are taken.
        if (&source == this)
        {
            return;
        }
        Clear();
        fromTick = source.fromTick;
        throughTick = source.throughTick;
        m_Clumps.SetMaxSize(source.m_Clumps.Size(), false);
        for (Clump* clump : source.m_Clumps)
        {
            m_Clumps.Add(clump);
        }
        m_OwnsClumps = source.m_OwnsClumps;
        // The source forgets its pointers without deleting them; two owners would delete each
        // clump twice.
        source.m_Clumps.Clear();
        source.m_OwnsClumps = false;
    }

    void GrantedTicks::LendTo(GrantedTicks& borrower) const
    {
        for (Clump* clump : m_Clumps)
        {
            borrower.Lend(clump);
        }
    }

    void GrantedTicks::Lend(Clump* clump)
    {
        // An owning list takes no lent clump, because Clear would then delete what belongs to the
        // lender.
        if (Verify(clump != nullptr && !m_OwnsClumps))
        {
            m_Clumps.Add(clump);
        }
    }

    void GrantedTicks::TakeClumpsAfter(int tick, DynamicVector<Clump*, 1>& into)
    {
        // Lent clumps are not this object's to give away or delete, so a lent list is just dropped
        // and the caller receives nothing. An empty list passes whatever the flag says.
        if (!Verify(m_OwnsClumps || m_Clumps.IsEmpty()))
        {
            m_Clumps.Clear();
            return;
        }
        for (Clump* clump : m_Clumps)
        {
            // The comparison is strict: with tick 100, a clump at 100 is deleted and one at 101 is
            // handed on.
            if (clump->executeTick > tick)
            {
                into.Add(clump);
            }
            else
            {
                delete clump;
            }
        }
        m_Clumps.Clear();
    }

    void GrantedTicks::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        IntAsUnsigned(io, u"fromTick", fromTick);
        IntAsUnsigned(io, u"throughTick", throughTick);
        ArchiveCountedField::WriteCount(archive, CLUMP_COUNT_KEY, m_Clumps.Size());
        for (Clump* clump : m_Clumps)
        {
            archive.WriteObject(CLUMP_KEY, *clump);
        }
    }

    void GrantedTicks::Read(Archive& archive)
    {
        Clear();
        // Set before the first clump is created, so that Clear frees those already read when the
        // read stops half-way.
        m_OwnsClumps = true;
        ArchiveReader io{archive};
        IntAsUnsigned(io, u"fromTick", fromTick);
        IntAsUnsigned(io, u"throughTick", throughTick);
        if (archive.HasReadFailed())
        {
            return;
        }
        // The first two tests keep the subtraction from overflowing. With fromTick 200,
        // throughTick may be anything from 200 to 1200.
        if (fromTick < 0 || throughTick < fromTick || throughTick - fromTick > MAX_SPAN_TICKS)
        {
            archive.FailRead(u"throughTick", u"The granted ticks span more than a host grants ahead.");
            return;
        }
        const int count = ArchiveCountedField::ReadCount(archive, CLUMP_COUNT_KEY, SMALLEST_CLUMP_BYTES,
                                                         SMALLEST_CLUMP_LINES, CLUMP_KEY);
        if (count > MAX_CLUMPS)
        {
            ArchiveCountedField::ReportExcess(archive, CLUMP_COUNT_KEY, count, MAX_CLUMPS);
        }
        if (count <= 0 || archive.HasReadFailed())
        {
            return;
        }
        m_Clumps.SetMaxSize(count, false);
        // Starting from fromTick holds the first clump to the same rule as the later ones. For a
        // span from 10 through 20, clumps at 15 and 20 pass, while one at 10 or a second one at 15
        // fails.
        int lastTick = fromTick;
        for (int i = 0; i < count && !archive.HasReadFailed(); ++i)
        {
            Clump* clump = new Clump();
            // Added before it is read, so the list already owns it whichever way the loop ends.
            m_Clumps.Add(clump);
            archive.ReadObject(CLUMP_KEY, *clump);
            if (!ArchiveCountedField::CheckItemFound(archive, CLUMP_KEY) || archive.HasReadFailed())
            {
                break;
            }
            // One clump per tick, in the order they run, within the span.
            if (clump->executeTick <= lastTick || clump->executeTick > throughTick)
            {
                archive.FailRead(CLUMP_KEY, u"A clump's tick is outside the granted ticks or out of order.");
                break;
            }
            lastTick = clump->executeTick;
        }
        // A partial list is not kept: clumps read before the failure go too. Clear also drops the
        // ownership flag, so it is set again for the empty result.
        if (archive.HasReadFailed())
        {
            Clear();
            m_OwnsClumps = true;
        }
    }
}
