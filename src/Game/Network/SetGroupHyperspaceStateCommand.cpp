/*
 * Sets for each listed unit of the sender whether it moves with its formation, then refreshes the
 * action grid.
 */
#include "Game/Network/SetGroupHyperspaceStateCommand.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Interfaces/IFormationMember.h"
#include "Game/HUD/GalaxySelectionNotices.h"

namespace Kvar
{
    template <class IO>
    void SetGroupHyperspaceStateCommand::Transfer(IO& io)
    {
        // The inherited ID list goes first and the flag second, in both directions.
        TransferList(io);
        io.Bool(u"isEnabled", isEnabled);
    }

    void SetGroupHyperspaceStateCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SetGroupHyperspaceStateCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    void SetGroupHyperspaceStateCommand::Execute(Galaxy* galaxy)
    {
        ForEachOwned(galaxy, [&](Entity& entity) {
            // Units without a formation interface are skipped and cause no refresh.
            if (IFormationMember* member = entity.GetIFormationMemberPtr())
            {
                member->SetMoveWithFormation(isEnabled);
                galaxy->GetSelectionNotices().RefreshActionGrid();
            }
        });
    }
}
