#pragma once

// Starts GStreamer once (later calls do nothing) and, when the environment variable
// ZORNIK_TEST_CAMERA is set and not empty, lists the synthetic cameras after any real ones.
void InitCapture();

// Lists the synthetic cameras whatever the environment says (tests). Starts GStreamer first
// when needed. Idempotent.
void RegisterSyntheticCamera();
