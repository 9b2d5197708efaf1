/*
 * Checks what an entity answers on its own, before it belongs to a galaxy: no interfaces, the ID
 * -1 and a debug name made of its definition's name and its ID. Both tests build a gadget directly
 * from a definition, with no entity system.
 */
#include "Game/Entity/Entity.h"

#include "Game/Entity/EntityDef.h"

#include "Support/ReportCapture.h"
#include "Support/TestEntityRecord.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(Entity, TheBaseAnswersNoInterface)
    {
        Kvar::Test::GadgetDef def;
        Kvar::Test::Gadget gadget(def);
        const Entity& constGadget = gadget;
        Entity& entity = gadget;
// The name goes into the message because the checks expand on a single line, so a line number
// could not tell which getter failed.
#define KVAR_EXPECT_NO_INTERFACE_NAMED(Name, Type)                                  \
    EXPECT_EQ(nullptr, entity.Get##Name##Ptr()) << "Get" #Name "Ptr";               \
    EXPECT_EQ(nullptr, constGadget.Get##Name##Ptr()) << "Get" #Name "Ptr const";
#define KVAR_EXPECT_NO_INTERFACE(Interface) KVAR_EXPECT_NO_INTERFACE_NAMED(Interface, Interface)
        KVAR_ENTITY_INTERFACES(KVAR_EXPECT_NO_INTERFACE, KVAR_EXPECT_NO_INTERFACE_NAMED)
#undef KVAR_EXPECT_NO_INTERFACE
#undef KVAR_EXPECT_NO_INTERFACE_NAMED
    }

    TEST(Entity, StartsUnregisteredAndNamesItselfForDebugOutput)
    {
        Kvar::Test::ReportCapture capture;
        Kvar::Test::GadgetDef def;
        def.name = EntityDefName(u"Frigate_A");
        Kvar::Test::Gadget gadget(def);
        EXPECT_EQ(&def, gadget.GetDef());
        EXPECT_EQ(nullptr, gadget.GetGalaxy());
        EXPECT_EQ(-1, gadget.GetEntityID());

        FixedString<100> debugName;
        gadget.GetDebugName(debugName);
        EXPECT_EQ(std::u16string(u"Frigate_A:-1"), debugName.Get());
        // The debug name follows the current ID, and the second call replaces the text in the
        // buffer instead of adding to it.
        gadget.SetEntityID(17);
        gadget.GetDebugName(debugName);
        EXPECT_EQ(std::u16string(u"Frigate_A:17"), debugName.Get());
        capture.ExpectNone();
    }
}
