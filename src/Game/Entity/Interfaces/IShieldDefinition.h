#pragma once
// The mesh a unit's shield shows when it is hit, and whether it is drawn.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class IShieldDefinition : public Archivable
    {
    public:
        IShieldDefinition() = default;
        virtual ~IShieldDefinition() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> ShieldMeshName;
        bool renderShield = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
