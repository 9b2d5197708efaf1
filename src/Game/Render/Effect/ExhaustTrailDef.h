#pragma once
// The three constants of every exhaust trail ("ExhaustTrailDef.
// exhaustTrailDef" in "GameInfo"): how long a segment stays, how far the
// engine point travels before the next segment, and an angle that is kept
// but drives nothing. All 0 until the file is read; a reload overwrites them.

#include "Engine/Archive/Archivable.h"

namespace Kvar
{
    class ExhaustTrailDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float segmentLifeTime = 0.0f;
        float segmentMaxLength = 0.0f;
        float segmentMaxAngle = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
