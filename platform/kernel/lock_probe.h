// A point inside the kernel's tables, or inside what the platform makes at its first use, reached
// with the kernel lock that guards it held, where a test can keep a thread: to suspend it there
// and check that no other thread's call then waits for it forever. What is made at first use
// reaches its point only while it is being made, so that the thread is kept inside the making.
#pragma once

namespace handheld::lock_probe {

enum class Table { registry, named_objects, files, dialog_base_units, system_image_list };

using Probe = void (*)(Table table);

// nullptr removes the probe. The probe runs on the thread holding the lock.
void set(Probe probe);
// Called by a table with its lock held.
void inside(Table table);

} // namespace handheld::lock_probe
