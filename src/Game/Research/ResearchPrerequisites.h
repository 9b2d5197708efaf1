#pragma once
// The research a player needs before buying something: at most two
// (subject, level) pairs, stored as "NumResearchPrerequisites" and one
// "ResearchPrerequisite" object each ("Subject", "Level"). A third pair in a
// file is read and dropped, reported, and fails the read.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityDefName.h"

#include <cstdint>

namespace Kvar
{
    class ResearchPrerequisite : public Archivable
    {
    public:
        ResearchPrerequisite() = default;
        ResearchPrerequisite(const EntityDefName& subjectName, int requiredLevel)
            : subject(subjectName), level(requiredLevel)
        {
        }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        // The character codes of the subject's name plus the level.
        uint32_t GetCheckSum() const;

        EntityDefName subject;
        int level = -1;
    };

    class ResearchPrerequisites : public Archivable
    {
    public:
        static constexpr int MAX_COUNT = 2;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        uint32_t GetCheckSum() const;

        bool HasSubject(const EntityDefName& subject) const;

        FixedVector<ResearchPrerequisite, MAX_COUNT> prerequisites;
    };
}
