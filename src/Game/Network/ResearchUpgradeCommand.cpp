/*
 * Queues or cancels one research level and, on the sending machine, shows the expected outcome
 * beforehand. PreExecute appends provisional entries to the subject and to the sender's resources,
 * and UndoPreExecute takes the oldest ones off again. Execute works on simulation state and
 * PreExecute on user interface state. All three find the subject through FindSubject, which yields
 * null unless the player index is the sender's.
 */
#include "Game/Network/ResearchUpgradeCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    namespace
    {
        constexpr auto SIMULATION = UISimulationContext::Simulation;
        constexpr auto USER_INTERFACE = UISimulationContext::UserInterface;
        constexpr Resource::Enum RESOURCE_ORDER[] = {Resource::Metal, Resource::Credits, Resource::Crystal};

        // Returns null for a null galaxy, an unknown index or an entity without a player
        // interface, so callers need one test only.
        IPlayer* PlayerOf(const Galaxy* galaxy, int playerIndex)
        {
            Entity* player = galaxy != nullptr ? galaxy->GetPlayer(playerIndex) : nullptr;
            return player != nullptr ? player->GetIPlayerPtr() : nullptr;
        }
    }

    template <class IO>
    void ResearchUpgradeCommand::Transfer(IO& io)
    {
        IntAsUnsigned(io, u"PlayerIndex", playerIndex);
        io.SingleLine(u"ResearchSubjectType", researchSubjectType);
    }

    void ResearchUpgradeCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ResearchUpgradeCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    IResearchSubject* ResearchUpgradeCommand::FindSubject(const Galaxy* galaxy) const
    {
        // Another player's research is not the sender's to buy or cancel.
        IPlayer* player = CommandAuthority::IsSender(*this, playerIndex) ? PlayerOf(galaxy, playerIndex) : nullptr;
        Entity* subject = player != nullptr ? player->GetResearchSubject(researchSubjectType) : nullptr;
        return subject != nullptr ? subject->GetIResearchSubjectPtr() : nullptr;
    }

    void ResearchUpgradeCommand::Execute(Galaxy* galaxy)
    {
        // Stops a foreign or unknown player quietly, before IsActionable is asked about the
        // subject.
        if (!CommandAuthority::IsSender(*this, playerIndex) || PlayerOf(galaxy, playerIndex) == nullptr)
        {
            return;
        }
        IResearchSubject* subject = FindSubject(galaxy);
        if (!IsActionable(subject != nullptr, u"researchSubject != 0 && researchSubject->GetIResearchSubjectPtr() != 0"))
        {
            return;
        }
        if (m_IsAdd)
        {
            // The status is asked again here because the state may have changed since PreExecute
            // looked at it.
            if (subject->GetUpgradeStatus(false, false, SIMULATION) == IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
            {
                subject->StartUpgrade(true);
            }
        }
        else if (subject->GetQueuedLevels(SIMULATION) > 0)
        {
            subject->CancelQueuedLevel();
        }
    }

    void ResearchUpgradeCommand::PreExecute(Galaxy* galaxy)
    {
        // Takes the sender's index, not playerIndex: a request naming another player still appends
        // its three entries, to the sender's own lists.
        IPlayer* player = PlayerOf(galaxy, GetSenderPlayerIndex());
        if (player == nullptr)
        {
            return;
        }
        IResearchSubject* subject = FindSubject(galaxy);
        int queued = 0;
        Price change;
        if (subject != nullptr)
        {
            // With level 2 reached and 1 queued this is 3: adding prices index 3, while cancelling
            // refunds index 2, the level queued last.
            const int levels = subject->GetCurrentLevel() + subject->GetQueuedLevels(USER_INTERFACE);
            if (m_IsAdd && subject->GetUpgradeStatus(false, false, USER_INTERFACE) == IResearchSubject::UpgradeStatus::CAN_BE_UPGRADED)
            {
                queued = 1;
                const Price price = subject->GetUpgradePrice(levels);
                for (int resource = 0; resource < Resource::EnumSize; ++resource)
                {
                    // Negated because pending changes are added: a price of 400 is entered as
                    // -400.
                    change.SetAmount(resource, -price.GetAmount(resource));
                }
            }
            else if (!m_IsAdd && subject->GetQueuedLevels(USER_INTERFACE) > 0)
            {
                queued = -1;
                change = subject->GetUpgradePrice(levels - 1);
            }
            // Appended even when queued is 0, because the undo removes one entry without knowing
            // how the request turned out.
            subject->AddPendingQueuedLevelChange(queued);
        }
        for (Resource::Enum resource : RESOURCE_ORDER)
        {
            player->GetPendingResourceChanges(resource)->Add(change.GetAmount(resource));
        }
    }

    void ResearchUpgradeCommand::UndoPreExecute(Galaxy* galaxy)
    {
        IPlayer* player = PlayerOf(galaxy, GetSenderPlayerIndex());
        if (player == nullptr)
        {
            return;
        }
        // The lookup is the one PreExecute used, so a subject found both times loses the single
        // entry it gained.
        if (IResearchSubject* subject = FindSubject(galaxy))
        {
            subject->RemoveOldestPendingQueuedLevelChange();
        }
        for (Resource::Enum resource : RESOURCE_ORDER)
        {
            // Oldest first, so with -400 and then -300 pending, the first undo removes -400 and
            // leaves the later request shown.
            player->GetPendingResourceChanges(resource)->RemoveOldest();
        }
    }
}
