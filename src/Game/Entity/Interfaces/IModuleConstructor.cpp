#include "Game/Entity/Interfaces/IModuleConstructor.h"

#include "Game/Entity/Entity.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"

#include <utility>

namespace Kvar
{
    uint32_t IModuleConstructor::GetCheckSum() const
    {
        return m_pPlanet != nullptr ? uint32_t(m_pPlanet->GetEntityID()) : 0u;
    }

    void IModuleConstructor::Load(Archive& archive)
    {
        m_pPlanet = nullptr;
        ArchivableEntityPtr(u"planet", &m_pPlanet).Read(archive);
    }

    void IModuleConstructor::Save(Archive& archive) const
    {
        ArchivableEntityPtr(u"planet", &std::as_const(m_pPlanet)).Write(archive);
    }

    bool IsModuleConstructor(const Entity* entity)
    {
        const IModuleConstructor* constructor = entity != nullptr ? entity->GetIModuleConstructorPtr() : nullptr;
        return constructor != nullptr && constructor->IsModuleConstructor();
    }
}
