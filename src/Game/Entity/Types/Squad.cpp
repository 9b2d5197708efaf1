/*
 * Makes a group of fighters act as one unit by wiring the inherited parts to one shared SquadDef
 * and forwarding to them. Load and Save walk those parts in the same order, and the checksum adds
 * up the same state, so a new piece of saved state has to be considered in all three. For drawing,
 * IsIconVisible weighs the camera distance to choose between the fighters and the icon, and
 * AddLayeredItems supplies the icon's brush. Names, pictures and times are read from the
 * definition on each call.
 */
#include "Game/Entity/Types/Squad.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Support/ScuttleCheckSum.h"
#include "Game/Entity/Types/SquadDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Window/HUDColor.h"

namespace Kvar
{
    namespace
    {
        constexpr int TICKS_PER_BASIS_SAMPLE = 10;
        // The item list's unique ID of a squad's icon.
        constexpr int SQUAD_ICON_ITEM = 24;

        // One definition, however each name was reached.
        bool IsSameDefinition(const EntityDefName& a, const EntityDefName& b)
        {
            // An index of -1 identifies nothing, and two of them would match even for different
            // names. So indices decide only when both are set: 7 and 7 match, while -1 and 7 fall
            // through to comparing the text.
            if (a.GetCachedIndex() != -1 && b.GetCachedIndex() != -1)
            {
                return a.GetCachedIndex() == b.GetCachedIndex();
            }
            return String::IsEqual(a.GetText(), b.GetText());
        }
    }

    // The parts and m_pDef keep pointing into def, so it must outlive the squad. The bases are
    // built before m_pDef is set, so they must not reach for it through the this pointer they are
    // given.
    Squad::Squad(SquadDef& def)
        : Entity(&def)
        , IAbilityContainer(&def.abilityContainerDef, this)
        , IAttacker(this, &def.attackerDef, true)
        , IChild(this)
        , IEmpireWindow(this)
        , IHUD(&def.hudDef)
        , IMove(this)
        , IOrder(this)
        , IParent(this)
        , IPlayerOwned(this)
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IScuttle(this)
        , ISquad(this, &def.squadDef)
        , IUnitSound(&def.unitSoundDef)
        , m_pDef(&def)
    {
    }

    Squad::~Squad()
    {
        // The fighters and the owner let go of the squad before the parts go.
        ISquad::OnDestroy();
    }

    void Squad::Load(Archive& archive)
    {
        IAbilityContainer::Load(archive);
        IAttacker::Load(archive);
        IChild::Load(archive);
        IMove::Load(archive);
        IOrder::Load(archive);
        IParent::Load(archive);
        // Starts as the current owner, so a read that leaves it untouched causes no owner change
        // below.
        unsigned int stored = static_cast<unsigned int>(GetPlayerIndex());
        archive.ReadUnsignedInt(u"playerIndex", stored);
        const int playerIndex = static_cast<int>(stored);
        if (playerIndex != GetPlayerIndex())
        {
            // Runs before ISquad::Load, so whatever the change triggers still sees the squad part
            // as it was before loading.
            SetPlayerIndex(playerIndex, 0);
        }
        ArchiveReader io{archive};
        // TransferScuttle serves both directions; the reader or writer passed in decides which,
        // keeping names and order identical.
        TransferScuttle(io);
        IStats::Load(archive);
        ISquad::Load(archive);
    }

    void Squad::Save(Archive& archive)
    {
        IAbilityContainer::Save(archive);
        IAttacker::Save(archive);
        IChild::Save(archive);
        IMove::Save(archive);
        IOrder::Save(archive);
        IParent::Save(archive);
        // The cast keeps the bits: an index of -1 is written as 4294967295 and Load turns it back
        // into -1.
        unsigned int stored = static_cast<unsigned int>(GetPlayerIndex());
        archive.WriteUnsignedInt(u"playerIndex", stored);
        ArchiveWriter io{archive};
        TransferScuttle(io);
        IStats::Save(archive);
        ISquad::Save(archive);
    }

    // Unsigned addition wraps at 2^32, so the order of the terms does not affect the result. The
    // child link counts only as the parent's entity ID, or 0 without a parent.
    uint32_t Squad::GetCheckSum() const
    {
        const Entity* parent = GetParent();
        return IAbilityContainer::GetCheckSum() + IAttacker::GetCheckSum() +
               uint32_t(parent != nullptr ? parent->GetEntityID() : 0) + IMove::GetCheckSum() +
               IOrder::GetCheckSum() + IParent::GetCheckSum() + uint32_t(GetPlayerIndex()) +
               GetScuttleCheckSum(*this) + IStats::GetCheckSum() + ISquad::GetCheckSum();
    }

    void Squad::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        FixedString<64> line;
        // Printed as signed, so a sum of 4294967295 appears as -1. The longest line has 18
        // characters and fits the buffer.
        String::Format(line, u"Squad:%d\n", int(GetCheckSum()));
        log->WriteSyncLog(line.Get());
        IMove::WriteCheckSumText();
    }

    // Compares the fighter type, not the squad's own definition, so two different squad
    // definitions with the same fighters still group. Null and other entity types never do.
    bool Squad::CanGroupWith(const Entity* other) const
    {
        const Squad* squad = other != nullptr ? dynamic_cast<const Squad*>(other) : nullptr;
        if (squad == nullptr || squad->GetPlayerIndex() != GetPlayerIndex())
        {
            return false;
        }
        return IsSameDefinition(squad->m_pDef->squadDef.fighterEntityDef, m_pDef->squadDef.fighterEntityDef);
    }

    Color Squad::GetOwnerColor(float alpha) const
    {
        return g_HUDColor.GetPlayerDisplayColor(GetPlayerIndex(), alpha);
    }

    bool Squad::IsIconVisible(CameraID::Enum cameraID)
    {
        if (GetFirstFighter() == nullptr)
        {
            return false;
        }
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        // The distance is used further down, so a camera without a valid one shows no icon and
        // leaves m_FighterVisibility as it was.
        if (!visibility.IsDistanceToCameraValid())
        {
            return false;
        }
        const Galaxy* galaxy = GalaxyOf(this);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        const float fighterDistance = constants != nullptr ? constants->GetMaxFighterMeshDistanceToCamera() : 0.0f;
        // Near enough, the fighters are drawn themselves and the icon only
        // shows where the galaxy view asks for icons anyway.
        const bool areFightersDrawn = MeshVisibilityHelper::UpdateCachedInfo(
            m_FighterVisibility, cameraID, GetDistanceToCamera(visibility), fighterDistance);
        return IsIconVisibleByRule(*this, cameraID, !areFightersDrawn, false);
    }

    void Squad::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        DrawIconByRule(*this, cameraID, screenCenter, alpha, MainViewOverlaySystemDef::Get().iconSizes.squad, true);
    }

    void Squad::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        // An icon has the single kind 0; any other value is reported and adds nothing to the list.
        if (!VerifyText(kind == 0, u"false"))
        {
            return;
        }
        list.key = SQUAD_ICON_ITEM;
        list.AddBrush(BrushInfo(m_pDef->squadDef.mainViewIcon.GetBrush(),
                                IMainViewIcon::GetVisibility(cameraID).iconRectangle,
                                g_HUDColor.GetEntityDisplayColor(this, alpha), BrushDrawMode::Centered));
    }

    // Neither index is passed on, so SetFightersPlayer works from the squad's own state.
    void Squad::OnPlayerIndexChanged(int, int) { SetFightersPlayer(); }

    std::u16string Squad::GetScuttleDisplayName() const
    {
        const char16_t* text = g_StringSystem.GetString(m_pDef->squadDef.nameStringID.Get());
        // A string must not be built from a null pointer, so a missing text gives an empty name.
        return text != nullptr ? std::u16string(text) : std::u16string();
    }

    float Squad::GetBaseScuttleTime() const { return m_pDef->squadDef.scuttleTime; }

    Brush* Squad::GetPicture() const { return m_pDef->squadDef.picture.GetBrush(); }
}

KVAR_ENTITY_CLASS_FACTORY(Squad, Squad, SquadDef)
