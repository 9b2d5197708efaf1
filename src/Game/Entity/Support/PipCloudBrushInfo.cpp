/*
 * Fills the records from which pip cloud segments are drawn, and gives their textures back.
 * LoadLayout finds and opens the layout file and lets each drawn type's record read itself; Read
 * then takes the count, the layout and the offsets in that order, with the brushes made in between
 * through the callback. Brushes hold texture uses, so an array of them must go through
 * ReleaseSegmentBrushes before it is emptied or refilled.
 */
#include "Game/Entity/Support/PipCloudBrushInfo.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileName.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/String/String.h"

namespace Kvar
{
    namespace
    {
        constexpr const char16_t* LAYOUT_FILE_NAME = u"PipCloudBrush.brushlayout";
        // An offset is two ints.
        constexpr int SMALLEST_OFFSET_BYTES = 8;
    }

    // The pointer leads into the array itself, so it holds only until the array is resized.
    Brush* PipCloudBrushInfo::PipCloudSetupBrushCallback::GetBrush(int index)
    {
        if (!Verify(index >= 0 && index < m_pBrushes->Size()))
        {
            return nullptr;
        }
        return &(*m_pBrushes)[index];
    }

    PipCloudBrushInfo::~PipCloudBrushInfo()
    {
        // Owners release first; this only keeps a missed release from leaking.
        ReleaseSegmentBrushes();
    }

    void PipCloudBrushInfo::ReleaseSegmentBrushes()
    {
        // Textures go back while the brushes still exist. Afterwards the array is empty, so a
        // second call, such as the destructor's after ReleaseBrushes, releases nothing twice.
        for (Brush& brush : segmentBrushes)
        {
            brush.ReleaseTextures();
        }
        segmentBrushes.SetSize(0);
        segmentOffsets.SetSize(segmentOffsets.Size());
    }

    // Written by hand: the count bounds the brushes, which are made from the
    // layout and not read.
    void PipCloudBrushInfo::Read(Archive& archive)
    {
        ReleaseSegmentBrushes();
        unsigned int stored = 0;
        archive.ReadUnsignedInt(u"segmentCount", stored);
        const int count = static_cast<int>(stored);
        // The count is checked before it sizes any array: at 8 bytes an offset, 100 segments need
        // at least 800 bytes. A refused count becomes 0, which leaves both arrays empty and reads
        // no offsets.
        segmentCount = ArchiveCountedField::CheckCount(archive, u"segmentCount", count, SMALLEST_OFFSET_BYTES, 1,
                                                       u"segmentOffset", true)
                           ? count
                           : 0;
        archive.ReadObject(u"segmentLayout", segmentLayout);
        FixedString<260> textureName;
        // The texture name is cleaned before SetupBrushes runs, because the brushes are made from
        // this layout.
        DataFileName::Clean(segmentLayout.textureName.Get(), textureName, LAYOUT_FILE_NAME, u"textureName");
        segmentLayout.textureName = textureName;
        // The array needs its final size before the layout runs, since the callback reports that
        // size as the brush count: 8 segments offer indices 0 to 7.
        segmentBrushes.SetSize(segmentCount);
        PipCloudSetupBrushCallback callback(&segmentBrushes);
        segmentLayout.SetupBrushes(callback);
        segmentOffsets.SetSize(segmentCount);
        for (Point& offset : segmentOffsets)
        {
            archive.ReadIntPoint(u"segmentOffset", offset);
            if (!ArchiveCountedField::CheckItemFound(archive, u"segmentOffset"))
            {
                return;
            }
        }
    }

    void PipCloudBrushInfo::Write(Archive& archive)
    {
        // The order must stay that of Read, which needs the count before it can size its arrays.
        archive.WriteUnsignedInt(u"segmentCount", static_cast<unsigned int>(segmentCount));
        archive.WriteObject(u"segmentLayout", segmentLayout);
        for (const Point& offset : segmentOffsets)
        {
            archive.WriteIntPoint(u"segmentOffset", offset);
        }
    }

    void PipCloudBrushInfo::LoadLayout(Records& records)
    {
        DataFileSystem* dataFiles = g_Core.GetDataFileSystem();
        FileArchiveSystem* archives = g_Core.GetFileArchiveSystem();
        const FixedString<260> window = g_Core.GetDirectoryPath(Directories::Index::Window);
        FixedString<260> path;
        if (dataFiles == nullptr || archives == nullptr ||
            !dataFiles->FindDataFile(window.Get(), path, LAYOUT_FILE_NAME, true))
        {
            return;
        }
        FileArchive* archive = archives->OpenForRead(path.Get(), false);
        if (archive == nullptr)
        {
            return;
        }
        // Starting at Modules passes over Planets. The label is built from the type's name, so
        // renaming a type also changes the entry looked for in the file.
        for (int type = PipCloudType::Modules; type < PipCloudType::EnumSize; ++type)
        {
            FixedString<64> label;
            String::Format(label, u"pipCloud(%s)", PipCloudType::ToName(type));
            archive->ReadObject(label.Get(), records[type]);
        }
        archives->CloseArchive(archive);
    }

    void PipCloudBrushInfo::ReleaseBrushes(Records& records)
    {
        for (PipCloudBrushInfo& record : records)
        {
            record.ReleaseSegmentBrushes();
        }
    }
}
