#pragma once
// The mesh names of the debris a dead entity leaves: its definition's
// number of small and of large pieces, each with a mesh drawn from the owner
// race's small or large list (the game's deterministic stream), then one
// piece per named debris mesh. An empty race list gives no piece and draws
// nothing; an entity without an owning player leaves only its named pieces.
// The names point into the race data and the definition, which outlive the
// call.

#include <vector>

namespace Kvar
{
    class Entity;

    std::vector<const char16_t*> ChooseDebrisMeshes(const Entity& deadEntity);
}
