#pragma once
// A value that grows linearly with a capital ship's experience level:
// StartValue at level 0, plus ValueIncreasePerLevel for each level above.
// Both default to -1, which marks a table the file did not fill.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class ExperienceLevelFloatTable : public Archivable
    {
    public:
        static constexpr int MAX_NUM_EXPERIENCE_LEVELS = 10;

        ExperienceLevelFloatTable() = default;
        ExperienceLevelFloatTable(float startValue, float valueIncreasePerLevel)
            : StartValue(startValue), ValueIncreasePerLevel(valueIncreasePerLevel)
        {
        }

        // A level outside 0..9 is reported; the value is still worked out for it.
        float GetValueAtLevel(int iLevel) const;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float StartValue = -1.0f;
        float ValueIncreasePerLevel = -1.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
