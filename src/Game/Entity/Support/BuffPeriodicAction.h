#pragma once
// An instant action performed again and again while a buff lasts, a given
// number of times or without end, at an interval per level. The action's own
// keys follow inline, not as a sub-object.

#include "Engine/Archive/Archivable.h"
#include "Game/Entity/Support/ActionCountType.h"
#include "Game/Entity/Support/BuffInstantAction.h"
#include "Game/Entity/Support/BuffLevelFloatTable.h"

namespace Kvar
{
    struct BuffPeriodicAction : public Archivable
    {
        virtual ~BuffPeriodicAction() = default;

        // Read also checks that the action is neither delayed nor triggered
        // other than always or by chance (reports only).
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        BuffInstantAction instantAction;
        ActionCountType::Enum actionCountType = ActionCountType::Invalid;
        BuffLevelFloatTable actionCount;
        BuffLevelFloatTable actionIntervalTime;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
