#include "Game/Entity/Support/StarBaseUpgradeStageDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/NumberText.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityDef.h"

namespace Kvar
{
    namespace
    {
        // A value the text form writes as 0 ("0.000000", "-0.000000") reads
        // back as 0, which is not written: the text form does not write it
        // in the first place, so a stage converts to the same text every
        // time. The binary form (and the text form with exact values) keeps
        // every value but 0 itself.
        bool IsWrittenAsZero(float value)
        {
            char text[NumberText::MAX_FIXED_LENGTH];
            const char* end = NumberText::FormatFixed(text, value, TextFileArchive::FLOAT_DECIMALS);
            for (const char* p = text; p != end; ++p)
            {
                if (*p >= '1' && *p <= '9')
                {
                    return false;
                }
            }
            // NaN and the infinities hold no digit but are no zero.
            return *text == '0' || (*text == '-' && text[1] == '0');
        }
    }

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
    namespace
    {
        bool IsLeftOut(const Archive& archive, float value)
        {
            const TextFileArchive* text = dynamic_cast<const TextFileArchive*>(&archive);
            return text != nullptr && !text->UsesExactFloats() ? IsWrittenAsZero(value) : value == 0.0f;
        }
    }

    template <class IO>
    void StarBaseUpgradeStageDef::TransferProperties(IO& io)
    {
        DynamicVector<StarBaseUpgradePropertyValueArchiveHelper, 1> values;
        DynamicVector<StarBaseUpgradeBoolPropertyType::Enum, 1> flags;
        if constexpr (!IO::IS_READING)
        {
            for (int i = 0; i < propertyValues.Size(); ++i)
            {
                if (!IsLeftOut(io.GetArchive(), propertyValues[i]))
                {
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
        io.Counted(u"upgradePropertyCount", u"upgradeProperty", values);
        io.Counted(u"upgradeBoolPropertyCount", u"upgradeBoolProperty", flags);
        if constexpr (IO::IS_READING)
        {
            for (int item = 0; item < values.Size(); ++item)
            {
                const int i = values[item].propertyType;
                if (Verify(i >= 0) && Verify(i < propertyValues.Size()))
                {
                    propertyValues[i] = values[item].value;
                }
            }
            for (int item = 0; item < flags.Size(); ++item)
            {
                const int i = flags[item];
                if (Verify(i >= 0) && Verify(i < boolPropertyValues.Size()))
                {
                    boolPropertyValues[i] = true;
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
