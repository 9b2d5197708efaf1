#pragma once
// A squad type: its fighters (and the illusions an ability conjures), how
// fast fighters are built and decay without a carrier, how many fly in it,
// its role, its names and the research it needs.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/EntityCountType.h"
#include "Game/Entity/Support/SquadRole.h"
#include "Game/Research/ResearchPrerequisites.h"

namespace Kvar
{
    class ISquadDef : public Archivable
    {
    public:
        ISquadDef() = default;
        virtual ~ISquadDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        EntityDefName fighterEntityDef;
        EntityDefName fighterIllusionEntityDef;
        float scuttleTime = 0.0f;
        // Seconds to build one fighter at rate 1.
        float fighterConstructionTime = 0.0f;
        // Fraction of a fighter's maximum hull lost per second while the squad has no owner.
        float decayWithoutOwnerRate = 0.0f;
        unsigned int baseMaxNumFighters = 0;
        SquadRole::Enum role = SquadRole::Invalid;
        EntityCountType::Enum statCountType = EntityCountType::Invalid;
        BrushRef mainViewIcon;
        BrushRef picture;
        BrushRef launchIcon;
        BrushRef dockIcon;
        FixedString<256> nameStringID;
        FixedString<256> descriptionStringID;
        // Research the owner needs before it can request the squad type.
        ResearchPrerequisites researchPrerequisites;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
