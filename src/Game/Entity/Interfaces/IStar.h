#pragma once
// The mark of a star. The star's own operations come with the planets and
// stars; the gravity-well tree only asks whether an entity is one.

namespace Kvar
{
    class IStar
    {
    public:
        virtual ~IStar() = default;
    };
}
