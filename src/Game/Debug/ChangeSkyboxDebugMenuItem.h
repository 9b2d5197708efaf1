#pragma once
// One skybox of the "Change Skybox" page: chooses it for the galaxy view.
// Its label is its own copy of the manifest's name, so a reload or shut-down
// of the skybox renderer leaves it valid.

#include "Engine/Debug/DebugMenuItem2.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class ChangeSkyboxDebugMenuItem final : public DebugMenuItem2
    {
    public:
        explicit ChangeSkyboxDebugMenuItem(const char16_t* skyboxName);
        ChangeSkyboxDebugMenuItem(const ChangeSkyboxDebugMenuItem&) = delete;
        ChangeSkyboxDebugMenuItem& operator=(const ChangeSkyboxDebugMenuItem&) = delete;

        // The name without any ".MESH" becomes the skybox in use, with its
        // mesh and record.
        void Execute(bool forward) override;

    private:
        FixedString<256> m_SkyboxName;
    };
}
