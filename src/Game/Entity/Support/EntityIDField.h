#pragma once
// The values the entity-pointer wrappers store: an entity's ID, -1 for none,
// and the element count of a saved list. Both are 32-bit values through the
// archive's unsigned-integer operations, which keep the bits as they are, so
// -1 reads back as -1 in both forms.

namespace Kvar
{
    class Archive;
    class Entity;

    namespace EntityIDField
    {
        // -1 when the label is missing.
        int Read(Archive& archive, const char16_t* label);
        // The entity's ID, -1 for NULL.
        void Write(Archive& archive, const char16_t* label, const Entity* entity);
        // A list element, which must not be NULL: a NULL one is reported and
        // written as -1.
        void WriteElement(Archive& archive, const char16_t* label, const Entity* entity);

        // The count of a saved list, or 0 when nothing is to be read: a
        // missing or negative count reads nothing more, and a count the rest
        // of the input cannot hold is reported and fails the read.
        int ReadCount(Archive& archive, const char16_t* label);
    }
}
