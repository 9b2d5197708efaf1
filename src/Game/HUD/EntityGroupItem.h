#pragma once
// One item of an entity group: the entities of one definition and owner
// (or one entity added on its own), counted, with their hull, shields and
// slot usage summed. Saved with its group; the entity it stands for and
// whether it holds a selected entity are this machine's view alone and are
// not saved.

#include "Engine/Archive/Archivable.h"
#include "Engine/Render/Color.h"
#include "Game/Entity/EntityDefName.h"

namespace Kvar
{
    class Entity;

    class EntityGroupItem final : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The colour of the item's name on a card, at full alpha (the card
        // applies its own): "normal" without the owner's colour or when the
        // item holds a selected entity, else the owner's display colour.
        Color GetNameColor(bool useOwnerColor) const;

        // The one entity an item added without grouping stands for; NULL for a grouped item.
        Entity* entity = nullptr;
        EntityDefName defType;
        // -1: no owner.
        int playerIndex = -1;
        int count = 0;
        float hull = 0.0f;
        float maxHull = 0.0f;
        float shield = 0.0f;
        float maxShield = 0.0f;
        float shipSlots = 0.0f;
        float civilianModuleSlots = 0.0f;
        float tacticalModuleSlots = 0.0f;
        bool containsSelected = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
