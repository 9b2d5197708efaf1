/*
 * Declares the resources as a named enum with two string ID lookups; a resource added to the list
 * needs a case in both.
 */
#pragma once

#include "Engine/Archive/EnumText.h"

#define KVAR_RESOURCE(X, XN) \
    X(Credits)               \
    X(Metal)                 \
    X(Crystal)

namespace Kvar
{
    KVAR_NAMED_ENUM_WITH_MEMBERS(Resource, KVAR_RESOURCE, InvalidName::Named, OutOfRange::Report,
                                 static const char16_t* GetNameStringID(int e);
                                 static const char16_t* GetInfoCardTitleStringID(int e);)
}
