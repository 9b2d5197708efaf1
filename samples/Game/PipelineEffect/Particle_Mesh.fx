// Particle_Mesh: drawn by the device's own shaders.
