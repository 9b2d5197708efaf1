// GS_Skybox: drawn by the device's own shaders.
