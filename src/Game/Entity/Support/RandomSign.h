#pragma once
// +1 or -1 from one unit draw of the stream (a RandomStream): +1 only above
// one half, so a draw of exactly one half gives -1.

namespace Kvar
{
    template <class Stream>
    float RandomSign(Stream& stream)
    {
        return stream.NextUnit() > 0.5f ? 1.0f : -1.0f;
    }
}
