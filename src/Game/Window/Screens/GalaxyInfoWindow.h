#pragma once
// The information panel beside the lists of scenarios and saved files: the
// picture and facts of one scenario, of one saved (or recorded) game's
// header, or nothing. Its owner enables its start or load button with
// IsShownValid. A saved file's header and its last write come through the
// saved games (a panel without them shows no saved file). The description is
// shown only when asked at construction (the lobbies leave it out).
//
// Its definition ("GalaxyInfo"): "fontId", "pictureDef", "scenarioContentDef"
// and "savedFileContentDef", every area relative to the window's top-left
// corner. The window's own area is its owner's: each owner keeps it under
// its own "galaxyInfoWindow" key, relative to itself.

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Core/GameOptions.h"
#include "Game/Core/GameSaveType.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class FileNameListWindow;
    class FileTexture;
    class GalaxyScenario;
    class GalaxySetup;
    class SavedGames;

    class GalaxyInfoWindow final : public Window, public WindowDef
    {
    public:
        enum Mode : int
        {
            ShowsNothing = 0,
            ShowsScenario = 1,
            ShowsSavedFile = 2,
        };
        using Text = FixedString<256>;

        // A label and its value on one line, the value moved right.
        class LabelValueDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area;
            unsigned int valueOffsetFromLeft = 0;
            FixedString<256> labelStringId;
        };

        class PictureDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle pictureArea;
            Rectangle pictureTextureArea;
            BrushRef pictureUnderlay;
            BrushRef pictureOverlay;
        };

        class ScenarioContentDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle descArea;
            LabelValueDef scenarioNameDef;
            LabelValueDef playerCountDef;
            LabelValueDef planetCountDef;
            LabelValueDef starCountDef;
            LabelValueDef recommendedGameTypesDef;
            Rectangle invalidScenarioMessageArea;
            FixedString<256> invalidScenarioMessageString;
        };

        class SavedFileContentDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            LabelValueDef fileNameDef;
            LabelValueDef playerCountDef;
            LabelValueDef gameTimeDef;
            LabelValueDef saveTimeDef;
            Rectangle saveDateArea;
            Rectangle invalidSaveFileMessageArea;
            FixedString<256> invalidSaveFileMessageString;
        };

        GalaxyInfoWindow(bool showsDescription, SavedGames* savedGames);
        ~GalaxyInfoWindow() override;
        GalaxyInfoWindow(const GalaxyInfoWindow&) = delete;
        GalaxyInfoWindow& operator=(const GalaxyInfoWindow&) = delete;

        void Read(Archive& archive) override;

        void SetSavedGames(SavedGames* savedGames) { m_pSavedGames = savedGames; }
        void Clear();
        void ShowScenarioFile(const char16_t* name, int location);
        void ShowScenario(const GalaxyScenario& scenario);
        void ShowSavedFile(GameSaveType::Enum type, const char16_t* fileName);
        // The list's selected file with the list's save type, or nothing.
        void ShowFileListSelection(FileNameListWindow& list);
        // A random scenario, else the named saved game, else the named
        // scenario file (nothing when it names none); then the setup's game
        // options.
        void ShowGalaxySetup(const GalaxySetup& setup);
        bool IsShownValid() const;

        void Paint(const Point& cursorPosition) override;
        // Placed at definitionArea within the parent.
        void OnParentAreaChanged() override;

        int GetMode() const { return m_Mode; }
        const GameOptions& GetGameOptions() const { return m_GameOptions; }
        // What a mode shows, as painted.
        const Text& GetName() const { return m_Name; }
        const Text& GetDescription() const { return m_Description; }
        const Text& GetGameTypesText() const { return m_GameTypesText; }
        int GetPlayerCount() const { return m_PlayerCount; }
        int GetPlanetCount() const { return m_PlanetCount; }
        int GetStarCount() const { return m_StarCount; }
        const Text& GetFileName() const { return m_FileName; }
        float GetGameTime() const { return m_GameTime; }
        const Text& GetSaveTimeText() const { return m_SaveTime; }
        const Text& GetSaveDateText() const { return m_SaveDate; }
        const FileTexture* GetTexture() const { return m_pTexture; }

        // The owner's "galaxyInfoWindow" rectangle, relative to the parent.
        Rectangle definitionArea;
        int fontId = 0;
        PictureDef pictureDef;
        ScenarioContentDef scenarioContentDef;
        SavedFileContentDef savedFileContentDef;

    private:
        void SetTexture(const char16_t* pictureName);
        void ReleaseTexture();
        Rectangle Map(const Rectangle& relative) const;
        void PaintLine(const LabelValueDef& def, const char16_t* value);
        void PaintText(const char16_t* text, const Rectangle& relative, const Color& colour);
        void PaintPicture();

        SavedGames* m_pSavedGames;
        const bool m_ShowsDescription;
        int m_Mode = ShowsNothing;
        FileTexture* m_pTexture = nullptr;
        bool m_IsValid = false;
        Text m_Name;
        Text m_Description;
        Text m_GameTypesText;
        int m_PlayerCount = 0;
        int m_PlanetCount = 0;
        int m_StarCount = 0;
        Text m_FileName;
        float m_GameTime = 0.0f;
        Text m_SaveTime;
        Text m_SaveDate;
        GameOptions m_GameOptions;
    };
}
