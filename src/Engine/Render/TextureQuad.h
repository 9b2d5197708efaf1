#pragma once
// The texture coordinates of one textured rectangle: four (u, v) corners in
// the order top-left, top-right, bottom-right, bottom-left. Mirroring and
// flipping change only the coordinates, never where the rectangle is drawn.

namespace Kvar
{
    struct TextureQuad
    {
        struct Corner
        {
            float u = 0.0f;
            float v = 0.0f;

            friend bool operator==(const Corner& a, const Corner& b) { return a.u == b.u && a.v == b.v; }
        };

        Corner corners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

        // Left and right exchanged: the u of corners 0 and 1, and of 2 and 3.
        void Mirror()
        {
            Swap(corners[0].u, corners[1].u);
            Swap(corners[2].u, corners[3].u);
        }

        // Corner 0 with corner 3 and corner 1 with corner 2.
        void Flip()
        {
            Swap(corners[0], corners[3]);
            Swap(corners[1], corners[2]);
        }

        friend bool operator==(const TextureQuad& a, const TextureQuad& b)
        {
            return a.corners[0] == b.corners[0] && a.corners[1] == b.corners[1] && a.corners[2] == b.corners[2] &&
                   a.corners[3] == b.corners[3];
        }

    private:
        template <class T>
        static void Swap(T& a, T& b)
        {
            T t = a;
            a = b;
            b = t;
        }
    };
}
