// GS_ShipBuilding: drawn by the device's own shaders.
