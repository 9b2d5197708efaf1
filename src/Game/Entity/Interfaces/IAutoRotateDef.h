#pragma once
// How a stationary unit (a star base, an orbital planet module) turns
// relative to the orbit body it circles, and the sound it plays meanwhile.
// "angularSpeed" is degrees per second in the file, radians per second here.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/RotateFacingType.h"

namespace Kvar
{
    class IAutoRotateDef : public Archivable
    {
    public:
        IAutoRotateDef() = default;
        virtual ~IAutoRotateDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float angularSpeed = 0.0f;
        FixedString<256> rotateSoundName;
        RotateFacingType::Enum rotateFacingType = RotateFacingType::None;
        // The unit also spins about its own forward row at angularSpeed.
        bool rotateConstantly = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
