#pragma once
// A buff number per level of the ability or source that applied the buff
// (levels 0 to 2), keys "Level:0" to "Level:2". Parent records store it as a
// sub-object; a few keep one plain number instead (TransferLevels).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"

namespace Kvar
{
    class BuffLevelFloatTable : public Archivable
    {
    public:
        static constexpr int LEVEL_COUNT = 3;

        BuffLevelFloatTable() { SetAllLevels(0.0f); }

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // 0 below level 0 (no source level); a level past the table is reported and gives 0.
        float GetValue(int level) const;
        void SetAllLevels(float value);
        void SetValue(int level, float value) { m_values[level] = value; }

        // Under the label as a sub-object of its levels, or, where the owner
        // keeps no levels, as one plain number: read, it fills every level;
        // written, the level-0 value.
        template <class IO>
        void TransferLevels(IO& io, const char16_t* label, bool hasLevels)
        {
            if (hasLevels)
            {
                io.Object(label, *this);
                return;
            }
            float value = m_values[0];
            io.Float(label, value);
            if constexpr (IO::IS_READING)
            {
                SetAllLevels(value);
            }
        }

    private:
        template <class IO>
        void Transfer(IO& io);

        FixedArray<float, LEVEL_COUNT> m_values;
    };
}
