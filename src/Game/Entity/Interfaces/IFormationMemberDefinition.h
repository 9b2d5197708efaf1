#pragma once
// Which rank of a formation a ship takes: 0 (front) to MAX_FORMATION_RANK.
// The layout keeps one list per rank, so a larger rank in a file is reported,
// held as MAX_FORMATION_RANK, and fails the read.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class IFormationMemberDefinition : public Archivable
    {
    public:
        static constexpr unsigned int MAX_FORMATION_RANK = 3;

        IFormationMemberDefinition() = default;
        virtual ~IFormationMemberDefinition() = default;

        unsigned int GetFormationRank() const { return m_formationRank; }
        void SetFormationRank(unsigned int rank) { m_formationRank = rank; }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

    private:
        unsigned int m_formationRank = 0;
    };
}
