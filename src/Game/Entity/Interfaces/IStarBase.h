#pragma once
// The mark of a star base; its state and operations come with the star bases.

#include "Game/Player/Price.h"

namespace Kvar
{
    class IStarBaseDef;

    class IStarBase
    {
    public:
        virtual ~IStarBase() = default;
        // The definition part; NULL until the entity class gives it.
        virtual const IStarBaseDef* GetStarBaseDef() const { return nullptr; }
        // What the star base and its upgrades cost (a scuttle refunds a share).
        virtual Price GetTotalPrice() const { return Price(); }
    };
}
