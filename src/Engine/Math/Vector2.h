#pragma once
// A 2-D point or direction in floats: screen positions of line drawings and
// the two-float vectors that shader effects take.

namespace Kvar
{
    struct Vector2
    {
        float x = 0.0f;
        float y = 0.0f;

        friend constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
        friend constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
    };
}
