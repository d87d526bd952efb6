/*
 * Passes the exported C entry point on to the screen's opening routine.
 */
#include "package/Pkg_krd00900.h"

#include "maintenance/testeprodunit.h"

void IniProc()
{
    Cli_krd00900::CriaTesteProd();
}
