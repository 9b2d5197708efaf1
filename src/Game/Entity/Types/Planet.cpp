/*
 * Implements a planet as one entity assembled from many interface parts. The constructor draws a
 * mesh variant at random, and its index then selects the mesh, icons and type name through
 * GetBrushMeshInfo; a ruin swaps the mesh but keeps the index. What the local player is shown
 * depends on what that player has explored and detects now. Load and Save walk the same keys in
 * the same order, and ListCheckSumTerms names the parts that count for synchronisation. The
 * factory row at the end refuses a definition without variants.
 */
#include "Game/Entity/Types/Planet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Sound/SoundDataPool.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Support/OrbitBodyEntityRules.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Entity/Support/CheckSumTerms.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/AllPlayerSensorInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    namespace
    {
        using namespace OrbitBodyEntityRules;
        static_assert(Planet::FLAIR_POINTS == 10);
        constexpr int PLANET_ICON_ITEM = 14;
        constexpr int PLANET_OVERLAY_ITEM = 18;
        // While a front-end screen is up the camera may come this close.
        constexpr float FRONT_END_ZOOM_MULTIPLIER = 1.4f;
        // Answers for a planet whose index matches no variant; never changed.
        // Made on first use, so starting the tool runs no code for it.
        IPlanetDefinition::MeshInfo& NoMeshInfo()
        {
            static IPlanetDefinition::MeshInfo none;
            return none;
        }

        // The race brush of the local normal player; NULL without one.
        Brush* GetLocalRaceBrush(const Entity& planet, HUDSkinBrushID::Enum id)
        {
            const Galaxy* galaxy = planet.GetGalaxy();
            const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
            if (local < 0 || local >= AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT)
            {
                return nullptr;
            }
            const IPlayer* player = PlayerOf(galaxy->GetPlayer(local));
            // The cast drops const because a brush reference resolves on first use, which changes
            // it.
            IPlayerDef* def = player != nullptr ? const_cast<IPlayerDef*>(player->GetDefinition()) : nullptr;
            return def != nullptr ? def->hudSkinData.skinBrushes[size_t(id)].GetBrush() : nullptr;
        }
    }

    // Both creation paths of the factory row ask this before constructing, because the constructor
    // needs at least one variant to choose from.
    bool Planet::CanCreateFrom(const PlanetDef& def)
    {
        return VerifyText(!def.planetDef.meshInfos.IsEmpty(), u"A planet type has no mesh info");
    }

    // No mesh is bound here. ResetMesh binds the chosen variant's mesh later, which leaves Load
    // free to replace the index first.
    Planet::Planet(PlanetDef& def)
        : Entity(&def)
        , IAbilityContainer(&def.abilityContainerDef, this)
        , IBuffContainer(this)
        , IChild(this)
        , ICollidable(this)
        , IEmpireWindow(this)
        , IHUD(nullptr)
        , IMovingSound(this)
        , IName(this)
        , IOrbitBody(this, &def.orbitBodyDef)
        , IParent(this)
        , IPlanet(this, &def.planetDef)
        , IPlayerOwned(this)
        , IRender(this, BODY_TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IScuttle(this)
        , IShield(&def.shieldDef, def.name.GetText())
        , IShipBuilder(this)
        , m_pDef(&def)
        , m_Mesh(*this)
    {
        m_NullMeshEffect.Init(this, GalaxyPositionOffset(), GalaxyOrientation(), 0, 0, 0, 0);
        const int count = int(def.planetDef.meshInfos.Size());
        if (VerifyText(count >= 1, u"maxV >= minV"))
        {
            // Scales the draw to an index and caps it, since a draw of exactly 1 would land one
            // past the end: with 4 variants 0.7 gives 2.8 and so 2, while 1.0 gives 4 and is cut
            // to 3. The deterministic stream advances once for each planet made, even one whose
            // index Load then replaces, so leaving the draw out would shift all later numbers.
            const float u = g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f);
            m_MeshNameIndex = std::min(int(std::floor(u * float(count))), count - 1);
        }
        BindAmbienceSound();
    }

    Planet::~Planet()
    {
        ReleaseBoundMesh();
    }

    const IPlanetDefinition::MeshInfo& Planet::GetMeshInfo() const { return GetBrushMeshInfo(); }

    IPlanetDefinition::MeshInfo& Planet::GetBrushMeshInfo() const
    {
        // Brush references resolve on first use, so the record is reached
        // through the definition the planet holds.
        auto& infos = m_pDef->planetDef.meshInfos;
        // With 3 variants the indexes 0 to 2 reach a record; -1 or 3 gets the shared empty one
        // instead of a read out of bounds.
        return m_MeshNameIndex >= 0 && size_t(m_MeshNameIndex) < size_t(infos.Size()) ? infos[size_t(m_MeshNameIndex)]
                                                                                     : NoMeshInfo();
    }

    bool Planet::IsAsteroid() const { return m_pDef->planetDef.isAsteroid; }

    void Planet::BindAmbienceSound()
    {
        // A name that finds no sound leaves the planet silent.
        const SoundID& name = m_pDef->planetDef.ambienceSoundID;
        if (!name.IsEmpty())
        {
            m_AmbienceSound.SetSoundData(g_SoundSystem.GetSoundDataPool().Find(name.GetName(), false));
        }
    }

    void Planet::BindMesh(const char16_t* meshName)
    {
        if (meshName[0] != 0)
        {
            // Each variant's mesh, and the ruin's, has tables of its own.
            const int cache = m_IsRuined ? PlanetDef::RUINED_MESH_CACHE : m_MeshNameIndex;
            m_Mesh.Bind(meshName, BODY_MESH_OPTIONS, m_pDef->name.GetText(), u"meshName",
                        &m_pDef->meshCaches.Get(cache));
            return;
        }
        // A variant without a mesh name must bring its own radius, because GetMeshRadius falls
        // back on it whenever no mesh is bound.
        VerifyText(GetMeshInfo().nullMeshRadius > 0.0f,
                   u"IPlanet::GetDefinition().meshInfo.At(m_MeshNameIndex).nullMeshRadius > 0.f");
    }

    void Planet::ReleaseBoundMesh() { m_Mesh.Release(); }

    void Planet::ResetMesh()
    {
        // Binds only when no mesh is held, so repeated calls change nothing. To swap a mesh,
        // release the old one first, as Load does.
        if (m_Mesh.Get() == nullptr)
        {
            BindMesh(m_IsRuined ? RUINED_MESH_NAME : GetMeshInfo().meshName.Get());
        }
    }

    void Planet::MakeRuined(int)
    {
        ReleaseBoundMesh();
        // Set between release and binding: BindMesh reads the flag to choose the ruin's cache, and
        // with the old value it would file the ruin under the variant's tables.
        m_IsRuined = true;
        BindMesh(RUINED_MESH_NAME);
    }

    float Planet::GetMeshRadius() const
    {
        return m_Mesh.Get() != nullptr ? m_Mesh.GetRadius() : GetMeshInfo().nullMeshRadius;
    }

    int Planet::GetMeshCategory() const { return IsAsteroid() ? 1 : 3; }

    Mesh* Planet::UpdateMeshState(CameraID::Enum)
    {
        // Runs before the mesh update and does not depend on a mesh being bound.
        KeepBuffEffectsAlive();
        return m_Mesh.Update();
    }

    void Planet::RenderWithoutMesh(CameraID::Enum)
    {
        // The effect system resolves the name; one that finds nothing plays nothing.
        const ParticleSimulationDefinitionRef& effect = GetMeshInfo().nullMeshParticleEffect;
        if (!effect.IsEmpty())
        {
            // The effect stands in for the missing mesh until AddLayeredItems stops it, when the
            // planet is shown as an icon.
            m_NullMeshEffect.Start(effect, 0.0f);
        }
    }

    bool Planet::IsMeshVisible(CameraID::Enum cameraID) const
    {
        // Being in view is not enough: an unexplored planet's mesh stays hidden from the local
        // player.
        return m_Mesh.IsVisible(*this, cameraID, GetRadiusMultiplier(), false) && IsExploredByLocalPlayer();
    }

    Sound3D* Planet::GetMovingSound()
    {
        const Galaxy* galaxy = GetGalaxy();
        if (galaxy == nullptr)
        {
            return nullptr;
        }
        // Heard only where the active player's sensors see the planet now.
        const int local = galaxy->GetGame().GetLocalPlayerIndex();
        const PlayerOrbitBodyInfo* info = local != -1 ? GetConstPlayerOrbitBodyInfo(local) : nullptr;
        // Full visibility lifts the sensor test, and then even a missing local player does not
        // silence the planet.
        if (!galaxy->IsFullVisibilityEnabled() && (info == nullptr || !info->IsDetected()))
        {
            return nullptr;
        }
        const bool isSettled = GetPlayerIndex() != -1 && GetElevatorPipCount() >= 2;
        // The condition groups as (not colonizable, or settled). A colonizable planet sounds only
        // with an owner and at least 2 elevator pips: owner 0 with 1 pip is silent, with 2 it is
        // heard. One that cannot be colonized needs neither.
        return !m_pDef->planetDef.isColonizable || isSettled ? &m_AmbienceSound : nullptr;
    }

    float Planet::GetRadiusMultiplier() const
    {
        return Constant(*this, IsAsteroid() ? &GameplayConstants::GetAsteroidRadiusMultiplier
                                            : &GameplayConstants::GetPlanetRadiusMultiplier);
    }

    float Planet::GetChildIconDistance() const
    {
        // Grows with the rendered radius, so the distance at which children turn into icons
        // follows the planet's size; asteroids have a factor of their own.
        return GetRenderRadius() * Constant(*this, IsAsteroid()
                                                       ? &GameplayConstants::GetMainViewIconChildrenAsteroidRadiusMultiplier
                                                       : &GameplayConstants::GetMainViewIconChildrenPlanetRadiusMultiplier);
    }

    float Planet::GetVisibilityDistance() const { return GetRenderRadius() * GetRadiusMultiplier(); }

    Brush* Planet::GetHUDIcon() const
    {
        // This getter and the three after it follow one rule: until the local player has explored
        // the planet, the unknown-planet brush of that player's race is shown, so the picture does
        // not give the variant away. Without a local normal player that brush is NULL.
        return IsExploredByLocalPlayer() ? GetBrushMeshInfo().hudIcon.GetBrush()
                                         : GetLocalRaceBrush(*this, HUDSkinBrushID::UnknownPlanetHUDIcon);
    }

    Brush* Planet::GetSmallHUDIcon() const
    {
        return IsExploredByLocalPlayer() ? GetBrushMeshInfo().smallHudIcon.GetBrush()
                                         : GetLocalRaceBrush(*this, HUDSkinBrushID::UnknownPlanetHUDSmallIcon);
    }

    Brush* Planet::GetInfoCardIcon() const
    {
        return IsExploredByLocalPlayer() ? GetBrushMeshInfo().infoCardIcon.GetBrush()
                                         : GetLocalRaceBrush(*this, HUDSkinBrushID::UnknownPlanetInfoCardIcon);
    }

    Brush* Planet::GetPicture() const
    {
        return IsExploredByLocalPlayer() ? GetBrushMeshInfo().picture.GetBrush()
                                         : GetLocalRaceBrush(*this, HUDSkinBrushID::UnknownPlanetPicture);
    }

    Brush* Planet::GetMainViewIconBrush() const
    {
        if (!IsExploredByLocalPlayer())
        {
            return GetLocalRaceBrush(*this, HUDSkinBrushID::UnknownPlanetMainViewIcon);
        }
        const Galaxy* galaxy = GetGalaxy();
        const PlayerOrbitBodyInfo* info = galaxy != nullptr && galaxy->GetGame().GetLocalPlayerIndex() != -1
            ? GetConstPlayerOrbitBodyInfo(galaxy->GetGame().GetLocalPlayerIndex())
            : nullptr;
        // An explored planet out of sensor range gets the undetected icon. With no local player,
        // or no record for one, the ordinary icon is used.
        const bool isCurrent = info == nullptr || info->IsDetected();
        return isCurrent ? GetBrushMeshInfo().mainViewIcon.GetBrush() : GetBrushMeshInfo().undetectedMainViewIcon.GetBrush();
    }

    bool Planet::IsIconVisible(CameraID::Enum cameraID)
    {
        return IsIconVisibleByRule(*this, cameraID, true, false);
    }

    void Planet::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        const Point& size = MainViewOverlaySystemDef::Get().iconSizes.planet;
        // Seen from afar the clouds gather round the planet's icon, under it.
        if (IsBeyondChildIconDistance(cameraID))
        {
            // Drawn before the planet's own icon so that the icon covers the clouds.
            m_PipClouds.DrawMainView(cameraID, alpha, GetIconRectangle(nullptr, cameraID, size, screenCenter, *this));
        }
        DrawIconByRule(*this, cameraID, screenCenter, alpha, size, false);
    }

    void Planet::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        // Seen as an icon, the planet's stand-in effect has no place on screen.
        if (m_NullMeshEffect.IsRunning())
        {
            m_NullMeshEffect.Stop();
            // Notes the game time at which the effect was stopped; it is written only when the
            // effect was in fact running.
            m_NullMeshEffectTime = float(g_TimeSystem.GetGameSeconds());
        }
        const MainViewInterface& ui = MainViewInterface::Get();
        const Rectangle& area = IMainViewIcon::GetVisibility(cameraID).iconRectangle;
        // Kind 1 asks for the overlay alone and kind 0 for the full icon; another value is
        // reported and leaves the list without new brushes.
        if (kind == 1)
        {
            list.key = PLANET_OVERLAY_ITEM;
            list.AddBrush(BrushInfo(ui.GetIconOverlayBrush(), area, GetEntityColor(alpha), BrushDrawMode::Centered));
            return;
        }
        if (!VerifyText(kind == 0, u"false"))
        {
            return;
        }
        list.key = PLANET_ICON_ITEM;
        const bool isIconShown = IsMainViewIconShown();
        Brush* theme = nullptr;
        Color themeColour;
        // GetOwnerIcon stands first because it fills theme and themeColour, which the block then
        // uses.
        if (ui.GetOwnerIcon(*this, alpha, theme, themeColour) && isIconShown && !IsNameShown(*this))
        {
            // Centred drawing keeps the mark over the icon's middle; the
            // name, when shown, takes its place.
            const int offset = MainViewOverlaySystemDef::Get().planetPlayerThemeOffsetFromCenter;
            // Top and bottom move by the same amount, so the mark is shifted and not resized: with
            // an offset of 20, an area from 100 to 140 becomes 80 to 120.
            const Rectangle markArea(area.left, area.top - offset, area.right, area.bottom - offset);
            list.AddBrush(BrushInfo(theme, markArea, themeColour, BrushDrawMode::Centered));
        }
        AddIconItem(list, PLANET_ICON_ITEM, GetMainViewIconBrush(), *this, cameraID, alpha);
        ui.AddIconOverlays(list, *this, area, alpha, isIconShown);
    }

    Color Planet::GetEntityColor(float alpha) const { return g_HUDColor.GetEntityDisplayColor(this, alpha); }

    const char16_t* Planet::GetTypeNameStringID() const { return GetMeshInfo().typeNameStringID.Get(); }
    const char16_t* Planet::GetAsteroidTemplateName() const { return GetMeshInfo().asteroidTemplate.Get(); }
    const char16_t* Planet::GetDustCloudTemplateName() const { return GetMeshInfo().dustCloudTemplate.Get(); }
    Color Planet::GetCloudColor() const { return GetMeshInfo().cloudColor; }

    float Planet::GetEnemyCultureBuildRatePenalty() const
    {
        return GetCultureInfo().GetCachedEnemyCultureBuildRatePenalty();
    }

    float Planet::GetBuildTimeMultiplier() const
    {
        const float m = GetEnemyCultureBuildRatePenalty();
        // The two branches meet at 1 for a value of 0. A value of 0.25 gives 1 / 1.25 = 0.8, and
        // -0.25 gives 1.25. Dividing only for values from 0 up keeps the divisor at 1 or more, so
        // it never reaches zero.
        return m >= 0.0f ? 1.0f / (1.0f + m) : 1.0f - m;
    }

    int Planet::GetPlayerIndexSeenBy(int viewerPlayerIndex) const
    {
        if (viewerPlayerIndex == -1)
        {
            return -1;
        }
        const PlayerOrbitBodyInfo* info = GetConstPlayerOrbitBodyInfo(viewerPlayerIndex);
        // Answers with the owner this viewer last detected, which may differ from the present
        // owner. It is -1 for no viewer and for a viewer without a record of the planet.
        return info != nullptr ? info->GetLastDetectedPlayerOwnerIndex() : -1;
    }

    void Planet::OnPlayerIndexChanged(int oldPlayerIndex, int reason)
    {
        // Load restores the owner through SetPlayerIndex; that is not a change of hands, so
        // IPlanet is not told of one.
        if (m_IsLoadingOwner)
        {
            return;
        }
        IPlanet::OnPlayerOwnerChanged(oldPlayerIndex, reason);
    }

    void Planet::Release()
    {
        // A planet may have no modules, but its incoming entry vehicles are removed in either
        // case.
        if (PlanetModules* planetModules = GetModules())
        {
            planetModules->ReleaseAllModules();
        }
        RemoveAllIncomingEntryVehicles();
    }

    std::u16string Planet::GetScuttleDisplayName() const { return std::u16string(GetName().Get()); }

    float Planet::GetBaseScuttleTime() const
    {
        return Constant(*this, &GameplayConstants::GetPlanetScuttleTime);
    }

    float Planet::GetMinZoomDistance() const
    {
        const bool isFrontEndUp = MainViewInterface::Get().IsFrontEndScreenActive();
        // The distance scales with the radius, so large and small planets fill the view alike at
        // the closest zoom; a front-end screen replaces the definition's multiplier by a fixed
        // one.
        return GetRadius() * (isFrontEndUp ? FRONT_END_ZOOM_MULTIPLIER : m_pDef->planetDef.minZoomDistanceMult);
    }

    void Planet::Load(Archive& archive)
    {
        // Reads the basis, variant, shared parts, owner, planet state and ship builder in the
        // order Save writes them. The two methods must change together.
        ArchiveReader io{archive};
        io.Object(u"Basis", m_Basis);
        unsigned int meshNameIndex = unsigned(m_MeshNameIndex);
        archive.ReadUnsignedInt(u"MeshNameIndex", meshNameIndex);
        // An index beyond the variants would read past them.
        if (!VerifyText(size_t(meshNameIndex) < size_t(m_pDef->planetDef.meshInfos.Size()), u"MeshNameIndex out of range"))
        {
            meshNameIndex = 0;
        }
        // The bound mesh belongs to the old variant and must go, or ResetMesh would find one held
        // and keep it. A ruin's mesh does not depend on the index, so it stays.
        if (meshNameIndex != unsigned(m_MeshNameIndex) && !m_IsRuined)
        {
            ReleaseBoundMesh();
        }
        m_MeshNameIndex = int(meshNameIndex);
        LoadSharedParts(*this, archive);
        // The owner travels as unsigned: -1 is stored as 4294967295 and the cast below turns it
        // back into -1.
        unsigned int stored = static_cast<unsigned int>(GetPlayerIndex());
        archive.ReadUnsignedInt(u"playerIndex", stored);
        // The flag must enclose just this call. Left on, it would keep later real changes of owner
        // from reaching IPlanet.
        m_IsLoadingOwner = true;
        SetPlayerIndex(static_cast<int>(stored), 0);
        m_IsLoadingOwner = false;
        IPlanet::Load(archive);
        IShipBuilder::Read(archive);
    }

    void Planet::Save(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Object(u"Basis", m_Basis);
        unsigned int meshNameIndex = unsigned(m_MeshNameIndex);
        archive.WriteUnsignedInt(u"MeshNameIndex", meshNameIndex);
        SaveSharedParts(*this, archive);
        // Written as unsigned to match the read in Load, with -1 for no owner kept through the
        // casts.
        unsigned int stored = static_cast<unsigned int>(GetPlayerIndex());
        archive.WriteUnsignedInt(u"playerIndex", stored);
        IPlanet::Save(archive);
        IShipBuilder::Write(archive);
    }

    uint32_t Planet::GetParentID() const
    {
        const Entity* parent = GetParent();
        // A planet without a parent counts as 0.
        return uint32_t(parent != nullptr ? parent->GetEntityID() : 0);
    }

    template <class Terms>
    void Planet::ListCheckSumTerms(Terms& terms) const
    {
        // Each part is handed over with its label, so one list can serve a sum as well as a line
        // of text. A part left out here goes unnoticed when peers compare their sums, and the
        // labels show in the log which part differs.
        terms.Term(u", B-", CalculateTransformCheckSum(m_Basis));
        terms.Term(u", AC-", IAbilityContainer::GetCheckSum());
        terms.Term(u", BC-", IBuffContainer::GetCheckSum());
        terms.Term(u", Ch-", GetParentID());
        terms.Term(u", Na-", IName::GetCheckSum(GetName()));
        terms.Term(u", Ob=", IOrbitBody::GetCheckSum());
        terms.Term(u", Pa-", IParent::GetCheckSum());
        terms.Term(u", Pl=", IPlanet::GetCheckSum());
        terms.Term(u", Po=", uint32_t(GetPlayerIndex()));
        terms.Term(u", Sp=", GetSpatialCheckSum(*this));
        terms.Term(u", Sb=", IShipBuilder::GetCheckSum());
    }

    uint32_t Planet::GetCheckSum() const { return SumCheckSumTerms(*this); }

    void Planet::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        FixedString<64> start;
        // The sum is printed as a signed number: 0xFFFFFFFF appears as -1, so sums from 0x80000000
        // up read as negative.
        String::Format(start, u"Planet ID-%d, C-%d", GetEntityID(), int(GetCheckSum()));
        CheckSumTermLine line;
        line.Text(start.Get());
        ListCheckSumTerms(line);
        line.Text(u"\n");
        log->WriteSyncLog(line.Get());
    }
}

namespace Kvar::EntityClassFactory::Detail
{
    namespace
    {
        // A planet type without a mesh info makes no planet.
        constexpr Row MakePlanetRow()
        {
            // Starts from the ordinary row and replaces its two creation functions, so that each
            // can refuse a definition. Callers get NULL for one that CanCreateFrom turns down.
            Row row = MakeRow<Planet, PlanetDef>();
            row.create = [](EntityDef& def) -> Entity*
            {
                PlanetDef& planetDef = static_cast<PlanetDef&>(def);
                return Planet::CanCreateFrom(planetDef) ? new Planet(planetDef) : nullptr;
            };
            // The pool path repeats the check, as it does not pass through create.
            row.newInPool = [](Pool& pool, EntityDef& def) -> Entity*
            {
                PlanetDef& planetDef = static_cast<PlanetDef&>(def);
                return Planet::CanCreateFrom(planetDef) ? pool.New<Planet>(planetDef) : nullptr;
            };
            return row;
        }
    }
    static_assert(EntityType::Planet >= 0);
    // A const at namespace scope is private to its source file by default; declaring it extern
    // first lets other files link to the row. With constinit it is filled in at compile time, so
    // it is ready before start-up code runs.
    extern const Row ROW_Planet;
    constinit const Row ROW_Planet = MakePlanetRow();
}
