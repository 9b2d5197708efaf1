/*
 * Moves one star base upgrade stage between its archive form and two arrays indexed by property
 * type. Transfer handles the plain fields in key order and leaves the properties to
 * TransferProperties, which converts between the full arrays and the short lists in the archive.
 * The helper class is one item of the valued list; a flag needs no helper, since its name is all
 * there is to store.
 */
#include "Game/Entity/Support/StarBaseUpgradeStageDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    template <class IO>
    void StarBaseUpgradePropertyValueArchiveHelper::Transfer(IO& io)
    {
        io.Enum(u"propertyType", propertyType);
        io.Float(u"value", value);
    }

    void StarBaseUpgradePropertyValueArchiveHelper::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void StarBaseUpgradePropertyValueArchiveHelper::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Every property starts as not set. Reading touches only the entries its items name, so a
    // property the archive leaves out keeps the 0 or false given here.
    StarBaseUpgradeStageDef::StarBaseUpgradeStageDef()
    {
        for (int i = 0; i < propertyValues.Size(); ++i)
        {
            propertyValues[i] = 0.0f;
        }
        for (int i = 0; i < boolPropertyValues.Size(); ++i)
        {
            boolPropertyValues[i] = false;
        }
    }

    template <class IO>
    void StarBaseUpgradeStageDef::Transfer(IO& io)
    {
        // These calls run in the order of the keys, for reading and writing alike; moving one
        // changes the format.
        io.Object(u"price", price);
        io.Float(u"upgradeTime", upgradeTime);
        io.String(u"nameStringID", nameStringID);
        io.String(u"descStringID", descStringID);
        io.Object(u"researchPrerequisites", researchPrerequisites);
        TransferPart(io, hudDef);
        TransferProperties(io);
    }

    // The arrays are stored as lists of what is set, so the two directions go
    // through a list: writing builds it from the arrays, reading folds it into
    // them. The list passes through the counted field, which bounds its count.
    template <class IO>
    void StarBaseUpgradeStageDef::TransferProperties(IO& io)
    {
        // Both lists start empty. Writing fills them before the counted calls, while reading has
        // them filled by those calls.
        DynamicVector<StarBaseUpgradePropertyValueArchiveHelper, 1> values;
        DynamicVector<StarBaseUpgradeBoolPropertyType::Enum, 1> flags;
        // The direction is known at compile time, so each instantiation holds only its own half of
        // the conversion.
        if constexpr (!IO::IS_READING)
        {
            for (int i = 0; i < propertyValues.Size(); ++i)
            {
                // A value of 0 (or -0) is no property: it is left out.
                if (propertyValues[i] != 0.0f)
                {
                    // The index is the property type. With 500 at the index of MaxHullPoints and 0
                    // elsewhere, the list gets the single item (MaxHullPoints, 500).
                    values.Add({StarBaseUpgradePropertyType::Enum(i), propertyValues[i]});
                }
            }
            for (int i = 0; i < boolPropertyValues.Size(); ++i)
            {
                if (boolPropertyValues[i])
                {
                    flags.Add(StarBaseUpgradeBoolPropertyType::Enum(i));
                }
            }
        }
        // The counted calls stand between the two halves because they serve both: they send out
        // what was gathered above or bring in what is folded below.
        io.Counted(u"upgradePropertyCount", u"upgradeProperty", values);
        io.Counted(u"upgradeBoolPropertyCount", u"upgradeBoolProperty", flags);
        if constexpr (IO::IS_READING)
        {
            for (int item = 0; item < values.Size(); ++item)
            {
                // Taken as an int so that it can be tested against both ends of the array. Invalid
                // lies outside and must not be used as an index.
                const int i = values[item].propertyType;
                if (i >= 0 && i < propertyValues.Size())
                {
                    // Items are applied in list order: 500 and then 700 for the same property
                    // leaves 700, not the sum.
                    propertyValues[i] = values[item].value;
                }
                else
                {
                    // A missing "propertyType" or "Invalid": the value would be dropped.
                    io.GetArchive().FailRead(u"propertyType",
                                             u"StarBaseUpgrade property without a type: its value belongs to nothing.");
                }
            }
            for (int item = 0; item < flags.Size(); ++item)
            {
                const int i = flags[item];
                if (i >= 0 && i < boolPropertyValues.Size())
                {
                    // An item can only switch a flag on. Repeating it changes nothing, and a flag
                    // that is off is expressed by having no item.
                    boolPropertyValues[i] = true;
                }
                else
                {
                    io.GetArchive().FailRead(u"upgradeBoolProperty",
                                             u"StarBaseUpgrade flag without a type: it sets nothing.");
                }
            }
        }
    }

    void StarBaseUpgradeStageDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void StarBaseUpgradeStageDef::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
