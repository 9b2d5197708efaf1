/*
 * Reads the body into its own system first, then installs that system even if the read failed.
 */
#include "Support/InstalledExplosions.h"

#include "Support/TextBody.h"

namespace Kvar::Test
{
    InstalledExplosions::InstalledExplosions(const std::string& body)
    {
        m_IsLoaded = ReadTextBody(*this, body);
        m_pPrevious = ExplosionEffectSystem::Install(&m_System);
    }

    InstalledExplosions::~InstalledExplosions() { ExplosionEffectSystem::Install(m_pPrevious); }
}
