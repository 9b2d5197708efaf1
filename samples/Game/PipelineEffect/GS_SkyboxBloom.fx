// GS_SkyboxBloom: drawn by the device's own shaders.
