#pragma once

#include <sys/types.h>
#include <vector>

// A command run in a session and process group of its own (the group's id is the leader's
// pid), so that whatever it starts in the background can be found and ended with it.

// The highest descriptor number the child may hold, for the child's fallback when the kernel
// cannot mark every descriptor at once. Taken in the parent: the child may call nothing that
// is not async-signal-safe.
int DescriptorLimit();

// Runs in the child between fork and exec, so async-signal-safe calls only: a session of its
// own (a new process group, no controlling terminal), and every descriptor above 2 closed at
// exec. The descriptors are marked close-on-exec rather than closed now, so the pipe through
// which a failed exec is reported to the parent still works until then.
void PrepareCommandChild(int descriptorLimit) noexcept;

// Whether any process of the group is still alive; a zombie (ended, not yet reaped) is not.
bool GroupAlive(pid_t group);

// SIGTERM to each group (and SIGCONT, so that a stopped process sees it), then SIGKILL to
// whatever is still alive after graceMs. Returns as soon as every group is gone.
void EndGroups(const std::vector<pid_t>& groups, int graceMs);
