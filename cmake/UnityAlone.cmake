# Sources the unity build compiles alone (see cmake/KvarLayer.cmake): each
# defines a name in its anonymous namespace, or brings one in with a using
# directive, that an earlier file of its batch also has. Renaming the clash
# away moves a file back into its batch. A test file whose names clash keeps
# its helpers and tests in a namespace named after it instead (e.g.
# Kvar::SettingsTests in SettingsTest.cpp), which no other file reaches.
set(KVAR_UNITY_ALONE
  src/Engine/Math/Direction.cpp
  src/Engine/Window/TextList.cpp
  src/Engine/Window/TextListItem.cpp
  src/Game/Entity/Interfaces/IAbilityAutoCast.cpp
  src/Game/Entity/Interfaces/IAttacker.cpp
  src/Game/Entity/Interfaces/IBombPlanet.cpp
  src/Game/Entity/Interfaces/IBuildOverTime.cpp
  src/Game/Entity/Interfaces/ICapitalShip.cpp
  src/Game/Entity/Interfaces/ICollidable.cpp
  src/Game/Entity/Interfaces/ICultureRepel.cpp
  src/Game/Entity/Interfaces/IDamage.cpp
  src/Game/Entity/Interfaces/IEnvoy.cpp
  src/Game/Entity/Interfaces/IOrbiter.cpp
  src/Game/Entity/Interfaces/IOrder.cpp
  src/Game/Entity/Interfaces/IOrderMovePlanning.cpp
  src/Game/Entity/Interfaces/IPing.cpp
  src/Game/Entity/Interfaces/IPipCloud.cpp
  src/Game/Entity/Interfaces/IPlanet.cpp
  src/Game/Entity/Interfaces/ISquadOwner.cpp
  src/Game/Entity/Interfaces/IWeapon.cpp
  src/Game/Entity/Interfaces/IWeaponDefinition.cpp
  src/Game/Entity/Support/BuffOverTimeAction.cpp
  src/Game/Entity/Support/PerformBuffInstantAction.cpp
  src/Game/Entity/Support/PipCloudContainerSystem.cpp
  src/Game/Entity/Support/PlanetUpgradePath.cpp
  src/Game/Entity/Support/TargetFilter.cpp
  src/Game/Entity/Types/Debris.cpp
  src/Game/Entity/Types/EntryVehicle.cpp
  src/Game/Entity/Types/Fighter.cpp
  src/Game/Entity/Types/SpaceMine.cpp
  src/Game/Entity/Types/Squad.cpp
  src/Game/Network/ShipRequestCommand.cpp
  src/Game/Player/AllPlayerSensorInfo.cpp
  src/Game/Player/PlayerSetupSlot.cpp
  src/Game/Render/Effect/ExhaustTrailEffect.cpp
  src/Game/Render/Particle/ParticleEmitterKinds.cpp
)
