#include "Game/Entity/Interfaces/IModuleConstructor.h"

#include "Game/Entity/Support/ArchivableEntityPtr.h"

#include <utility>

namespace Kvar
{
    void IModuleConstructor::Load(Archive& archive) { ArchivableEntityPtr(u"planet", &m_pPlanet).Read(archive); }

    void IModuleConstructor::Save(Archive& archive) const
    {
        ArchivableEntityPtr(u"planet", &std::as_const(m_pPlanet)).Write(archive);
    }
}
