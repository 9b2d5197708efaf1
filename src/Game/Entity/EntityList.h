#pragma once
// The list of entity pointers that entity state keeps (targets, members,
// updater lists). Every such list, whoever owns it, takes its element nodes
// from one pool of 500000 nodes, reserved by the first node taken; beyond it
// nodes come from the heap.

#include "Engine/DataStructures/List.h"

namespace Kvar
{
    class Entity;

    using EntityList = List<Entity*, ListNodeFactory_Pool<Entity*, 500000, Entity, 1>>;
}
