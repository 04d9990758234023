// Replaced as the capture library grows.
