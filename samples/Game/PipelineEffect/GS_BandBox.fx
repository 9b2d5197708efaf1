// GS_BandBox: drawn by the device's own shaders.
