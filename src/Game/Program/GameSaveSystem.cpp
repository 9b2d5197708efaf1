#include "Game/Program/GameSaveSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Archive/TextFileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/Directories.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Platform/FileOperations.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/PlainFileName.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GameSaveFiles.h"
#include "Game/Core/GameSaveInfo.h"
#include "Game/Core/GameStats.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IRender.h"
#include "Game/Entity/Support/EntityArchive.h"
#include "Game/Entity/Support/SavedReferences.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/GalaxyGenerator.h"
#include "Game/Galaxy/GalaxyScenario.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"
#include "Game/Galaxy/GalaxySystems.h"
#include "Game/Galaxy/SavedFamilyTree.h"
#include "Game/Galaxy/SavedGalaxyFacts.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/Network/GameNetwork.h"
#include "Game/Network/GameRecordFiles.h"
#include "Game/Network/SyncSnapshots.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Window/MessageWindow.h"

#include <algorithm>
#include <cstdint>

namespace Kvar
{
    namespace
    {
        // The message window's kind for a file error.
        constexpr int FILE_ERROR_MESSAGE_KIND = 17;
        constexpr int VERSION_LABEL_CAPACITY = 15;

        constexpr const char16_t* PART_KEYS[] = {u"cameraSystem", u"selection", u"userInterface", u"hud",
                                                 u"gameEventSystem"};
        static_assert(sizeof(PART_KEYS) / sizeof(PART_KEYS[0]) == int(GameSaveSystem::Part::Count));

        // A part whose owner keeps no keys yet: still an object, so that the
        // parts keep their places.
        class EmptyPart final : public Archivable
        {
        public:
            void Read(Archive&) override {}
            void Write(Archive&) override {}
        };

        SyncSnapshots s_NoSnapshots;
        GameRecordFiles s_NoRecords;

        FileArchiveSystem* Archives() { return g_Core.GetFileArchiveSystem(); }

        // The archive of a save file, NULL when it would not open (reported).
        FileArchive* OpenForRead(const FixedString<260>& path)
        {
            FileArchiveSystem* archives = Archives();
            return archives != nullptr ? archives->OpenForRead(path.Get(), GameSaveSystem::EXACT_FLOATS) : nullptr;
        }

        bool Close(FileArchive* archive)
        {
            return Archives()->CloseArchive(archive);
        }
    }

    GameSaveSystem::GameSaveSystem(GameStats& stats, GameNetwork* const& network)
        : m_Stats(stats), m_pNetwork(network), m_pSnapshots(&s_NoSnapshots), m_pRecords(&s_NoRecords)
    {
    }

    void GameSaveSystem::SetSavedPart(Part part, Archivable* saved)
    {
        if (Verify(part >= Part::CameraSystem && part < Part::Count))
        {
            m_SavedParts[int(part)] = saved;
        }
    }

    void GameSaveSystem::SetSyncSnapshots(SyncSnapshots* snapshots)
    {
        m_pSnapshots = snapshots != nullptr ? snapshots : &s_NoSnapshots;
    }

    void GameSaveSystem::SetRecordFiles(GameRecordFiles* records)
    {
        m_pRecords = records != nullptr ? records : &s_NoRecords;
    }

    void GameSaveSystem::ShowFileError(const char16_t* textKey, const char16_t* path) const
    {
        FixedString<512> message;
        String::FormatWithOneText(message, g_StringSystem.GetString(textKey), path);
        g_MessageWindow.Show(g_StringSystem.GetString(u"IDS_MESSAGEWINDOW_TITLETEXT_FILEERROR"), message.Get(),
                             FILE_ERROR_MESSAGE_KIND);
    }

    bool GameSaveSystem::Save(const char16_t* name, GameSaveType::Enum type, Galaxy& galaxy, bool showMessage)
    {
        FixedString<260> path;
        if (!GameSaveFiles::GetFullFileName(type, name, true, path))
        {
            return false;
        }
        if (!g_FileSystem.CanWriteFile(path.Get()))
        {
            ShowFileError(u"IDS_NOTIFY_FAILED_TO_OPEN_FILE_FOR_SAVE", path.Get());
            return false;
        }
        bool isWritten = true;
        if (GameSaveFiles::IsRecordType(type))
        {
            m_pRecords->WriteRecordFile(path.Get());
        }
        else
        {
            const ArchiveForm form =
                g_Settings.GetInt(Settings::Index::SavedGameFileFormat) == 1 ? ArchiveForm::Binary : ArchiveForm::Text;
            FileArchive* archive = Archives() != nullptr ? Archives()->OpenForWrite(path.Get(), form, GameSaveSystem::EXACT_FLOATS)
                                                         : nullptr;
            if (archive == nullptr)
            {
                return false;
            }
            WriteGameState(archive, galaxy);
            m_pSnapshots->SaveSnapshot(name, u"Save");
            isWritten = !archive->HasWriteFailed();
            isWritten = Close(archive) && isWritten;
            if (g_Settings.GetBool(Settings::Index::SaveStats))
            {
                FixedString<260> statsPath;
                GameSaveFiles::GetStatsFileName(path, statsPath);
                if (FileArchive* stats = Archives()->OpenForWrite(statsPath.Get(), ArchiveForm::Binary, GameSaveSystem::EXACT_FLOATS))
                {
                    m_Stats.WriteStatsFile(*stats);
                    Close(stats);
                }
            }
        }
        if (showMessage)
        {
            FixedString<256> message;
            String::FormatWithOneText(message, g_StringSystem.GetString(u"IDS_NOTIFY_SAVED_GAME"), name);
            galaxy.GetChatMessages().AddChatSystemMessage(message.Get());
        }
        return isWritten;
    }

    void GameSaveSystem::FillSaveInfo(GameSaveInfo& info, Galaxy& galaxy) const
    {
        const GalaxySetup& setup = galaxy.GetGalaxySetup();
        info.browsePictureName.Clear();
        if (setup.useRandomScenario)
        {
            info.browsePictureName = setup.randomScenario.browsePictureName;
        }
        else if (!setup.scenarioFileName.IsEmpty())
        {
            GalaxyScenario scenario(nullptr);
            if (GalaxyScenarioFileSystem::LoadScenario(setup.scenarioFileName.Get(), setup.scenarioFileLocation,
                                                       scenario))
            {
                info.browsePictureName = scenario.browsePictureName;
            }
        }
        const PlayerSystem* players = galaxy.GetPlayerSystem();
        info.playerCount = players != nullptr ? players->GetPlayerCount() : 0;
        info.gameTime = float(g_TimeSystem.GetGameSeconds());
        info.gameOptions = setup.gameOptions;
    }

    void GameSaveSystem::WriteGameState(Archive* archive, Galaxy& galaxy)
    {
        if (!VerifyText(archive != nullptr, u"pArchive != NULL"))
        {
            return;
        }
        GameSaveInfo info;
        FillSaveInfo(info, galaxy);
        archive->WriteObject(u"gameSaveInfo", info);
        PlayerSetup setup;
        if (const PlayerSystem* players = galaxy.GetPlayerSystem())
        {
            setup = players->GetSavedPlayerSetup();
        }
        archive->WriteObject(u"playerSetup", setup);
        FixedString<VERSION_LABEL_CAPACITY> versionLabel;
        versionLabel.SetTruncated(Directories::VERSION_LABEL);
        archive->WriteString(u"quorvathVersion", versionLabel.Get());
        const int tick = g_TimeSystem.GetGameTimeTick();
        const double seconds = g_TimeSystem.GetGameSeconds();
        archive->WriteInt(u"gameTick", tick);
        archive->WriteDouble(u"gameSeconds", seconds);
        EmptyPart empty;
        for (int part = 0; part < int(Part::Count); ++part)
        {
            archive->WriteObject(PART_KEYS[part], m_SavedParts[part] != nullptr ? *m_SavedParts[part] : empty);
        }
        archive->WriteObject(u"galaxy", galaxy);
        archive->WriteObject(u"randomStream", g_Core.GetDeterministicRandomStream());
        const unsigned int checkSum = galaxy.GetGalaxyCheckSum();
        archive->WriteUnsignedInt(u"checkSum", checkSum);
        const bool hasMostRecentGameStats = !g_Settings.GetBool(Settings::Index::SaveStats);
        archive->WriteBool(u"hasMostRecentGameStats", hasMostRecentGameStats);
        if (hasMostRecentGameStats)
        {
            m_Stats.WriteToSave(*archive);
        }
    }

    bool GameSaveSystem::ReadGalaxy(Archive& archive, Galaxy& galaxy)
    {
        // The parts before the galaxy may name entities that went before the
        // save (the selection drops those once resolved); the galaxy's own
        // references must each name an entity it holds.
        const int firstGalaxyReference = g_EntityArchive.GetMark().pendingPointers;
        archive.ReadObject(u"galaxy", galaxy);
        bool isRead = !archive.HasReadFailed();
        const int unregistered = isRead ? SavedReferences::FindUnregistered(firstGalaxyReference) : -1;
        if (unregistered >= 0)
        {
            FixedString<160> what;
            String::Format(what, u"a saved entity refers to entity %d, which the saved game does not hold",
                           int(SavedReferences::GetID(unregistered)));
            archive.FailRead(u"entityID", what.Get());
            isRead = false;
        }
        // A galaxy read whole but refused is resolved as far as it can be,
        // quietly, so that its shut-down meets only its own entities. In a
        // load that goes on, what the parts before it name of entities gone
        // is filled quietly too: the parts drop those and say so in words.
        if (isRead || galaxy.IsStartedUp())
        {
            SavedReferences::RegisterUnregisteredAsNull(0);
        }
        if (isRead || galaxy.IsStartedUp())
        {
            g_EntityArchive.ResolveFixups();
            // A changed parent or child reference leaves a child its parent
            // does not hold, or a list entry that names another parent: the
            // first release would leave a pointer behind in some list.
            if (!SavedFamilyTree::IsAsPlayed(galaxy))
            {
                if (isRead)
                {
                    archive.FailRead(u"parent", u"A saved entity and its parent do not hold each other.");
                    isRead = false;
                }
                SavedFamilyTree::LetGo(galaxy);
            }
            const char16_t* label = nullptr;
            const char16_t* text = nullptr;
            if (isRead && SavedGalaxyFacts::FindImpossible(galaxy, label, text))
            {
                archive.FailRead(label, text);
                isRead = false;
                SavedGalaxyFacts::Settle(galaxy);
            }
        }
        g_EntityArchive.DestroyUIDMap();
        if (isRead)
        {
            galaxy.RecalculateDerivedState();
            galaxy.RefreshEntityOwners();
            // What a save does not hold of this machine's view comes back
            // from the loaded state at once, not at the next detection pass
            // or basis sample; none of it is in the state the machines
            // compare. The viewer's list and the pip clouds, from the loaded
            // detection as the sensors' pass fills them:
            galaxy.RebuildPotentiallyVisibleEntities();
            if (GalaxySystems* systems = galaxy.GetSystems();
                systems != nullptr && systems->pipClouds.GetHyperspaceNode() != nullptr)
            {
                systems->pipClouds.Update();
            }
            // and the drawn bases: each entity is drawn where it stands until
            // its next sample, not at the origin of a sample never taken,
            // where the cursor aimed at it found whatever lay there instead.
            GalaxyGenerator::ResetRenderBases(galaxy);
        }
        return isRead;
    }

    bool GameSaveSystem::ReadGameState(Archive* archive, Galaxy& galaxy)
    {
        if (!VerifyText(archive != nullptr, u"pArchive != NULL"))
        {
            return false;
        }
        GameSaveInfo info;
        archive->ReadObject(u"gameSaveInfo", info);
        if (!info.isValid)
        {
            return false;
        }
        // The running game's setup stays as it was started.
        PlayerSetup discarded;
        archive->ReadObject(u"playerSetup", discarded);
        FixedString<256> versionLabel;
        archive->ReadString(u"quorvathVersion", versionLabel.GetData(), 256);
        int tick = 0;
        double seconds = -1.0;
        archive->ReadInt(u"gameTick", tick);
        archive->ReadDouble(u"gameSeconds", seconds);
        g_TimeSystem.SetGameTime(tick, seconds);

        g_EntityArchive.CreateUIDMap();
        g_EntityArchive.RegisterEntity(nullptr, -1);
        EmptyPart empty;
        for (int part = 0; part < int(Part::Count); ++part)
        {
            archive->ReadObject(PART_KEYS[part], m_SavedParts[part] != nullptr ? *m_SavedParts[part] : empty);
        }
        if (!ReadGalaxy(*archive, galaxy))
        {
            return false;
        }
        archive->ReadObject(u"randomStream", g_Core.GetDeterministicRandomStream());

        unsigned int storedCheckSum = 0;
        archive->ReadUnsignedInt(u"checkSum", storedCheckSum);
        if (storedCheckSum != galaxy.GetGalaxyCheckSum())
        {
            m_pSnapshots->SaveSnapshot(u"InvalidChecksum", u"Load");
            ReportError(u"Error - the state of the game loaded in isn't the same as the state of the game saved "
                        u"out.\n");
        }
        bool hasMostRecentGameStats = false;
        archive->ReadBool(u"hasMostRecentGameStats", hasMostRecentGameStats);
        if (hasMostRecentGameStats)
        {
            m_Stats.ReadFromSave(*archive);
        }
        return !archive->HasReadFailed();
    }

    bool GameSaveSystem::Load(const char16_t* name, GameSaveType::Enum type, Galaxy& galaxy)
    {
        FixedString<260> path;
        if (!GameSaveFiles::GetFullFileName(type, name, false, path))
        {
            return false;
        }
        if (GameSaveFiles::IsRecordType(type))
        {
            m_pRecords->StartPlayback(galaxy, path.Get());
            return true;
        }
        bool isRead = false;
        if (FileArchive* archive = OpenForRead(path))
        {
            // A saved game is the whole state of a game: unlike a data file,
            // whose missing key keeps its default, a key it lacks (reported
            // where it was missed) or a line no key read refuses it.
            const auto* text = dynamic_cast<const TextFileArchive*>(archive);
            isRead = ReadGameState(archive, galaxy) && archive->FinishRead();
            if (isRead && text != nullptr && text->HasMissedLabel())
            {
                // The missed key is the refusal's report: said before the
                // read is failed, which would hold it back.
                archive->DeliverHeldReports();
                archive->SetReadFailed();
                isRead = false;
            }
            m_pSnapshots->SaveSnapshot(name, u"Load");
            Close(archive);
        }
        FixedString<260> statsPath;
        GameSaveFiles::GetStatsFileName(path, statsPath);
        if (g_FileSystem.DoesFileExist(statsPath.Get()))
        {
            if (FileArchive* stats = OpenForRead(statsPath))
            {
                m_Stats.ReadStatsFile(*stats);
                Close(stats);
            }
        }
        return isRead;
    }

    bool GameSaveSystem::ReadHeader(GameSaveType::Enum type, const char16_t* name, GameSaveInfo& info,
                                    PlayerSetup* setup)
    {
        FixedString<260> path;
        if (!GameSaveFiles::GetFullFileName(type, name, false, path))
        {
            return false;
        }
        FileArchive* archive = OpenForRead(path);
        if (archive == nullptr)
        {
            return false;
        }
        archive->ReadObject(u"gameSaveInfo", info);
        if (info.isValid && setup != nullptr)
        {
            archive->ReadObject(u"playerSetup", *setup);
        }
        Close(archive);
        return true;
    }

    bool GameSaveSystem::ReadGameSaveInfo(GameSaveType::Enum type, const char16_t* name, GameSaveInfo& info) const
    {
        return ReadHeader(type, name, info, nullptr);
    }

    bool GameSaveSystem::ReadSaveHeader(GameSaveType::Enum type, const char16_t* name, PlayerSetup& setup) const
    {
        GameSaveInfo info;
        return ReadHeader(type, name, info, &setup) && info.isValid;
    }

    bool GameSaveSystem::DeleteSavedGame(GameSaveType::Enum type, const char16_t* name)
    {
        FixedString<260> path;
        if (!GameSaveFiles::GetFullFileName(type, name, false, path))
        {
            return false;
        }
        unsigned errorCode = 0;
        if (!Platform::DeleteFile(path.Get(), errorCode))
        {
            KVAR_DEBUG_PRINT(u"Failed to DeleteFile: %s\n", GetSystemErrorString(errorCode));
            ShowFileError(u"IDS_NOTIFY_FAILED_TO_ERASE_FILE", path.Get());
            return false;
        }
        FixedString<260> statsPath;
        GameSaveFiles::GetStatsFileName(path, statsPath);
        if (g_FileSystem.DoesFileExist(statsPath.Get()) && !Platform::DeleteFile(statsPath.Get(), errorCode))
        {
            KVAR_DEBUG_PRINT(u"Failed to DeleteFile: %s\n", GetSystemErrorString(errorCode));
        }
        return true;
    }

    void GameSaveSystem::UpdateAutoSave(Galaxy& galaxy)
    {
        if (!g_Settings.GetBool(Settings::Index::IsAutoSaveOn) || galaxy.GetGalaxySetup().tutorialType != -1 ||
            galaxy.GetGame().IsPlayingBackRecording())
        {
            return;
        }
        // The setting is the player's own and not clamped: 0 or less means
        // no autosave rather than a division by it, and a large one must
        // not overflow.
        const int64_t interval = int64_t(g_Settings.GetInt(Settings::Index::AutoSaveTickFrequency)) * TICKS_PER_SECOND;
        const int64_t tick = g_TimeSystem.GetGameTimeTick();
        if (interval <= 0 || tick % interval != 0)
        {
            return;
        }
        // The first opportunity of a new game is its start: nothing to save yet.
        if (m_IsNewGame || tick <= 0)
        {
            m_IsNewGame = false;
            return;
        }
        FixedString<GameSaveFiles::MAX_FILENAME_SIZE> name;
        String::Format(name, u"AutoSave-%d", int(tick / interval));
        FixedString<256> notice;
        String::FormatWithOneText(notice, g_StringSystem.GetString(u"IDS_NOTIFY_AUTOSAVING"), name.Get());
        galaxy.GetChatMessages().AddChatSystemMessage(notice.Get());
        galaxy.GetHudNotices().RequestEmpireWindowRefresh();
        // The frame rendered at once so the notice shows before the save
        // draws nothing on any device here.
        const bool isMultiPlayer = m_pNetwork != nullptr && m_pNetwork->IsGameClientConnected();
        Save(name.Get(), isMultiPlayer ? GameSaveType::AutoSavedMultiPlayer : GameSaveType::AutoSavedSinglePlayer,
             galaxy, false);
    }

    void GameSaveSystem::GetSavedGameList(int saveType, FileSystem::FileInfoList& files)
    {
        if (!Verify(GameSaveFiles::IsValidType(saveType)))
        {
            return;
        }
        const FixedString<260> folder = g_Core.GetDirectoryPath(Directories::Index::SaveSinglePlayer + saveType);
        const size_t first = files.size();
        g_FileSystem.FindFiles(&files, folder.Get(), GameSaveFiles::IsRecordType(GameSaveType::Enum(saveType)) ? u".record" : u".save",
                               true, 0, false);
        std::stable_sort(files.begin() + std::ptrdiff_t(first), files.end(),
                         [](const FileSystem::FileInfo& a, const FileSystem::FileInfo& b) {
                             return a.m_LastWriteTime > b.m_LastWriteTime;
                         });
    }

    void GameSaveSystem::MakeLoadGameSetup(int saveType, const char16_t* fileName, GalaxySetup& setup)
    {
        setup = GalaxySetup();
        if (!Verify(GameSaveFiles::IsValidType(saveType)))
        {
            return;
        }
        GameSaveInfo info;
        ReadGameSaveInfo(GameSaveType::Enum(saveType), fileName, info);
        setup.gameOptions = info.gameOptions;
        setup.savedGameFileName.SetTruncated(fileName);
        setup.savedGameType = GameSaveType::Enum(saveType);
    }
}
