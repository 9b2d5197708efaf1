/*
 * Holds the subjects and levels that a research subject requires: stores them as a counted list,
 * sums them into a checksum and looks up a subject by name.
 */
#include "Game/Research/ResearchPrerequisites.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    void ResearchPrerequisite::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.SingleLine(u"Subject", subject);
        io.Int(u"Level", level);
    }

    void ResearchPrerequisite::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        // Keys and order repeat those in Read; change both together.
        io.SingleLine(u"Subject", subject);
        io.Int(u"Level", level);
    }

    uint32_t ResearchPrerequisite::GetCheckSum() const
    {
        // Adds the level and each UTF-16 unit of the name, wrapping at 32 bits. Subject "AB" at
        // level 2 gives 2 + 65 + 66 = 133.
        uint32_t sum = static_cast<uint32_t>(level);
        for (const char16_t* c = subject.GetText(); *c != u'\0'; ++c)
        {
            sum += static_cast<uint32_t>(*c);
        }
        return sum;
    }

    void ResearchPrerequisites::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Counted(u"NumResearchPrerequisites", u"ResearchPrerequisite", prerequisites);
    }

    void ResearchPrerequisites::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Counted(u"NumResearchPrerequisites", u"ResearchPrerequisite", prerequisites);
    }

    // A plain sum, so the order of the prerequisites does not matter and an empty list gives 0.
    uint32_t ResearchPrerequisites::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const ResearchPrerequisite& prerequisite : prerequisites)
        {
            sum += prerequisite.GetCheckSum();
        }
        return sum;
    }

    // Compares names only; the required level plays no part. An empty list answers false.
    bool ResearchPrerequisites::HasSubject(const EntityDefName& name) const
    {
        for (const ResearchPrerequisite& prerequisite : prerequisites)
        {
            if (prerequisite.subject == name)
            {
                return true;
            }
        }
        return false;
    }
}
