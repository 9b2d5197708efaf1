// GS_Asteroid: drawn by the device's own shaders.
