// A point inside the kernel's tables, reached with the table's lock held, where a test can keep a
// thread: to suspend it there and check that no other thread's call then waits for it forever.
#pragma once

namespace handheld::lock_probe {

enum class Table { registry, named_objects, files };

using Probe = void (*)(Table table);

// nullptr removes the probe. The probe runs on the thread holding the lock.
void set(Probe probe);
// Called by a table with its lock held.
void inside(Table table);

} // namespace handheld::lock_probe
