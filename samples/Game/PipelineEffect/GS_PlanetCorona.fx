// GS_PlanetCorona: drawn by the device's own shaders.
