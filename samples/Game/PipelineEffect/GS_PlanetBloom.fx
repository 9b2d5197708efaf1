// GS_PlanetBloom: drawn by the device's own shaders.
