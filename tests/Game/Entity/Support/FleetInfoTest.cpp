#include "Game/Entity/Support/FleetInfo.h"

#include "Engine/Archive/ArchiveForm.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"

#include "Support/ReportCapture.h"
#include "Support/TempFolder.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace Kvar::Test
{
    namespace
    {
        // Every value that has a setter apart from its neighbours; one -0,
        // which only its bits tell from the zeros the text form shortens.
        FleetInfo Distinct()
        {
            FleetInfo info;
            float next = 0.25f;
            for (int i = 0; i < AttackType::EnumSize; ++i)
            {
                info.SetDamagePerSecond(AttackType::Enum(i), next += 1.5f);
            }
            for (int i = 0; i < ArmorType::EnumSize; ++i)
            {
                info.SetCombatHitPoints(ArmorType::Enum(i), next *= 1.75f);
                info.SetNonCombatHitPoints(ArmorType::Enum(i), -(next += 0.1f));
            }
            for (int i = 0; i < FleetInfoRole::EnumSize; ++i)
            {
                info.SetRoleValue(FleetInfoRole::Enum(i), next /= 3.0f);
            }
            info.SetRoleValue(FleetInfoRole::Enum(1), -0.0f);
            return info;
        }

        // What Write gives an archive that is no file (value by value through
        // the record's own list), as float writes.
        std::vector<TraceEntry> ListedValues(FleetInfo& info)
        {
            TraceArchive trace;
            info.Write(trace);
            return trace.GetTrace();
        }

        float ValueOf(const TraceEntry& entry) { return std::bit_cast<float>(uint32_t(entry.bits.at(0))); }

        // Those values written one by one, each through the archive's own
        // float write.
        struct OneByOne final : Archivable
        {
            const std::vector<TraceEntry>* values = nullptr;

            void Read(Archive&) override {}
            void Write(Archive& archive) override
            {
                for (const TraceEntry& entry : *values)
                {
                    archive.WriteFloat(entry.label.c_str(), ValueOf(entry));
                }
            }
        };

        std::string WriteFile(TempFolder& folder, FileArchiveSystem& archives, const char* name, ArchiveForm form,
                              bool exactFloats, Archivable& record)
        {
            const std::u16string path = folder.Path(name);
            FileArchive* archive = archives.OpenForWrite(path.c_str(), form, exactFloats);
            EXPECT_NE(nullptr, archive);
            if (archive == nullptr)
            {
                return {};
            }
            archive->WriteObject(u"fleet", record);
            archive->WriteObject(u"nested", record);
            archives.CloseArchive(archive);
            return folder.ReadBytes(name);
        }

        void ExpectSameBits(FleetInfo& expected, FleetInfo& actual, const char* form)
        {
            const std::vector<TraceEntry> want = ListedValues(expected);
            const std::vector<TraceEntry> got = ListedValues(actual);
            ASSERT_EQ(want.size(), got.size()) << form;
            for (size_t i = 0; i < want.size(); ++i)
            {
                EXPECT_EQ(want[i].bits, got[i].bits) << form << " " << i;
            }
        }
    }

    // A file form is handed a fleet sum's values as one table: every form
    // holds exactly the bytes of the same values written one by one under
    // the record's keys and in its order, and reads them back bit for bit.
    TEST(FleetInfo, AFileHoldsItsValuesAsWrittenOneByOneAndReadsThemBack)
    {
        ReportCapture capture;
        FleetInfo info = Distinct();
        const std::vector<TraceEntry> listed = ListedValues(info);
        ASSERT_EQ(size_t(AttackType::EnumSize + 2 * ArmorType::EnumSize + FleetInfoRole::EnumSize +
                         FrigateRoleType::EnumSize),
                  listed.size());
        for (const TraceEntry& entry : listed)
        {
            EXPECT_EQ(u"Float", entry.operation);
        }
        OneByOne oneByOne;
        oneByOne.values = &listed;
        TempFolder folder;
        FileArchiveSystem archives;
        const struct
        {
            ArchiveForm form;
            bool exactFloats;
            const char* name;
        } forms[] = {
            {ArchiveForm::Text, true, "text, exact floats"},
            {ArchiveForm::Text, false, "text"},
            {ArchiveForm::Binary, true, "binary, exact floats"},
            {ArchiveForm::Binary, false, "binary"},
        };
        for (const auto& form : forms)
        {
            const std::string written = WriteFile(folder, archives, "fleet", form.form, form.exactFloats, info);
            EXPECT_EQ(WriteFile(folder, archives, "oneByOne", form.form, form.exactFloats, oneByOne), written)
                << form.name;

            FileArchive* reader = archives.OpenForRead(folder.Path("fleet").c_str(), form.exactFloats);
            ASSERT_NE(nullptr, reader) << form.name;
            FleetInfo read;
            FleetInfo nested;
            reader->ReadObject(u"fleet", read);
            reader->ReadObject(u"nested", nested);
            EXPECT_TRUE(reader->FinishRead()) << form.name;
            archives.CloseArchive(reader);
            if (form.exactFloats)
            {
                ExpectSameBits(info, read, form.name);
                ExpectSameBits(info, nested, form.name);
            }
        }
        capture.ExpectNone();
    }

    // The checksum is every value's own checksum added up, whichever way it
    // is summed.
    TEST(FleetInfo, TheChecksumIsTheSumOfEveryValuesChecksum)
    {
        FleetInfo empty;
        FleetInfo distinct = Distinct();
        for (FleetInfo* info : {&empty, &distinct})
        {
            uint32_t expected = 0;
            for (const TraceEntry& entry : ListedValues(*info))
            {
                expected += CalculateCheckSum(ValueOf(entry));
            }
            EXPECT_EQ(expected, info->GetCheckSum());
        }
    }
}
