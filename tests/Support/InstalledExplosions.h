#pragma once
// Explosion groups read from a text body and installed as the game's while
// the object lives; the groups installed before come back when it goes.
// IsLoaded tells whether the body read.

#include "Engine/Archive/Archivable.h"
#include "Game/Render/Effect/ExplosionEffectSystem.h"

#include <string>

namespace Kvar::Test
{
    class InstalledExplosions final : public Archivable
    {
    public:
        explicit InstalledExplosions(const std::string& body);
        ~InstalledExplosions();
        InstalledExplosions(const InstalledExplosions&) = delete;
        InstalledExplosions& operator=(const InstalledExplosions&) = delete;

        void Read(Archive& archive) override { m_System.ReadDefs(archive); }
        void Write(Archive&) override {}

        bool IsLoaded() const { return m_IsLoaded; }

    private:
        ExplosionEffectSystem m_System;
        ExplosionEffectSystem* m_pPrevious = nullptr;
        bool m_IsLoaded = false;
    };
}
