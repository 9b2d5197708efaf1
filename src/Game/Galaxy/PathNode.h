#pragma once
// The route search's working record of one orbit body, kept in the body. It
// belongs to the search whose number it carries: a search meeting a record of
// an older one resets it first, so nothing is cleared between searches. It is
// neither saved nor checksummed.

#include "Engine/Math/Vector3.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class GalaxyPosition;

    struct PathNode
    {
        // Fresh for the search: no parent, no cost, neither open nor closed.
        void Reset(Entity* body, int frame)
        {
            orbitBody = body;
            checkFrame = frame;
            parent = nullptr;
            g = 0.0f;
            f = 0.0f;
            isOpen = false;
            isClosed = false;
            heapIndex = -1;
            hasEstimate = false;
            hasDestinationLink = false;
            destinationLink = nullptr;
            wayCode = NO_WAY_CODE;
        }

        // wayCode before the search asked for it.
        static constexpr int8_t NO_WAY_CODE = -1;

        Entity* orbitBody = nullptr;
        int checkFrame = -1;
        PathNode* parent = nullptr;
        // The cost from the source, and that plus the estimate to the destination.
        float g = 0.0f;
        float f = 0.0f;
        bool isOpen = false;
        bool isClosed = false;
        // The node's slot in the open heap, -1 outside it; the heap keeps it
        // while the node is open in this search.
        int heapIndex = -1;
        // What weighing a step to or from the body asks of it, taken when
        // the search meets the body (PathFinder::MeetNode): a search weighs
        // each body many times, and these cannot change while it runs.
        const GalaxyPosition* position = nullptr;
        // The position's absolute coordinates, which a step between two
        // sectors weighs (GalaxyPosition::GetVectorTo's own bits).
        Vector3 absolute;
        float wellRadius = 0.0f;
        bool isStar = false;
        // The estimate from the destination, weighed once per search at its
        // first need: a body reached again by a shorter way keeps it.
        bool hasEstimate = false;
        float estimate = 0.0f;
        // The destination's first connection to the body, which its
        // estimate weighs; NULL for none. Set when the search starts, for
        // the destination's ends (hasDestinationLink keeps the first of an
        // end listed twice).
        bool hasDestinationLink = false;
        const Entity* destinationLink = nullptr;
        // The answer of the step checks that look at the body alone, on the
        // way to the destination (an enemy's forces, a retreat planet), a
        // PathFindResult, asked once per search at the first step into the
        // body that needs it: the search meets a body from each of its
        // neighbours, and what those checks read holds still while it runs.
        int8_t wayCode = NO_WAY_CODE;

        // Kept across the searches of one PathFinder::UnchangedWorld that
        // ask the same kind of route (Reset leaves them alone): the memo
        // whose number memoFrame carries holds what MeetNode took of the
        // body and, once the body was expanded under it, the steps from it
        // (memoEdgeCount from memoFirstEdge in the finder's list); the
        // estimate holds for the destination whose number estimateFrame
        // carries (0: none).
        uint32_t memoFrame = 0;
        int memoFirstEdge = -1;
        int memoEdgeCount = 0;
        uint32_t estimateFrame = 0;
        float memoEstimate = 0.0f;
    };
}
