#pragma once
// The gravity-well tree of a galaxy just read, against what play leaves in it.
// A damaged save may change a child's parent reference or an entry of a
// parent's lists; the first release would then leave a pointer behind in a
// list, or take an entity out of one it is not in.
//
// As play leaves it: a live child is in its parent's children and the typed
// lists of its kinds; a dead child names its parent until its release, and
// is among the dead children while it plays its death effects, in no list
// without them, or still among the live ones in the tick it died (its
// detach pending). Every list holds each entity once, each naming the list's
// parent; a parent's typed lists hold only its live children of their kind.
// No entity is its own ancestor.

namespace Kvar
{
    class Galaxy;

    class SavedFamilyTree
    {
    public:
        // After the load's fix-ups.
        static bool IsAsPlayed(const Galaxy& galaxy);
        // A refused load's tree: every parent empties its lists (telling the
        // children that name it), and every child lets go of its parent
        // without a word, so that the galaxy's shut-down walks no list.
        static void LetGo(const Galaxy& galaxy);
    };
}
