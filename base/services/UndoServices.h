#pragma once
// What a modification needs of the undo snapshots.

namespace dzt {

class UndoServices {
public:
    virtual ~UndoServices();
    // Restarts the timer after which a snapshot is taken. The base does nothing.
    virtual void scheduleSnapshot();
};

} // namespace dzt
