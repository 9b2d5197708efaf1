/*
 * Passes an auto-cast switch to each listed ability, as a request in PreExecute and for real in
 * Execute. Both go through ForEachAbility, so they pick abilities by the same rules and differ
 * only in the call they make.
 */
#include "Game/Network/SetAbilityAutoCastCommand.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    template <class IO>
    void SetAbilityAutoCastCommand::Transfer(IO& io)
    {
        CommandFields::EntityIDs(io, u"abilityEntityIDCount", u"abilityEntityID", abilityEntityIDs);
        io.Bool(u"isAutoCastEnabled", isAutoCastEnabled);
    }

    void SetAbilityAutoCastCommand::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void SetAbilityAutoCastCommand::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Calls f for each listed ID that leads to an ability; the others are skipped and do not stop
    // the rest.
    template <class F>
    void SetAbilityAutoCastCommand::ForEachAbility(const Galaxy* galaxy, F&& f) const
    {
        if (galaxy == nullptr)
        {
            return;
        }
        for (int id : abilityEntityIDs)
        {
            Entity* entity = galaxy->GetEntityByID(id);
            // An ID without an entity is passed over before IsActionable is asked, which only
            // judges entities that exist.
            if (entity != nullptr && IsActionable(entity->GetIAbilityPtr() != nullptr, u"ability->GetIAbilityPtr() != 0"))
            {
                f(*entity->GetIAbilityPtr());
            }
        }
    }

    void SetAbilityAutoCastCommand::Execute(Galaxy* galaxy)
    {
        // The sender's index goes along because no ownership test is made here.
        ForEachAbility(galaxy, [&](IAbility& ability) { ability.ExecuteSetAutoCast(GetSenderPlayerIndex(), isAutoCastEnabled); });
    }

    void SetAbilityAutoCastCommand::PreExecute(Galaxy* galaxy)
    {
        ForEachAbility(galaxy, [&](IAbility& ability) { ability.RequestSetAutoCast(GetSenderPlayerIndex(), isAutoCastEnabled); });
    }
}
