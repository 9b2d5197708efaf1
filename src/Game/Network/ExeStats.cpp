/*
 * Gathers the build identity and moves it through archives. Fill overwrites every field from the
 * directories, the platform, the data search paths and the two sums its caller passes in. Read and
 * Write each wrap the archive and run the same Transfer, so one field list serves both directions.
 */
#include "Game/Network/ExeStats.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/Directories.h"
#include "Engine/Platform/ProgramFile.h"

namespace Kvar
{
    void ExeStats::Fill(const DataFileSystem& data, uint32_t definitionsCheckSum, uint32_t constantsCheckSum)
    {
        versionLabel = Directories::VERSION_LABEL;
        exeCheckSum = Platform::GetProgramFileSize();
        const Directories::DirectoryInfo& mesh = g_Directories.GetInfo(Directories::Index::Mesh);
        meshCheckSum = uint32_t(data.GetSearchPathFolderSize(mesh.m_Name.Get(), FolderMeasure::CheckSum));
        // Unsigned, so the sum wraps: 4294967295 + 2 gives 1.
        gameInfoCheckSum = definitionsCheckSum + constantsCheckSum;
        modName.Clear();
        modCheckSum = uint32_t(data.GetModsCheckSum(FolderMeasure::CheckSum));
    }

    template <class IO>
    void ExeStats::Transfer(IO& io)
    {
        // Names and order here make up the stored record; the header declares the fields in
        // another order.
        io.String(u"gameVersionString", versionLabel);
        io.UnsignedInt(u"exeCheckSum", exeCheckSum);
        io.UnsignedInt(u"meshCheckSum", meshCheckSum);
        io.UnsignedInt(u"gameInfoCheckSum", gameInfoCheckSum);
        io.String(u"modName", modName);
        io.UnsignedInt(u"modCheckSum", modCheckSum);
    }

    void ExeStats::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void ExeStats::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
