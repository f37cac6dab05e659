// Keeps the simulator library non-empty while it is being written.
