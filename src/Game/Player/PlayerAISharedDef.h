#pragma once
// The computer players' shared tuning ("playerAISharedDef" of the gameplay
// constants): per style one table of weights, one per PlayerAIStyleEntry,
// which the build AI scales by difficulty (PlayerAI::GetStyleValue). The
// Random style has no table of its own: it is neither read nor written and
// stays all zeros, so a lookup that reaches it finds nothing to weigh.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerAIStyleEntry.h"

namespace Kvar
{
    class PlayerAISharedDef : public Archivable
    {
    public:
        class StyleTable : public Archivable
        {
        public:
            StyleTable();
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<int, PlayerAIStyleEntry::EnumSize> values;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The style's table; the all-zero Random table (reported) for
        // Random or a style outside the list.
        const StyleTable& GetTable(int style) const;

        FixedArray<StyleTable, PlayerAIStyle::EnumSize> tables;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
