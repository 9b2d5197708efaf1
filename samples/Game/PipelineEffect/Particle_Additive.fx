// Particle_Additive: drawn by the device's own shaders.
