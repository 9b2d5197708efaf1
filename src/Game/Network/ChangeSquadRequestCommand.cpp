/*
 * Adds or removes one squad request on the first listed owner able to take the change. Execute
 * tests and changes the simulation's state, while PreExecute makes the same walk against the
 * interface's view and leaves pending entries. The list of visited owners links PreExecute to
 * UndoPreExecute and plays no part in Execute. ChangeTaken is the shared test that lets both walks
 * stop by the same rule.
 */
#include "Game/Network/ChangeSquadRequestCommand.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandAuthority.h"

namespace Kvar
{
    namespace
    {
        // The change the owner would take in the context: the delta, or 0.
        int ChangeTaken(const ISquadOwner& owner, int squadTypeIndex, int delta, UISimulationContext::Enum context)
        {
            if (delta > 0)
            {
                // CanAdd is the one answer that counts as a yes; each other result is a refusal
                // and gives 0.
                return owner.GetCanAddSquadRequest(squadTypeIndex, false, context) == CanAddSquadRequest::CanAdd ? 1 : 0;
            }
            return owner.CanRemoveSquadRequest(squadTypeIndex, context) ? -1 : 0;
        }
    }

    // Reading and writing share this one field list, so the order on the wire cannot differ
    // between them. A field added here is added to both directions.
    template <class IO>
    void ChangeSquadRequestCommand::Transfer(IO& io)
    {
        CommandFields::EntityIDs(io, u"squadOwnerIDCount", u"squadOwnerID", squadOwnerIDs);
        IntAsUnsigned(io, u"squadTypeIndex", squadTypeIndex);
        IntAsUnsigned(io, u"delta", delta);
    }

    void ChangeSquadRequestCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ChangeSquadRequestCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    bool ChangeSquadRequestCommand::IsWellFormed() const
    {
        // One request at a time, of a squad slot that exists: anything else
        // was made up on the way.
        return (delta == 1 || delta == -1) && squadTypeIndex >= 0 && squadTypeIndex < ISquadOwner::SLOT_COUNT;
    }

    void ChangeSquadRequestCommand::Execute(Galaxy* galaxy)
    {
        // Read accepts whatever values arrive, so the check is made here, before the slot index
        // reaches an owner.
        if (galaxy == nullptr || !IsWellFormed())
        {
            return;
        }
        for (int id : squadOwnerIDs)
        {
            Entity* entity = galaxy->GetEntityByID(id);
            ISquadOwner* owner = entity != nullptr ? entity->GetISquadOwnerPtr() : nullptr;
            // An ID whose entity is gone, has no squads or belongs to another player is passed
            // over, and the search goes on with the next one.
            if (owner == nullptr || !CommandAuthority::IsOwnedBySender(*this, entity) ||
                ChangeTaken(*owner, squadTypeIndex, delta, UISimulationContext::Simulation) == 0)
            {
                continue;
            }
            if (delta > 0)
            {
                owner->AddSquadRequest(GetSenderPlayerIndex(), squadTypeIndex);
            }
            else
            {
                owner->RemoveSquadRequest(GetSenderPlayerIndex(), squadTypeIndex);
            }
            // The first taker ends the walk, so one command changes at most one request however
            // many owners are listed.
            return;
        }
    }

    void ChangeSquadRequestCommand::PreExecute(Galaxy* galaxy)
    {
        // Cleared before the checks, so a command that fails them leaves nothing for
        // UndoPreExecute to take back.
        m_PendingOwnerIDs.Clear();
        if (galaxy == nullptr || !IsWellFormed())
        {
            return;
        }
        for (int id : squadOwnerIDs)
        {
            Entity* entity = galaxy->GetEntityByID(id);
            ISquadOwner* owner = entity != nullptr ? entity->GetISquadOwnerPtr() : nullptr;
            if (owner == nullptr || !CommandAuthority::IsOwnedBySender(*this, entity))
            {
                continue;
            }
            const int change = ChangeTaken(*owner, squadTypeIndex, delta, UISimulationContext::UserInterface);
            // A change of 0 is added and remembered too. With owners A (full), B and C (both free)
            // and a delta of +1, A gets 0, B gets +1, the remembered list is A, B, and C is never
            // visited.
            owner->AddPendingRequestChange(squadTypeIndex, change);
            m_PendingOwnerIDs.Add(id);
            if (change != 0)
            {
                return;
            }
        }
    }

    void ChangeSquadRequestCommand::UndoPreExecute(Galaxy* galaxy)
    {
        if (galaxy != nullptr)
        {
            for (int id : m_PendingOwnerIDs)
            {
                // Looked up again by ID, since an owner may have gone since PreExecute; its entry
                // is then skipped.
                Entity* entity = galaxy->GetEntityByID(id);
                if (ISquadOwner* owner = entity != nullptr ? entity->GetISquadOwnerPtr() : nullptr)
                {
                    owner->RemoveOldestPendingRequestChange(squadTypeIndex);
                }
            }
        }
        // Emptied even without a galaxy, so a second call removes nothing more.
        m_PendingOwnerIDs.Clear();
    }
}
