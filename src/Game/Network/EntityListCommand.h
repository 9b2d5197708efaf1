#pragma once
// The shape several unit commands share: one list of entity IDs, under the
// count and item keys of the class, and nothing else on the wire. What the
// command does with the list is the class's own.
//
// ForEachOwned resolves the list at the moment of use, in list order, and
// (and CollectOwned) yields only the entities that still exist and belong to the sender (the
// authority rule, CommandAuthority.h); the others are skipped silently.

#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Entity/Entity.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Network/Command.h"
#include "Game/Network/CommandAuthority.h"
#include "Game/Network/CommandFields.h"
#include "Game/Network/CommandID.h"

namespace Kvar
{
    class EntityListCommand : public Command
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        EntityIDList entityIDs;

    protected:
        EntityListCommand(int commandID, const char16_t* countKey, const char16_t* itemKey)
            : Command(commandID), m_CountKey(countKey), m_ItemKey(itemKey)
        {
        }

        // For a class that carries more than the list: the list's part of its
        // key list, under the keys given at construction.
        template <class IO>
        void TransferList(IO& io)
        {
            CommandFields::EntityIDs(io, m_CountKey, m_ItemKey, entityIDs);
        }

        template <class F>
        void ForEachOwned(const Galaxy* galaxy, F&& f) const
        {
            if (galaxy == nullptr)
            {
                return;
            }
            for (int id : entityIDs)
            {
                Entity* entity = galaxy->GetEntityByID(id);
                if (CommandAuthority::IsOwnedBySender(*this, entity))
                {
                    f(*entity);
                }
            }
        }

        // The interface of each owned entity that has it, in list order.
        template <class Interface>
        DynamicVector<Interface*, 1> CollectOwned(const Galaxy* galaxy, Interface* (Entity::*accessor)()) const
        {
            DynamicVector<Interface*, 1> found;
            ForEachOwned(galaxy, [&](Entity& entity) {
                if (Interface* part = (entity.*accessor)())
                {
                    found.Add(part);
                }
            });
            return found;
        }

    private:
        const char16_t* m_CountKey;
        const char16_t* m_ItemKey;
    };
}
