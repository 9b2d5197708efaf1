#pragma once
// The build effect table of a ship-building carrier definition (a star
// base, a ship factory module): found on the first carrier's mesh at run
// time and shared by every carrier of the definition; never read from or
// written to the file.
//
// Made at the first request, so a record that only a conversion reads
// carries none; a copy of a record starts without one, and an assignment
// keeps the one in use (carriers point into it).

#include "Game/Entity/Interfaces/IBuildEffectHolder.h"

#include <memory>

namespace Kvar
{
    class BuildEffectCache
    {
    public:
        BuildEffectCache() = default;
        BuildEffectCache(const BuildEffectCache&) {}
        BuildEffectCache& operator=(const BuildEffectCache&) { return *this; }

        IBuildEffectHolder::EffectTable* Get() const
        {
            if (m_pTable == nullptr)
            {
                m_pTable = std::make_unique<IBuildEffectHolder::EffectTable>();
            }
            return m_pTable.get();
        }

    private:
        mutable std::unique_ptr<IBuildEffectHolder::EffectTable> m_pTable;
    };
}
