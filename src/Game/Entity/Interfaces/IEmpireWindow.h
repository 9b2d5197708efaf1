#pragma once
// An entity's place in the empire window, the HUD's tree of the player's
// empire: one cache record per place it can be shown in (record 0 under an
// ordinary parent, record 1 under a parent whose children use record 1, a
// fleet), whether the window pinned it, and the questions the window asks.
// The entity classes answer the questions for their kinds; the bodies here
// are the defaults. Only whether record 0 is expanded is saved, and only
// while local state is written.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Render/Color.h"
#include "Game/Entity/Interfaces/EmpireWindowInfo.h"

namespace Kvar
{
    class Archive;
    class Brush;
    class Entity;

    class IEmpireWindow
    {
    public:
        explicit IEmpireWindow(Entity* owner) : m_pOwner(owner) {}
        IEmpireWindow(const IEmpireWindow&) = delete;
        IEmpireWindow& operator=(const IEmpireWindow&) = delete;

        virtual bool CanGroupWith(const Entity* other) const;
        virtual bool IsListed() const;
        virtual bool HasStatusOverlay() const;
        virtual int GetInfoIndexForChildren() const;
        // Asked only of the kinds that list under a category: others report.
        virtual int GetEmpireWindowCategory() const;
        virtual Color GetOwnerColor(float alpha) const;
        virtual Color GetEntityColor(float alpha) const;
        // The owner's small HUD icon; NULL without a HUD part.
        virtual Brush* GetIcon() const;
        virtual void Load(Archive& archive);
        virtual void Save(Archive& archive) const;

        bool IsPinned() const { return m_IsPinned; }
        void SetPinned(bool isPinned) { m_IsPinned = isPinned; }

        EmpireWindowInfo& GetInfo(int index) { return infos[index]; }
        const EmpireWindowInfo& GetInfo(int index) const { return infos[index]; }

    protected:
        // Not deleted through this part.
        ~IEmpireWindow() = default;

    private:
        Entity* m_pOwner;
        FixedArray<EmpireWindowInfo, 2> infos;
        bool m_IsPinned = false;
    };
}
