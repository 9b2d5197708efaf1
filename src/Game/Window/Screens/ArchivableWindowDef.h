#pragma once
// A page's definition as the registry takes it: reading the definition
// file reads the page's own record (a window that is already a record of
// its own cannot also be a WindowDef).

#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class ArchivableWindowDef final : public WindowDef
    {
    public:
        explicit ArchivableWindowDef(Archivable& record) : m_Record(record) {}
        void Read(Archive& archive) override { m_Record.Read(archive); }

    private:
        Archivable& m_Record;
    };
}
