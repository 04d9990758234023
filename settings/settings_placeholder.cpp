// Replaced as the settings library grows.
