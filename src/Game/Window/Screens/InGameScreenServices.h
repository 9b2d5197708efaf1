#pragma once
// What the in-game screens ask of the game object beyond the HUD's services:
// the single-player pause they hold while open, the running game's kind
// (tutorial, remote status), its saved games and the brush animations
// their tab windows step. The game installs its answers (GameScreenServices)
// through the HUD's services; the neutral answers pause nothing, save
// nothing and know of no tutorial.

namespace Kvar
{
    class BrushAnimationSystem;

    class InGameScreenServices
    {
    public:
        virtual ~InGameScreenServices() = default;

        // One more (true) or one less (false) single-player pause; never below 0.
        virtual void ChangePauseCount(bool pause) { (void)pause; }
        // The running game is a tutorial (its setup names a tutorial type).
        virtual bool IsTutorial() const { return false; }
        // Whether the other players' rows may read Ok on the network page.
        virtual bool IsRemoteStatusKnown() const { return false; }
        // The saved game or record of the type exists under the name.
        virtual bool DoesSavedGameExist(int saveType, const char16_t* name) const
        {
            (void)saveType;
            (void)name;
            return false;
        }
        // A save (or a record: types 4 to 7) written on this machine.
        virtual void SaveGame(const char16_t* name, int saveType)
        {
            (void)name;
            (void)saveType;
        }
        // NULL: the tab windows draw no active indicator.
        virtual BrushAnimationSystem* GetBrushAnimations() { return nullptr; }

        // The answers of a program without a game.
        static InGameScreenServices& Neutral();
    };
}
