// Replaced as the snapshot library grows.
