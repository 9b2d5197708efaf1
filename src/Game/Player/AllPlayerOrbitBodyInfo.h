#pragma once
// Every player's knowledge of one orbit body (one entry per player of the
// galaxy), saved with the body as a sub-object. The orbit body tells it of
// each child that enters or leaves its typed lists. The record comes with the
// players; the galaxy makes it (Galaxy::CreateAllPlayerOrbitBodyInfo).

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class PlayerOrbitBodyInfo;

    class AllPlayerOrbitBodyInfo : public Archivable
    {
    public:
        virtual ~AllPlayerOrbitBodyInfo() = default;
        virtual int Size() const = 0;
        // 0 <= playerIndex < Size().
        virtual PlayerOrbitBodyInfo& Get(int playerIndex) = 0;
        virtual const PlayerOrbitBodyInfo& Get(int playerIndex) const = 0;
        virtual void OnEntityAdded(Entity& child) = 0;
        virtual void OnEntityRemoved(Entity& child) = 0;
        virtual uint32_t GetCheckSum() const = 0;
    };
}
