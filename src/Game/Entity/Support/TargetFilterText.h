#pragma once
// The string-table keys under which the info cards list a target filter's
// ownerships, objects and constraints. -1 has no key (NULL); any other value
// outside its enumeration is reported and has none either. Two object kinds
// (the placeholders) are never listed and have no key.

namespace Kvar
{
    const char16_t* TargetOwnershipToStringID(int ownership);
    const char16_t* TargetObjectToStringID(int object);
    bool TargetObjectHasStringID(int object);
    const char16_t* TargetConstraintToStringID(int constraint);
}
