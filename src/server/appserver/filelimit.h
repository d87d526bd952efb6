#pragma once

namespace server {

// Each connection holds open files (its socket, its thread's wake-up handle, its database
// connection's files); a process out of files cannot even start the thread of a new connection.
class FileLimit
{
public:
    // Raises the process's open-file limit to the most it may have and gives the connections that
    // fit in it, with room kept for the server's own files.
    static int connectionsThatFit();
};

} // namespace server
